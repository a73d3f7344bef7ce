#pragma once
// The drawing interface the scene graph draws through. One implementation on SDL2 draws into a window or,
// headless, into a software surface.
//
// Coordinates given to every draw call are node-local points mapped by `toWorld` into design points
// (origin bottom left, y up); the renderer then applies its view transform (the director's no-border
// mapping of design points to frame pixels, including the flip to y-down).
//
// Colours handed to the draw calls are straight (not premultiplied): the renderer premultiplies them
// where the blend function and the texture call for it.
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Texture;

/// One corner of a textured quad: a node-local point and the texture coordinate shown there (0..1 across
/// the texture's pixels; v = 0 is the texture's row 0).
struct TexVertex {
    Vec2 pos;
    Vec2 uv;
};

/// A textured quad by its corners: bottom left, bottom right, top left, top right.
struct TexQuad {
    TexVertex bl, br, tl, tr;
};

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

    /// Draws `quad` of `texture`, its texels multiplied by `color` (tint and opacity, not premultiplied).
    virtual void drawTexture(const AffineTransform& toWorld, Texture& texture, const TexQuad& quad,
                             Color4B color, BlendFunc blend) {
        (void)toWorld, (void)texture, (void)quad, (void)color, (void)blend;
    }

    /// Fills a list of triangles (three node-local points each) with one colour.
    virtual void drawTriangles(const AffineTransform& toWorld, const std::vector<Vec2>& triangles,
                               Color4B color, BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        (void)toWorld, (void)triangles, (void)color, (void)blend;
    }

    // Primitives for debug drawing, built on drawTriangles. Line widths and point sizes are in frame
    // pixels, so outlines stay thin at any view scale.

    /// A straight line from `from` to `to`.
    void drawSegment(const AffineTransform& toWorld, Vec2 from, Vec2 to, Color4F color,
                     float widthPixels = 1);
    /// The outline through `points`, closed back to the first point when `closed`.
    void drawPoly(const AffineTransform& toWorld, const std::vector<Vec2>& points, bool closed,
                  Color4F color);
    /// A filled convex polygon.
    void drawSolidPoly(const AffineTransform& toWorld, const std::vector<Vec2>& points, Color4F color);
    /// A circle outline of `segments` sides starting at `angle` (radians), with a radius drawn to that
    /// start when `lineToCenter`.
    void drawCircle(const AffineTransform& toWorld, Vec2 center, float radius, float angle, int segments,
                    bool lineToCenter, Color4F color);
    /// A filled circle of `segments` sides.
    void drawSolidCircle(const AffineTransform& toWorld, Vec2 center, float radius, int segments,
                         Color4F color);
    /// A square dot `sizePixels` wide centred on `point`.
    void drawPoint(const AffineTransform& toWorld, Vec2 point, float sizePixels, Color4F color);

protected:
    /// Design points per frame pixel (from the view transform's scale).
    float pointsPerPixel() const;
};

/// A float colour as bytes (each channel clamped to 0..1 and rounded).
Color4B toColor4B(const Color4F& color);

}  // namespace eng
