// wrimble_soak: plays the shipped levels one after another with seeded random taps and reports the heap in
// use after a warm-up and at the end, in bytes per level played. With --max-growth it fails (exit status 1)
// when the heap grew by that many bytes or more per measured level, or when a level map could not be
// built.
//
//   wrimble_soak [--levels A-B] [--warmup N] [--games N] [--taps N] [--seed N] [--max-growth BYTES]
//                [--resources DIR]
//
// The defaults play every level (0 to 75) once as the warm-up, then measure 200 games.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LevelReplay.h"
#include "engine/core/Log.h"
#include "soak/HeapInUse.h"
#include "soak/SoakRun.h"

namespace {

bool readRange(const char* text, int& first, int& last) {
    return std::sscanf(text, "%d-%d", &first, &last) == 2 && first >= 0 && last >= first;
}

int usage() {
    std::fprintf(stderr,
                 "usage: wrimble_soak [--levels A-B] [--warmup N] [--games N] [--taps N] [--seed N] "
                 "[--max-growth BYTES] [--resources DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    soak::SoakOptions options;
    options.measuredGames = 200;
    double maxGrowth = -1;
    std::string resources = WRIMBLE_RESOURCE_ROOT;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return usage();
        ++i;
        if (std::strcmp(option, "--levels") == 0) {
            if (!readRange(value, options.firstLevel, options.lastLevel)) return usage();
        } else if (std::strcmp(option, "--warmup") == 0) {
            options.warmupGames = std::atoi(value);
        } else if (std::strcmp(option, "--games") == 0) {
            options.measuredGames = std::atoi(value);
        } else if (std::strcmp(option, "--taps") == 0) {
            options.tapsPerGame = std::atoi(value);
        } else if (std::strcmp(option, "--seed") == 0) {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (std::strcmp(option, "--max-growth") == 0) {
            maxGrowth = std::atof(value);
        } else if (std::strcmp(option, "--resources") == 0) {
            resources = value;
        } else {
            return usage();
        }
    }

    // Headless: no window and no sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game's own log lines (steps refused, sounds blocked) would drown the figures.
    eng::setLogSink([](const std::string&) {});
    LevelReplay::setupResources(resources);
    soak::SoakRun::preloadSounds(resources);
    soak::SoakRun run(options);
    const soak::SoakResult result = run.run();
    eng::setLogSink(nullptr);

    std::printf("wrimble_soak: levels %d-%d, %d games (%d won, %d failed, %d not built), %d taps a game\n",
                options.firstLevel, options.lastLevel, result.games, result.won, result.failed,
                result.unbuilt, options.tapsPerGame);
    if (!result.heapAfterGame.empty()) {
        std::printf(
            "heap in use (%s): %zu bytes after the warm-up, %zu after %zu more games: %+.1f bytes per "
            "level\n",
            soak::heapCountName(), result.heapAfterWarmup, result.heapAfterGame.back(),
            result.heapAfterGame.size(), result.growthPerGame());
    }
    if (maxGrowth < 0) return 0;
    if (result.unbuilt > 0) {
        std::printf("FAILED: %d level maps could not be built\n", result.unbuilt);
        return 1;
    }
    if (result.growthPerGame() >= maxGrowth) {
        std::printf("FAILED: the heap grew by %.0f bytes or more per level\n", maxGrowth);
        return 1;
    }
    return 0;
}
