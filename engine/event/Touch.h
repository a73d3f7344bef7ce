#pragma once
// One finger on the screen, the same object from touch began to touch ended or cancelled.
// Locations are design points (origin bottom left, y up).
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Touch : public Ref {
public:
    static Touch* create(intptr_t id);
    bool init(intptr_t id);

    intptr_t getID() const { return id_; }
    /// Where the touch is now.
    Vec2 getLocation() const { return location_; }
    /// Where it was at the previous event.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where it began.
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// The location in frame pixels (y down).
    Vec2 getLocationInView() const { return pixel_; }

    /// Moves the touch to `location` (design points) / `pixel` (frame pixels); the first call also sets
    /// the start location.
    void setTouchInfo(Vec2 location, Vec2 pixel);

private:
    intptr_t id_ = 0;
    Vec2 location_, previous_, start_, pixel_;
    bool started_ = false;
};

}  // namespace eng
