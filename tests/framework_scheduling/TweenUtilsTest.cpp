/*
 * Pins down MZTweenUtils by calling its functions directly and comparing the results with
 * closed-form values; the tests share no fixture or state. The first four fix the shape of ease
 * for each group of kinds and the effect of its optional parameter. The last checks that tween and
 * tweenPoint apply that shape between two end values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mezarinCppLibs/scheduling/MZTweenUtils.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"

namespace {

TEST(MZTweenUtilsTest, RateKindsUseTheParameterOrTwo) {
    struct Case {
        float t;
        int ease;
        float parameter, value;
    };
    // RateIn is t to the power p, with 0 taken as 2: t = 0.5 gives 0.25, and p = 3 gives 0.125.
    // RateInOut joins two halves at 0.5. Below it the value is 0.5 * (2t)^p, so t = 0.25 with p =
    // 3 gives 0.0625; above it 1 - 0.5 * (2 - 2t)^p, so t = 0.75 with p = 2 gives 0.875.
    const Case cases[] = {
        {0.5f, TweenEase::RateIn, 0, 0.25f},       {0.5f, 1001, 0, 0.25f},
        {0.5f, TweenEase::RateIn, 3, 0.125f},      {0.5f, 1001, 3, 0.125f},
        {0.25f, TweenEase::RateInOut, 2, 0.125f},  {0.75f, TweenEase::RateInOut, 2, 0.875f},
        {0.25f, TweenEase::RateInOut, 0, 0.125f},  {0.5f, TweenEase::RateInOut, 3, 0.5f},
        {0.25f, TweenEase::RateInOut, 3, 0.0625f}, {1.0f, TweenEase::RateIn, 5, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MZTweenUtils::ease(c.t, c.ease, c.parameter), c.value, 1e-6f)
            << c.ease << " t=" << c.t << " p=" << c.parameter;
    }
}

TEST(MZTweenUtilsTest, MinusOneIsLinearAndUnknownKindsAreSineInOut) {
    for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        EXPECT_FLOAT_EQ(MZTweenUtils::ease(t, -1), t);
        EXPECT_FLOAT_EQ(MZTweenUtils::ease(t, TweenEase::Linear), t);
        const float sineInOut = MZTweenUtils::ease(t, TweenEase::SineInOut);
        EXPECT_NEAR(sineInOut, -0.5f * (std::cos(3.1415927f * t) - 1), 1e-5f);
        // 31 is the first number past the 0 to 30 range walked by the next test. The fallback
        // curve has no use for the parameter, so passing 4 must not change it.
        for (int other : {31, 100, 999, 1003, -2, -1000, 5000}) {
            EXPECT_FLOAT_EQ(MZTweenUtils::ease(t, other), sineInOut) << other;
            EXPECT_FLOAT_EQ(MZTweenUtils::ease(t, other, 4.0f), sineInOut) << other;
        }
    }
}

TEST(MZTweenUtilsTest, StandardCurvesStartAtZeroEndAtOneAndHitKnownValues) {
    for (int ease = 0; ease <= 30; ++ease) {
        EXPECT_NEAR(MZTweenUtils::ease(0, ease), 0.0f, 1e-6f) << ease;
        EXPECT_NEAR(MZTweenUtils::ease(1, ease), 1.0f, 1e-6f) << ease;
    }
    struct Case {
        int ease;
        float t, value;
    };
    // BounceOut at 0.5 falls on the second of its parabolas, between 1 / 2.75 and 2 / 2.75, which
    // gives 0.765625. CubicInOut is taken at 0.25 because at 0.5 it would give 0.5, as QuadInOut
    // does.
    const Case cases[] = {
        {TweenEase::QuadIn, 0.5f, 0.25f},
        {TweenEase::QuadOut, 0.5f, 0.75f},
        {TweenEase::CubicIn, 0.5f, 0.125f},
        {TweenEase::CubicOut, 0.5f, 0.875f},
        {TweenEase::QuartIn, 0.5f, 0.0625f},
        {TweenEase::QuintIn, 0.5f, 0.03125f},
        {TweenEase::SineIn, 0.5f, 1 - std::cos(3.1415927f / 4)},
        {TweenEase::SineOut, 0.5f, std::sin(3.1415927f / 4)},
        {TweenEase::ExpoIn, 0.5f, std::pow(2.0f, -5.0f)},
        {TweenEase::ExpoOut, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {TweenEase::CircIn, 0.5f, 1 - std::sqrt(0.75f)},
        {TweenEase::BounceOut, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {TweenEase::QuadInOut, 0.5f, 0.5f},
        {TweenEase::CubicInOut, 0.25f, 0.0625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(MZTweenUtils::ease(c.t, c.ease), c.value, 1e-5f) << c.ease;
    // The back curves overshoot: below 0 early for in, above 1 late for out.
    EXPECT_LT(MZTweenUtils::ease(0.2f, TweenEase::BackIn), 0.0f);
    EXPECT_GT(MZTweenUtils::ease(0.8f, TweenEase::BackOut), 1.0f);
}

TEST(MZTweenUtilsTest, ElasticKindsTakeThePeriodWithZeroMeaningPointThree) {
    for (int ease : {TweenEase::ElasticIn, TweenEase::ElasticOut, TweenEase::ElasticInOut}) {
        for (float t : {0.1f, 0.35f, 0.6f, 0.9f}) {
            EXPECT_FLOAT_EQ(MZTweenUtils::ease(t, ease, 0), MZTweenUtils::ease(t, ease, 0.3f)) << ease;
        }
        // Shows that the period reaches the curve; the equalities above would also hold if the
        // parameter were ignored.
        EXPECT_NE(MZTweenUtils::ease(0.35f, ease, 0.3f), MZTweenUtils::ease(0.35f, ease, 0.7f)) << ease;
    }
    // Elastic out: 2^(-10t) sin((t - p/4) 2 pi / p) + 1.
    const float t = 0.2f, p = 0.3f;
    // With these numbers the sine is taken at 150 degrees: 0.25 * 0.5 + 1 = 1.125.
    EXPECT_NEAR(MZTweenUtils::ease(t, TweenEase::ElasticOut),
                std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * 2 * 3.1415927f / p) + 1, 1e-5f);
    // The other kinds ignore the parameter.
    EXPECT_FLOAT_EQ(MZTweenUtils::ease(0.4f, TweenEase::QuadIn, 9),
                    MZTweenUtils::ease(0.4f, TweenEase::QuadIn));
}

TEST(MZTweenUtilsTest, TweensInterpolateFloatsAndPoints) {
    EXPECT_FLOAT_EQ(MZTweenUtils::tween(0.5f, 10, 20, TweenEase::Linear), 15.0f);
    // A falling range works the same way: 20 + (10 - 20) * 0.25 = 17.5.
    EXPECT_FLOAT_EQ(MZTweenUtils::tween(0.5f, 20, 10, TweenEase::QuadIn), 17.5f);
    EXPECT_FLOAT_EQ(MZTweenUtils::tween(0.5f, 0, 255, TweenEase::RateIn, 0), 63.75f);
    EXPECT_FLOAT_EQ(MZTweenUtils::tween(1, -3, 7, TweenEase::BounceInOut), 7.0f);
    // Both coordinates share one eased value, 0.75 here, so x rises to 75 while y falls to 25.
    const eng::Vec2 p = MZTweenUtils::tweenPoint(0.5f, {0, 100}, {100, 0}, TweenEase::QuadOut, 0);
    EXPECT_FLOAT_EQ(p.x, 75.0f);
    EXPECT_FLOAT_EQ(p.y, 25.0f);
    EXPECT_EQ(MZTweenUtils::tweenPoint(0, {1, 2}, {3, 4}, TweenEase::Linear), eng::Vec2(1, 2));
}

}  // namespace
