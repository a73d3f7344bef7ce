/*
 * Tells the dispatcher whether a listener may be called at this moment, and provides the factories
 * and claim lookup of the concrete listeners.
 */
#include "engine/event/EventListener.h"

#include <algorithm>

#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Node.h"

namespace eng {

// The order matters: node_ is null before registration and after removal, so it is tested before
// being used.
bool EventListener::isActive() const {
    return registered_ && enabled_ && node_ && node_->isRunning() && !node_->isPaused();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

}  // namespace eng
