/*
 * Both factories end in one init, which fails without a texture, so a finished frame can use
 * texture_ unchecked.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/core/Log.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// Points times the content scale: at scale 2, (1,1,20,15) gives (2,2,40,30). The size stays
// upright even for a rotated frame, so whoever cuts the texture swaps width and height.
Rect SpriteFrame::getRectInPixels() const {
    float s = texture_->getContentScale();
    return Rect(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s, rect_.size.height * s);
}

}  // namespace eng
