/*
 * Builds frame animations from numbered names, taking the frames either from the sprite frame
 * cache or from whole image files. Both sources follow the same path: format the names, collect
 * the frames that exist, wrap them in an animate action and, in the clean-up forms, run it on a
 * sprite that is removed afterwards. A separate helper moves a running action forward in time.
 */
#include "mezarinCppLibs/utils/MZActionUtils.h"

#include <cstdio>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionSequence.h"
#include "engine/action/Animate.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

// The format must hold exactly one int conversion: "a_%02i.png" with 7 gives "a_07.png". A name
// longer than 255 characters is cut off.
std::string frameName(const std::string& format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    return buffer;
}

eng::Animate* animateOf(const std::vector<eng::SpriteFrame*>& frames, float delay) {
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, delay));
}

// Without a sprite or an animation nothing runs, and a sprite that was passed in stays where it
// is.
void runAndCleanup(eng::Sprite* sprite, eng::Animate* animate) {
    if (!sprite || !animate) return;
    // The lambda keeps a plain pointer and no reference of its own; the sequence holding it runs
    // on that same sprite. Removal has to be the last step, as it takes the sprite away with
    // clean-up.
    auto* remove = eng::CallFunc::create([sprite] { sprite->removeFromParentAndCleanup(true); });
    sprite->runAction(eng::Sequence::create(animate, remove));
}

}  // namespace

std::vector<eng::SpriteFrame*> MZActionUtils::getSpriteFramesFromCache(const std::string& format, int last,
                                                                       int first) {
    std::vector<eng::SpriteFrame*> frames;
    for (int number = first; number <= last; ++number) {
        const std::string name = frameName(format, number);
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // A gap shortens the list instead of leaving a blank: numbers 1 to 3 without 2 give two
        // frames, 1 and 3.
        if (frame) {
            frames.push_back(frame);
        } else {
            eng::log("MZActionUtils: no sprite frame %s", name.c_str());
        }
    }
    return frames;
}

eng::Animate* MZActionUtils::getAnimateFromCache(const std::string& format, int last, float delay,
                                                 int first) {
    return animateOf(getSpriteFramesFromCache(format, last, first), delay);
}

void MZActionUtils::animateCachAndCleanup(eng::Sprite* sprite, const std::string& format, int last,
                                          float delay, int first) {
    runAndCleanup(sprite, getAnimateFromCache(format, last, delay, first));
}

std::vector<eng::SpriteFrame*> MZActionUtils::getSpriteFramesFromFile(const std::string& format, int last,
                                                                      int first) {
    std::vector<eng::SpriteFrame*> frames;
    for (int number = first; number <= last; ++number) {
        const std::string name = frameName(format, number);
        eng::Texture* texture = eng::TextureCache::getInstance()->addImage(name);
        // An image that cannot be loaded is passed over here without a log line, unlike in the
        // cache form.
        if (!texture) continue;
        const eng::Size size = texture->getContentSize();
        if (eng::SpriteFrame* frame =
                eng::SpriteFrame::create(texture, eng::Rect(0, 0, size.width, size.height))) {
            frames.push_back(frame);
        }
    }
    return frames;
}

eng::Animate* MZActionUtils::getAnimateFromFile(const std::string& format, int last, float delay, int first) {
    return animateOf(getSpriteFramesFromFile(format, last, first), delay);
}

void MZActionUtils::animateFileAndCleanup(eng::Sprite* sprite, const std::string& format, int last,
                                          float delay, int first) {
    runAndCleanup(sprite, getAnimateFromFile(format, last, delay, first));
}

void MZActionUtils::elapseAction(eng::Action* action, float seconds) {
    // Only a running action has a target to change.
    if (!action || !action->getTarget()) return;
    // The zero step comes first so that the seconds are not handed over in the very first step of
    // an action that has just been started.
    action->step(0);
    action->step(seconds);
}
