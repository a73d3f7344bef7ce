/*
 * Hit tests for touches: the sprite test hands its bounding box to the rectangle test, which also
 * rejects a null touch.
 */
#include "mezarinCppLibs/utils/MZEventUtils.h"

#include "engine/event/Touch.h"
#include "engine/sprite/Sprite.h"

bool MZEventUtils::isTouchRect(const eng::Rect& rect, eng::Touch* touch) {
    return touch && rect.containsPoint(touch->getLocation());
}

bool MZEventUtils::isTouchSprite(eng::Sprite* sprite, eng::Touch* touch) {
    return sprite && isTouchRect(sprite->getBoundingBox(), touch);
}
