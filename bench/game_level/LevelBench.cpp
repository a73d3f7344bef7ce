// A level's frame, headless: the director's frame with the map layer's physics step, its contact rules,
// every actor's update, the larva's steps with their probes and the block tick, against the bare Box2D
// stepping of the same world (the world layer's two steps of a frame and the force clearing, nothing else).
//
// Two levels: the tutorial's map played by its script (a ferry, twenty steps, the finish; rebuilt when it
// ends), and a larva walking round a lone block with a step request every half second (never ends).
//
// Counters: "sim_s" is simulated seconds per wall-clock second (frames / 60 over the time); "bodies" the
// bodies of the world.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelReplay.h"
#include "MapLayer.h"

namespace {

constexpr int TUTORIAL = 0;
constexpr int LONE_BLOCK = 1;

// The tutorial's script: a block move every second from 0.5 s, taps 0.33 s after a move.
const std::vector<double> TUTORIAL_TAPS = {0.83,  1.83,  2.83,  4.83,  5.83,  6.83,  7.83,
                                           8.33,  8.83,  9.33,  12.83, 13.83, 14.83, 16.83,
                                           17.83, 18.83, 19.33, 19.83, 20.33, 20.83};
constexpr double TUTORIAL_LENGTH = 22.0;

std::unique_ptr<LevelReplay> makeLevel(int level) {
    auto replay = std::make_unique<LevelReplay>();
    if (level == TUTORIAL) {
        if (!replay->build("m_000.xml", true)) return nullptr;
        for (double t : TUTORIAL_TAPS) replay->tapAt(LevelReplay::frameAt(t));
        for (int m = 0; m < 24; ++m) replay->tickAt(LevelReplay::frameAt(0.5 + m));
    } else {
        if (!replay->build("test/t_lone.xml")) return nullptr;
        // Far more requests than any run takes.
        for (int i = 0; i < 40000; ++i) replay->tapAt(LevelReplay::frameAt(1.0 + 0.5 * i));
    }
    return replay;
}

int bodyCount(MapLayer* map) {
    return map && map->getWorld() ? map->getWorld()->GetBodyCount() : 0;
}

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<LevelReplay> replay = makeLevel(level);
    if (!replay) {
        state.SkipWithError("the level could not be built (content missing?)");
        return;
    }
    int64_t frames = 0;
    int bodies = bodyCount(replay->getMapLayer());
    for (auto _ : state) {
        replay->step();
        ++frames;
        if (level == TUTORIAL && replay->getFrame() >= LevelReplay::frameAt(TUTORIAL_LENGTH)) {
            state.PauseTiming();
            replay.reset();
            replay = makeLevel(level);
            state.ResumeTiming();
        }
    }
    state.counters["sim_s"] =
        benchmark::Counter(static_cast<double>(frames) / LevelReplay::FPS, benchmark::Counter::kIsRate);
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_LevelFrame)->Arg(TUTORIAL)->Arg(LONE_BLOCK)->Unit(benchmark::kMicrosecond);

void BM_BareWorldStep(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<LevelReplay> replay = makeLevel(level);
    if (!replay) {
        state.SkipWithError("the level could not be built (content missing?)");
        return;
    }
    // The level as built; from here only Box2D runs: the sub-step and the whole-frame step of 1/60 s with
    // the map layer's iterations, and the force clearing.
    b2World* world = replay->getMapLayer()->getWorld();
    int64_t frames = 0;
    for (auto _ : state) {
        world->Step(1 / 60.f, 12, 8);
        world->Step(1 / 60.f, 12, 8);
        world->ClearForces();
        ++frames;
    }
    state.counters["sim_s"] =
        benchmark::Counter(static_cast<double>(frames) / LevelReplay::FPS, benchmark::Counter::kIsRate);
    state.counters["bodies"] = bodyCount(replay->getMapLayer());
}
BENCHMARK(BM_BareWorldStep)->Arg(TUTORIAL)->Arg(LONE_BLOCK)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless and silent, with saves in a scratch folder of the run's own.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string scratch = (std::filesystem::temp_directory_path() / "wrimble-bench-XXXXXX").string();
    if (mkdtemp(scratch.data())) setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
