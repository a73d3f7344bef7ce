/*
 * Stateless float geometry in which the two-point overloads reduce to the one-vector ones by
 * subtracting start from end. The degree functions convert to radians, reuse the radian versions
 * and convert back.
 */
#include "mezarinCppLibs/utils/MZMathUtils.h"

#include <cmath>

using eng::Vec2;

float MZMathUtils::getRadian(Vec2 v) {
    return std::atan2(v.y, v.x);
}

float MZMathUtils::getRadian(Vec2 a, Vec2 b) {
    return getRadian(b - a);
}

float MZMathUtils::getDegree(Vec2 a, Vec2 b) {
    return getRadian(a, b) * 180.0f / PI;
}

float MZMathUtils::getDegree(Vec2 v) {
    return getRadian(v) * 180.0f / PI;
}

float MZMathUtils::getRadianUnderPI(float radian) {
    // fmod keeps the sign of its dividend and leaves less than one full turn, so a single shift by
    // TWO_PI is enough: 270 degrees is 4.71, above PI, and becomes -1.57.
    float x = static_cast<float>(std::fmod(static_cast<double>(radian), static_cast<double>(TWO_PI)));
    if (std::fabs(x) > PI) {
        if (x > PI) return x - TWO_PI;
        return x + TWO_PI;
    }
    return x;
}

float MZMathUtils::getDegreeUnder180(float degree) {
    return getRadianUnderPI(degree * PI / 180.0f) * 180.0f / PI;
}

Vec2 MZMathUtils::getRotatePoint(Vec2 v, float radian) {
    const double x = v.x, y = v.y, r = radian;
    const double c = std::cos(r), s = std::sin(r);
    return Vec2(static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c));
}

float MZMathUtils::getDistance(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float MZMathUtils::getDistance(Vec2 a, Vec2 b) {
    return getDistance(b - a);
}

std::vector<Vec2> MZMathUtils::getBezierPointVector(Vec2 p0, Vec2 p1, Vec2 p2, int n) {
    std::vector<Vec2> points;
    if (n < 0) return points;
    // Handled apart because the loop would compute 0 / 0 for t.
    if (n == 0) {
        points.push_back(p0);
        return points;
    }
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // At i == n the quotient is exactly 1, so u is 0 and the curve ends on p2. With n = 2 the
        // middle point has weights 0.25, 0.5 and 0.25.
        const double t = static_cast<float>(i) / static_cast<float>(n);
        const double u = 1.0 - t;
        const double a = u * u, b = 2.0 * u * t, c = t * t;
        points.emplace_back(static_cast<float>(a * p0.x + b * p1.x + c * p2.x),
                            static_cast<float>(a * p0.y + b * p1.y + c * p2.y));
    }
    return points;
}

Vec2 MZMathUtils::getCenterPoint(Vec2 a, Vec2 b) {
    return a + (b - a) / 2.0f;
}

// Works out to b * b / a: 2 and 4 give 8.
float MZMathUtils::getTargetScale(float a, float b) {
    return (b - a) / a * b + b;
}
