#pragma once
// Actions that run over a duration, and the plain delay.
#include "engine/action/Action.h"
#include "engine/core/Types.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds since the start.
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double elapsed_ = 0;
    bool firstTick_ = true;
};

/// Waits for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};

/// Tolerance used when comparing accumulated frame times with durations, so that a sum of frame times
/// that should equal a duration does not miss it by a rounding error.
inline constexpr double kTimeEpsilon = 1e-6;

/// `from` + (`to` - `from`) * t, exactly `to` at t = 1.
inline float lerpExact(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

/// The same for both components of a point.
inline Vec2 lerpExact(const Vec2& from, const Vec2& to, float t) {
    return Vec2(lerpExact(from.x, to.x, t), lerpExact(from.y, to.y, t));
}

}  // namespace eng
