#pragma once
// Display helpers: anchor snapping, placement by bounding box, sprite frames, and the wriggle and quake
// effects.
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace eng

class MZDisplayUtils {
public:
    /// Tag of the action effectWriggle runs; a new wriggle stops the running one.
    static constexpr int WRIGGLE_ACTION_TAG = 99001;
    /// Tag of the action effectQuake runs; a new quake stops the running one.
    static constexpr int QUAKE_ACTION_TAG = 99002;

    /// The positions of the node's children, in child order.
    static std::vector<eng::Vec2> getChildrenPoint(eng::Node* node);
    /// Snaps the anchor point so that it lies on a whole point of the content (45 x 45 at (0.5, 0.5) gets
    /// (23/45, 23/45)). An axis of zero extent keeps its anchor.
    static void fixAnchorFocus(eng::Node* node);
    /// Places the node so that the lower-left corner of its bounding box lies on `point`.
    static void setPositionByBounding(eng::Node* node, eng::Vec2 point);
    /// The sprite-frame cache's frame of that name, or null.
    static eng::SpriteFrame* getSpriteFrameByCache(const std::string& name);
    /// A frame of the whole image file (getSpriteFrameBySprite of a sprite loaded from it), or null.
    static eng::SpriteFrame* getSpriteFrameByFile(const std::string& file);
    /// A new frame on the sprite's texture covering (0, 0, content width, content height), or null.
    static eng::SpriteFrame* getSpriteFrameBySprite(eng::Sprite* sprite);
    /// Squash and spring: scale by (widthChange / w, heightChange / h) over 5% of the duration, eased in,
    /// then spring back to the base scale with an elastic ease. Replaces a running wriggle.
    static void effectWriggle(eng::Node* node, float duration = 1, float widthChange = 8,
                              float heightChange = -8, eng::Vec2 baseScale = eng::Vec2(1, 1));
    /// Jolt and spring: move to base + (x, y) over 15% of the duration, eased in, then spring back to the
    /// base position with an elastic ease. Replaces a running quake.
    static void effectQuake(eng::Node* node, float duration = 0.5f, float xJolt = 4, float yJolt = 8,
                            eng::Vec2 basePosition = eng::Vec2(0, 0));
    /// Diagnostic hook of destructors; it has no effect.
    static void logChildenOverReferenceCount(eng::Node* node);
    /// Shows the cache's frame `name` on the sprite (an unknown name changes nothing).
    static void replaceSkinByCache(eng::Sprite* sprite, const std::string& name);
    /// Shows the whole image file on the sprite (a missing file changes nothing).
    static void replaceSkinByFile(eng::Sprite* sprite, const std::string& file);
    /// The name of the node's most derived class, such as "Sprite" or "MapLayer"; "" for no node.
    static std::string getClassType(eng::Node* node);
};
