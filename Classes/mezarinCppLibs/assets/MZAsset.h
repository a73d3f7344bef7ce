#pragma once
// Named groups of asset files that are loaded together.
//
// A group gathers lists of files, each list being several file names joined by "|". Sprite-sheet lists
// go into the engine's sprite-frame cache, sound lists are preloaded into the audio engine. The list
// text is the key of both maps, so registering the same list again moves it to the group and kind named
// last.
#include <map>
#include <string>

#include "engine/core/Ref.h"

/// What kind of files a list holds.
enum class MZAssetType : int {
    FrameCache = 0,  // sprite-sheet property lists for the sprite-frame cache
    Audio = 1,       // sound files for the audio engine
};

class MZAsset : public eng::Ref {
public:
    /// The process-wide instance, made and initialised on first use.
    static MZAsset* getInstance();

    ~MZAsset() override;
    /// Always succeeds.
    virtual bool init();

    /// Registers a "|"-joined list of sprite-sheet property lists under `group`.
    void addFrameCacheGroup(const std::string& group, const std::string& list);
    /// Registers a "|"-joined list of sound files under `group`.
    void addAudioGroup(const std::string& group, const std::string& list);

    /// Loads every list registered under `group` (lists in key order, files in list order). A group
    /// without lists loads nothing.
    void attachGroup(const std::string& group);
    /// Unloads every list registered under `group`.
    void uncacheGroup(const std::string& group);
    /// Unloads the files of one registered list.
    void uncacheList(const std::string& list);

protected:
    MZAsset() = default;

private:
    void addList(const std::string& group, const std::string& list, MZAssetType type);
    void attachList(const std::string& list, MZAssetType type);
    void detachList(const std::string& list, MZAssetType type);

    std::map<std::string, std::string> groupMap;  // list text -> group name
    std::map<std::string, MZAssetType> typeMap;   // list text -> kind of its files
};
