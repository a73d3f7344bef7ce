#pragma once
// The sprite of nearly every image and button.
//
// Its one addition to the engine's sprite is the texture margin: a picture can be redrawn once into a
// larger transparent texture, centred with an optional offset, so that a button's content size (its
// touch area in a menu) is larger than what it shows; a re-skin can keep that margin. Blank sprites of
// one colour serve as invisible touch areas and blank glyphs.
#include <string>

#include "engine/core/Types.h"
#include "engine/sprite/Sprite.h"

class MZSprite : public eng::Sprite {
public:
    /// An empty sprite.
    static MZSprite* create();
    /// A sprite of an image file found through the search paths; null when it is missing.
    static MZSprite* create(const std::string& file);
    /// A sprite of an image file with a transparent margin (see getMarginSprite).
    static MZSprite* create(const std::string& file, eng::Size margin, eng::Vec2 centre);
    /// A sprite of a frame of the sprite-frame cache; null, with "Invalid spriteFrameName: <name>" logged
    /// as a failed assertion, when the cache has no such frame.
    static MZSprite* createWithSpriteFrameName(const std::string& name);
    /// A sprite of a cached frame with a transparent margin (see getMarginSprite).
    static MZSprite* createWithSpriteFrameName(const std::string& name, eng::Size margin, eng::Vec2 centre);
    /// A sprite showing `frame`; null without one.
    static MZSprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    /// A sprite showing a whole texture; null without one.
    static MZSprite* createWithTexture(eng::Texture* texture);
    /// A sprite on a blank texture of `size` (each side cut to whole points) filled with `color`;
    /// transparent by default. Null for a size below one point.
    static MZSprite* createWithTextureSize(eng::Size size, eng::Color4B color = eng::Color4B(0, 0, 0, 0));

    /// The picture `name` (a cached frame when `kind` is "Frame", else an image file) redrawn into a
    /// texture `margin` larger, centred and moved by `centre` (x right, y up). With a zero margin and
    /// centre this is the plain sprite. Null when the picture is missing.
    static MZSprite* getMarginSprite(const std::string& name, const std::string& kind, eng::Size margin,
                                     eng::Vec2 centre);

    virtual eng::Size getTextureMarginVar() const { return textureMargin; }
    virtual void setTextureMarginVar(eng::Size margin) { textureMargin = margin; }
    virtual eng::Vec2 getTextureMarginCenterVar() const { return textureMarginCenter; }
    virtual void setTextureMarginCenterVar(eng::Vec2 centre) { textureMarginCenter = centre; }
    /// Moves the sprite by `delta`.
    virtual void addPosition(eng::Vec2 delta);
    /// Turns the sprite by `degrees` (clockwise).
    virtual void addRotation(float degrees);

    /// Shows the image file `file`, keeping this sprite's own margin and centre.
    void replaceSkinByFile(const std::string& file);
    /// Shows the image file `file` with the given margin and centre (not stored).
    void replaceSkinByFile(const std::string& file, eng::Size margin, eng::Vec2 centre);
    /// Shows the cached frame `name`, keeping this sprite's own margin and centre.
    void replaceSkinByCache(const std::string& name);
    /// Shows the cached frame `name` with the given margin and centre (not stored).
    void replaceSkinByCache(const std::string& name, eng::Size margin, eng::Vec2 centre);
    /// Snaps the anchor point onto a whole point of the content.
    void fixAnchorFocus();

protected:
    MZSprite() = default;

private:
    template <class Init>
    static MZSprite* make(Init&& init);
    /// Shows the whole content of `source` as a new frame of its texture.
    void takeSkinOf(MZSprite* source);
    /// Non-premultiplied blending and smooth filtering, the look of margin textures.
    void useMarginLook();

    eng::Size textureMargin;
    eng::Vec2 textureMarginCenter;
};
