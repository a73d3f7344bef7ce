#pragma once
// A node that shows a sprite frame: a rectangle of a texture, tinted by the node's colour and drawn at
// its displayed opacity with the sprite's blend function.
//
// Content size = the frame's untrimmed size; the trimmed part is placed inside it by the frame's offset.
// An empty sprite (no texture) has content size 0 and draws nothing but is a full node (actions, timers).
// Default blending: (ONE, ONE_MINUS_SRC_ALPHA) on premultiplied textures, (SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA) otherwise; it is chosen again whenever the sprite's texture changes.
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    /// An empty sprite.
    static Sprite* create();
    /// A sprite of a whole image file (a name looked up through the search paths, or a full path); null
    /// when the file is missing or damaged.
    static Sprite* create(const std::string& file);
    /// A sprite of a whole texture; null without one.
    static Sprite* createWithTexture(Texture* texture);
    /// A sprite showing `frame`; null without one.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite showing the sprite-frame cache's frame `name`; null (not logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    /// Shows `frame` (null: empty). The content size follows the frame's untrimmed size; the anchor stays.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// Shows the cache's frame `name`; an unknown name changes nothing and returns false.
    bool setSpriteFrame(const std::string& name);
    /// The frame shown, or null for an empty sprite.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Shows the whole of `texture` (null: empty).
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    /// Mirrors the picture within the content box left to right / top to bottom.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// The quad drawn, in node space (flips applied).
    TexQuad getQuad() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
