// Writes a parsed level as the map XML the game reads ("m_%03d.xml"): the map's size, one item per block,
// spike and larva part, the moving blocks' motions, the larva's 42 joints, the bombs' counts and spikes'
// phases as revolute entries, and the recorded solutions (an element the game's reader passes over).
#pragma once

#include <string>

#include "content/levels/LevelSource.h"

namespace levels {

// Points per grid cell and the size of a block's face.
inline constexpr double kCell = 44.0;
inline constexpr double kBlockSize = 33.0;

// One part of the larva's resting arch over a top face, relative to the block's left edge and its top face,
// for a larva walking right. A mirrored larva takes x -> 33 - x and rotation -> -rotation.
struct RestPart {
    const char* bodyID;  // of the larva walking right; the mirrored parts add "B"
    double x;
    double y;
    double rotation;  // counter-clockwise degrees of the body
};
// The 15 parts, head first.
extern const RestPart kRestPose[15];

// How every map file written begins: the compiler knows its own maps by it, and removes nothing else.
inline constexpr char kMapOpening[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Level map written by wrimble_levelc from ";

// The whole map file.
std::string writeMap(const Level& level);

}  // namespace levels
