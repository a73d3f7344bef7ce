// MZAudio: effects (mute, the 0.1 volume floor, the replay block, random variants) and the background
// track's states (mute, pause, the system pause of background and foreground).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

#include "audio/MZAudio.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine_audio/AudioTestSupport.h"

namespace {

using eng::AudioEngine;
using eng::AudioState;

constexpr int kInvalid = AudioEngine::INVALID_AUDIO_ID;

// The audio singleton lives for the whole process: every test starts it quiet, unmuted and without a
// track. Replay blocks cannot be undone from outside, so each test plays effects of its own names.
class MZAudioTest : public ::testing::Test {
protected:
    void SetUp() override { quiet(); }
    void TearDown() override {
        quiet();
        eng::setRandomSource(nullptr);
    }
    // The order matters: unmuting can resume or start a stored track, so stopBGM has to follow it.
    // stopAll then ends the effects still playing.
    static void quiet() {
        MZAudio* audio = MZAudio::getInstance();
        audio->setIsMuteFX(false);
        audio->setIsMuteBGM(false);
        audio->stopBGM();
        AudioEngine::stopAll();
    }
    // Asks for the current id on each call, because a restarted track gets a new one.
    static AudioState bgmState() { return AudioEngine::getState(MZAudio::getInstance()->getBGMAudioId()); }

    eng::Harness harness;
    MZAudio* audio = MZAudio::getInstance();
};

TEST_F(MZAudioTest, StartsWithNoTrackAndNothingMuted) {
    EXPECT_FALSE(audio->getIsMuteFX());
    EXPECT_FALSE(audio->getIsMuteBGM());
    // Exit means that no track is loaded and played means that one is sounding. A paused track is
    // neither.
    EXPECT_TRUE(audio->getIsExitBGM());
    EXPECT_FALSE(audio->getIsPlayedBGM());
}

struct VolumeCase {
    const char* name;
    float volume;
    bool plays;
};

// Adds GetParam to the shared fixture, so the quiet start and end apply to the volume cases as
// well.
class MZAudioVolumeTest : public MZAudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MZAudioVolumeTest, EffectsBelowTheFloorAreNotPlayed) {
    const VolumeCase c = GetParam();
    // The case name is part of the file name, which gives each case an effect of its own. Two
    // seconds of tone keep it playing while the state is read.
    const int id = audio->playFX(audiotest::tone(std::string("volume_") + c.name + ".mp3", 2.0), c.volume);
    if (!c.plays) {
        EXPECT_EQ(id, kInvalid);
        return;
    }
    ASSERT_NE(id, kInvalid);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.volume) << "the playback takes the requested volume";
}

// The cases close in on the limit from both sides: 0.0999 is refused and 0.1 itself still plays.
// The lambda uses the case name as the test name.
INSTANTIATE_TEST_SUITE_P(Volumes, MZAudioVolumeTest,
                         ::testing::Values(VolumeCase{"zero", 0.0f, false},
                                           VolumeCase{"tooQuiet", 0.05f, false},
                                           VolumeCase{"justBelow", 0.0999f, false},
                                           VolumeCase{"floor", 0.1f, true}, VolumeCase{"half", 0.5f, true},
                                           VolumeCase{"full", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MZAudioTest, MutedEffectsAreSkippedAndPlayingOnesGoOn) {
    const std::string file = audiotest::tone("mute_fx.mp3", 2.0);
    // The tone lasts two seconds so that this playback is still going when its state is checked
    // after muting.
    const int before = audio->playFX(file);
    ASSERT_NE(before, kInvalid);

    audio->setIsMuteFX(true);
    EXPECT_TRUE(audio->getIsMuteFX());
    EXPECT_EQ(audio->playFX(file), kInvalid);
    EXPECT_EQ(AudioEngine::getState(before), AudioState::PLAYING) << "muting does not stop what plays";

    audio->setIsMuteFX(false);
    EXPECT_NE(audio->playFX(file), kInvalid);
}

TEST_F(MZAudioTest, ABlockedEffectIsDroppedUntilItsBlockTimeHasPassed) {
    const std::string file = audiotest::tone("blocked.mp3", 0.2);
    const std::string other = audiotest::tone("unblocked.mp3", 0.2);
    // The third argument blocks the name for 0.5 s from this call on. It is longer than the 0.2 s
    // tone, so the block does not depend on the sound still playing.
    ASSERT_NE(audio->playFX(file, 1.0f, 0.5f), kInvalid);

    EXPECT_EQ(audio->playFX(file), kInvalid) << "blocked whatever the volume";
    EXPECT_NE(audio->playFX(other), kInvalid) << "the block is per name";

    harness.step(24);  // 0.4 s
    // Were the block extended by this request, it would last until about 0.9 s, and the request at
    // 0.6 s would fail.
    EXPECT_EQ(audio->playFX(file, 1.0f, 0.5f), kInvalid) << "a request during the block does not extend it";
    harness.step(12);  // 0.6 s
    EXPECT_NE(audio->playFX(file), kInvalid);
    EXPECT_NE(audio->playFX(file), kInvalid) << "without a block time the effect is not blocked again";
}

TEST_F(MZAudioTest, AMutedOrTooQuietRequestSetsNoBlock) {
    const std::string file = audiotest::tone("noblock.mp3", 0.2);
    audio->setIsMuteFX(true);
    // The block of 5 s would outlast the test, in which no frame is stepped. The last request can
    // therefore succeed only if neither refused one left a block behind.
    EXPECT_EQ(audio->playFX(file, 1.0f, 5.0f), kInvalid);
    audio->setIsMuteFX(false);
    EXPECT_EQ(audio->playFX(file, 0.05f, 5.0f), kInvalid);
    EXPECT_NE(audio->playFX(file), kInvalid);
}

TEST_F(MZAudioTest, RandomVariantsFillTheFormatWithOneToCount) {
    audiotest::tone("variant_1.mp3", 0.2);
    audiotest::tone("variant_2.mp3", 0.2);
    const std::string format = audiotest::scratchDir() + "variant_%i.mp3";

    // The random value modulo the count, plus one: 8 % 2 + 1 picks variant_1, 9 % 2 + 1 variant_2, and
    // 8 % 3 + 1 names variant_3, which does not exist, so nothing plays.
    eng::setRandomSource([] { return 8u; });
    EXPECT_NE(audio->playFXRendom(format, 2), kInvalid);
    EXPECT_EQ(audio->playFXRendom(format, 3), kInvalid);
    eng::setRandomSource([] { return 9u; });
    EXPECT_NE(audio->playFXRendom(format, 2), kInvalid);
    // A count of zero has to be refused before the modulo, which is undefined for a zero divisor.
    EXPECT_EQ(audio->playFXRendom(format, 0), kInvalid) << "no variants to choose from";
}

TEST_F(MZAudioTest, RandomVariantsShareTheBlockOfTheNameChosen) {
    audiotest::tone("pick_1.mp3", 0.2);
    const std::string format = audiotest::scratchDir() + "pick_%i.mp3";
    eng::setRandomSource([] { return 0u; });
    // 0 % 1 + 1 = 1, so the format becomes pick_1.mp3. The block is stored under that finished
    // name, which is why a direct request for the same path is refused next.
    EXPECT_NE(audio->playFXRendom(format, 1, 1.0f, 1.0f), kInvalid);
    EXPECT_EQ(audio->playFX(audiotest::scratchDir() + "pick_1.mp3"), kInvalid);
    EXPECT_EQ(audio->playFXRendom(format, 1, 0.05f), kInvalid);
}

TEST_F(MZAudioTest, PlayBGMStartsALoopedTrackAtItsVolume) {
    audio->playBGM(audiotest::tone("bgm_play.mp3", 20.0), 0.3f);
    EXPECT_TRUE(audio->getIsPlayedBGM());
    EXPECT_FALSE(audio->getIsExitBGM());
    const int id = audio->getBGMAudioId();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the track streams on the mixer's music stream";
    // The argument -1 asks SDL_mixer for the number of playing channels; music has its own stream
    // and is not among them.
    EXPECT_EQ(Mix_Playing(-1), 0) << "no channel holds the track decoded whole";

    audio->playBGM(audiotest::tone("bgm_other.mp3", 20.0), 1.0f, false);
    // The new request stops the old playback before its own id takes over, so the old id reports
    // STOPPED.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED) << "one track at a time";
    EXPECT_FALSE(AudioEngine::isLoop(audio->getBGMAudioId()));

    audio->stopBGM();
    EXPECT_TRUE(audio->getIsExitBGM());
    EXPECT_FALSE(audio->getIsPlayedBGM());
    EXPECT_EQ(bgmState(), AudioState::STOPPED);
}

TEST_F(MZAudioTest, MutingPausesTheTrackAndUnmutingResumesTheSamePlayback) {
    audio->playBGM(audiotest::tone("bgm_mute.mp3", 20.0));
    const int id = audio->getBGMAudioId();

    audio->setIsMuteBGM(true);
    EXPECT_TRUE(audio->getIsMuteBGM());
    // Muting leaves the track loaded but silent: played is false and exit is false as well, unlike
    // after stopBGM.
    EXPECT_FALSE(audio->getIsPlayedBGM());
    EXPECT_FALSE(audio->getIsExitBGM());
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);

    audio->resumeBGM();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED) << "no resume while muted";

    audio->setIsMuteBGM(false);
    EXPECT_TRUE(audio->getIsPlayedBGM());
    // An equal id proves a resume, since starting the track again would hand out a new one.
    EXPECT_EQ(audio->getBGMAudioId(), id) << "resumed where it was, not started again";
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
}

TEST_F(MZAudioTest, ATrackRequestedWhileMutedStartsOnUnmute) {
    audio->setIsMuteBGM(true);
    // The request is stored with its volume but nothing is started, so exit stays true until the
    // unmute plays it.
    audio->playBGM(audiotest::tone("bgm_later.mp3", 20.0), 0.4f);
    EXPECT_TRUE(audio->getIsExitBGM());
    EXPECT_FALSE(audio->getIsPlayedBGM());

    audio->setIsMuteBGM(false);
    EXPECT_TRUE(audio->getIsPlayedBGM());
    EXPECT_FALSE(audio->getIsExitBGM());
    EXPECT_EQ(bgmState(), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(audio->getBGMAudioId()), 0.4f);
}

TEST_F(MZAudioTest, MutingAPlayingRequestStopsTheLoadedTrack) {
    audio->playBGM(audiotest::tone("bgm_stopped.mp3", 20.0));
    const int id = audio->getBGMAudioId();
    audio->setIsMuteBGM(true);
    // The track is loaded and paused by the mute. A new request ends that playback even for the
    // same file, and no other takes its place while muted.
    audio->playBGM(audiotest::tone("bgm_stopped.mp3", 20.0));
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
    EXPECT_TRUE(audio->getIsExitBGM());
}

TEST_F(MZAudioTest, ResumeAfterStopStartsTheStoredTrackAgain) {
    audio->playBGM(audiotest::tone("bgm_restart.mp3", 20.0), 0.6f, true);
    const int first = audio->getBGMAudioId();
    audio->stopBGM();
    // stopBGM ends the playback but keeps file, volume and loop flag, so resumeBGM can start a new
    // one from them.
    audio->resumeBGM();
    EXPECT_TRUE(audio->getIsPlayedBGM());
    EXPECT_NE(audio->getBGMAudioId(), first);
    EXPECT_EQ(bgmState(), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(audio->getBGMAudioId()), 0.6f);
    EXPECT_TRUE(AudioEngine::isLoop(audio->getBGMAudioId()));
}

TEST_F(MZAudioTest, TheSystemPauseHoldsAPlayingTrackWithoutChangingItsState) {
    audio->playBGM(audiotest::tone("bgm_system.mp3", 20.0));
    audio->pauseBGMForSystem();
    EXPECT_EQ(bgmState(), AudioState::PAUSED);
    // The engine's state and the game's state differ here. The system resume can rely on the
    // latter to tell which tracks should sound again.
    EXPECT_TRUE(audio->getIsPlayedBGM()) << "the game's own state stays at playing";
    audio->resumeBGMForSystem();
    EXPECT_EQ(bgmState(), AudioState::PLAYING);
}

TEST_F(MZAudioTest, MusicTheGamePausedStaysPausedAcrossTheSystemPause) {
    // The processing overlay pauses the music; the application then goes to the background and back.
    audio->playBGM(audiotest::tone("bgm_overlay.mp3", 20.0));
    // The game's pause comes first and clears the played state, so the system pause and resume
    // that follow must leave the track paused.
    audio->pauseBGM();
    audio->pauseBGMForSystem();
    audio->resumeBGMForSystem();
    EXPECT_EQ(bgmState(), AudioState::PAUSED);
    EXPECT_FALSE(audio->getIsPlayedBGM());

    audio->resumeBGM();  // the overlay is hidden
    EXPECT_EQ(bgmState(), AudioState::PLAYING);
}

TEST_F(MZAudioTest, DelayedPauseAndResumeRunOnThePrivateScheduler) {
    audio->playBGM(audiotest::tone("bgm_delay.mp3", 20.0));
    audio->pauseBGMWithDelay(0.25f);
    // Ten frames are at most 0.17 s, short of the delay of 0.25 s. Ten more bring about 0.33 s,
    // past it with room for a frame of dt 0.
    harness.step(10);
    EXPECT_TRUE(audio->getIsPlayedBGM());
    harness.step(10);
    EXPECT_FALSE(audio->getIsPlayedBGM());
    // The resume delay is counted from this call, so it takes frames of its own: 20 of them cover
    // 0.25 s.
    audio->resumeBGMWithDelay(0.25f);
    harness.step(20);
    EXPECT_TRUE(audio->getIsPlayedBGM());
    EXPECT_EQ(bgmState(), AudioState::PLAYING);
}

}  // namespace
