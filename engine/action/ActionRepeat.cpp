/*
 * Replays one held inner action, either a fixed number of times or without end. Repeat has a total
 * duration and turns its progress back into seconds to find which round the inner action is in.
 * RepeatForever bypasses that and passes each frame's time straight to the inner action's step. In
 * both, the inner action can stop or restart the outer one, so the target is checked again after
 * calls into it.
 */
#include "engine/action/ActionRepeat.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    // Three rounds of 0.5 s last 1.5 s; zero rounds give zero duration, and the inner action is
    // then not started.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // Lets update notice a restart on the same target, which comparing targets alone would miss.
    ++runs_;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    const unsigned run = runs_;
    const double now = double(t) * duration_;
    const double length = inner_->getDuration();
    // One frame may finish several rounds. With rounds of 0.5 s and now = 1.2, the rounds ending
    // at 0.5 and 1.0 are completed here and the third then gets 0.2 / 0.5 = 0.4. A zero-length
    // inner action runs all its rounds in one update.
    while (completed_ < times_ && now + kTimeEpsilon >= (completed_ + 1) * length) {
        inner_->update(1);
        if (target_ != target || runs_ != run) return;
        if (inner_->getTarget()) inner_->stop();
        if (++completed_ < times_) inner_->startWithTarget(target);
    }
    if (completed_ < times_ && length > 0) inner_->update(static_cast<float>(now / length - completed_));
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    if (target_ != target || !inner_->isDone()) return;
    // Carry the time past the end into the next round so that a steady turn stays steady.
    double over = double(inner_->getElapsed()) - inner_->getDuration();
    // The overshoot is taken before this restart. A 1 s round that reached 1.03 s passes 0.03 s
    // on, unless the zero step changed the target.
    inner_->startWithTarget(target);
    inner_->step(0);
    if (target_ == target && over > 0) inner_->step(static_cast<float>(over));
}

}  // namespace eng
