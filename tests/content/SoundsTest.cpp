// Every sound of the manifest decodes to a real sound: through the engine's audio engine, and as PCM
// (SDL2_mixer, as the engine decodes) for length, level and the music's seam.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "ContentSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"

using content_test::manifest;
using content_test::resourceRoot;

namespace {

// Decoded sound in the mixer's format, as interleaved floats in [-1, 1].
struct Pcm {
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
    double peak(size_t from = 0, size_t to = SIZE_MAX) const {
        double p = 0;
        for (size_t i = from; i < std::min(to, samples.size()); ++i)
            p = std::max(p, double(std::fabs(samples[i])));
        return p;
    }
    double rms(size_t from, size_t to) const {
        double s = 0;
        to = std::min(to, samples.size());
        for (size_t i = from; i < to; ++i) s += double(samples[i]) * samples[i];
        return to > from ? std::sqrt(s / (to - from)) : 0;
    }
};

// The mixer opened as the audio engine opens it, unless it is open already.
bool openMixer() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels)) return true;
    // Headless: the silent driver unless the run names another.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

bool decode(const std::string& path, Pcm* pcm) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS) return false;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return false;
    const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    pcm->samples.assign(chunk->alen / 2, 0);
    for (size_t i = 0; i < pcm->samples.size(); ++i) pcm->samples[i] = s[i] / 32768.0f;
    pcm->channels = channels;
    pcm->rate = freq;
    Mix_FreeChunk(chunk);
    return true;
}

std::string soundPath(const content::SoundSpec& s) {
    return resourceRoot() + content::kSoundFolder + "/" + s.name;
}

}  // namespace

TEST(ContentSounds, EveryFilePlaysThroughTheAudioEngine) {
    eng::FileUtils::getInstance()->setResourceRoot(resourceRoot());
    eng::FileUtils::getInstance()->setSearchPaths({content::kSoundFolder});
    for (const content::SoundSpec& s : manifest().sounds()) {
        // The track streams as music, as the game plays it; only effects are decoded whole.
        const bool music = s.kind == "music";
        EXPECT_TRUE(music ? eng::AudioEngine::preloadMusic(s.name) : eng::AudioEngine::preload(s.name))
            << s.name;
        int id = music ? eng::AudioEngine::playMusic(s.name, true, 0.3f) : eng::AudioEngine::play2d(s.name);
        EXPECT_NE(id, eng::AudioEngine::INVALID_AUDIO_ID) << s.name;
        EXPECT_EQ(eng::AudioEngine::getState(id), eng::AudioState::PLAYING) << s.name;
        eng::AudioEngine::stop(id);
    }
    eng::AudioEngine::uncacheAll();
}

class ContentSoundsPcm : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openMixer()) << Mix_GetError(); }
};

TEST_F(ContentSoundsPcm, EffectsAreShortFullScaleAndDistinct) {
    std::set<std::vector<float>> seen;
    for (const content::SoundSpec& s : manifest().sounds()) {
        if (s.kind != "effect") continue;
        Pcm pcm;
        ASSERT_TRUE(decode(soundPath(s), &pcm)) << s.name << ": " << Mix_GetError();
        SCOPED_TRACE(s.name);
        EXPECT_GT(pcm.seconds(), 0.03);
        EXPECT_LT(pcm.seconds(), 1.5);
        // Mastered to one full-scale peak (about -1.5 dBFS): the game's volumes then mean the same.
        EXPECT_GT(pcm.peak(), 0.6);
        EXPECT_LE(pcm.peak(), 1.0);
        EXPECT_TRUE(seen.insert(pcm.samples).second) << "sounds exactly like another effect";
    }
}

TEST_F(ContentSoundsPcm, MusicLoopsWithoutAClick) {
    const content::SoundSpec* music = nullptr;
    for (const content::SoundSpec& s : manifest().sounds())
        if (s.kind == "music") music = &s;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name, "bgm_game.mp3");
    Pcm pcm;
    ASSERT_TRUE(decode(soundPath(*music), &pcm)) << Mix_GetError();
    // 16 bars at 100 beats a minute, to the sample: the decoder drops the encoder's delay and padding
    // (the info tag), so the loop wraps on the beat.
    EXPECT_NEAR(pcm.seconds(), 38.4, 0.005);
    // Both ends lie in a quiet breath, so the seam (with or without a decoder's gap) cannot click.
    const size_t edge = static_cast<size_t>(0.02 * pcm.rate) * pcm.channels;
    EXPECT_LT(pcm.rms(0, edge), 0.003);
    EXPECT_LT(pcm.rms(pcm.samples.size() - edge, pcm.samples.size()), 0.003);
    EXPECT_LT(std::fabs(pcm.samples.front() - pcm.samples.back()), 0.01);
    // The body is music, not silence, and it never clips.
    EXPECT_GT(pcm.rms(0, pcm.samples.size()), 0.05);
    EXPECT_LT(pcm.peak(), 0.99);
}
