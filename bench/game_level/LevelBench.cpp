// A level's frame, headless: the director's frame with the map layer's physics step, its contact rules,
// every actor's update, the larva's steps with their probes and the block tick; and Box2D alone doing the
// same work: the same level's world, built the same way, stepped with exactly the Step calls the game
// made frame by frame (recorded through StepRecorder), with the force clearing.
//
// Two levels: the tutorial's map played by its script (a ferry, twenty steps, the finish; rebuilt when it
// ends), and a larva walking round a lone block with a step request every half second (never ends).
//
// Counters: "sim_s" is simulated seconds per wall-clock second (frames / 60 over the time); "bodies" the
// bodies of the world; "steps" the Step calls per frame. BM_LevelFrame also splits its frame: "box2d_us"
// is the time inside the game's own Step calls (the very worlds and calls of the frame), "game_us" the
// rest (the game, the engine and the director), "game_share" the rest's share of the frame.
//
// BM_LevelFrameDrawn is the same frame drawn as well, as a player sees it: the map, the larva, the
// effects and the game scene's layers through the director's drawScene, at 1136 x 640 pixels; /0 on the
// headless software renderer, /1 in a window with the accelerated renderer the game's window takes (under
// a virtual X server Mesa's software OpenGL, whose raster threads work beside the main thread; the window
// case is skipped without DISPLAY). Its split: "box2d_us" as above, "draw_us" the drawing (the scene's
// visit, the renderer, and showing the frame; wall clock), "game_us" the rest, with their shares;
// "main_cpu_us" is the main thread's CPU time a frame and "box2d_main_share" Box2D's share of it (in a
// window the raster threads draw beside the main thread, so the wall clock is not the main thread's).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelReplay.h"
#include "LevelScripts.h"
#include "MapLayer.h"
#include "StepRecorder.h"
#include "engine/app/Director.h"
#include "engine/render/SdlRenderer.h"

namespace {

using namespace levelbench;

int bodyCount(MapLayer* map) {
    return map && map->getWorld() ? map->getWorld()->GetBodyCount() : 0;
}

int64_t threadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t nanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<LevelReplay> replay = makeLevel(level);
    if (!replay) {
        state.SkipWithError("the level could not be built (content missing?)");
        return;
    }
    int64_t frames = 0, frameNs = 0, box2dNs = 0, steps = 0;
    int bodies = bodyCount(replay->getMapLayer());
    for (auto _ : state) {
        StepRecorder::resetTiming();
        const auto start = std::chrono::steady_clock::now();
        replay->step();
        frameNs += nanosecondsSince(start);
        box2dNs += StepRecorder::stepNanoseconds();
        steps += StepRecorder::stepCount();
        ++frames;
        if (level == TUTORIAL && replay->getFrame() >= runLength(level)) {
            state.PauseTiming();
            replay.reset();
            replay = makeLevel(level);
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["sim_s"] =
        benchmark::Counter(static_cast<double>(frames) / LevelReplay::FPS, benchmark::Counter::kIsRate);
    state.counters["bodies"] = bodies;
    state.counters["steps"] = static_cast<double>(steps) / n;
    state.counters["box2d_us"] = static_cast<double>(box2dNs) / n / 1000;
    state.counters["game_us"] = static_cast<double>(frameNs - box2dNs) / n / 1000;
    state.counters["game_share"] = frameNs > 0 ? static_cast<double>(frameNs - box2dNs) / frameNs : 0;
}
BENCHMARK(BM_LevelFrame)->Arg(TUTORIAL)->Arg(LONE_BLOCK)->Unit(benchmark::kMicrosecond);

constexpr int SOFTWARE = 0;
constexpr int WINDOW = 1;
constexpr int FRAME_W = 1136;
constexpr int FRAME_H = 640;

// The renderer of the drawn frames, one of each kind for the whole program.
struct FrameTarget {
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

FrameTarget& frameTarget(int kind) {
    static FrameTarget targets[2];
    FrameTarget& t = targets[kind];
    if (t.renderer) return t;
    if (kind == SOFTWARE) {
        t.renderer = eng::SdlRenderer::createHeadless(FRAME_W, FRAME_H);
    } else {
        const char* display = std::getenv("DISPLAY");
        if (display && *display && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            t.window = SDL_CreateWindow("bench_game_level", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        FRAME_W, FRAME_H, SDL_WINDOW_SHOWN);
            if (t.window) t.renderer = eng::SdlRenderer::createForWindow(t.window, false);
        }
    }
    return t;
}

void BM_LevelFrameDrawn(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    eng::SdlRenderer* renderer = frameTarget(kind).renderer.get();
    if (!renderer) {
        state.SkipWithError(kind == WINDOW ? "no window (no DISPLAY?)" : "no software renderer");
        return;
    }
    std::unique_ptr<LevelReplay> replay = makeLevel(level);
    if (!replay) {
        state.SkipWithError("the level could not be built (content missing?)");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(renderer);
    int64_t frames = 0, frameNs = 0, box2dNs = 0, drawNs = 0, cpuNs = 0;
    for (auto _ : state) {
        StepRecorder::resetTiming();
        const int64_t cpuStart = threadCpuNanoseconds();
        const auto start = std::chrono::steady_clock::now();
        replay->step();
        const auto drawStart = std::chrono::steady_clock::now();
        director->drawScene();
        drawNs += nanosecondsSince(drawStart);
        frameNs += nanosecondsSince(start);
        cpuNs += threadCpuNanoseconds() - cpuStart;
        box2dNs += StepRecorder::stepNanoseconds();
        ++frames;
        if (level == TUTORIAL && replay->getFrame() >= runLength(level)) {
            state.PauseTiming();
            replay.reset();
            replay = makeLevel(level);
            director->setRenderer(renderer);  // a new level's harness starts the director afresh
            state.ResumeTiming();
        }
    }
    director->setRenderer(nullptr);
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    const double frame = static_cast<double>(std::max<int64_t>(frameNs, 1));
    state.counters["box2d_us"] = static_cast<double>(box2dNs) / n / 1000;
    state.counters["draw_us"] = static_cast<double>(drawNs) / n / 1000;
    state.counters["game_us"] = static_cast<double>(frameNs - box2dNs - drawNs) / n / 1000;
    state.counters["box2d_share"] = static_cast<double>(box2dNs) / frame;
    state.counters["draw_share"] = static_cast<double>(drawNs) / frame;
    state.counters["game_share"] = static_cast<double>(frameNs - box2dNs - drawNs) / frame;
    state.counters["main_cpu_us"] = static_cast<double>(cpuNs) / n / 1000;
    state.counters["box2d_main_share"] =
        cpuNs > 0 ? static_cast<double>(box2dNs) / static_cast<double>(cpuNs) : 0;
}
BENCHMARK(BM_LevelFrameDrawn)
    ->Args({TUTORIAL, SOFTWARE})
    ->Args({LONE_BLOCK, SOFTWARE})
    ->Args({TUTORIAL, WINDOW})
    ->Args({LONE_BLOCK, WINDOW})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The Step calls of one run of the level as the game makes them, frame by frame.
std::vector<FrameSteps> recordSteps(int level) {
    std::unique_ptr<LevelReplay> replay = makeLevel(level);
    if (!replay) return {};
    StepRecorder::record(replay->getMapLayer()->getWorld());
    for (int32_t f = 0; f < runLength(level); ++f) {
        replay->step();
        StepRecorder::nextFrame();
    }
    StepRecorder::stopRecording();
    return StepRecorder::takeFrames();
}

void BM_RecordedWorldSteps(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::vector<FrameSteps> recorded = recordSteps(level);
    std::unique_ptr<LevelReplay> replay = makeLevel(level);
    if (!replay || recorded.empty()) {
        state.SkipWithError("the level could not be built (content missing?)");
        return;
    }
    // The level as built; from here only Box2D runs, with the game's calls of each frame in turn and the
    // force clearing, from a newly built world again after the last recorded frame.
    b2World* world = replay->getMapLayer()->getWorld();
    size_t next = 0;
    int64_t frames = 0, steps = 0;
    for (auto _ : state) {
        for (const StepCall& call : recorded[next]) {
            world->Step(call.timeStep, call.velocityIterations, call.positionIterations);
            ++steps;
        }
        world->ClearForces();
        ++frames;
        if (++next == recorded.size()) {
            state.PauseTiming();
            replay.reset();
            replay = makeLevel(level);
            world = replay->getMapLayer()->getWorld();
            next = 0;
            state.ResumeTiming();
        }
    }
    state.counters["sim_s"] =
        benchmark::Counter(static_cast<double>(frames) / LevelReplay::FPS, benchmark::Counter::kIsRate);
    state.counters["bodies"] = bodyCount(replay->getMapLayer());
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_RecordedWorldSteps)->Arg(TUTORIAL)->Arg(LONE_BLOCK)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless (but for the drawn frames' window when there is a display) and silent, with saves in a
    // scratch folder of the run's own.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string scratch = (std::filesystem::temp_directory_path() / "wrimble-bench-XXXXXX").string();
    if (mkdtemp(scratch.data())) setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int kind : {SOFTWARE, WINDOW}) {
        frameTarget(kind).renderer.reset();
        if (frameTarget(kind).window) SDL_DestroyWindow(frameTarget(kind).window);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
