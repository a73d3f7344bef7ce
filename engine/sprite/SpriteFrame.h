#pragma once
// A picture inside a texture: the texture (held), the rectangle it occupies, and for trimmed frames of a
// sheet the size of the untrimmed picture and where the trimmed part sits in it.
//
// The rectangle is in points with its origin at the texture's top-left corner (rows counted down, as the
// texture's pixels are). A rotated frame is stored turned a quarter clockwise: it occupies
// rect.size.height x rect.size.width of the texture while `rect.size` stays the upright size.
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    /// `rect` of `texture` as an untrimmed, unrotated frame. Null without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    /// A frame of a sheet: `offset` (points, x right, y up) moves the trimmed part's centre from the centre
    /// of the untrimmed picture of `originalSize` (points).
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    Texture* getTexture() const { return texture_.get(); }
    /// The rectangle in points (upright size).
    const Rect& getRect() const { return rect_; }
    /// The rectangle in the texture's pixels.
    Rect getRectInPixels() const;
    bool isRotated() const { return rotated_; }
    /// Centre of the trimmed part relative to the centre of the untrimmed picture, in points.
    Vec2 getOffset() const { return offset_; }
    /// The untrimmed picture's size in points (a sprite's content size).
    Size getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
