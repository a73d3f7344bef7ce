#pragma once
// Evaluation of the integer easing kinds and eased interpolation of floats and points.
#include "engine/core/Types.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"

class MZTweenUtils {
public:
    /// Rate of the rate kinds (1000 to 1002) when the parameter is 0.
    static constexpr float DEFAULT_RATE = 2.0f;
    /// Period of the elastic kinds (22 to 24) when the parameter is 0.
    static constexpr float DEFAULT_ELASTIC_PERIOD = 0.3f;

    /// The curve's value at the fraction t: 0 to 30 the standard curves (the elastic ones with the parameter
    /// as period), 1000 and 1001 t raised to the rate, 1002 the rate in-out curve, -1 t itself, anything else
    /// the sine in-out curve.
    static float ease(float t, int ease, float parameter = 0);
    /// from + (to - from) * ease(t).
    static float tween(float t, float from, float to, int ease, float parameter = 0);
    /// The same for points, component by component.
    static eng::Vec2 tweenPoint(float t, eng::Vec2 from, eng::Vec2 to, int ease, float parameter = 0);
};
