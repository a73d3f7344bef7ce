/*
 * Builds debug shapes from triangles, which all go to the virtual drawTriangles. Filled shapes
 * pass their node-local points and toWorld along unchanged. Lines and dots are sized in pixels, so
 * their corners are worked out in design space and drawn with the identity transform; outlines are
 * chains of such lines.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The first point is not repeated at the end, so callers close the ring themselves. Fewer than
// three segments become three.
std::vector<Vec2> circlePoints(Vec2 center, float radius, float angle, int segments) {
    segments = std::max(3, segments);
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = angle + kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    return points;
}

}  // namespace

Color4B toColor4B(const Color4F& c) {
    return Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}

// The determinant is the view's area scale and its root the length scale: a view scaled by 2 gives
// 4, so a pixel is 0.5 points. fabs drops the sign that the y flip brings.
float Renderer::pointsPerPixel() const {
    AffineTransform v = getViewTransform();
    float det = std::fabs(v.a * v.d - v.b * v.c);
    return det > 0 ? 1.0f / std::sqrt(det) : 1.0f;
}

void Renderer::drawSegment(const AffineTransform& toWorld, Vec2 from, Vec2 to, Color4F color,
                           float widthPixels) {
    // Built in design space so the width does not follow the node's scale.
    Vec2 a = toWorld.apply(from), b = toWorld.apply(to);
    Vec2 dir = b - a;
    float len = dir.length();
    float half = 0.5f * widthPixels * pointsPerPixel();
    // A segment of no length has no direction; fixed axes turn it into an upright square instead
    // of dividing by zero.
    Vec2 n = len > 0 ? Vec2(-dir.y / len, dir.x / len) * half : Vec2(half, 0);
    Vec2 along = len > 0 ? dir * (half / len) : Vec2(0, half);
    // Both ends reach half a width further, so the lines of an outline overlap at its corners.
    Vec2 a0 = a - along, b0 = b + along;
    drawTriangles(AffineTransform::identity(), {a0 + n, a0 - n, b0 + n, b0 + n, a0 - n, b0 - n},
                  toColor4B(color));
}

void Renderer::drawPoly(const AffineTransform& toWorld, const std::vector<Vec2>& points, bool closed,
                        Color4F color) {
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) drawSegment(toWorld, points[i], points[i + 1], color);
    // With two points the closing line would only repeat the first one.
    if (closed && points.size() > 2) drawSegment(toWorld, points.back(), points.front(), color);
}

void Renderer::drawSolidPoly(const AffineTransform& toWorld, const std::vector<Vec2>& points, Color4F color) {
    if (points.size() < 3) return;
    std::vector<Vec2> tris;
    tris.reserve((points.size() - 2) * 3);
    // A fan around points[0]: four points give (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        tris.push_back(points[0]);
        tris.push_back(points[i]);
        tris.push_back(points[i + 1]);
    }
    drawTriangles(toWorld, tris, toColor4B(color));
}

void Renderer::drawCircle(const AffineTransform& toWorld, Vec2 center, float radius, float angle,
                          int segments, bool lineToCenter, Color4F color) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments);
    drawPoly(toWorld, points, true, color);
    if (lineToCenter) drawSegment(toWorld, center, points.front(), color);
}

void Renderer::drawSolidCircle(const AffineTransform& toWorld, Vec2 center, float radius, int segments,
                               Color4F color) {
    drawSolidPoly(toWorld, circlePoints(center, radius, 0, segments), color);
}

void Renderer::drawPoint(const AffineTransform& toWorld, Vec2 point, float sizePixels, Color4F color) {
    // Only the centre is transformed, so the dot keeps its size and stays upright when the node is
    // scaled or turned.
    Vec2 p = toWorld.apply(point);
    float h = 0.5f * sizePixels * pointsPerPixel();
    drawTriangles(AffineTransform::identity(),
                  {Vec2(p.x - h, p.y - h), Vec2(p.x + h, p.y - h), Vec2(p.x - h, p.y + h),
                   Vec2(p.x - h, p.y + h), Vec2(p.x + h, p.y - h), Vec2(p.x + h, p.y + h)},
                  toColor4B(color));
}

}  // namespace eng
