/*
 * Tracks one finger's start, previous and current locations from event to event.
 */
#include "engine/event/Touch.h"

namespace eng {

Touch* Touch::create(intptr_t id) {
    return createAutoreleased<Touch>(id);
}

bool Touch::init(intptr_t id) {
    id_ = id;
    return true;
}

void Touch::setTouchInfo(Vec2 location, Vec2 pixel) {
    if (!started_) {
        started_ = true;
        start_ = location;
        previous_ = location;
    } else {
        // Must precede the update of location_, or getDelta would be zero.
        previous_ = location_;
    }
    location_ = location;
    pixel_ = pixel;
}

}  // namespace eng
