#include "soak/SoakRun.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "AppData.h"
#include "LevelReplay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "soak/HeapInUse.h"

namespace soak {

namespace {

// Gaps between taps, in frames of 1/60 s: from a hasty double tap to a full second's wait.
constexpr int MIN_GAP = 6;
constexpr int MAX_GAP = 60;
// After the last tap a game runs on this long for the step to finish and the level to end.
constexpr int32_t AFTER_LAST_TAP = 3 * LevelReplay::FPS;
// After the level has ended: the fall, the debris and the effects play out.
constexpr int32_t SETTLE = 2 * LevelReplay::FPS;

}  // namespace

double SoakResult::growthPerGame() const {
    if (heapAfterGame.empty()) return 0;
    return (static_cast<double>(heapAfterGame.back()) - static_cast<double>(heapAfterWarmup)) /
           static_cast<double>(heapAfterGame.size());
}

SoakRun::SoakRun(const SoakOptions& options) : options(options) {
    if (this->options.warmupGames < 0) this->options.warmupGames = options.lastLevel - options.firstLevel + 1;
}

std::string SoakRun::levelFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "m_%03d.xml", level);
    return name;
}

std::vector<int32_t> SoakRun::tapFrames(int index) const {
    std::mt19937_64 random(options.seed * 1000003u + static_cast<uint64_t>(index));
    std::uniform_int_distribution<int> gap(MIN_GAP, MAX_GAP);
    std::vector<int32_t> frames;
    int32_t at = 0;
    for (int i = 0; i < options.tapsPerGame; ++i) {
        at += gap(random);
        frames.push_back(at);
    }
    return frames;
}

void SoakRun::playGame(int index, SoakResult& result) {
    const int levels = options.lastLevel - options.firstLevel + 1;
    const int level = options.firstLevel + index % levels;
    result.games += 1;
    LevelReplay replay(options.seed + static_cast<uint64_t>(index));
    if (!replay.build(levelFile(level))) {
        result.unbuilt += 1;
        return;
    }
    const std::vector<int32_t> taps = tapFrames(index);
    replay.tapAt(taps);
    const int32_t last = taps.empty() ? 0 : taps.back();
    const LevelReplayResult end = replay.run(last + AFTER_LAST_TAP, SETTLE);
    if (end.outcome == LevelOutcome::Won) result.won += 1;
    if (end.outcome == LevelOutcome::Failed) result.failed += 1;
}

void SoakRun::letGoOfTheLastLevel() {
    // The game keeps the level's map until it reads the next one, and the pictures of its blocks until the
    // next scene purges the texture cache; both differ from level to level.
    AppData::getInstance()->getMapDataVec().clear();
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void SoakRun::preloadSounds(const std::string& resourceRoot) {
    // As the game's start sequence does with its shared sounds: a sound first played late in the run
    // would otherwise show as growth.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(resourceRoot + "/app_sound", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("bgm_", 0) == 0) continue;  // the music: no level plays it
        eng::AudioEngine::preload(name);
    }
}

SoakResult SoakRun::run() {
    SoakResult result;
    int index = 0;
    for (; index < options.warmupGames; ++index) playGame(index, result);
    letGoOfTheLastLevel();
    result.heapAfterWarmup = heapInUse();
    for (int i = 0; i < options.measuredGames; ++i, ++index) {
        playGame(index, result);
        letGoOfTheLastLevel();
        result.heapAfterGame.push_back(heapInUse());
    }
    return result;
}

}  // namespace soak
