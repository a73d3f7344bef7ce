// A sheet of the image fonts as the game lays them out: every font writes the kinds of text the game writes
// with it, glyph after glyph with the font's own spacing and at its scales, so that digits that run into
// each other show.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace art {

// A glyph picture by file or frame name ("level_enableCount_1.png"), or null when there is none; borrowed.
using GlyphLookup = std::function<cairo_surface_t*(const std::string& name)>;

// Writes the sheet of one skin folder (pictures at `scale` pixels per point) as a PNG; false on a write
// error or a missing glyph, with `error` set.
bool writeFontSheet(const std::string& path, const GlyphLookup& glyphs, int scale, std::string* error);

}  // namespace art
