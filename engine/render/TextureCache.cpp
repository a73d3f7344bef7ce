/*
 * Maps full paths to shared textures. A request is first turned into a key by keyFor, then
 * answered from the map or by loading the file, and the removal methods only give up the cache's
 * own reference.
 */
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ContentScale.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static auto* instance = new TextureCache();
    return instance;
}

// An empty result means "not found" to the callers. Paths starting with a slash are taken as they
// are, without a search.
std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return "";
    if (path.front() == '/') return path;
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (key.empty()) {
        log("TextureCache: image not found: \"%s\"", path.c_str());
        return nullptr;
    }
    if (Texture* cached = textures_.at(key)) return cached;

    Image image;
    if (!image.loadFile(key)) return nullptr;
    // Done before init, which records the premultiplied state that a later reload from the file
    // has to reproduce.
    image.premultiply();
    // Not autoreleased: the cache's reference is the only one, so removeUnusedTextures sees at once
    // whether anybody else holds the texture.
    auto* texture = new Texture();
    if (!texture->init(std::move(image), contentScaleFactor())) {
        delete texture;
        return nullptr;
    }
    texture->setSourceFile(key);
    textures_.insert(key, texture);
    // Gives up the reference from new, leaving the map's own: a count of 1 is what
    // removeUnusedTextures looks for.
    texture->release();
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    std::string key = keyFor(path);
    return key.empty() ? nullptr : textures_.at(key);
}

void TextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    // Keys are gathered first because erasing inside this loop would invalidate its iterator.
    for (const auto& [key, texture] : textures_)
        if (texture->getReferenceCount() == 1) unused.push_back(key);
    for (const std::string& key : unused) textures_.erase(key);
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    std::vector<std::string> keys;
    for (const auto& [key, t] : textures_)
        if (t == texture) keys.push_back(key);
    for (const std::string& key : keys) textures_.erase(key);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng
