// What any SDL program of the game's kind costs in memory before it holds anything of its own: a window of
// the game's size with an accelerated renderer (or, with --headless, a software renderer on a surface of
// that size, as the game's headless run has) and the mixer open as the audio engine opens it, presenting
// one cleared frame after another. With --textured each frame also draws one small blended texture: on a
// software OpenGL (a virtual X server's) the first textured draw compiles a pipeline, and what that costs
// is the floor under any program that draws pictures at all.
//
//   bare_window [--headless] [--textured] [--size WxH] [--frames N]
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    bool textured = false;
    int width = 1136;
    int height = 640;
    int frames = 300;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--textured") {
            options.textured = true;
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return false;
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return options.width > 0 && options.height > 0 && options.frames > 0;
}

// The audio engine's device: 44.1 kHz stereo, 1024-frame buffers, 32 channels.
bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(32);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--headless] [--textured] [--size WxH] [--frames N]\n", argv[0]);
        return 2;
    }
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    if (!openMixer()) std::fprintf(stderr, "no mixer: %s\n", SDL_GetError());

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (options.headless) {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_SHOWN);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "bare_window: %dx%d, %d frames, renderer \"%s\", audio \"%s\"\n", options.width,
                 options.height, options.frames, info.name ? info.name : "?",
                 SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");

    SDL_Texture* picture = nullptr;
    if (options.textured) {
        std::vector<Uint32> pixels(64 * 64, 0x80ff8000u);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (picture) {
            SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4);
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        }
    }

    for (int frame = 0; frame < options.frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 87, 213, 201, 255);
        SDL_RenderClear(renderer);
        if (picture) {
            const SDL_Rect where{16, 16, 64, 64};
            SDL_RenderCopy(renderer, picture, nullptr, &where);
        }
        if (surface)
            SDL_RenderFlush(renderer);
        else
            SDL_RenderPresent(renderer);
        if (!options.headless) SDL_Delay(16);
    }

    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}
