// What the compiler warns a level's designer of: a level that it accepts and writes, but in which the larva
// meets a move it cannot make whole. A warning does not stop the map from being written.
#pragma once

#include <vector>

#include "content/levels/LevelSource.h"

namespace levels {

// The warnings of a level that parseLevel accepted, in the order of its blocks; each names the line of the
// block's track. The file of each is left empty for the caller to fill in.
std::vector<SourceError> levelWarnings(const Level& level);

}  // namespace levels
