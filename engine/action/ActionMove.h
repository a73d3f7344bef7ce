#pragma once
// Moves: to a point, by a delta, along a cubic Bezier curve. All start from the position at start.
#include "engine/action/ActionInterval.h"
#include "engine/action/PropertyAction.h"
#include "engine/core/Types.h"

namespace eng {

/// Moves to `position`.
class MoveTo : public PropertyAction<Vec2> {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
};

/// Moves by `delta`.
class MoveBy : public PropertyAction<Vec2> {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
};

/// End point and two control points of a cubic Bezier curve, all absolute (parent space).
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

/// B(t) = (1-t)^3 P0 + 3(1-t)^2 t C1 + 3(1-t) t^2 C2 + t^3 E, with P0 the position at start.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_;
    BezierConfig config_;
};

}  // namespace eng
