#pragma once
// What the replay tests read from a compiled level map besides what the game reads: the recorded solutions
// (the <solution> elements the game's reader passes over) and a summary of the level's blocks and hazards.
#include <string>
#include <vector>

namespace replaytest {

/// One recorded way through a level: tap times in seconds after the level start and what they lead to.
struct Solution {
    std::string name;
    /// "win", "fail" or "none" (the larva still walking after the last tap).
    std::string expect;
    std::vector<double> taps;
};

/// A compiled level map as the replay tests see it.
struct LevelMap {
    /// False when the file is missing or not well-formed.
    bool ok = false;
    float width = 0;
    float height = 0;
    int plainBlocks = 0;
    int finishBlocks = 0;
    int movingBlocks = 0;
    int bombs = 0;
    /// Bombs with a track.
    int movingBombs = 0;
    int spikes = 0;
    /// The lowest bomb count (0 when there is no bomb).
    int lowestBombCount = 0;
    /// The highest row (counted from 0 at the bottom) a static block stands in, and the highest row a moving
    /// block or bomb reaches on its track (-1 when there is none).
    int highestStaticRow = -1;
    int highestMovingRow = -1;
    /// Whether the larva is the mirrored one (walking left on top faces).
    bool mirrored = false;
    std::vector<Solution> solutions;
};

/// Reads the map file at `path`.
LevelMap readLevelMap(const std::string& path);

/// The game's file name of level `number` ("m_007.xml").
std::string levelFileName(int number);

}  // namespace replaytest
