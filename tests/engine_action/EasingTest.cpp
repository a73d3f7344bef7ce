// The easing curve table.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/action/Easing.h"

using namespace eng;

// The two ends are held to different standards: the start may be off by up to 1e-6, but the end
// must compare equal to 1, so a curve that lands on the float just below 1 fails.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    struct Curve {
        const char* name;
        // A plain function pointer is enough here. The elastic curves can also be called with a
        // second argument, as KnownValues does for elasticOut, so they enter the table through
        // lambdas that pass only t; having no captures, these convert to this type.
        float (*f)(float);
    };
    const Curve curves[] = {
        {"linear", easing::linear},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"quadIn", easing::quadIn},
        {"quadOut", easing::quadOut},
        {"quadInOut", easing::quadInOut},
        {"cubicIn", easing::cubicIn},
        {"cubicOut", easing::cubicOut},
        {"cubicInOut", easing::cubicInOut},
        {"quartIn", easing::quartIn},
        {"quartOut", easing::quartOut},
        {"quartInOut", easing::quartInOut},
        {"quintIn", easing::quintIn},
        {"quintOut", easing::quintOut},
        {"quintInOut", easing::quintInOut},
        {"expoIn", easing::expoIn},
        {"expoOut", easing::expoOut},
        {"expoInOut", easing::expoInOut},
        {"circIn", easing::circIn},
        {"circOut", easing::circOut},
        {"circInOut", easing::circInOut},
        {"elasticIn", [](float t) { return easing::elasticIn(t); }},
        {"elasticOut", [](float t) { return easing::elasticOut(t); }},
        {"elasticInOut", [](float t) { return easing::elasticInOut(t); }},
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"bounceIn", easing::bounceIn},
        {"bounceOut", easing::bounceOut},
        {"bounceInOut", easing::bounceInOut},
    };
    for (const Curve& c : curves) {
        // Every row fails at the same two source lines, so the trace is what tells which curve
        // broke.
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(0), 0, 1e-6);
        EXPECT_EQ(c.f(1), 1);
    }
}

TEST(EasingTest, KnownValues) {
    struct Point {
        const char* name;
        // Already computed when the table is built; the loop only compares. The name repeats the
        // call as text because the trace has no other way to show it.
        float value;
        float expected;
    };
    const float pi = 3.14159265358979f;
    // Most expectations are written as the curve's formula. For elasticOut(0.5, 0.3) the shift is
    // a quarter of the period, 0.075, so the sine covers 0.425 / 0.3 = 1.4167 turns and gives 0.5;
    // the result is 1 + 0.03125 * 0.5 = 1.015625. The bounceIn row takes its expectation from
    // bounceOut, so it checks only that the two mirror each other.
    const Point points[] = {
        {"quadIn(0.5)", easing::quadIn(0.5f), 0.25f},
        {"quadOut(0.5)", easing::quadOut(0.5f), 0.75f},
        {"quadInOut(0.25)", easing::quadInOut(0.25f), 0.125f},
        {"cubicIn(0.5)", easing::cubicIn(0.5f), 0.125f},
        {"cubicOut(0.5)", easing::cubicOut(0.5f), 0.875f},
        {"quartInOut(0.75)", easing::quartInOut(0.75f), 1 - 0.5f * 0.0625f},
        {"quintOut(0.5)", easing::quintOut(0.5f), 1 - 1 / 32.0f},
        {"sineIn(0.5)", easing::sineIn(0.5f), 1 - std::cos(pi / 4)},
        {"sineInOut(0.5)", easing::sineInOut(0.5f), 0.5f},
        {"expoIn(0.5)", easing::expoIn(0.5f), std::pow(2.0f, -5.0f)},
        {"expoOut(0.5)", easing::expoOut(0.5f), 1 - std::pow(2.0f, -5.0f)},
        {"expoInOut(0.5)", easing::expoInOut(0.5f), 0.5f},
        {"circOut(0.5)", easing::circOut(0.5f), std::sqrt(0.75f)},
        {"circInOut(0.5)", easing::circInOut(0.5f), 0.5f},
        {"elasticOut(0.5, 0.3)", easing::elasticOut(0.5f, 0.3f),
         std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * pi / 0.3f) + 1},
        {"elasticOut(0.25, 0.25)", easing::elasticOut(0.25f, 0.25f),
         std::pow(2.0f, -2.5f) * std::sin((0.25f - 0.0625f) * 2 * pi / 0.25f) + 1},
        {"backIn(0.5)", easing::backIn(0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"backOut(0.5)", easing::backOut(0.5f), 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {"bounceOut(0.5)", easing::bounceOut(0.5f), 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
        {"bounceIn(0.5)", easing::bounceIn(0.5f), 1 - easing::bounceOut(0.5f)},
        {"rateIn(0.5, 2)", easing::rateIn(0.5f, 2), 0.25f},
        {"rateOut(0.25, 2)", easing::rateOut(0.25f, 2), 0.5f},
        {"rateInOut(0.25, 2)", easing::rateInOut(0.25f, 2), 0.125f},
        {"rateInOut(0.75, 2)", easing::rateInOut(0.75f, 2), 0.875f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.value, p.expected, 1e-5);
    }
}

// Clamping a curve to 0..1 would still pass the endpoint test, so the overshoot is checked on its
// own. By the formulas in KnownValues, backIn(0.2) is 0.04 * (0.5403 - 1.7016), about -0.046, and
// elasticOut(0.1, 0.3) is 1 + 0.5 * sin(30 degrees) = 1.25.
TEST(EasingTest, BackCurvesOvershoot) {
    EXPECT_LT(easing::backIn(0.2f), 0);
    EXPECT_GT(easing::backOut(0.8f), 1);
    EXPECT_GT(easing::elasticOut(0.1f, 0.3f), 1);
}
