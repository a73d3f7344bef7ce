// What the mixer actually sends to the device, read back through SDL_mixer's post-mix hook: a sound plays
// once for its length, a loop joins its passes without a gap, volume scales the samples and a pause is
// silence, alike for an effect on a channel and for the streamed music track. The captured stream is the
// same whatever the timing of the mixer's thread.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine_audio/AudioTestSupport.h"

namespace {

using eng::AudioEngine;
using eng::AudioState;
using namespace audiotest;

constexpr int kRate = 44100;
constexpr int kQuiet = 300;  // the tones peak near 6000

// Collects the left channel of every mixed buffer while it exists.
class OutputCapture {
public:
    OutputCapture() { Mix_SetPostMix(&OutputCapture::collect, this); }
    ~OutputCapture() { Mix_SetPostMix(nullptr, nullptr); }

    std::vector<int16_t> left() {
        std::lock_guard<std::mutex> lock(mutex_);
        return left_;
    }

    /// What was mixed once the mixer has gone `seconds` past the frames captured so far. Waiting on the
    /// mixer's own progress, not the clock, keeps a slow or busy machine from changing the outcome.
    std::vector<int16_t> leftAfter(double seconds) {
        const size_t want = left().size() + static_cast<size_t>(seconds * kRate);
        EXPECT_TRUE(waitFor([&] { return left().size() >= want; })) << "the mixer stalled";
        return left();
    }

private:
    static void collect(void* self, Uint8* stream, int length) {
        auto& capture = *static_cast<OutputCapture*>(self);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        std::lock_guard<std::mutex> lock(capture.mutex_);
        for (int i = 0; i + 1 < length / 2; i += 2) capture.left_.push_back(samples[i]);
    }

    std::mutex mutex_;
    std::vector<int16_t> left_;
};

struct Span {
    size_t first = 0, last = 0;  // first and last loud frame
    bool any = false;
    size_t length() const { return any ? last - first + 1 : 0; }
};

Span loudSpan(const std::vector<int16_t>& s) {
    Span span;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > kQuiet) {
            if (!span.any) span.first = i;
            span.last = i;
            span.any = true;
        }
    }
    return span;
}

size_t longestQuietRun(const std::vector<int16_t>& s, const Span& span) {
    size_t longest = 0, run = 0;
    for (size_t i = span.first; i <= span.last && span.any; ++i) {
        run = std::abs(s[i]) > kQuiet ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

int peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// How a test starts its sound: as an effect (decoded whole, on a channel) or as the music track (streamed).
enum class Kind { EFFECT, MUSIC };

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::stopAll();
        // The mixer opens with the first sound; the stream format is what the captures read.
        ASSERT_TRUE(AudioEngine::preload(tone("tenth.mp3", 0.1)));
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }
    void TearDown() override { AudioEngine::stopAll(); }
};

// An effect's exact loop; the music track's own rules; and what both kinds have alike.
class AudioEffectOutputTest : public MixerTest {};
class AudioMusicTest : public MixerTest {};
class AudioOutputTest : public MixerTest, public ::testing::WithParamInterface<Kind> {
protected:
    static int play(const std::string& file, bool loop = false) {
        return GetParam() == Kind::MUSIC ? AudioEngine::playMusic(file, loop)
                                         : AudioEngine::play2d(file, loop);
    }
};

TEST_P(AudioOutputTest, ASoundThatDoesNotLoopSoundsOnceForItsLength) {
    OutputCapture capture;
    const int id = play(tone("tenth.mp3", 0.1));
    // No engine call meanwhile: the mixer alone must end the sound, a wrongly repeated pass would show.
    const std::vector<int16_t> out = capture.leftAfter(0.4);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
    const Span span = loudSpan(out);
    ASSERT_TRUE(span.any) << "nothing was mixed";
    EXPECT_NEAR(static_cast<double>(span.length()), 0.1 * kRate, 0.02 * kRate);
}

TEST_F(AudioEffectOutputTest, ALoopJoinsItsPassesWithoutAGap) {
    OutputCapture capture;
    const int id = AudioEngine::play2d(tone("tenth.mp3", 0.1), true);
    capture.leftAfter(0.45);  // a few passes
    AudioEngine::setLoop(id, false);
    const std::vector<int16_t> out = capture.leftAfter(0.3);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
    const Span span = loudSpan(out);
    ASSERT_TRUE(span.any);
    const double passes = static_cast<double>(span.length()) / (0.1 * kRate);
    EXPECT_GE(passes, 3.0);
    // Whole passes, and no pause at any seam (a sine crosses zero in a sample or two).
    EXPECT_NEAR(passes, std::round(passes), 0.05) << "the loop ended inside a pass";
    EXPECT_LT(longestQuietRun(out, span), 16u) << "a gap at a seam";
}

TEST_P(AudioOutputTest, VolumeScalesTheSamplesOfARunningPlayback) {
    const int id = play(tone("long.mp3", 10.0));
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    const struct {
        float volume;
        double ratio;
    } steps[] = {{1.0f, 1.0}, {0.25f, 0.25}, {0.5f, 0.5}, {0.0f, 0.0}};
    double full = 0;
    for (const auto& step : steps) {
        AudioEngine::setVolume(id, step.volume);
        OutputCapture capture;  // everything it hears is mixed after the change
        const int p = peak(capture.leftAfter(0.15));
        if (step.volume == 1.0f) full = p;
        ASSERT_GT(full, 5000);
        EXPECT_NEAR(p / full, step.ratio, 0.03) << "at volume " << step.volume;
    }
}

TEST_P(AudioOutputTest, APausedPlaybackIsSilent) {
    const int id = play(tone("long.mp3", 10.0), true);
    AudioEngine::pause(id);
    OutputCapture capture;
    const std::vector<int16_t> out = capture.leftAfter(0.15);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(peak(out), 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AudioOutputTest, ::testing::Values(Kind::EFFECT, Kind::MUSIC),
                         [](const auto& info) {
                             return std::string(info.param == Kind::MUSIC ? "music" : "effect");
                         });

// The music track plays on the mixer's music stream, never on a channel: nothing of it is decoded ahead.
TEST_F(AudioMusicTest, TheTrackIsStreamedAndLeavesTheChannelsFree) {
    const int id = AudioEngine::playMusic(tone("long.mp3", 10.0), true, 0.5f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    AudioEngine::stop(id);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
}

TEST_F(AudioMusicTest, ANewTrackStopsTheOneBeforeAndEffectsPlayAlongside) {
    const int first = AudioEngine::playMusic(tone("long.mp3", 10.0), true);
    const int effect = AudioEngine::play2d(tone("long.mp3", 10.0));
    const int second = AudioEngine::playMusic(tone("long_b.mp3", 10.0), true);
    ASSERT_NE(second, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(second, first);
    EXPECT_EQ(AudioEngine::getState(first), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::PLAYING) << "a track never takes an effect's voice";
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioMusicTest, DroppingTheFileStopsTheTrackAndAMissingFileStartsNone) {
    const std::string file = tone("long.mp3", 10.0);
    ASSERT_TRUE(AudioEngine::preloadMusic(file));
    const int id = AudioEngine::playMusic(file, true);
    AudioEngine::uncache(file);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(AudioEngine::preloadMusic(scratchDir() + "missing.mp3"));
    EXPECT_EQ(AudioEngine::playMusic(scratchDir() + "missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(AudioEngine::playMusic(file), AudioEngine::INVALID_AUDIO_ID) << "opened again after the drop";
}

// The track loops as the game starts it (once, then looped at once), joining its passes without a gap;
// switched off, the pass that plays is the last one. The mixer fixes a track's play count when it starts,
// so a switch restarts the stream where the decoder stands, which may drop what it decoded ahead (a few
// hundredths of a second): the last pass ends within a fifth of this half-second tone of its end.
TEST_F(AudioMusicTest, TheTrackLoopsWithoutAGapUntilSwitchedOff) {
    OutputCapture capture;
    const int id = AudioEngine::playMusic(tone("half.mp3", 0.5), false);
    AudioEngine::setLoop(id, true);
    capture.leftAfter(1.2);  // into the third pass
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::setLoop(id, false);
    const std::vector<int16_t> out = capture.leftAfter(0.8);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
    const Span span = loudSpan(out);
    ASSERT_TRUE(span.any);
    EXPECT_NEAR(static_cast<double>(span.length()) / (0.5 * kRate), 3.0, 0.2) << "the third pass is the last";
    EXPECT_LT(longestQuietRun(out, span), 16u) << "a gap at a seam";
}

}  // namespace
