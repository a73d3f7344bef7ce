#pragma once
// The content scale factor (pixels per point) that image loading and render textures use: the
// director's, set once at start before any texture loads.
namespace eng {

/// Pixels per point of newly loaded images and newly made render textures.
float contentScaleFactor();

}  // namespace eng
