#pragma once
// The named sprite frames of sprite sheets.
//
// A sheet is a PNG and an XML property list beside it. The property list, every number in pixels of the
// sheet's PNG:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <plist version="1.0">
//   <dict>
//     <key>frames</key>
//     <dict>
//       <key>spark_01.png</key>                               (the frame's name)
//       <dict>
//         <key>frame</key><string>{{2,2},{40,30}}</string>     ({{x,y},{w,h}} in the PNG, y down; w,h
//         upright) <key>offset</key><string>{0,0}</string>              (trimmed centre minus untrimmed
//         centre, y up) <key>rotated</key><false/>                           (<true/>: stored a quarter turn
//         clockwise,
//                                                                occupying h x w pixels at x,y)
//         <key>sourceColorRect</key><string>{{0,0},{40,30}}</string>  (trimmed part in the untrimmed
//                                                                picture, y down; informational)
//         <key>sourceSize</key><string>{40,30}</string>        (the untrimmed picture)
//       </dict>
//     </dict>
//     <key>metadata</key>
//     <dict>
//       <key>format</key><integer>2</integer>
//       <key>textureFileName</key><string>sheet.png</string>
//     </dict>
//   </dict>
//   </plist>
//
// Only "frame" is required in a frame; "offset" defaults to {0,0}, "rotated" to false, "sourceSize" to the
// frame's size. Without "textureFileName" the PNG has the property list's name with ".png". The PNG is
// looked up beside the property list first, then through the search paths, as a regular file; a name that
// is absolute or climbs out of its folder ("..") refuses the sheet. Pixel values become points by
// the sheet texture's content scale.
#include <map>
#include <set>
#include <string>

#include "engine/core/RefMap.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    /// The one instance; never destroyed.
    static SpriteFrameCache* getInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    /// Adds every frame of a sheet (a property-list name looked up through the search paths, or a full
    /// path) and loads its texture. Frames of the same name are replaced. A sheet already added is not
    /// read again. False (logged, nothing added) for a missing or malformed list (one nested deeper than
    /// 32 dictionaries and arrays too) or a missing texture (or one named outside the resource folders).
    /// Frames whose rectangle is not four finite numbers inside the texture are skipped (logged).
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Adds or replaces one frame under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame of that name, or null (nothing is logged: callers report it themselves).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    /// Removes every frame (their textures go when nobody else holds them).
    void removeSpriteFrames();
    /// Removes the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);

    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    RefHashMap<SpriteFrame> frames_;
    std::map<std::string, std::set<std::string>> namesByFile_;
};

}  // namespace eng
