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
    if (!(contentScale > 0)) {
        log("Texture: bad content scale %g", static_cast<double>(contentScale));
        return false;
    }
    image_ = std::move(image);
    contentScale_ = contentScale;
    contentSize_ = Size(image_.getWidth() / contentScale, image_.getHeight() / contentScale);
    id_ = nextTextureId();
    return true;
}

Texture::~Texture() {
    if (id_ == 0) return;
    for (Observer* observer : std::vector<Observer*>(observers())) observer->textureDestroyed(id_);
}

void Texture::updateImage(Image image) {
    if (image.getWidth() != image_.getWidth() || image.getHeight() != image_.getHeight()) {
        log("Texture: new pixels of %dx%d do not fit a %dx%d texture", image.getWidth(), image.getHeight(),
            image_.getWidth(), image_.getHeight());
        return;
    }
    image_ = std::move(image);
    ++version_;
}

}  // namespace eng
