/*
 * Does its work in a single step: step marks the action done and calls update, where each subclass
 * applies its effect.
 */
#include "engine/action/ActionInstant.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update because the called function may run this same action again; the restart
    // clears done_, and setting it afterwards would end the new run at once.
    done_ = true;
    update(1);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float) {
    if (!function_) return;
    // The call may release the last reference to this action (by stopping its target's actions).
    RefPtr<CallFunc> self(this);
    function_();
}

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float) {
    // The action manager retains the target during a step, so the node outlives its own removal
    // until the step returns.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace eng
