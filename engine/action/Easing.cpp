/*
 * Reshapes linear progress into eased progress with pure functions that share nothing but two
 * constants. The InOut curves double t and join an accelerating half to a decelerating one at 0.5.
 * Curves whose arithmetic need not land on 0 or 1 return those end values directly, so an eased
 * action can finish exactly on its target. Back and elastic curves leave the range 0 to 1 on the
 * way, so callers must accept such values.
 */
#include "engine/action/Easing.h"

#include <cmath>
#include <numbers>

namespace eng::easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
}  // namespace

float linear(float t) {
    return t;
}

float sineIn(float t) {
    // With a rounded pi the cosine of a quarter turn is not exactly zero, so the end value is
    // returned directly.
    return t == 1 ? 1 : 1 - std::cos(t * kPi / 2);
}
float sineOut(float t) {
    return std::sin(t * kPi / 2);
}
float sineInOut(float t) {
    return t == 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1);
}

float quadIn(float t) {
    return t * t;
}
float quadOut(float t) {
    return -t * (t - 2);
}
float quadInOut(float t) {
    t *= 2;
    // t = 0.25 doubles to 0.5 and gives 0.125; t = 0.75 doubles to 1.5, shifts to 0.5 and gives
    // 0.875, its mirror image.
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float cubicIn(float t) {
    return t * t * t;
}
float cubicOut(float t) {
    t -= 1;
    return t * t * t + 1;
}
float cubicInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    // Shifting by 2 maps the second half to -1..0, where the cube rises to zero: t = 0.75 becomes
    // -0.5 and gives 0.9375.
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float quartIn(float t) {
    return t * t * t * t;
}
float quartOut(float t) {
    t -= 1;
    return -(t * t * t * t - 1);
}
float quartInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}

float quintIn(float t) {
    return t * t * t * t * t;
}
float quintOut(float t) {
    t -= 1;
    return t * t * t * t * t + 1;
}
float quintInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

float expoIn(float t) {
    // The power is about 0.001 at t = 0 and never reaches zero, hence the explicit start.
    return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float expoOut(float t) {
    return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float expoInOut(float t) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float circIn(float t) {
    // t must stay within -1 and 1; beyond that the root's argument is negative and the result is
    // NaN.
    return -(std::sqrt(1 - t * t) - 1);
}
float circOut(float t) {
    t -= 1;
    return std::sqrt(1 - t * t);
}
float circInOut(float t) {
    t *= 2;
    if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
    t -= 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    // A quarter period of shift puts the sine at -1 for t = 0, so the curve starts from -1 + 1 =
    // 0. The period is a divisor and must not be zero.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    // Progress now runs from -1 to 1, and both branches give 0.5 at zero, where they meet.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

float backIn(float t) {
    // Dips below zero first: t = 0.5 gives about -0.088.
    return t == 1 ? 1 : t * t * ((kBack + 1) * t - kBack);
}
float backOut(float t) {
    if (t == 1) return 1;
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
    if (t == 1) return 1;
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float bounceOut(float t) {
    // Four parabolas share the factor 2.75 squared. They meet at 1, and the dips between them
    // bottom out at 0.75, 0.9375 and 0.984375.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    if (t >= 1) return 1;
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) {
    // The same bounces, mirrored in both time and value.
    return 1 - bounceOut(1 - t);
}
float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float rateIn(float t, float rate) {
    return std::pow(t, rate);
}
float rateOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}
float rateInOut(float t, float rate) {
    float u = t * 2;
    if (u < 1) return 0.5f * std::pow(u, rate);
    // Both halves give 0.5 at u = 1 for any rate; rate 2 gives 0.875 at t = 0.75.
    return 1.0f - 0.5f * std::pow(2 - u, rate);
}

}  // namespace eng::easing
