#pragma once
// Actions change a node over time. The action manager steps every running action once per frame.
//
// Timing of interval actions: each frame elapsed += dt (the first step after a start counts 0);
// t = min(1, elapsed / duration), t = 1 at once for a duration of 0; update(t); the action is done at
// t = 1 and then holds its exact end value. An action's target is null before it runs and after it ended.
// An instance may be run again after it finished; running it while it runs restarts it.
#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Starts (or restarts) the action on `target`.
    virtual void startWithTarget(Node* target);
    /// Ends the action: its target becomes null. Harmless on an action that has ended or never ran; an
    /// action stopped while its manager runs it is dropped at its next step.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt);
    /// Applies progress `t` (0 at the start, 1 at the end; easing may go beyond).
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = INVALID_TAG;
    void* managerEntry_ = nullptr;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    FiniteTimeAction() = default;

    float duration_ = 0;
};

}  // namespace eng
