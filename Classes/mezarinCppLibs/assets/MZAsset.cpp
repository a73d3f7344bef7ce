/*
 * Keeps lists of asset files by group name and loads or unloads them on request. Registering only
 * writes two maps keyed by the whole list text; the engine is first touched when a group is
 * attached. Group calls scan the group map for matching owners, take each list's kind from the
 * type map and split the text at "|", so the caches receive single file names. What has been
 * loaded is not recorded here, so attaching a group twice hands its files over twice.
 */
#include "assets/MZAsset.h"

#include "engine/audio/AudioEngine.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "utils/MZStringUtils.h"

MZAsset* MZAsset::getInstance() {
    // Made first and initialised after, so that anything the initialisation calls reaches this object.
    static MZAsset* instance = nullptr;
    if (!instance) {
        instance = new MZAsset();
        instance->init();
    }
    return instance;
}

MZAsset::~MZAsset() {
    groupMap.clear();
    typeMap.clear();
}

bool MZAsset::init() {
    return true;
}

void MZAsset::addFrameCacheGroup(const std::string& group, const std::string& list) {
    addList(group, list, MZAssetType::FrameCache);
}

void MZAsset::addAudioGroup(const std::string& group, const std::string& list) {
    addList(group, list, MZAssetType::Audio);
}

void MZAsset::addList(const std::string& group, const std::string& list, MZAssetType type) {
    // Both maps are written together and share their keys, which is why the group methods can use
    // `at` on `typeMap`. Keys are compared as plain text: "a|b" and "b|a" are two separate lists.
    groupMap[list] = group;
    typeMap[list] = type;
}

void MZAsset::attachGroup(const std::string& group) {
    for (const auto& [list, owner] : groupMap) {
        if (owner == group) attachList(list, typeMap.at(list));
    }
}

void MZAsset::uncacheGroup(const std::string& group) {
    for (const auto& [list, owner] : groupMap) {
        if (owner == group) detachList(list, typeMap.at(list));
    }
}

void MZAsset::uncacheList(const std::string& list) {
    auto it = typeMap.find(list);
    // A list that was never registered has no known kind and is ignored.
    if (it != typeMap.end()) detachList(list, it->second);
}

void MZAsset::attachList(const std::string& list, MZAssetType type) {
    for (const std::string& file : MZStringUtils::getSplitVector(list, std::string("|"))) {
        if (type == MZAssetType::FrameCache) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
        } else {
            eng::AudioEngine::preload(file);
        }
    }
}

void MZAsset::detachList(const std::string& list, MZAssetType type) {
    for (const std::string& file : MZStringUtils::getSplitVector(list, std::string("|"))) {
        if (type == MZAssetType::FrameCache) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(file);
        } else {
            eng::AudioEngine::uncache(file);
        }
    }
}
