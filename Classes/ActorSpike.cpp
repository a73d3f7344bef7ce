/*
 * Turns block ticks into a spike that extends and retracts. initSpike sets the starting state,
 * then each applySpike compares the tick count with the phase and leads to showSpike or hideSpike,
 * which share animateAndEnableBody for picture and body. isShown changes at once while the body
 * follows later, and it keeps repeated calls from replaying an animation. The delays are timers on
 * the skin.
 */
#include "ActorSpike.h"

#include <algorithm>
#include <vector>

#include "engine/action/Animate.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZActionUtils.h"

namespace {
constexpr int FRAME_COUNT = 10;
constexpr float FRAME_DELAY = 0.02f;
constexpr float SHOW_DELAY = 0.2f;
constexpr float BODY_DELAY = 0.1f;
constexpr float FREEZE_DELAY = 0.3f;

eng::Animate* makeAnimate(std::vector<eng::SpriteFrame*> frames) {
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, FRAME_DELAY);
    return animation ? eng::Animate::create(animation) : nullptr;
}
}  // namespace

ActorSpike* ActorSpike::create() {
    return eng::createAutoreleased<ActorSpike>();
}

void ActorSpike::destroy() {
    if (showAnimate) {
        showAnimate->release();
        showAnimate = nullptr;
    }
    if (hideAnimate) {
        hideAnimate->release();
        hideAnimate = nullptr;
    }
    ActorBase::destroy();
}

void ActorSpike::createSkin() {
    ActorBase::createSkin();
    // A second call must not build the animations again, or the pair already retained would be
    // lost without a release.
    if (showAnimate || hideAnimate) return;
    // Frame 1 shows the spike extended, frame 10 retracted.
    const std::string format = "gameEffect_" + getBodyID() + "_%02i.png";
    std::vector<eng::SpriteFrame*> frames = MZActionUtils::getSpriteFramesFromCache(format, FRAME_COUNT);
    hideAnimate = makeAnimate(frames);
    // hideAnimate already has its own copy of the list, so reversing it here affects only
    // showAnimate.
    std::reverse(frames.begin(), frames.end());
    showAnimate = makeAnimate(frames);
    // Both come autoreleased and must outlast this call; destroy gives these references back.
    if (hideAnimate) hideAnimate->retain();
    if (showAnimate) showAnimate->retain();
}

bool ActorSpike::init() {
    return ActorBase::init();
}

void ActorSpike::setupShowTime(int32_t phase) {
    showTime = phase;
}

void ActorSpike::initSpike() {
    MZSprite* skin = getActorSkin();
    // Also drops timers left on the skin, so that a late show or body switch cannot undo the
    // reset.
    if (skin) skin->stopAllActions();
    if (showTime == 0) {
        isShown = true;
    } else {
        if (skin) skin->replaceSkinByCache("gameEffect_" + getBodyID() + "_10.png");
        if (getBody()) getBody()->SetEnabled(false);
    }
    moveCount = 1;
}

// Phase 0 starts extended, retracts on tick 1 and extends on tick 4. Phase 2 gives -1 & 3 = 3 on
// tick 1, so it stays retracted, and extends on ticks 2 and 6.
void ActorSpike::applySpike() {
    // Two's complement low bits: every fourth tick from the phase, negative differences included.
    if (((moveCount - showTime) & 3) == 0) {
        if (MZSprite* skin = getActorSkin())
            MZScheduler::getInstance(skin)->scheduleOnce([this] { showSpike(); }, SHOW_DELAY);
    } else {
        hideSpike();
    }
    moveCount += 1;
}

void ActorSpike::animateAndEnableBody(eng::Animate* animate, bool enabled) {
    MZSprite* skin = getActorSkin();
    if (!skin) return;
    if (animate) skin->runAction(animate);
    // Ten frames of 0.02 s last 0.2 s, so the body switches halfway through the animation.
    MZScheduler::getInstance(skin)->scheduleOnce(
        [this, enabled] {
            if (getBody()) getBody()->SetEnabled(enabled);
        },
        BODY_DELAY);
}

void ActorSpike::showSpike() {
    if (isShown) return;
    isShown = true;
    animateAndEnableBody(showAnimate, true);
}

void ActorSpike::hideSpike() {
    if (!isShown) return;
    isShown = false;
    animateAndEnableBody(hideAnimate, false);
}

void ActorSpike::holdSpike() {
    if (!isShown) return;
    MZSprite* skin = getActorSkin();
    if (!skin) return;
    // It looks retracted while it stays marked extended, so that the restore brings back exactly it.
    MZScheduler::getInstance(skin)->scheduleOnce([this] { animateAndEnableBody(hideAnimate, false); },
                                                 FREEZE_DELAY);
}

void ActorSpike::restoreSpike() {
    if (!isShown) return;
    MZSprite* skin = getActorSkin();
    if (!skin) return;
    MZScheduler::getInstance(skin)->scheduleOnce([this] { animateAndEnableBody(showAnimate, true); },
                                                 FREEZE_DELAY);
}
