/*
 * Builds sprites from image files, cached frames, textures or a plain colour, and swaps the
 * picture of an existing sprite. The plain factories end in make, which hands back an autoreleased
 * sprite, or null when initialisation fails. Margin requests go through getMarginSprite, which
 * draws the plain picture once into a render texture and wraps that texture in a new sprite. The
 * skin methods build a temporary sprite the same way and take over its texture, except that a
 * cached frame without margin or offset is set directly.
 */
#include "display/MZSprite.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "utils/MZDisplayUtils.h"

namespace {

// Both must be zero: a zero margin with an offset still needs the redraw, which then moves the
// picture within a texture of its own size.
bool isZero(eng::Size margin, eng::Vec2 centre) {
    return margin == eng::Size(0, 0) && centre == eng::Vec2(0, 0);
}

}  // namespace

// Runs `init` on a new sprite. A failed sprite has not been autoreleased yet, so it is deleted
// directly; a successful one belongs to the autorelease pool, so a caller that keeps it must
// retain it or add it to a parent.
template <class Init>
MZSprite* MZSprite::make(Init&& init) {
    MZSprite* sprite = new MZSprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

MZSprite* MZSprite::create() {
    return make([](MZSprite* s) { return s->init(); });
}

MZSprite* MZSprite::create(const std::string& file) {
    return make([&](MZSprite* s) { return s->initWithFile(file); });
}

MZSprite* MZSprite::create(const std::string& file, eng::Size margin, eng::Vec2 centre) {
    return getMarginSprite(file, "File", margin, centre);
}

MZSprite* MZSprite::createWithSpriteFrameName(const std::string& name) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        char message[512];
        std::snprintf(message, sizeof message, "Invalid spriteFrameName: %s", name.c_str());
        ENG_ASSERT(frame != nullptr, message);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

MZSprite* MZSprite::createWithSpriteFrameName(const std::string& name, eng::Size margin, eng::Vec2 centre) {
    return getMarginSprite(name, "Frame", margin, centre);
}

MZSprite* MZSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    return make([&](MZSprite* s) { return s->initWithSpriteFrame(frame); });
}

MZSprite* MZSprite::createWithTexture(eng::Texture* texture) {
    return make([&](MZSprite* s) { return s->initWithTexture(texture); });
}

MZSprite* MZSprite::createWithTextureSize(eng::Size size, eng::Color4B color) {
    eng::RenderTexture* target =
        eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) return nullptr;
    // Nothing is drawn between begin and end, so the clear alone fills the texture. Channels go
    // from 0-255 to 0-1: an alpha of 51 becomes 0.2.
    target->beginWithClear(
        eng::Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
    target->end();
    return createWithTexture(target->getTexture());
}

MZSprite* MZSprite::getMarginSprite(const std::string& name, const std::string& kind, eng::Size margin,
                                    eng::Vec2 centre) {
    MZSprite* picture = kind == "Frame" ? createWithSpriteFrameName(name) : create(name);
    if (!picture || isZero(margin, centre)) return picture;

    const eng::Size size = picture->getContentSize();
    const float width = size.width + margin.width;
    const float height = size.height + margin.height;
    eng::RenderTexture* target =
        eng::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (!target) return nullptr;
    target->beginWithClear(eng::Color4F(1, 1, 1, 0));
    // The texture keeps its rows bottom-up and is shown the other way round, so the picture goes in
    // upside down, its centre moved by the offset (x right, y up once shown).
    picture->setFlippedY(true);
    // A 40 x 20 picture with margin (20, 10) and centre (3, 2) gets a 60 x 30 texture and lands at
    // (33, 13). Rounding the half sizes keeps the middle on a whole point when a side is odd.
    picture->setPosition(std::round(width / 2) + centre.x, std::round(height / 2) - centre.y);
    target->visit(picture);
    target->end();

    MZSprite* sprite = createWithTexture(target->getTexture());
    if (!sprite) return nullptr;
    sprite->useMarginLook();
    // Stored so that the re-skin overloads without a margin argument can reuse the same values
    // later.
    sprite->textureMargin = margin;
    sprite->textureMarginCenter = centre;
    return sprite;
}

void MZSprite::addPosition(eng::Vec2 delta) {
    setPosition(getPosition() + delta);
}

void MZSprite::addRotation(float degrees) {
    setRotation(getRotation() + degrees);
}

void MZSprite::replaceSkinByFile(const std::string& file) {
    replaceSkinByFile(file, textureMargin, textureMarginCenter);
}

void MZSprite::replaceSkinByFile(const std::string& file, eng::Size margin, eng::Vec2 centre) {
    MZSprite* source = create(file, margin, centre);
    // A missing picture leaves the current skin in place.
    if (!source) return;
    takeSkinOf(source);
    if (!isZero(margin, centre)) useMarginLook();
}

void MZSprite::replaceSkinByCache(const std::string& name) {
    replaceSkinByCache(name, textureMargin, textureMarginCenter);
}

void MZSprite::replaceSkinByCache(const std::string& name, eng::Size margin, eng::Vec2 centre) {
    // Without margin or offset the cached frame is used as it is, with no temporary sprite.
    if (isZero(margin, centre)) {
        setSpriteFrame(name);
        return;
    }
    MZSprite* source = getMarginSprite(name, "Frame", margin, centre);
    if (!source) return;
    takeSkinOf(source);
    // Must follow takeSkinOf: the filtering is set on whichever texture the sprite holds at that
    // moment.
    useMarginLook();
}

void MZSprite::fixAnchorFocus() {
    MZDisplayUtils::fixAnchorFocus(this);
}

void MZSprite::takeSkinOf(MZSprite* source) {
    eng::SpriteFrame* frame =
        eng::SpriteFrame::create(source->getTexture(), eng::Rect(eng::Vec2(0, 0), source->getContentSize()));
    if (frame) setSpriteFrame(frame);
}

void MZSprite::useMarginLook() {
    setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    if (eng::Texture* texture = getTexture()) texture->setAntiAliasTexParameters();
}
