#pragma once
// Frame animations from numbered sprite frames. A frame name is a printf-style format taking the frame
// number as its only argument, such as "gameEffect_larvaBloodBurst_%02i.png".
#include <string>
#include <vector>

namespace eng {
class Action;
class Animate;
class Sprite;
class SpriteFrame;
}  // namespace eng

class MZActionUtils {
public:
    /// The cache's frames numbered first to last (inclusive); empty when last is below first. A frame missing
    /// from the cache is logged and left out.
    static std::vector<eng::SpriteFrame*> getSpriteFramesFromCache(const std::string& format, int last,
                                                                   int first = 1);
    /// A frame animation over those frames, `delay` seconds per frame, played once.
    static eng::Animate* getAnimateFromCache(const std::string& format, int last, float delay, int first = 1);
    /// Plays that animation on the sprite, then removes the sprite from its parent with clean-up.
    static void animateCachAndCleanup(eng::Sprite* sprite, const std::string& format, int last, float delay,
                                      int first = 1);
    /// Like the cache form, each frame made of the whole image file of that name (missing files left out).
    /// The frames are autoreleased.
    static std::vector<eng::SpriteFrame*> getSpriteFramesFromFile(const std::string& format, int last,
                                                                  int first = 1);
    static eng::Animate* getAnimateFromFile(const std::string& format, int last, float delay, int first = 1);
    static void animateFileAndCleanup(eng::Sprite* sprite, const std::string& format, int last, float delay,
                                      int first = 1);
    /// Steps a running action by 0 seconds, then by `seconds`; an action that has no target is left alone.
    static void elapseAction(eng::Action* action, float seconds);
};
