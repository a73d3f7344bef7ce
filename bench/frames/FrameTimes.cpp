// When each frame of an SDL program is shown, for scripts/measure-frames: loaded with LD_PRELOAD, it
// stands in for SDL_RenderPresent, notes the time of every call and hands it on to SDL's own. At exit it
// writes the time from each shown frame to the next, in milliseconds, one a line, to the file named by
// WRIMBLE_FRAME_TIMES (nothing without it). The first line is the time from loading to the first frame.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Recorder {
    Recorder() : start(Clock::now()) { shown.reserve(1 << 16); }
    ~Recorder() {
        const char* path = std::getenv("WRIMBLE_FRAME_TIMES");
        if (!path || !*path) return;
        FILE* out = std::fopen(path, "w");
        if (!out) return;
        Clock::time_point last = start;
        for (Clock::time_point t : shown) {
            std::fprintf(out, "%.3f\n", std::chrono::duration<double, std::milli>(t - last).count());
            last = t;
        }
        std::fclose(out);
    }
    Clock::time_point start;
    std::vector<Clock::time_point> shown;
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

// Made when the library loads, so that the first line counts from the program's start.
const bool loaded = (recorder(), true);

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    recorder().shown.push_back(Clock::now());
}
