/*
 * Checks the angle, rotation, distance and Bezier helpers of MZMathUtils against values worked out
 * by hand. The angle tests run tables of cases through a loop, while the others compare single
 * calls. The tests share only the constant PI, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mezarinCppLibs/utils/MZMathUtils.h"

using eng::Vec2;

namespace {

constexpr float PI = MZMathUtils::PI;

TEST(MZMathUtilsTest, DegreeIsTheDirectionFromAToB) {
    struct Case {
        Vec2 a, b;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 0.0f},    {{0, 0}, {0, 10}, 90.0f}, {{0, 0}, {-10, 0}, 180.0f},
        {{0, 0}, {0, -10}, -90.0f}, {{5, 5}, {6, 6}, 45.0f},  {{3, -2}, {3, -2}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MZMathUtils::getDegree(c.a, c.b), c.degrees, 1e-4f) << c.b.x << "," << c.b.y;
        // The one-vector form must agree with the two-point form once a is subtracted: (5,5) to
        // (6,6) becomes (1,1), at 45 degrees. The last row gives a zero vector, whose angle is
        // pinned to 0.
        EXPECT_NEAR(MZMathUtils::getDegree(c.b - c.a), c.degrees, 1e-4f);
        EXPECT_NEAR(MZMathUtils::getRadian(c.a, c.b), c.degrees * PI / 180.0f, 1e-6f);
    }
}

TEST(MZMathUtilsTest, RadianWrapsIntoMinusPiToPi) {
    struct Case {
        float in, out;
    };
    // PI and -PI both stay as they are, so the range is closed at both ends. 4.25 PI loses two
    // full turns and leaves 0.25 PI.
    const Case cases[] = {
        {1.5f * PI, -0.5f * PI},
        {-1.5f * PI, 0.5f * PI},
        {0.5f * PI, 0.5f * PI},
        {0.0f, 0.0f},
        {PI, PI},
        {-PI, -PI},
        {4.25f * PI, 0.25f * PI},
        {-3.0f * PI, -PI},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MZMathUtils::getRadianUnderPI(c.in), c.out, 1e-5f) << c.in;
    }
    EXPECT_NEAR(MZMathUtils::getDegreeUnder180(270.0f), -90.0f, 1e-3f);
    EXPECT_NEAR(MZMathUtils::getDegreeUnder180(-270.0f), 90.0f, 1e-3f);
    EXPECT_NEAR(MZMathUtils::getDegreeUnder180(725.0f), 5.0f, 1e-3f);
    EXPECT_NEAR(MZMathUtils::getDegreeUnder180(45.0f), 45.0f, 1e-4f);
}

TEST(MZMathUtilsTest, RotatePointTurnsCounterClockwise) {
    Vec2 r = MZMathUtils::getRotatePoint(Vec2(10, 0), PI / 2);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, 10.0f, 1e-5f);
    r = MZMathUtils::getRotatePoint(Vec2(3, 4), PI);
    EXPECT_NEAR(r.x, -3.0f, 1e-5f);
    EXPECT_NEAR(r.y, -4.0f, 1e-5f);
    // (1, 1) lies at 45 degrees with length sqrt(2), so turning it back by 45 degrees puts its
    // whole length on the x axis.
    r = MZMathUtils::getRotatePoint(Vec2(1, 1), -PI / 4);
    EXPECT_NEAR(r.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);
}

TEST(MZMathUtilsTest, DistancesAndSmallHelpers) {
    EXPECT_FLOAT_EQ(MZMathUtils::getDistance(Vec2(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(MZMathUtils::getDistance(Vec2(1, 1), Vec2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(MZMathUtils::getDistance(Vec2(2, 2), Vec2(2, 2)), 0.0f);
    EXPECT_EQ(MZMathUtils::getCenterPoint(Vec2(0, 0), Vec2(10, -4)), Vec2(5, -2));
    EXPECT_FLOAT_EQ(MZMathUtils::getTargetScale(2.0f, 4.0f), 8.0f);
}

TEST(MZMathUtilsTest, BezierPointsRunFromStartToEnd) {
    const Vec2 p0(0, 0), p1(50, 100), p2(100, 0);
    std::vector<Vec2> points = MZMathUtils::getBezierPointVector(p0, p1, p2, 5);
    // Five segments need six points. The check must stop the test, because front() and back() are
    // undefined on an empty vector.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points.front(), p0);
    EXPECT_EQ(points.back(), p2);
    // t = 0.5: 0.25 p0 + 0.5 p1 + 0.25 p2.
    points = MZMathUtils::getBezierPointVector(p0, p1, p2, 2);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].x, 50.0f, 1e-5f);
    EXPECT_NEAR(points[1].y, 50.0f, 1e-5f);
    // t = 0.2 of five segments.
    points = MZMathUtils::getBezierPointVector(p0, p1, p2, 5);
    // At t = 0.2 the weight of p1 is 2 * 0.8 * 0.2 = 0.32 and that of p2 is 0.04; p0 is the origin
    // and adds nothing. The point is (20, 32).
    EXPECT_NEAR(points[1].x, 0.32f * 50 + 0.04f * 100, 1e-4f);
    EXPECT_NEAR(points[1].y, 0.32f * 100, 1e-4f);

    EXPECT_EQ(MZMathUtils::getBezierPointVector(p0, p1, p2, 0), std::vector<Vec2>{p0});
    EXPECT_TRUE(MZMathUtils::getBezierPointVector(p0, p1, p2, -1).empty());
}

}  // namespace
