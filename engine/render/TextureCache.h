#pragma once
// The shared textures of image files: one texture per full path, loaded on first use (PNG, colours
// premultiplied by alpha, content size = pixels / the director's content scale factor).
#include <string>

#include "engine/core/RefMap.h"
#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    /// The one instance; never destroyed, so it is still there while other singletons shut down.
    static TextureCache* getInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of an image file: a full path, or a name looked up through the search paths. Loads it
    /// the first time; later calls give the same texture. Null (logged) for a missing or damaged file.
    Texture* addImage(const std::string& path);
    /// The cached texture of a full path (or a name looked up through the search paths), or null.
    Texture* getTextureForKey(const std::string& path) const;

    /// Drops every texture that nobody but the cache holds (textures of sprites, of sprite frames in the
    /// sprite-frame cache and of anything else still holding them stay).
    void removeUnusedTextures();
    /// Drops `texture` from the cache (holders keep it alive).
    void removeTexture(Texture* texture);
    /// Drops every texture from the cache.
    void removeAllTextures();

    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    RefMap<Texture> textures_;
};

}  // namespace eng
