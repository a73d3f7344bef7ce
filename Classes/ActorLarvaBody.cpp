/*
 * Watches one segment of the larva after each physics update and plays out its death.
 * updateActorSkin() drives the tearing, landing and wiggle checks, in that order and only under a
 * map layer. A tear leads to cutBody(), which breaks the joints, asks the map to hold the larva
 * and schedules its drop. The flags set on the way, here and on the map, decide which effects
 * checkLanding() shows once the part lies still. Delayed steps run on the skin, so destroying the
 * actor cancels them.
 */
#include "ActorLarvaBody.h"

#include <cstdio>

#include "ActorLarvaLegBody.h"
#include "MapLayer.h"
#include "engine/action/Animate.h"
#include "engine/platform/Random.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "mezarinCppLibs/utils/MZActionUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

constexpr float DROP_DELAY = 0.1f;
constexpr float SOUL_DELAY = 0.5f;
constexpr float WIGGLE_TIME = 0.333f;
constexpr float WIGGLE_FORCE = 1.2f;

bool isLegID(const std::string& bodyID) {
    return MZStringUtils::hasPrefix(bodyID, "larvaHead") || MZStringUtils::hasPrefix(bodyID, "larvaTail");
}

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

}  // namespace

ActorLarvaBody* ActorLarvaBody::create() {
    return eng::createAutoreleased<ActorLarvaBody>();
}

ActorLarvaBody::~ActorLarvaBody() = default;

void ActorLarvaBody::destroy() {
    // The joints belong to the world, which removes them with the body.
    joint = nullptr;
    backJoint = nullptr;
    tendonJoint = nullptr;
    ActorBase::destroy();
}

void ActorLarvaBody::createSkin() {
    ActorBase::createSkin();
    // The identifier alone tells a mirrored larva: "larvaBodyB" at its start sets the flag, any
    // other letter in that place leaves it false.
    isFlipArrow = MZStringUtils::hasPrefixInVector(getBodyID(), {"larvaHeadB", "larvaBodyB", "larvaTailB"});
    isLegPart = isLegID(getBodyID());
}

bool ActorLarvaBody::init() {
    return ActorBase::init();
}

void ActorLarvaBody::changeKilledSkin() {
    if (getActorSkin()) getActorSkin()->replaceSkinByCache("gameEffect_" + getBodyID() + "_01.png");
}

void ActorLarvaBody::cutBody() {
    if (isDisconnectedBody) return;
    // Remembered until the landing, where only a part that was cut leaves a blood pool.
    isCuttingBody = true;
    // Box2D forbids destroying joints during a world step, so this must run outside it. Its
    // destruction listener hears only of joints that go with a body, not of those destroyed
    // directly, so the three pointers have to be cleared by hand below.
    if (world) {
        if (joint) world->DestroyJoint(joint);
        if (backJoint) world->DestroyJoint(backJoint);
        if (tendonJoint) world->DestroyJoint(tendonJoint);
    }
    joint = nullptr;
    backJoint = nullptr;
    tendonJoint = nullptr;
    MZAudio::getInstance()->playFX("larva_cut.mp3", 1.0f);
    changeKilledSkin();
    animateBloodBurst();

    MapLayer* map = getMapLayer();
    if (!map) return;
    map->setIsCutedBody(true);
    map->holdLarva();
    if (MZSprite* skin = getActorSkin()) {
        MZScheduler::getInstance(skin)->scheduleOnce(
            [this] {
                // The map is looked up again when the delay ends instead of being captured now.
                if (MapLayer* m = getMapLayer()) m->dropLarva();
            },
            DROP_DELAY);
    }
    ActorLarvaLegBody* head = map->getLarvaHead();
    ActorLarvaLegBody* tail = map->getLarvaTail();
    if (head && head->getIsStepMode()) {
        head->stopBody();
    } else if (tail && tail->getIsStepMode()) {
        tail->stopBody();
    }
}

void ActorLarvaBody::animateBloodBurst() {
    animateBloodBurstWithPointName("point0", 1.3f);
}

void ActorLarvaBody::animateBloodBurstWithPointName(const std::string& name, float scale) {
    if (!skinParent) return;
    const eng::Vec2 p = getKeepingPointInSkin(name);
    MZSprite* burst = MZSprite::createWithSpriteFrameName("gameEffect_larvaBloodBurst_01.png");
    if (!burst) return;
    burst->setAnchorPoint(eng::Vec2(0.5f, 0.6f));
    burst->setPosition(p);
    burst->setScale(scale);
    skinParent->addChild(burst, -10);
    MZActionUtils::animateCachAndCleanup(burst, "gameEffect_larvaBloodBurst_%02i.png", 27, 0.025f, 10);
}

void ActorLarvaBody::animateBloodWater() {
    if (!skinParent || !getActorSkin()) return;
    const eng::Vec2 p = getKeepingPointInSkin("point0");
    MZSprite* pool = MZSprite::createWithSpriteFrameName("gameEffect_larvaBloodWater_01.png");
    if (!pool) return;
    pool->setAnchorPoint(eng::Vec2(0.05f, 1.0f));
    // The pool lies on the floor of the map, whatever the height of the part.
    pool->setPosition(eng::Vec2(p.x, -60.0f));
    // Flipping mirrors the picture inside its own box, so the anchor moves from 0.05 to 0.95 to
    // keep the same spot of the pool under the point.
    if (pool->getPosition().x < getActorSkin()->getPosition().x) {
        pool->setFlippedX(true);
        pool->setAnchorPoint(eng::Vec2(0.95f, 1.0f));
    }
    skinParent->addChild(pool, -50);
    if (eng::Animate* flow =
            MZActionUtils::getAnimateFromCache("gameEffect_larvaBloodWater_%02i.png", 25, 0.04f))
        pool->runAction(flow);
}

void ActorLarvaBody::animateSoul() {
    if (!skinParent) return;
    const eng::Vec2 p = getKeepingPointInSkin("tendon");
    MZSprite* soul = MZSprite::createWithSpriteFrameName("gameEffect_larvaBloodSoul_01.png");
    if (!soul) return;
    soul->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    soul->setPosition(eng::Vec2(p.x, p.y + 8.0f));
    soul->setOpacity(204);
    skinParent->addChild(soul, -10);
    MZActionUtils::animateCachAndCleanup(soul, "gameEffect_larvaBloodSoul_%02i.png", 35, 1.0f / 35.0f);
}

void ActorLarvaBody::updateActorSkin() {
    MZActor::updateActorSkin();
    // checkLanding() and checkWiggle() use the map without a null test and rely on this one.
    if (getMapLayer()) {
        checkTearing();
        checkLanding();
        checkWiggle();
    }
    skinFrameCounter += 1;
}

void ActorLarvaBody::checkTearing() {
    MapLayer* map = getMapLayer();
    if (!joint || isDisconnectedBody || map->getIsHoldLarva() || killDropArmed) return;
    // The joints at the two legs never tear: the legs are pulled hardest by design. Whether a part is a leg
    // was decided when it was made; this runs at every physics call.
    if (isLegPart) return;
    MZActor* next = MZActor::fromBody(joint->GetBodyB());
    if (auto* nextPart = dynamic_cast<ActorLarvaBody*>(next)) {
        if (nextPart->isLegPart) return;
    } else if (next && isLegID(next->getBodyID())) {
        return;
    }
    // Box2D measures in metres; the limits below are in points.
    const float stretch = (joint->GetAnchorA() - joint->GetAnchorB()).Length() * PIXELS_PER_METRE;
    // The middle parts tear at a small gap, but only in a long larva: order 8 with a gap of 2
    // tears at length 95 and holds at 80. From a gap of 6 on, orders 5 to 11 tear at any length.
    const bool tearA = inRange(jointOrder, 6, 10) && stretch >= 1.8f && map->getLarvaLength() >= 90.0f;
    const bool tearB = inRange(jointOrder, 5, 11) && stretch >= 6.0f;
    const bool kill = isHitKillSensor && inRange(jointOrder, 7, 9) && map->getIsBlockMoveTime();
    if (tearA || tearB) {
        cutBody();
    } else if (kill) {
        // Set before the delay so that the following physics calls return early and neither
        // schedule a second drop nor tear this part meanwhile.
        killDropArmed = true;
        MZSprite* skin = getActorSkin();
        if (!skin) return;
        MZScheduler::getInstance(skin)->scheduleOnce(
            [this] {
                MapLayer* m = getMapLayer();
                if (!m) return;
                m->holdLarva();
                // The lowest random bit picks the leg to put down, head or tail with equal chance.
                ActorLarvaLegBody* leg = (eng::random32() & 1u) == 0 ? m->getLarvaHead() : m->getLarvaTail();
                if (leg) leg->putLeg();
                m->dropLarva();
            },
            DROP_DELAY);
    }
}

void ActorLarvaBody::checkLanding() {
    // All three must hold: the part touched the ground after the fall, its effects haven't run
    // yet, and it now lies still. The last relies on the stillness test that the base createSkin()
    // leaves on for larva parts.
    if (!isDropGround || isAnimateDrop || !getIsHoldingMove()) return;
    if (isCuttingBody) animateBloodWater();
    // Only the head of an uncut larva releases a soul, so there is one at most for each larva.
    if (!getMapLayer()->getIsCutedBody() && MZStringUtils::hasPrefix(getBodyID(), "larvaHead")) {
        if (MZSprite* skin = getActorSkin())
            MZScheduler::getInstance(skin)->scheduleOnce([this] { animateSoul(); }, SOUL_DELAY);
    }
    isAnimateDrop = true;
}

void ActorLarvaBody::checkWiggle() {
    // The counter rises after the checks, so the first call sees 0 and wiggles at once, then every
    // 20th call does.
    if (jointOrder != 8 || skinFrameCounter % 20 != 0 || getMapLayer()->getIsHoldLarva()) return;
    MZSprite* skin = getActorSkin();
    if (!skin) return;
    // Pushes alternate between opposite directions: calls 0 and 40 add 180 degrees, calls 20 and
    // 60 add none.
    const float extra = (skinFrameCounter % 40 == 0) ? 180.0f : 0.0f;
    MZScheduler::getInstance(skin)->scheduleTween(
        [this, extra](float v) {
            // The tween runs over many frames, so body and skin are tested at each step.
            if (getBody() && getActorSkin())
                MZBox2dUtils::applyForce(b2Vec2(v, 0), getBody(), getActorSkin()->getRotation() + extra);
        },
        WIGGLE_TIME, 0.0f, WIGGLE_FORCE, TweenEase::Linear, 0.0f, WIGGLE_KEY);
}

// A joint dies with either of its bodies, so removing a neighbour can end a joint held here. Once
// the pointer is null, checkTearing() returns early instead of reading freed memory.
void ActorLarvaBody::forgetJoint(b2Joint* dying) {
    if (dying == joint) joint = nullptr;
    if (dying == backJoint) backJoint = nullptr;
    if (dying == tendonJoint) tendonJoint = nullptr;
    ActorBase::forgetJoint(dying);
}
