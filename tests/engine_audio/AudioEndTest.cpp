// After the device is shut down at program end, late callers (singletons torn down at exit) still get
// answers: the engine keeps the books without a device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine_audio/AudioTestSupport.h"

namespace {

using eng::AudioEngine;
using eng::AudioState;
using namespace audiotest;

constexpr int kInvalid = AudioEngine::INVALID_AUDIO_ID;

// Needs a process in which end() has not run yet: the engine does not reopen the device
// afterwards, so the check that audio is initialised would fail.
TEST(AudioEndTest, EndClosesTheDeviceAndLaterCallsStillAnswer) {
    const std::string file = tone("long.mp3", 10.0);
    const int before = AudioEngine::play2d(file, true);
    ASSERT_NE(before, kInvalid);
    // Shows that the device really was open; without this the zero expected after end() would
    // prove nothing.
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    AudioEngine::end();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(AudioEngine::getState(before), AudioState::STOPPED);
    AudioEngine::end();  // twice is harmless

    EXPECT_TRUE(AudioEngine::preload(file));
    // A missing file is still refused without a device, so a valid id keeps meaning that the file
    // was found.
    EXPECT_FALSE(AudioEngine::preload(scratchDir() + "missing.mp3"));
    EXPECT_EQ(AudioEngine::play2d(scratchDir() + "missing.mp3"), kInvalid);
    const int id = AudioEngine::play2d(file, false, 0.4f);
    ASSERT_NE(id, kInvalid);
    // Ids go on being unique across the shutdown, so a caller still holding the old one cannot
    // reach the new playback.
    EXPECT_NE(id, before);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.4f);
    AudioEngine::setLoop(id, true);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    // Also wakes a playback that was paused by its own id.
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);

    // The voice limit still holds.
    std::vector<int> ids;
    // The bound is inclusive, so this starts one playback more than there are voices. All voices
    // were free before, so the first playback of the loop is the one that gives way.
    for (int i = 0; i <= AudioEngine::MAX_VOICES; ++i) ids.push_back(AudioEngine::play2d(file));
    EXPECT_EQ(AudioEngine::getState(ids.front()), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(ids.back()), AudioState::PLAYING);

    // Dropping the cached sounds also stops the playbacks that use them.
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(ids.back()), AudioState::STOPPED);
    // Checked last so that it covers every call made since end().
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a late call reopened the device";
}

// Does not check that the device was open beforehand, because an earlier test in the same process
// may already have ended the engine. The books are expected to be right either way.
TEST(AudioEndTest, TheMusicTrackKeepsItsBooksAfterTheEnd) {
    const std::string file = tone("long.mp3", 10.0);
    const int before = AudioEngine::playMusic(file, true);
    ASSERT_NE(before, kInvalid);
    AudioEngine::end();
    EXPECT_EQ(AudioEngine::getState(before), AudioState::STOPPED);

    EXPECT_TRUE(AudioEngine::preloadMusic(file));
    EXPECT_FALSE(AudioEngine::preloadMusic(scratchDir() + "missing.mp3"));
    const int id = AudioEngine::playMusic(file, false, 0.4f);
    ASSERT_NE(id, kInvalid);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.4f);
    AudioEngine::setLoop(id, true);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);

    const int next = AudioEngine::playMusic(file);
    // The same file plays as an effect beside the music track: the new track replaced the old one,
    // but an effect leaves the track alone.
    const int effect = AudioEngine::play2d(file);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED) << "one track at a time";
    EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::PLAYING);
    // Dropping the file stops every playback of it, which is how the tests' sound log names a sound.
    AudioEngine::uncache(file);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::STOPPED);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a late call reopened the device";
}

}  // namespace
