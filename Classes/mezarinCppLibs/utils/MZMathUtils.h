#pragma once
// Angles, rotation, distances and quadratic Bezier points. Angles are in radians unless a name says degrees;
// everything is single precision except where a step is widened to double on purpose.
#include <vector>

#include "engine/core/Types.h"

class MZMathUtils {
public:
    /// The pi of every radian/degree conversion (single precision).
    static constexpr float PI = 3.1415927f;
    /// Two pi, the period of angle wrapping.
    static constexpr float TWO_PI = 6.2831855f;

    /// Direction of a vector, atan2(y, x), in (-pi, pi].
    static float getRadian(eng::Vec2 v);
    /// Direction from a to b in radians.
    static float getRadian(eng::Vec2 a, eng::Vec2 b);
    /// Direction from a to b in degrees, counter-clockwise from the positive x axis.
    static float getDegree(eng::Vec2 a, eng::Vec2 b);
    /// Direction of a vector in degrees.
    static float getDegree(eng::Vec2 v);
    /// Wraps an angle into -pi..pi (pi and -pi stay as they are).
    static float getRadianUnderPI(float radian);
    /// Wraps an angle in degrees into -180..180.
    static float getDegreeUnder180(float degree);
    /// Rotates a vector counter-clockwise about the origin (computed in double precision).
    static eng::Vec2 getRotatePoint(eng::Vec2 v, float radian);
    /// Length of a vector.
    static float getDistance(eng::Vec2 v);
    /// Distance between two points.
    static float getDistance(eng::Vec2 a, eng::Vec2 b);
    /// n + 1 points of the quadratic Bezier curve from p0 over p1 to p2; the first is p0 and the last p2.
    /// A count of 0 gives p0 alone, a negative count no point.
    static std::vector<eng::Vec2> getBezierPointVector(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, int n);
    /// The point halfway from a to b.
    static eng::Vec2 getCenterPoint(eng::Vec2 a, eng::Vec2 b);
    /// (b - a) / a * b + b.
    static float getTargetScale(float a, float b);
};
