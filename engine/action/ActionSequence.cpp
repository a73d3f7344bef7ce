/*
 * Combines finite actions into one, either end to end or side by side. Both classes hold their
 * parts, turn their own progress into seconds and give each part its own progress from 0 to 1.
 * They start and stop the parts themselves, and a part is stopped only while it still has a
 * target. Since a part can stop or restart its parent from inside update, the target and a run
 * counter are compared after part updates.
 */
#include "engine/action/ActionSequence.h"

#include <algorithm>

namespace eng {

namespace {
FiniteTimeAction* partAt(const RefVector<FiniteTimeAction>& parts, std::size_t i) {
    return *(parts.begin() + i);
}
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        // Each part's start is the sum of the durations before it: parts of 0.5, 0 and 1 s start
        // at 0, 0.5 and 0.5, for a total of 1.5 s.
        starts_.push_back(total);
        total += action->getDuration();
        parts_.pushBack(action);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    // A restart while a part still runs ends that part first.
    if (currentStarted_ && current_ < parts_.size()) {
        FiniteTimeAction* part = partAt(parts_, current_);
        if (part->getTarget()) part->stop();
    }
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Parts are started lazily by update, so a later part reads its start values after the earlier
    // parts have finished.
    currentStarted_ = false;
    ++runs_;
}

void Sequence::stop() {
    // Only the current part can need stopping: earlier ones were ended by update and later ones
    // have not been started.
    if (currentStarted_ && current_ < parts_.size()) {
        FiniteTimeAction* part = partAt(parts_, current_);
        if (part->getTarget()) part->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    const unsigned run = runs_;
    // Any part may stop or restart this sequence (a call that stops its target's actions, removes the
    // target, or runs this sequence again); stop at once when that happened.
    auto stale = [&] { return target_ != target || runs_ != run; };
    const double now = double(t) * duration_;
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = partAt(parts_, current_);
        if (!currentStarted_) {
            currentStarted_ = true;
            part->startWithTarget(target);
        }
        const double start = starts_[current_];
        const double length = part->getDuration();
        // With parts of 0.5, 0 and 1 s and now = 0.7, the first is finished, the instant one is
        // started and finished in the same call, and the third gets (0.7 - 0.5) / 1 = 0.2. The
        // tolerance lets a part end despite rounding in t times duration.
        if (now + kTimeEpsilon >= start + length) {
            part->update(1);
            if (stale()) return;
            // Ended before the index moves on, so the next part starts with this one no longer
            // attached to the target.
            if (part->getTarget()) part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        part->update(length > 0 ? static_cast<float>((now - start) / length) : 1.0f);
        return;
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        longest = std::max(longest, action->getDuration());
        parts_.pushBack(action);
    }
    // True here means nothing to stop, so the first startWithTarget leaves parts alone that this
    // spawn has not started.
    finished_.assign(parts_.size(), true);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    // This pass reads the flags of the previous run, so it must come before the loop below clears
    // them.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        FiniteTimeAction* part = partAt(parts_, i);
        if (!finished_[i] && part->getTarget()) part->stop();
    }
    ActionInterval::startWithTarget(target);
    ++runs_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        finished_[i] = false;
        partAt(parts_, i)->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        FiniteTimeAction* part = partAt(parts_, i);
        if (!finished_[i] && part->getTarget()) part->stop();
        // Marking the part makes a second stop(), or a later restart, pass over it.
        finished_[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    Node* target = target_;
    if (!target) return;
    const unsigned run = runs_;
    const double now = double(t) * duration_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = partAt(parts_, i);
        const double length = part->getDuration();
        if (now + kTimeEpsilon >= length) {
            // Set before the call, so a stop() or restart made from inside the part's last update
            // does not stop that part again.
            finished_[i] = true;
            part->update(1);
            if (target_ != target || runs_ != run) return;
            if (part->getTarget()) part->stop();
        } else {
            // Shorter parts end early: with parts of 1 and 2 s and t = 0.75, now is 1.5, so the
            // first is finished and the second gets 0.75.
            part->update(static_cast<float>(now / length));
            if (target_ != target || runs_ != run) return;
        }
    }
}

}  // namespace eng
