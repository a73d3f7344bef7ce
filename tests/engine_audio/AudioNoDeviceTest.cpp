// A machine whose audio driver cannot open: the engine falls back to SDL's silent driver and every sound
// still runs its course. This process asks for a driver that does not exist before the first sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine_audio/AudioTestSupport.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioEngine;
using eng::AudioState;
using namespace audiotest;

class NoDriver : public ::testing::Environment {
public:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1); }
};

[[maybe_unused]] const bool registered = (::testing::AddGlobalTestEnvironment(new NoDriver), true);

TEST(AudioNoDeviceTest, SoundsRunSilentlyWithIdsAndStates) {
    int id = AudioEngine::INVALID_AUDIO_ID;
    bool told = false;
    {
        wtest::LogCapture logs;
        id = AudioEngine::play2d(tone("tenth.mp3", 0.1));
        told = logs.contains("no audio device: sound is off");
    }
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(told) << "the missing device is not logged";

    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(waitFor([&] { return AudioEngine::getState(id) == AudioState::STOPPED; }))
        << "the silent driver does not run the mixer";

    const int loop = AudioEngine::play2d(tone("tenth.mp3", 0.1), true);
    AudioEngine::pause(loop);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PAUSED);
    AudioEngine::resume(loop);
    sleepFor(0.3);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::PLAYING);
    AudioEngine::stop(loop);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::play2d(scratchDir() + "missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace
