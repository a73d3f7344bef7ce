#pragma once
// Where a render test draws: a software surface, or a hidden window (software under the dummy video driver,
// accelerated with composed blend modes under a real display).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"

namespace rtest {

enum class Backend { Headless, Window };

inline std::string backendName(Backend b) {
    return b == Backend::Headless ? "headless" : "window";
}

/// A renderer of `w` x `h` pixels on the backend; `renderer` is null when it cannot be made.
struct Surface {
    Surface(Backend backend, int w, int h) {
        if (backend == Backend::Headless) {
            renderer = eng::SdlRenderer::createHeadless(w, h);
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window) renderer = eng::SdlRenderer::createForWindow(window, false);
    }
    ~Surface() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

}  // namespace rtest
