/*
 * Plays the completion effect of a finish block from an animation prepared with the skin.
 * createSkin() builds and retains the check animation, animateFinish() runs it, and destroy()
 * releases it.
 */
#include "ActorBlockFinish.h"

#include "engine/action/Animate.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZActionUtils.h"

namespace {
constexpr const char* CHECK_FRAMES = "gameEffect_blockFinishA1Check_%02i.png";
constexpr const char* TWINKLE_FIRST = "gameEffect_finishTwinkle_01.png";
constexpr const char* TWINKLE_FRAMES = "gameEffect_finishTwinkle_%02i.png";
}  // namespace

ActorBlockFinish* ActorBlockFinish::create() {
    return eng::createAutoreleased<ActorBlockFinish>();
}

void ActorBlockFinish::destroy() {
    if (checkAnimate) {
        checkAnimate->release();
        checkAnimate = nullptr;
    }
    ActorBlock::destroy();
}

void ActorBlockFinish::createSkin() {
    ActorBlock::createSkin();
    if (checkAnimate) return;
    checkAnimate = MZActionUtils::getAnimateFromCache(CHECK_FRAMES, 10, 0.04f);
    // This reference keeps the animation alive until the level is won; destroy() must balance it
    // exactly once, hence the null test there and the early return above.
    if (checkAnimate) checkAnimate->retain();
}

bool ActorBlockFinish::init() {
    return ActorBlock::init();
}

void ActorBlockFinish::animateFinish() {
    MZSprite* skin = getActorSkin();
    if (!skin) return;
    // Every call runs the same held animation object, so an earlier run has to end before it
    // starts again.
    skin->stopAllActions();
    if (checkAnimate) skin->runAction(checkAnimate);
    MZAudio::getInstance()->playFX("game_complete.mp3");
    if (!skinParent) return;
    MZSprite* twinkle = MZSprite::createWithSpriteFrameName(TWINKLE_FIRST);
    if (!twinkle) return;
    twinkle->setPosition(skin->getPosition() + eng::Vec2(14.0f, 16.0f));
    twinkle->setScale(1.5f);
    // The twinkle is a child of the skin's parent, so its position is the skin's own plus an
    // offset.
    skinParent->addChild(twinkle, -10);
    MZActionUtils::animateCachAndCleanup(twinkle, TWINKLE_FRAMES, 19, 1.0f / 30.0f);
}
