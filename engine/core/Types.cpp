/*
 * Holds the shared colour and blend constants and the parts of the geometry types that need more
 * than a line. Translate, rotate and scale each build a simple transform and hand it to concat, so
 * the order rule lives there alone.
 */
#include "engine/core/Types.h"

#include <algorithm>
#include <cmath>

namespace eng {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// An empty rectangle still counts as a point: joining Rect(0, 0, 0, 0) with Rect(10, 10, 5, 5)
// gives Rect(0, 0, 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// All four corners are mapped because a rotation can make any of them the extreme one. A quarter
// turn takes Rect(0, 0, 2, 1) to about Rect(-1, 0, 1, 2).
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse, so callers get identity instead of a
    // division by zero.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// The new step acts on a point before the existing transform: translate(10, 0).scale(2, 2) takes
// (1, 1) to (12, 2), not (22, 2).
AffineTransform AffineTransform::translate(float x, float y) const {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return concat(t);
}

AffineTransform AffineTransform::rotate(float radians) const {
    AffineTransform t;
    float s = std::sin(radians), co = std::cos(radians);
    t.a = co;
    t.b = s;
    t.c = -s;
    t.d = co;
    return concat(t);
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return concat(t);
}

}  // namespace eng
