/*
 * Turns an integer easing kind and a time fraction into a curve value, and blends floats or points
 * with it. Both blending methods go through ease, which settles the parameter for the rate and
 * elastic kinds and then leaves the standard kinds to the file-local table. No state is kept, so
 * the calls do not depend on one another.
 */
#include "mezarinCppLibs/scheduling/MZTweenUtils.h"

#include "engine/action/Easing.h"

namespace {

// The standard table of kinds -1 to 30; anything else eases like SineInOut.
float standardEase(float t, int ease, float period) {
    namespace e = eng::easing;
    switch (ease) {
        // -1 has to share the linear case, otherwise it would fall to the sine curve of the
        // default.
        case -1:
        case TweenEase::Linear:
            return e::linear(t);
        case TweenEase::SineIn:
            return e::sineIn(t);
        case TweenEase::SineOut:
            return e::sineOut(t);
        case TweenEase::SineInOut:
            return e::sineInOut(t);
        case TweenEase::QuadIn:
            return e::quadIn(t);
        case TweenEase::QuadOut:
            return e::quadOut(t);
        case TweenEase::QuadInOut:
            return e::quadInOut(t);
        case TweenEase::CubicIn:
            return e::cubicIn(t);
        case TweenEase::CubicOut:
            return e::cubicOut(t);
        case TweenEase::CubicInOut:
            return e::cubicInOut(t);
        case TweenEase::QuartIn:
            return e::quartIn(t);
        case TweenEase::QuartOut:
            return e::quartOut(t);
        case TweenEase::QuartInOut:
            return e::quartInOut(t);
        case TweenEase::QuintIn:
            return e::quintIn(t);
        case TweenEase::QuintOut:
            return e::quintOut(t);
        case TweenEase::QuintInOut:
            return e::quintInOut(t);
        case TweenEase::ExpoIn:
            return e::expoIn(t);
        case TweenEase::ExpoOut:
            return e::expoOut(t);
        case TweenEase::ExpoInOut:
            return e::expoInOut(t);
        case TweenEase::CircIn:
            return e::circIn(t);
        case TweenEase::CircOut:
            return e::circOut(t);
        case TweenEase::CircInOut:
            return e::circInOut(t);
        // The three elastic kinds are the only ones here that read the period.
        case TweenEase::ElasticIn:
            return e::elasticIn(t, period);
        case TweenEase::ElasticOut:
            return e::elasticOut(t, period);
        case TweenEase::ElasticInOut:
            return e::elasticInOut(t, period);
        case TweenEase::BackIn:
            return e::backIn(t);
        case TweenEase::BackOut:
            return e::backOut(t);
        case TweenEase::BackInOut:
            return e::backInOut(t);
        case TweenEase::BounceIn:
            return e::bounceIn(t);
        case TweenEase::BounceOut:
            return e::bounceOut(t);
        case TweenEase::BounceInOut:
            return e::bounceInOut(t);
        // The rate kinds do not get this far from ease, which answers them first; a kind such as
        // 31 or -2 does.
        default:
            return e::sineInOut(t);
    }
}

}  // namespace

// A parameter of exactly 0 stands for "use the default", so a rate or period of 0 cannot be asked
// for. Any other value, negative ones included, is passed on unchanged.
float MZTweenUtils::ease(float t, int ease, float parameter) {
    switch (ease) {
        case TweenEase::RateIn:
        case 1001:
            return eng::easing::rateIn(t, parameter == 0 ? DEFAULT_RATE : parameter);
        case TweenEase::RateInOut:
            return eng::easing::rateInOut(t, parameter == 0 ? DEFAULT_RATE : parameter);
        case TweenEase::ElasticIn:
        case TweenEase::ElasticOut:
        case TweenEase::ElasticInOut:
            return standardEase(t, ease, parameter == 0 ? DEFAULT_ELASTIC_PERIOD : parameter);
        default:
            return standardEase(t, ease, parameter);
    }
}

float MZTweenUtils::tween(float t, float from, float to, int ease, float parameter) {
    // The class name is needed because the int parameter hides the method of the same name. A
    // curve value of 0.25 between 10 and 20 gives 12.5, and one of 1.1 gives 21: nothing is
    // clamped to the two ends.
    return from + (to - from) * MZTweenUtils::ease(t, ease, parameter);
}

eng::Vec2 MZTweenUtils::tweenPoint(float t, eng::Vec2 from, eng::Vec2 to, int ease, float parameter) {
    // One curve value serves both axes, so the point stays on the straight line through both ends:
    // (0, 0) to (100, 50) at 0.5 gives (50, 25).
    const float k = MZTweenUtils::ease(t, ease, parameter);
    return eng::Vec2(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
}
