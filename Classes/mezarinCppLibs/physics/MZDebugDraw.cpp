/*
 * Translates Box2D's debug shapes from metres into points and paints them through the renderer.
 * drawFrame stores the renderer and transform, then has the world call back into the Draw methods,
 * which rely on both. Polygons and circles are gathered in one shared scratch buffer and closed by
 * outline, so each method must finish with the buffer before another fills it.
 */
#include "mezarinCppLibs/physics/MZDebugDraw.h"

#include <cmath>

using eng::Color4F;
using eng::Vec2;

namespace {

// Fill strength of solid shapes: the outline is drawn over it at full strength.
constexpr float kFillAlpha = 0.5f;
// Length of the axes drawn for a transform, in metres.
constexpr float kAxisLength = 0.4f;

}  // namespace

MZDebugDraw::MZDebugDraw(float inPointsPerMetre) : pointsPerMetre(inPointsPerMetre) {}

Color4F MZDebugDraw::toColor(const b2Color& color, float alphaScale) {
    return Color4F(color.r, color.g, color.b, color.a * alphaScale);
}

void MZDebugDraw::drawFrame(b2World* world, eng::Renderer& inRenderer,
                            const eng::AffineTransform& inToWorld) {
    if (!world) return;
    // Set before DebugDraw, because the callbacks run inside that call. The world keeps this
    // drawer registered afterwards, and clearing the pointer at the end turns later callbacks into
    // no-ops.
    renderer = &inRenderer;
    toWorld = inToWorld;
    world->SetDebugDraw(this);
    world->DebugDraw();
    renderer = nullptr;
}

void MZDebugDraw::outline(const std::vector<Vec2>& points, const Color4F& color) {
    const size_t n = points.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        // With two points the closing edge would repeat the first segment backwards, so it is left
        // out. Three points give 0-1, 1-2 and 2-0.
        if (n == 2 && next == 0) break;
        renderer->drawSegment(toWorld, points[i], points[next], color, LINE_WIDTH_PIXELS);
    }
}

void MZDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!renderer) return;
    scratch.clear();
    for (int32 i = 0; i < vertexCount; ++i) scratch.push_back(toPoints(vertices[i]));
    outline(scratch, toColor(color));
}

void MZDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!renderer) return;
    scratch.clear();
    for (int32 i = 0; i < vertexCount; ++i) scratch.push_back(toPoints(vertices[i]));
    // The fill goes first so that the stronger outline stays visible on top.
    renderer->drawSolidPoly(toWorld, scratch, toColor(color, kFillAlpha));
    outline(scratch, toColor(color));
}

void MZDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    if (!renderer) return;
    scratch.clear();
    const Vec2 c = toPoints(center);
    const float r = radius * pointsPerMetre;
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        // With 24 segments each step is 15 degrees, so i = 6 lies straight above the centre. The
        // end angle is not added, as outline closes the ring.
        const float a = 2.0f * b2_pi * static_cast<float>(i) / CIRCLE_SEGMENTS;
        scratch.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    outline(scratch, toColor(color));
}

void MZDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                  const b2Color& color) {
    if (!renderer) return;
    const Vec2 c = toPoints(center);
    const float r = radius * pointsPerMetre;
    renderer->drawSolidCircle(toWorld, c, r, CIRCLE_SEGMENTS, toColor(color, kFillAlpha));
    // The outline starts on the body's x axis, and a radius along it shows how the body turns.
    const float start = std::atan2(axis.y, axis.x);
    scratch.clear();
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        const float a = start + 2.0f * b2_pi * static_cast<float>(i) / CIRCLE_SEGMENTS;
        scratch.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    outline(scratch, toColor(color));
    // The axis is a unit vector, so scaling it by r ends the line exactly on the first outline
    // vertex.
    renderer->drawSegment(toWorld, c, Vec2(c.x + r * axis.x, c.y + r * axis.y), toColor(color),
                          LINE_WIDTH_PIXELS);
}

void MZDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    if (!renderer) return;
    renderer->drawSegment(toWorld, toPoints(p1), toPoints(p2), toColor(color), LINE_WIDTH_PIXELS);
}

void MZDebugDraw::DrawTransform(const b2Transform& xf) {
    if (!renderer) return;
    const Vec2 origin = toPoints(xf.p);
    // The axis length is added in metres, before scaling: at 10 points per metre each axis is 4
    // points long.
    const Vec2 xEnd = toPoints(xf.p + kAxisLength * xf.q.GetXAxis());
    const Vec2 yEnd = toPoints(xf.p + kAxisLength * xf.q.GetYAxis());
    renderer->drawSegment(toWorld, origin, xEnd, Color4F(1, 0, 0, 1), LINE_WIDTH_PIXELS);
    renderer->drawSegment(toWorld, origin, yEnd, Color4F(0, 1, 0, 1), LINE_WIDTH_PIXELS);
}

void MZDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    if (!renderer) return;
    // Unlike the position, the size is passed on unscaled.
    renderer->drawPoint(toWorld, toPoints(p), size, toColor(color));
}
