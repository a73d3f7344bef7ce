// The engine's drawing against raw SDL: the same frame of sprites drawn by the director (the scene's
// visit, each sprite's quad through SdlRenderer with its blend and filter state) and by a loop that hands
// SDL_RenderGeometry the very same quads (the engine's own vertices, taken once), one call per quad, as the
// engine makes them. The two run in pairs, an engine frame then a raw frame, timed apart: counters
// "engine_ms" and "raw_ms" (wall clock), "engine_cpu_ms" and "raw_cpu_ms" (the main thread's CPU time),
// and their ratios.
//
// Both draw with one renderer: the window's (a 1136 x 640 window with the accelerated renderer the game's
// window takes; under a virtual X server that is Mesa's software OpenGL) when a display is there, and
// otherwise the headless software renderer the game's headless runs use. The benchmark's context line
// "renderer" names it. Every frame is cleared, drawn, shown (or flushed) and one pixel is read back, which
// waits until the drawing is done, alike on both sides.
//
//   DISPLAY=:99 build/bench/engine_draw/bench_engine_quads      (the window renderer)
//   build/bench/engine_draw/bench_engine_quads                  (software, without a display)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DrawScene.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace eng;

namespace {

constexpr int FRAME_W = 1136;
constexpr int FRAME_H = 640;

// The renderer both sides draw with, for the whole program.
struct Target {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::string name;
};

Target& target() {
    static Target* made = [] {
        auto* t = new Target();
        const char* display = std::getenv("DISPLAY");
        if (display && *display && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            t->window = SDL_CreateWindow("bench_engine_quads", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         FRAME_W, FRAME_H, SDL_WINDOW_SHOWN);
            if (t->window) t->renderer = SdlRenderer::createForWindow(t->window, false);
        }
        if (!t->renderer) t->renderer = SdlRenderer::createHeadless(FRAME_W, FRAME_H);
        SDL_RendererInfo info{};
        if (t->renderer) SDL_GetRendererInfo(t->renderer->getSdlRenderer(), &info);
        t->name = std::string(t->window ? "window, " : "headless, ") + (info.name ? info.name : "none");
        return t;
    }();
    return *made;
}

// The end of a frame on either side: shown in the window (flushed into the surface headless), then one
// pixel read back.
void finishFrame(SDL_Renderer* sdl) {
    if (target().window)
        SDL_RenderPresent(sdl);
    else
        SDL_RenderFlush(sdl);
    Uint8 pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    benchmark::DoNotOptimize(pixel[0]);
}

// The director running a scene of `count` sprites of `points` points, drawn once.
struct Stage {
    Stage(int count, int points, bool turned) {
        harness.setRenderer(target().renderer.get());
        scene = Scene::create();
        texture = drawbench::ball(points);
        drawbench::addSprites(scene, texture, count, turned);
        Director::getInstance()->runWithScene(scene);
        harness.step();
        harness.drawFrame();
    }
    ~Stage() { harness.setRenderer(nullptr); }

    // Each sprite's quad in frame pixels, as the renderer computed it for the frame just drawn.
    std::vector<SDL_Vertex> quads() const {
        const AffineTransform view = target().renderer->getViewTransform();
        std::vector<SDL_Vertex> out;
        for (Node* child : scene->getChildren()) {
            auto* sprite = static_cast<Sprite*>(child);
            const AffineTransform m = view.concat(sprite->getNodeToWorldTransform());
            const TexQuad q = sprite->getQuad();
            for (const TexVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                const Vec2 p = m.apply(v->pos);
                out.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{255, 255, 255, 255},
                                         SDL_FPoint{v->uv.x, v->uv.y}});
            }
        }
        return out;
    }

    Harness harness{Size(FRAME_W, FRAME_H), Size(drawbench::DESIGN_W, drawbench::DESIGN_H), 2};
    Scene* scene = nullptr;
    Texture* texture = nullptr;
};

// The same picture as an SDL texture of the renderer's, blended as the engine blends a premultiplied
// texture there: composed (ONE, ONE_MINUS_SRC_ALPHA) where the backend composes modes, SDL's BLEND on
// straight alpha otherwise.
SDL_Texture* rawTexture(const Texture& texture) {
    SdlRenderer& renderer = *target().renderer;
    Image image = texture.getImage();
    const bool premultiplied = renderer.hasCustomBlendModes();
    if (!premultiplied) image.unpremultiply();
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = image.getData() + i * 4;
        argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    SDL_Texture* raw = SDL_CreateTexture(renderer.getSdlRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, w, h);
    if (!raw) return nullptr;
    SDL_UpdateTexture(raw, nullptr, argb.data(), w * 4);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(
        raw, premultiplied
                 ? SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)
                 : SDL_BLENDMODE_BLEND);
    return raw;
}

bool ready(benchmark::State& state) {
    if (target().renderer) return true;
    state.SkipWithError("no renderer");
    return false;
}

using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What one side's frames took: wall-clock time and the main thread's CPU time.
struct Side {
    double wallS = 0;
    double cpuS = 0;
    template <typename Draw>
    void frame(Draw&& draw) {
        const Clock::time_point start = Clock::now();
        const double cpu = threadCpuSeconds();
        draw();
        cpuS += threadCpuSeconds() - cpu;
        wallS += std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// Each iteration draws one frame through the engine and then the same frame raw, so that whatever the
// machine does meanwhile falls on both alike; the two are timed apart. The benchmark's own time is the pair.
void BM_EngineAndRaw(benchmark::State& state, bool turned) {
    if (!ready(state)) return;
    Stage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), turned);
    const std::vector<SDL_Vertex> quads = stage.quads();
    SDL_Texture* raw = rawTexture(*stage.texture);
    SDL_Renderer* sdl = target().renderer->getSdlRenderer();
    static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
    Side engine, bare;
    for (auto _ : state) {
        engine.frame([&] {
            stage.harness.drawFrame();  // clears, draws and shows (flushes) the frame
            Uint8 pixel[4];
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
            benchmark::DoNotOptimize(pixel[0]);
        });
        bare.frame([&] {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            for (size_t i = 0; i < quads.size(); i += 4)
                SDL_RenderGeometry(sdl, raw, &quads[i], 4, kIndices, 6);
            finishFrame(sdl);
        });
    }
    SDL_DestroyTexture(raw);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["engine_ms"] = engine.wallS / n * 1000;
    state.counters["raw_ms"] = bare.wallS / n * 1000;
    state.counters["engine_cpu_ms"] = engine.cpuS / n * 1000;
    state.counters["raw_cpu_ms"] = bare.cpuS / n * 1000;
    state.counters["engine_over_raw"] = bare.wallS > 0 ? engine.wallS / bare.wallS : 0;
    state.counters["cpu_engine_over_raw"] = bare.cpuS > 0 ? engine.cpuS / bare.cpuS : 0;
}

void BM_Turned(benchmark::State& state) {
    BM_EngineAndRaw(state, true);
}
void BM_Upright(benchmark::State& state) {
    BM_EngineAndRaw(state, false);
}

// 2,000 sprites of 44 and of 16 points, turned and upright. Wall-clock time: a software OpenGL rasterizes
// on threads of its own.
#define QUAD_CASES(b) \
    BENCHMARK(b)->Args({2000, 44})->Args({2000, 16})->UseRealTime()->Unit(benchmark::kMillisecond)
QUAD_CASES(BM_Turned);
QUAD_CASES(BM_Upright);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("renderer", target().name);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    target().renderer.reset();
    if (target().window) SDL_DestroyWindow(target().window);
    return 0;
}
