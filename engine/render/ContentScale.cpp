/*
 * Passes on the director's scale, with 1 replacing any non-positive value.
 */
#include "engine/render/ContentScale.h"

#include "engine/app/Director.h"

namespace eng {

float contentScaleFactor() {
    float scale = Director::getInstance()->getContentScaleFactor();
    return scale > 0 ? scale : 1.0f;
}

}  // namespace eng
