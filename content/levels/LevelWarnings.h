// What the compiler warns a level's designer of: a level that it accepts and writes, but in which the larva
// meets a move it cannot make whole. A warning does not stop the map from being written; a level whose
// source names such a move as its trap (`trap`) is not warned of it.
#pragma once

#include <vector>

#include "content/levels/LevelSource.h"

namespace levels {

// A climb the larva cannot finish: the moving block `block` stays at `at` for one tick only, diagonally
// above and ahead of the top face of the block at `start`, and then lifts (or moves one cell on).
struct OneTickClimb {
    const Block* block = nullptr;
    Cell at;
    Cell start;
    bool lifts = false;
};

// Every such climb of a level that parseLevel read (its tracks checked), in the order of its blocks.
std::vector<OneTickClimb> oneTickClimbs(const Level& level);

// The warnings of a level that parseLevel accepted, in the order of its blocks: its one-tick climbs but those
// its source names as traps. Each names the line of the block's track; the file of each is left empty for
// the caller to fill in.
std::vector<SourceError> levelWarnings(const Level& level);

}  // namespace levels
