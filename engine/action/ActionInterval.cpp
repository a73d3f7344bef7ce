/*
 * Turns frame times into progress from 0 to 1 and passes it to update. With a duration of 0.5 and
 * frames of 0.25, the steps give 0, 0.5 and 1.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t = 1;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_)
        t = std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
    update(t);
}

bool ActionInterval::isDone() const {
    // Uses the same tolerance as step, so done coincides with update(1); the firstTick_ test keeps
    // a zero duration from finishing before its one update.
    return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_;
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

}  // namespace eng
