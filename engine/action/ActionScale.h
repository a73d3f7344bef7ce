#pragma once
// Scales to given factors from the scale at start.
#include "engine/action/PropertyAction.h"
#include "engine/core/Types.h"

namespace eng {

/// Scales to `scaleX` and `scaleY` (both to `scale` in the one-factor form), ending exactly on them.
class ScaleTo : public PropertyAction<Vec2> {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
};

}  // namespace eng
