// Entry point of the art generator's drawing: one picture of the manifest onto a cairo surface.
#pragma once

#include <cairo.h>

#include <string>

#include "content/common/Manifest.h"

namespace art {

// True when the art routine of pic is known.
bool isKnownArt(const std::string& art);

// Draws pic into a new ARGB surface at the content scale (pixels = points x scale); null with a
// message for an unknown art routine. The caller destroys the surface.
cairo_surface_t* render(const content::ImageSpec& pic, int scale, std::string* error);

}  // namespace art
