#pragma once
// Touch hit tests.
#include "engine/core/Types.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class MZEventUtils {
public:
    /// Whether the rectangle contains the touch's location (edges included); false without a touch.
    static bool isTouchRect(const eng::Rect& rect, eng::Touch* touch);
    /// isTouchRect of the sprite's bounding box; false without a sprite.
    static bool isTouchSprite(eng::Sprite* sprite, eng::Touch* touch);
};
