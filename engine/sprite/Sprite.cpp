/*
 * Shows a texture, or part of one, as a quad. The picture is held as a sprite frame: files and
 * whole textures are wrapped in a frame covering them, so the picture setters meet in
 * setSpriteFrame, which also settles blend and content size. Plain create() leaves the sprite
 * without a frame, and it then draws nothing. Drawing rebuilds the quad from the frame, the
 * content size and the flips.
 */
#include "engine/sprite/Sprite.h"

#include <utility>

#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace eng {

namespace {

// The factories of the several init forms.
template <class Init>
Sprite* makeSprite(Init&& init) {
    auto* sprite = new Sprite();
    // Autorelease waits until init succeeds: a failed sprite never reaches the pool, so it can be
    // deleted at once and the caller gets null.
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture || !init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The old texture is read before the frame changes, so the blend is chosen anew only when the
    // texture differs; switching frames within one texture keeps the current blend. A null frame
    // keeps it too.
    Texture* before = getTexture();
    frame_ = frame;
    Texture* after = getTexture();
    if (after && after != before)
        blend_ = after->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    // A name that yields no frame leaves the current picture in place, whereas the pointer
    // overload clears it on null.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(texture ? SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())) : nullptr);
}

TexQuad Sprite::getQuad() const {
    TexQuad q;
    if (!frame_) return q;
    const SpriteFrame& f = *frame_;
    Texture* texture = f.getTexture();
    Size content = getContentSize();
    Size orig = f.getOriginalSize();
    // A trimmed width of 60 in an original of 100 with offset 5 spans x 25 to 85.
    Size size = f.getRect().size;

    // The trimmed part inside the untrimmed box.
    float x0 = (orig.width - size.width) / 2 + f.getOffset().x;
    float y0 = (orig.height - size.height) / 2 + f.getOffset().y;
    float x1 = x0 + size.width, y1 = y0 + size.height;

    // Texture coordinates: the frame's pixels, v down the texture's rows.
    Rect px = f.getRectInPixels();
    float tw = static_cast<float>(texture->getPixelsWide()),
          th = static_cast<float>(texture->getPixelsHigh());
    // The pixel rect keeps the upright picture's size, so a rotated 30 x 50 frame occupies 50 x 30
    // in the texture.
    float usedW = f.isRotated() ? px.size.height : px.size.width;
    float usedH = f.isRotated() ? px.size.width : px.size.height;
    float u0 = px.origin.x / tw, u1 = (px.origin.x + usedW) / tw;
    float v0 = px.origin.y / th, v1 = (px.origin.y + usedH) / th;

    q.bl.pos = Vec2(x0, y0);
    q.br.pos = Vec2(x1, y0);
    q.tl.pos = Vec2(x0, y1);
    q.tr.pos = Vec2(x1, y1);
    if (!f.isRotated()) {
        q.tl.uv = Vec2(u0, v0);
        q.tr.uv = Vec2(u1, v0);
        q.bl.uv = Vec2(u0, v1);
        q.br.uv = Vec2(u1, v1);
    } else {
        // Stored a quarter turn clockwise: the picture's top edge runs down the stored block's right side.
        q.tl.uv = Vec2(u1, v0);
        q.tr.uv = Vec2(u1, v1);
        q.bl.uv = Vec2(u0, v0);
        q.br.uv = Vec2(u0, v1);
    }
    if (flippedX_) {
        // Mirrors within the content width, not the trimmed part, so uneven margins change sides:
        // x 10 to 40 in a width of 100 becomes 60 to 90. The swaps then put the left vertices back
        // under the left names, each still carrying its own texture coordinates.
        for (TexVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->pos.x = content.width - v->pos.x;
        std::swap(q.bl.pos, q.br.pos);
        std::swap(q.bl.uv, q.br.uv);
        std::swap(q.tl.pos, q.tr.pos);
        std::swap(q.tl.uv, q.tr.uv);
    }
    // Works on the result of the x flip, so both flips together equal a half turn.
    if (flippedY_) {
        for (TexVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->pos.y = content.height - v->pos.y;
        std::swap(q.bl.pos, q.tl.pos);
        std::swap(q.bl.uv, q.tl.uv);
        std::swap(q.br.pos, q.tr.pos);
        std::swap(q.br.uv, q.tr.uv);
    }
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Texture* texture = getTexture();
    if (!texture) return;
    Color3B c = getColor();
    renderer.drawTexture(toWorld, *texture, getQuad(), Color4B(c.r, c.g, c.b, getDisplayedOpacity()), blend_);
}

}  // namespace eng
