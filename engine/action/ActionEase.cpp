/*
 * Runs an inner interval action on the wrapper's clock. The wrapper's step computes progress, ease
 * remaps it, and the inner action receives only update, never step, so its own elapsed time and
 * isDone do not follow the run.
 */
#include "engine/action/ActionEase.h"

#include "engine/action/Easing.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    // The duration is copied here; changing the inner action's duration later does not alter the
    // wrapper.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    // Ends a run still in progress before the inner action starts again.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

bool EaseRateAction::initWithRate(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>(action, period);
}
bool EaseElasticOut::init(ActionInterval* action, float period) {
    period_ = period;
    return initWithAction(action);
}
float EaseElasticOut::ease(float t) const {
    return easing::elasticOut(t, period_);
}

}  // namespace eng
