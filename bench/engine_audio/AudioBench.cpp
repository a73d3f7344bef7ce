// What the game pays on the main thread for its sounds: firing a cached effect, a full mixer taking the
// oldest effect's voice, per-id calls, and decoding an MP3 into the cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine_audio/ToneMp3.h"

namespace {

using eng::AudioEngine;

std::string writeTone(const char* name, double seconds) {
    const std::string path = "/tmp/wrimble-audio-bench-" + std::to_string(::getpid()) + "-" + name;
    const std::vector<unsigned char> mp3 = audiotest::encodeToneMp3(seconds);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(mp3.data(), 1, mp3.size(), file);
        std::fclose(file);
    }
    return path;
}

const std::string& effectFile() {
    static const std::string path = writeTone("effect.mp3", 0.5);
    return path;
}

void BM_PlayAndStopCachedEffect(benchmark::State& state) {
    AudioEngine::preload(effectFile());
    for (auto _ : state) {
        const int id = AudioEngine::play2d(effectFile(), false, 1.0f);
        AudioEngine::setVolume(id, 0.5f);
        AudioEngine::stop(id);
    }
    AudioEngine::stopAll();
}
BENCHMARK(BM_PlayAndStopCachedEffect);

// Every voice busy: each play takes the oldest effect's voice.
void BM_PlayIntoFullMixer(benchmark::State& state) {
    AudioEngine::preload(effectFile());
    AudioEngine::play2d(effectFile(), true);
    for (int i = 1; i < AudioEngine::MAX_VOICES; ++i) AudioEngine::play2d(effectFile());
    for (auto _ : state) benchmark::DoNotOptimize(AudioEngine::play2d(effectFile()));
    AudioEngine::stopAll();
}
BENCHMARK(BM_PlayIntoFullMixer);

void BM_GetStateWithFullMixer(benchmark::State& state) {
    std::vector<int> ids;
    for (int i = 0; i < AudioEngine::MAX_VOICES; ++i) ids.push_back(AudioEngine::play2d(effectFile(), true));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(AudioEngine::getState(ids[i++ % ids.size()]));
    AudioEngine::stopAll();
}
BENCHMARK(BM_GetStateWithFullMixer);

// Decoding a sound of `range(0)` seconds into the cache (what a preload costs).
void BM_DecodeMp3(benchmark::State& state) {
    const std::string file = writeTone(("decode" + std::to_string(state.range(0)) + ".mp3").c_str(),
                                       static_cast<double>(state.range(0)));
    for (auto _ : state) {
        AudioEngine::uncache(file);
        benchmark::DoNotOptimize(AudioEngine::preload(file));
    }
    AudioEngine::uncache(file);
    std::remove(file.c_str());
}
BENCHMARK(BM_DecodeMp3)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AudioEngine::end();
    std::remove(effectFile().c_str());
    return 0;
}
