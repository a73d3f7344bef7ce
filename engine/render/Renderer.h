#pragma once
// The drawing interface the scene graph draws through. One implementation on SDL2 draws into a window or,
// headless, into a software surface.
//
// Coordinates given to every draw call are node-local points mapped by `toWorld` into design points
// (origin bottom left, y up); the renderer then applies its view transform (the director's no-border
// mapping of design points to frame pixels, including the flip to y-down).
#include "engine/core/Types.h"

namespace eng {

class Texture;

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size of the drawing surface in pixels.
    virtual Size getFrameSize() const = 0;
    /// Design points to frame pixels (scale, offset and the flip to y-down).
    virtual void setViewTransform(const AffineTransform& pointsToPixels) = 0;
    virtual AffineTransform getViewTransform() const = 0;

    /// Clears the surface; every frame starts here.
    virtual void beginFrame(const Color4F& clear) = 0;
    /// Finishes the frame (presents it in a window).
    virtual void endFrame() = 0;

    /// Fills `rect` (node-local points) with `color` (not premultiplied) using `blend`.
    virtual void drawColorQuad(const AffineTransform& toWorld, const Rect& rect, Color4B color,
                               BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) = 0;
};

}  // namespace eng
