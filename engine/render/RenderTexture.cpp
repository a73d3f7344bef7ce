#include "engine/render/RenderTexture.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ContentScale.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

namespace eng {

namespace {

// The renderer behind every render texture; null when SDL cannot make one (then none can be made).
SdlRenderer* offscreenOrNull() {
    // Never destroyed: render textures may be released during process exit.
    static SdlRenderer* renderer = SdlRenderer::createHeadless(1, 1).release();
    return renderer;
}

// Only called by render textures that were made, so the renderer exists.
SdlRenderer& offscreen() {
    return *offscreenOrNull();
}

// Render textures drawing now, innermost last (one may begin inside another's begin/end).
std::vector<RenderTexture*>& active() {
    static auto* list = new std::vector<RenderTexture*>();
    return *list;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    scale_ = contentScaleFactor();
    int pw = static_cast<int>(width * scale_), ph = static_cast<int>(height * scale_);
    if (width < 1 || height < 1 || pw < 1 || ph < 1) {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    if (!offscreenOrNull()) {
        log("RenderTexture: no offscreen renderer");
        return false;
    }
    target_ = offscreen().createTarget(pw, ph);
    if (!target_) return false;
    Image blank(pw, ph);
    blank.setPremultipliedAlpha(true);
    auto* texture = new Texture();
    if (!texture->init(std::move(blank), scale_)) {
        delete texture;
        return false;
    }
    texture_ = texture;
    texture->release();
    // The offscreen target starts as transparent black like the texture.
    offscreen().setTarget(target_);
    offscreen().beginFrame(Color4F(0, 0, 0, 0));
    offscreen().setTarget(active().empty() ? nullptr : active().back()->target_);
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
    return true;
}

RenderTexture::~RenderTexture() {
    if (drawing_) end();
    if (target_) offscreen().destroyTarget(target_);
}

void RenderTexture::begin() {
    if (drawing_) return;
    if (!offscreen().setTarget(target_)) return;
    // Points to target pixels without the flip to y-down: point row 0 is texture row 0.
    offscreen().setViewTransform(AffineTransform::identity().scale(scale_, scale_));
    drawing_ = true;
    active().push_back(this);
}

void RenderTexture::beginWithClear(const Color4F& clear) {
    begin();
    if (drawing_) offscreen().beginFrame(clear);
}

void RenderTexture::visit(Node* node) {
    if (!drawing_) {
        log("RenderTexture: visit outside begin/end");
        return;
    }
    if (node) node->visit(offscreen(), AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawing_) return;
    SdlRenderer& r = offscreen();
    Image pixels = r.readFrame();
    pixels.setPremultipliedAlpha(true);
    texture_->updateImage(std::move(pixels));
    drawing_ = false;
    auto& list = active();
    std::erase(list, this);
    if (list.empty()) {
        r.setTarget(nullptr);
    } else {
        RenderTexture* outer = list.back();
        r.setTarget(outer->target_);
        r.setViewTransform(AffineTransform::identity().scale(outer->scale_, outer->scale_));
    }
}

Image RenderTexture::newImage() const {
    Image upright = texture_->getImage();
    upright.flipVertically();
    return upright;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) const {
    if (fileName.empty()) {
        log("RenderTexture: no file name to save to");
        return false;
    }
    std::string path =
        fileName.front() == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
    return newImage().savePNG(path, withAlpha);
}

}  // namespace eng
