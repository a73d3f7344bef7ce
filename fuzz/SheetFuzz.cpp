// The sprite sheet reader: any property list is read or refused without a fault, and its frames go with it.
// The input is read as a sheet beside the game's effect sheet texture, which stays loaded throughout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kSheetTexture = "@frame_gameEffect.png";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    fuzz::useBuildContent();
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(kSheetTexture);
    fuzz::require(texture != nullptr, "the effect sheet's texture loads");
    texture->retain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeInput("sheet.plist", data, size);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(path);
    cache->removeSpriteFramesFromFile(path);
    fuzz::require(cache->getSpriteFrameCount() == 0, "a sheet's frames go with it");
    eng::AutoreleasePool::current().drain();
    // Textures other sheets named go again; the effect texture is held.
    eng::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
