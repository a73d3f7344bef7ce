/*
 * Supplies the defaults: a non-null target marks a started action, and stepping does nothing.
 */
#include "engine/action/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

}  // namespace eng
