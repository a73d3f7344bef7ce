// Packs the effect frames of one skin folder into one sheet texture and writes the property list that
// the engine's sprite-frame cache reads.
#pragma once

#include <string>
#include <vector>

namespace art {

struct Placement {
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the sheet texture
};

// Shelf packing: tallest first, rows no wider than maxWidth, padding pixels between frames (and at the
// edges) so filtering never bleeds a neighbour in. Fills placements in input order; returns the
// texture size in *width, *height. False when a frame is wider than maxWidth.
bool packShelves(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int padding,
                 std::vector<Placement>* placements, int* width, int* height);

// The XML property list of the sheet: a "frames" dictionary (frame, offset, rotated, sourceColorRect,
// sourceSize, in pixels; untrimmed and unrotated) and "metadata" (format 2, textureFileName, size).
std::string sheetPlist(const std::vector<std::string>& names, const std::vector<Placement>& placements,
                       const std::string& textureFileName, int width, int height);

}  // namespace art
