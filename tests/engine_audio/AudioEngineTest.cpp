/*
 * Plays generated tones through AudioEngine's static calls and checks the state, volume and loop
 * flag that each playback id reports. The tests share one engine, so the fixture stops all
 * playbacks around each of them. Tone lengths are chosen for the purpose: short tones run out in
 * real time while the test waits, and 10 s tones stay alive while voices, volumes or the cache are
 * examined. An id stays valid to ask about after its playback is over, which is how most tests
 * observe an ending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine_audio/AudioTestSupport.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioEngine;
using eng::AudioState;
using namespace audiotest;

constexpr int kInvalid = AudioEngine::INVALID_AUDIO_ID;

// Every test starts and ends with a quiet engine.
class AudioEngineTest : public ::testing::Test {
protected:
    // Covers playbacks that tests outside this fixture may have left running.
    void SetUp() override { AudioEngine::stopAll(); }
    // Runs even when an ASSERT leaves the test early, so a 10 s tone or a loop does not hold a
    // voice in the next test.
    void TearDown() override { AudioEngine::stopAll(); }

    // Does not tell why a playback is over: one that ran out, was stopped or lost its voice reads
    // the same. Callers therefore check first that the id is valid or was playing.
    static bool stopped(int id) { return AudioEngine::getState(id) == AudioState::STOPPED; }
};

TEST_F(AudioEngineTest, Mp3PlaysToItsEndAndItsIdTurnsStale) {
    const std::string file = tone("short.mp3", 0.1);
    const int id = AudioEngine::play2d(file);
    ASSERT_NE(id, kInvalid);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);

    // An ASSERT, because the calls below only test a stale id once the sound has really finished.
    ASSERT_TRUE(waitFor([&] { return stopped(id); })) << "a 0.1 s sound never finished";

    // A finished id answers as stopped and ignores every call.
    AudioEngine::resume(id);
    AudioEngine::setLoop(id, true);
    AudioEngine::setVolume(id, 0.5f);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    // A stale id reads as volume 0, neither the 1.0 it played at nor the 0.5 just asked for.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);

    const int again = AudioEngine::play2d(file);
    EXPECT_NE(again, kInvalid);
    EXPECT_NE(again, id) << "ids are never reused";
}

TEST_F(AudioEngineTest, PauseHoldsThePlaybackUntilResumed) {
    const int id = AudioEngine::play2d(tone("quarter.mp3", 0.25));
    ASSERT_NE(id, kInvalid);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    sleepFor(0.5);  // twice its length: a paused playback does not run on
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    AudioEngine::pause(id);  // pausing twice changes nothing
    // Pauses do not add up: one resume is enough after two calls to pause.
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(waitFor([&] { return stopped(id); })) << "a resumed playback never reached its end";
}

TEST_F(AudioEngineTest, StopEndsOnlyItsOwnPlaybackAndAStaleIdDoesNothing) {
    const std::string file = tone("long.mp3", 10.0);
    const int first = AudioEngine::play2d(file);
    const int second = AudioEngine::play2d(file);
    ASSERT_NE(first, kInvalid);
    ASSERT_NE(second, kInvalid);
    // Two playbacks of one file have separate ids, so each can be controlled alone.
    ASSERT_NE(first, second);

    AudioEngine::stop(first);
    EXPECT_EQ(AudioEngine::getState(first), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);

    // The first voice is free again; the new playback must not answer to the old id.
    const int third = AudioEngine::play2d(file);
    ASSERT_NE(third, kInvalid);
    // Three kinds of id without a playback: one that has ended, the invalid constant, and a number
    // not returned by any call here.
    for (int stale : {first, kInvalid, 123456}) {
        AudioEngine::pause(stale);
        AudioEngine::stop(stale);
        // Volume 0 and looping on differ from the 1.0 and off that the third playback started
        // with, so a call reaching it through the old id would show in the checks below.
        AudioEngine::setVolume(stale, 0.0f);
        AudioEngine::setLoop(stale, true);
    }
    EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(third), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(third), 1.0f);
    EXPECT_FALSE(AudioEngine::isLoop(third));
}

TEST_F(AudioEngineTest, StoppedWhilePausedThePlaybackLeavesNoPauseBehind) {
    const std::string file = tone("quarter.mp3", 0.25);
    const int paused = AudioEngine::play2d(file);
    AudioEngine::pause(paused);
    // Stopped without a resume in between. If the pause stuck to the voice, the next playback
    // would report PAUSED or never reach its end.
    AudioEngine::stop(paused);
    EXPECT_EQ(AudioEngine::getState(paused), AudioState::STOPPED);
    // The next playback takes the same voice and must run to its end.
    const int next = AudioEngine::play2d(file);
    ASSERT_NE(next, kInvalid);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
    EXPECT_TRUE(waitFor([&] { return stopped(next); }));
}

TEST_F(AudioEngineTest, UnplayableFilesGiveTheInvalidIdAndALogLine) {
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"missing file", scratchDir() + "no_such_sound.mp3"},
        {"empty name", ""},
        {"bare missing name", "no_such_sound.mp3"},
        {"not audio", writeFile("damaged.mp3", std::string(4096, '\x5a'))},
        {"empty file", writeFile("empty.mp3", "")},
        {"truncated mp3 header", writeFile("cut.mp3", "ID3\x04")},
        {"a folder", scratchDir()},
    };
    // Created after the table, so writing the files cannot add lines to it.
    wtest::LogCapture logs;
    for (const Case& c : cases) {
        // Emptied for each case, so a line from the previous case cannot pass for this one's.
        logs.lines.clear();
        EXPECT_EQ(AudioEngine::play2d(c.file), kInvalid) << c.what;
        EXPECT_FALSE(AudioEngine::preload(c.file)) << c.what;
        // Looks at the lines of both calls together, so one line from either of them satisfies it.
        EXPECT_FALSE(logs.lines.empty()) << c.what << ": the failure is not logged";
        AudioEngine::uncache(c.file);  // nothing cached, nothing to do
    }
}

TEST_F(AudioEngineTest, LoopedPlayKeepsPlayingUntilTheLoopIsSwitchedOff) {
    // The 0.1 s tone would be over well within the 0.6 s wait below if the loop flag were ignored.
    const int id = AudioEngine::play2d(tone("tenth.mp3", 0.1), true);
    ASSERT_NE(id, kInvalid);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    sleepFor(0.6);  // several passes
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(id));

    AudioEngine::pause(id);
    sleepFor(0.2);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    AudioEngine::resume(id);

    // Switching the loop off does not cut the sound short; the playback still has to run to the
    // end of its pass, hence the wait below.
    AudioEngine::setLoop(id, false);  // the current pass ends the playback
    EXPECT_FALSE(AudioEngine::isLoop(id));
    EXPECT_TRUE(waitFor([&] { return stopped(id); }));
}

TEST_F(AudioEngineTest, LoopSwitchedOnWhilePlayingKeepsThePlaybackAlive) {
    // Music starts as a plain play, then gets its volume and loop flag.
    const int id = AudioEngine::play2d(tone("third.mp3", 0.3));
    ASSERT_NE(id, kInvalid);
    AudioEngine::setVolume(id, 0.3f);
    // Has to come within 0.3 s of the start, since a finished playback ignores the call.
    AudioEngine::setLoop(id, true);
    // More than twice the tone's length, so the playback is alive afterwards only if a loop flag
    // set after the start takes effect.
    sleepFor(0.8);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
}

// Requests outside the range are clamped, not refused: 1.5 is kept as 1.0 and -0.2 as 0.0. This
// holds both for the volume given to play2d and for setVolume.
TEST_F(AudioEngineTest, VolumeIsKeptPerPlaybackWithinZeroToOne) {
    const std::string file = tone("long.mp3", 10.0);
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.0f, 0.0f}, {0.05f, 0.05f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        const int atStart = AudioEngine::play2d(file, false, c.asked);
        ASSERT_NE(atStart, kInvalid);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(atStart), c.kept) << "started at " << c.asked;
        // Starts at the default volume, so the value read back comes from setVolume alone.
        const int later = AudioEngine::play2d(file);
        AudioEngine::setVolume(later, c.asked);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(later), c.kept) << "set to " << c.asked;
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(atStart), c.kept) << "another playback's volume changed";
        // Each case starts two playbacks; stopping them keeps the cases from adding up towards the
        // voice limit.
        AudioEngine::stopAll();
    }
}

TEST_F(AudioEngineTest, AFullMixerGivesTheOldestEffectsVoiceAndSparesTheMusic) {
    const std::string effect = tone("long.mp3", 10.0);
    // What spares this playback is its loop flag, as it is started with play2d like the effects.
    // It is also the oldest one, so choosing by age alone would stop it first.
    const int music = AudioEngine::play2d(tone("tenth.mp3", 0.1), true);
    std::vector<int> effects;
    // Counts from 1 because the music holds one voice. Together they fill the mixer exactly, and
    // the next line shows that nothing has been pushed out yet.
    for (int i = 1; i < AudioEngine::MAX_VOICES; ++i) effects.push_back(AudioEngine::play2d(effect));
    for (int id : effects) ASSERT_EQ(AudioEngine::getState(id), AudioState::PLAYING);

    // Two more: the two oldest effects give way, the music plays on.
    const int extra1 = AudioEngine::play2d(effect);
    const int extra2 = AudioEngine::play2d(effect);
    EXPECT_EQ(AudioEngine::getState(extra1), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(extra2), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(effects[0]), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(effects[1]), AudioState::STOPPED);
    for (size_t i = 2; i < effects.size(); ++i)
        EXPECT_EQ(AudioEngine::getState(effects[i]), AudioState::PLAYING);

    // Only looping playbacks left: the oldest of them gives way.
    AudioEngine::stopAll();
    std::vector<int> loops;
    // One more than the voices, as the bound is inclusive. With no plain playback to give up, the
    // last start ends loops[0] and no other.
    for (int i = 0; i <= AudioEngine::MAX_VOICES; ++i) loops.push_back(AudioEngine::play2d(effect, true));
    EXPECT_EQ(AudioEngine::getState(loops.front()), AudioState::STOPPED);
    for (size_t i = 1; i < loops.size(); ++i) EXPECT_EQ(AudioEngine::getState(loops[i]), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, GlobalPauseResumeAndStop) {
    const std::string file = tone("long.mp3", 10.0);
    const int a = AudioEngine::play2d(file);
    const int b = AudioEngine::play2d(file, true);
    const int c = AudioEngine::play2d(file);
    // Paused on its own before the global pause. resumeAll keeps no memory of that and sets it
    // playing with the others.
    AudioEngine::pause(c);

    AudioEngine::pauseAll();
    for (int id : {a, b, c}) EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    AudioEngine::resumeAll();
    for (int id : {a, b, c}) EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::stopAll();
    for (int id : {a, b, c}) EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
}

TEST_F(AudioEngineTest, UncacheStopsThatFileOnlyAndPlayingReloadsIt) {
    const std::string dropped = tone("long.mp3", 10.0);
    const std::string kept = tone("long2.mp3", 10.0);
    EXPECT_TRUE(AudioEngine::preload(dropped));
    EXPECT_TRUE(AudioEngine::preload(dropped));  // already cached
    const int d1 = AudioEngine::play2d(dropped);
    const int d2 = AudioEngine::play2d(dropped, true);
    const int k = AudioEngine::play2d(kept);

    // Ends the plain and the looping playback of this file alike, while the other file plays on.
    AudioEngine::uncache(dropped);
    EXPECT_EQ(AudioEngine::getState(d1), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(d2), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(k), AudioState::PLAYING);

    // No preload is needed after uncache; play2d loads the file again by itself.
    const int reloaded = AudioEngine::play2d(dropped);
    EXPECT_EQ(AudioEngine::getState(reloaded), AudioState::PLAYING);

    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(k), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(reloaded), AudioState::STOPPED);
    // The engine remains usable after everything has been dropped.
    EXPECT_NE(AudioEngine::play2d(kept), kInvalid);
}

TEST_F(AudioEngineTest, NamesAreFoundThroughTheSearchPaths) {
    // The returned paths are not needed, because the files are played below by bare name. The two
    // shadow.mp3 differ in length so that the time to finish tells which one was chosen.
    tone("sounds/found.mp3", 0.1);
    tone("skin/shadow.mp3", 0.1);
    tone("sounds/shadow.mp3", 10.0);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // FileUtils is one shared instance, so its root and paths are read before the test replaces
    // them.
    const std::string oldRoot = files->getResourceRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setResourceRoot(scratchDir());
    // The folders are relative to the resource root set above, and their order decides which
    // shadow.mp3 is found.
    files->setSearchPaths({"skin", "sounds"});

    EXPECT_TRUE(AudioEngine::preload("found.mp3"));
    const int found = AudioEngine::play2d("found.mp3");
    EXPECT_NE(found, kInvalid);
    // The first search path holding the name wins: the skin's 0.1 s sound, not the 10 s one.
    const int shadow = AudioEngine::play2d("shadow.mp3");
    ASSERT_NE(shadow, kInvalid);
    EXPECT_TRUE(waitFor([&] { return stopped(shadow); }));
    // Lies in neither folder, so the search ends without a file and no playback starts.
    EXPECT_EQ(AudioEngine::play2d("nowhere.mp3"), kInvalid);

    files->setResourceRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}

}  // namespace
