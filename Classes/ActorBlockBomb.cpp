/*
 * Ties a bomb's count-down to the tick that moves its block. moveBlock() first runs the base move,
 * then, if the count is started and a leg's step block is this one, takes one off the count, shows
 * it and schedules the alarm. At zero it also schedules applyBomb(), which passes the bomb to the
 * map layer. Call setupBomb() after createSkin(), which resets the shown number to 0.
 */
#include "ActorBlockBomb.h"

#include "ActorLarvaLegBody.h"
#include "MapLayer.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

namespace {
constexpr const char* FROZEN_IMAGE = "game_blockStaticA1.png";
constexpr float ALARM_DELAY = 0.1f;
constexpr float BURST_DELAY = 0.4f;
}  // namespace

ActorBlockBomb* ActorBlockBomb::create() {
    return eng::createAutoreleased<ActorBlockBomb>();
}

void ActorBlockBomb::destroy() {
    ActorBlockDynamic::destroy();
    countFont = nullptr;  // it went with the skin
}

void ActorBlockBomb::createSkin() {
    ActorBlockDynamic::createSkin();
    MZSprite* skin = getActorSkin();
    if (!skin || countFont) return;
    countFont = MZAlignmentImageFont::create("gameEffect_bombCount_", ".png");
    if (!countFont) return;
    countFont->setIsUseFrameCache(true);
    skin->addChild(countFont);
    countFont->alignBounding(MZAlignBounding::Center);
    countFont->setPosition(eng::Vec2(16.5f, 16.5f));
    countFont->setFontScale(0.9f);
    countFont->setFontSpacing(1.0f);
    countFont->writeInt(0);
}

bool ActorBlockBomb::init() {
    return ActorBlockDynamic::init();
}

void ActorBlockBomb::holdBlock() {
    if (getActorSkin()) getActorSkin()->replaceSkinByFile(FROZEN_IMAGE);
    if (countFont) countFont->setVisible(false);
}

void ActorBlockBomb::restoreBlock() {
    if (getActorSkin() && !getImagePath().empty()) getActorSkin()->replaceSkinByFile(getImagePath());
    if (countFont) countFont->setVisible(true);
}

void ActorBlockBomb::moveBlock() {
    // The base move comes first because it stops every action of the skin. Delayed steps are skin
    // actions, so an alarm or burst scheduled before it would be dropped.
    ActorBlockDynamic::moveBlock();
    // A count already at 0 stays there, so later ticks can't schedule a second burst.
    if (!isStartedBomb || bombCount < 1) return;
    MapLayer* map = getMapLayer();
    MZSprite* skin = getActorSkin();
    if (!map || !skin) return;
    ActorLarvaLegBody* head = map->getLarvaHead();
    ActorLarvaLegBody* tail = map->getLarvaTail();
    const bool legOn = (head && head->getStepBlock() == this) || (tail && tail->getStepBlock() == this);
    if (!legOn) {
        // Nobody stands on it: the count pauses where it is until a leg lands again.
        isStartedBomb = false;
        return;
    }
    bombCount -= 1;
    if (countFont) countFont->writeInt(bombCount);
    MZScheduler::getInstance(skin)->scheduleOnce(
        [] { MZAudio::getInstance()->playFX("bomb_alarm.mp3", 1.0f); }, ALARM_DELAY);
    // With setupBomb(3), three ticks under a leg show 2, 1 and 0; the burst follows 0.4 s after
    // the third, behind its alarm at 0.1 s.
    if (bombCount == 0) MZScheduler::getInstance(skin)->scheduleOnce([this] { applyBomb(); }, BURST_DELAY);
}

void ActorBlockBomb::setupBomb(int32_t count) {
    bombCount = count;
    if (countFont) countFont->writeInt(bombCount);
}

void ActorBlockBomb::startBomb() {
    isStartedBomb = true;
}

void ActorBlockBomb::applyBomb() {
    if (MapLayer* map = getMapLayer()) map->applyBlockBomb(this);
}
