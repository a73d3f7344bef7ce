/*
 * Keeps pixels together with the facts derived from them, and tells a process-wide list of
 * observers when a texture dies. A successful init fixes the size and hands out the id;
 * updateImage swaps the pixels and raises the version. releaseImage and getImage work as a pair:
 * one drops the pixels, the other reads them back from the source file.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

namespace {

std::vector<Texture::Observer*>& observers() {
    // Never destroyed: textures released during process exit still notify safely.
    static auto* list = new std::vector<Texture::Observer*>();
    return *list;
}

// Starts at byte 3, the alpha of the first pixel, and steps 4 bytes at a time, so the first alpha
// below 255 ends the scan.
bool allOpaque(const Image& image) {
    const uint8_t* p = image.getData();
    const uint8_t* end = p + image.getDataSize();
    for (p += 3; p < end; p += 4) {
        if (*p != 255) return false;
    }
    return true;
}

// The first id is 1, which leaves 0 to mark a texture whose init never succeeded; the destructor
// relies on that.
uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

void Texture::addObserver(Observer* observer) {
    auto& list = observers();
    if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void Texture::removeObserver(Observer* observer) {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

Texture* Texture::createWithImage(Image image, float contentScale) {
    return createAutoreleased<Texture>(std::move(image), contentScale);
}

bool Texture::init(Image image, float contentScale) {
    if (image.empty()) {
        log("Texture: empty image");
        return false;
    }
    // Written as a negated test so that NaN is refused too.
    if (!(contentScale > 0)) {
        log("Texture: bad content scale %g", static_cast<double>(contentScale));
        return false;
    }
    image_ = std::move(image);
    width_ = image_.getWidth();
    height_ = image_.getHeight();
    premultiplied_ = image_.hasPremultipliedAlpha();
    opaque_ = allOpaque(image_);
    contentScale_ = contentScale;
    contentSize_ = Size(width_ / contentScale, height_ / contentScale);
    id_ = nextTextureId();
    return true;
}

Texture::~Texture() {
    if (id_ == 0) return;
    // Loops over a copy, so an observer may add or remove observers from its callback without
    // invalidating the iteration.
    for (Observer* observer : std::vector<Observer*>(observers())) observer->textureDestroyed(id_);
}

void Texture::updateImage(Image image) {
    if (image.getWidth() != width_ || image.getHeight() != height_) {
        log("Texture: new pixels of %dx%d do not fit a %dx%d texture", image.getWidth(), image.getHeight(),
            width_, height_);
        return;
    }
    image_ = std::move(image);
    premultiplied_ = image_.hasPremultipliedAlpha();
    opaque_ = allOpaque(image_);
    // With the old path kept, releaseImage could drop these pixels and getImage would bring back
    // the previous ones.
    sourceFile_.clear();
    ++version_;
}

void Texture::releaseImage() {
    if (!sourceFile_.empty()) image_ = Image();
}

const Image& Texture::getImage() const {
    if (!image_.empty() || sourceFile_.empty()) return image_;
    Image again;
    if (again.loadFile(sourceFile_) && again.getWidth() == width_ && again.getHeight() == height_) {
        if (premultiplied_) again.premultiply();
        image_ = std::move(again);
    } else {
        // The file changed or went away since: draw transparent pixels of the texture's size.
        log("Texture: \"%s\" no longer gives its %dx%d pixels", sourceFile_.c_str(), width_, height_);
        image_ = Image(width_, height_);
        image_.setPremultipliedAlpha(premultiplied_);
        // The substitute is transparent, so it must not be drawn as a covering texture. Clearing
        // the path as well keeps releaseImage from dropping it and the load from being tried
        // again.
        opaque_ = false;
        sourceFile_.clear();
    }
    return image_;
}

}  // namespace eng
