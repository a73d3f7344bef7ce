#pragma once
// A soak run: the shipped levels played one after another through the real map layer (LevelReplay: the
// headless director, Box2D, the build's content), each game with seeded random taps, and the heap in use
// measured after a warm-up and after every later game.
//
// Game i of a run plays level first + i % (last - first + 1); its taps come at random gaps from a generator
// seeded by the run's seed and i, so that a run repeats exactly. A game ends when the level has ended and
// its effects have settled, or a few seconds after its last tap. Each measurement is taken without what the
// game keeps of the level just played until the next one starts (its map, its pictures).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct SoakOptions {
    int firstLevel = 0;
    int lastLevel = 75;
    /// Games before the first measurement (every level once by default: caches fill on first use).
    int warmupGames = -1;
    /// Games measured after the warm-up.
    int measuredGames = 0;
    int tapsPerGame = 40;
    uint64_t seed = 1;
};

struct SoakResult {
    int games = 0;
    int won = 0;
    int failed = 0;
    /// Games whose map could not be built.
    int unbuilt = 0;
    /// Heap in use after the warm-up and after each measured game.
    std::size_t heapAfterWarmup = 0;
    std::vector<std::size_t> heapAfterGame;

    /// (last - after warm-up) / measured games; 0 without measured games.
    double growthPerGame() const;
};

class SoakRun {
public:
    explicit SoakRun(const SoakOptions& options);

    /// Plays the warm-up and the measured games.
    SoakResult run();

    /// Loads every sound effect of the resource root's "app_sound" into the audio engine's cache.
    static void preloadSounds(const std::string& resourceRoot);
    /// The map file of a level ("m_005.xml").
    static std::string levelFile(int level);

private:
    /// Plays game `index` of the run; returns its outcome into `result`.
    void playGame(int index, SoakResult& result);
    /// Lets go of what the game keeps of the last level until the next one (its map, the pictures of its
    /// blocks) before a measurement, so that the figures after two different levels compare.
    static void letGoOfTheLastLevel();
    /// The frames at which game `index` taps.
    std::vector<int32_t> tapFrames(int index) const;

    SoakOptions options;
};

}  // namespace soak
