/*
 * Plays a step on the sensor rather than on the leg: moveBody puts the sensor where the leg
 * stands, joins the two and lets the sensor's skin travel to the target. Timers set there lead to
 * endStep, which has the map refresh contacts and then either seats the leg through snapBody and
 * catchLeg or has the larva dropped, and after it to finishStep. legJoint and sensorJoint are
 * plain pointers into the physics world, so the code that ends a joint also nulls its pointer.
 * Meanwhile update pushes other body parts according to the step's flags and angle.
 */
#include "ActorLarvaLegBody.h"

#include <cmath>

#include "ActorBlock.h"
#include "ActorBlockBomb.h"
#include "ActorBlockFinish.h"
#include "ActorMoveSensor.h"
#include "MapLayer.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionRotate.h"
#include "engine/action/ActionSequence.h"
#include "engine/core/RefPtr.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

// A revolute joint that keeps two bodies at their present relative place and angle.
b2RevoluteJoint* makeLock(b2World* world, b2Body* first, b2Body* second, bool collideConnected) {
    // Box2D makes no joints while it is stepping, so a locked world gives null here and the caller
    // is left without a joint.
    if (!world || !first || !second || world->IsLocked()) return nullptr;
    b2RevoluteJointDef def;
    // Initialize records the bodies' present offset and angle as the joint's zero, so both must
    // already stand where they are to be held.
    def.Initialize(first, second, first->GetWorldCenter());
    def.collideConnected = collideConnected;
    // A bare revolute joint would still let the bodies turn about the anchor; limits of 0 to 0
    // take that freedom away.
    def.enableLimit = true;
    def.lowerAngle = 0;
    def.upperAngle = 0;
    return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

// The shape of a step's curve: control angles and the share of the distance the control points reach.
struct StepCurve {
    float c1;
    float c2;
    float k;
};

// The angle is compared exactly, and whatever is neither 180 nor 90 takes the last branch, 270
// included. A tail's 180 step gives 20, -20 and 0.3; flipped, it gives -20, 20 and the same 0.3.
StepCurve curveFor(float stepAngle, bool head, bool flip) {
    StepCurve curve;
    if (stepAngle == 180.0f) {
        curve = head ? StepCurve{70, -50, 0.3f} : StepCurve{20, -20, 0.3f};
    } else if (stepAngle == 90.0f) {
        curve = StepCurve{20, -20, 0.3f};
    } else {
        curve = head ? StepCurve{120, -70, 0.75f} : StepCurve{90, -120, 0.75f};
    }
    if (flip) {
        curve.c1 = -curve.c1;
        curve.c2 = -curve.c2;
    }
    return curve;
}

}  // namespace

ActorLarvaLegBody* ActorLarvaLegBody::create() {
    return eng::createAutoreleased<ActorLarvaLegBody>();
}

ActorLarvaLegBody::~ActorLarvaLegBody() {
    if (stepBlock) stepBlock->release();
    stepBlock = nullptr;
}

void ActorLarvaLegBody::destroy() {
    setStepBlock(nullptr);
    // The world removes the joints with the bodies.
    legJoint = nullptr;
    sensorJoint = nullptr;
    stepSensor = nullptr;
    ActorLarvaBody::destroy();
}

void ActorLarvaLegBody::createSkin() {
    ActorLarvaBody::createSkin();
}

bool ActorLarvaLegBody::init() {
    return ActorLarvaBody::init();
}

bool ActorLarvaLegBody::isHeadLeg() const {
    return MZStringUtils::hasPrefix(getBodyID(), "larvaHead");
}

void ActorLarvaLegBody::setStepBlock(ActorBlock* block) {
    if (block == stepBlock) return;
    // The new block is held before the old one is released, so a release that tears down other
    // objects cannot take the new block with it.
    if (block) block->retain();
    if (stepBlock) stepBlock->release();
    stepBlock = block;
}

void ActorLarvaLegBody::moveBody(ActorMoveSensor* sensor, ActorBlock* block) {
    MapLayer* map = getMapLayer();
    MZSprite* skin = getActorSkin();
    MZSprite* sensorSkin = sensor ? sensor->getActorSkin() : nullptr;
    if (!map || !skin || !sensorSkin || !getBody() || !sensor->getBody()) return;

    // The old grip must go first, or it would tie the leg to its block while the leg is moved onto
    // the grid.
    putLeg();
    skin->setPosition(map->getSnapGridPoint(skin->getPosition()));
    // Rounds to the nearest quarter turn, so 87 becomes 90; leftover drift would make the exact
    // comparisons of stepAngle miss.
    skin->setRotation(std::round(skin->getRotation() / 90.0f) * 90.0f);
    updateBody();

    // Both ends are read now because the sensor's skin is about to be moved from the target to the
    // start.
    const eng::Vec2 start = skin->getPosition();
    const eng::Vec2 target = sensorSkin->getPosition();
    const float targetRotation = sensorSkin->getRotation();
    // With the leg at 0, a sensor at 0 gives 180, one at 90 gives 270 and one at -90 gives 90.
    stepAngle = targetRotation - skin->getRotation() + 180.0f;
    if (isFlipArrow) {
        if (stepAngle == 90.0f) {
            stepAngle = 270.0f;
        } else if (stepAngle == 270.0f) {
            stepAngle = 90.0f;
        }
    }

    // The sensor becomes the carrier: it takes the leg's place, its body follows its skin, and the leg is
    // locked to it for the length of the step.
    sensorSkin->setPosition(start);
    sensorSkin->setRotation(skin->getRotation());
    sensor->updateBody();
    sensor->getBody()->SetType(b2_staticBody);
    sensor->setIsSkinControlMode(true);
    // Made only after the sensor has taken the leg's place, since the lock keeps whatever offset
    // it finds. The two bodies overlap, so they are kept from colliding.
    if (!sensorJoint) sensorJoint = makeLock(world, getBody(), sensor->getBody(), false);

    const StepCurve curve = curveFor(stepAngle, isHeadLeg(), isFlipArrow);
    // For a tail's unflipped 180 step over a distance of 100, length is 30: the first control
    // point lies 30 from the start at a + 20 degrees, the second 30 back from the target along a -
    // 20.
    const float length = MZMathUtils::getDistance(start, target) * curve.k;
    const float a = MZMathUtils::getDegree(start, target);
    const float toRadians = MZMathUtils::PI / 180.0f;
    eng::BezierConfig config;
    config.controlPoint_1 =
        start + MZMathUtils::getRotatePoint(eng::Vec2(length, 0), (a + curve.c1) * toRadians);
    config.controlPoint_2 =
        target + MZMathUtils::getRotatePoint(eng::Vec2(-length, 0), (a + curve.c2) * toRadians);
    config.endPosition = target;
    eng::ActionInterval* path = eng::BezierTo::create(STEP_TIME, config);
    if (stepAngle == 90.0f) {
        path = eng::EaseIn::create(path, 1.2f);
    } else if (stepAngle == 180.0f) {
        path = eng::EaseIn::create(path, 1.3f);
    }
    eng::ActionInterval* turn = eng::RotateTo::create(STEP_TIME, targetRotation);
    if (isLongStepMode) {
        turn = eng::EaseOut::create(turn, 2.0f);
    } else {
        turn = eng::EaseInOut::create(turn, 1.5f);
    }
    sensorSkin->runAction(eng::Spawn::create(path, turn));

    // The step's timed steps live on the sensor's skin, so stopping its actions aborts the step.
    eng::RefPtr<ActorBlock> landing(block);
    eng::RefPtr<ActorMoveSensor> carrier(sensor);
    MZScheduler::getInstance(sensorSkin)
        ->scheduleOnce([this, landing] { setStepBlock(landing.get()); }, STEP_BLOCK_TIME);
    MZScheduler::getInstance(sensorSkin)
        ->scheduleOnce([this, carrier, landing] { endStep(carrier.get(), landing.get()); }, STEP_TIME);
    MZScheduler::getInstance(sensorSkin)->scheduleOnce([this] { finishStep(); }, STEP_DONE_TIME);

    stepSensor = sensor;
    isStepMode = true;
    isReadyStep = false;
}

void ActorLarvaLegBody::endStep(ActorMoveSensor* sensor, ActorBlock* block) {
    MapLayer* map = getMapLayer();
    // Cleared before the map is called: a stopBody from here on returns at once and cannot stop
    // the sensor's actions, where finishStep still waits.
    stepSensor = nullptr;
    isStepMode = false;
    isLongStepMode = false;
    if (sensorJoint) {
        if (world) world->DestroyJoint(sensorJoint);
        sensorJoint = nullptr;
    }
    sensor->setIsSkinControlMode(false);
    if (b2Body* sensorBody = sensor->getBody()) {
        // Box2D makes no contact between two static bodies or for a sleeping pair, so the sensor
        // must be dynamic and awake before the contacts are refreshed.
        sensorBody->SetType(b2_dynamicBody);
        sensor->updateBody();
        sensorBody->SetAwake(true);
    }
    if (!map) return;
    // Contacts at the landing place, without advancing the map's clock.
    map->iteratePhysical(0);

    ActorBlock* caught = sensor->getCatchBlock();
    // Landing needs a contact with the very block the step aimed at, and that block must not be
    // moving. A null target therefore never counts as landed.
    const bool landed = caught && caught == block && !caught->getIsMoveMode();
    if (!landed) map->holdLarva();

    // Tests the hold and not `landed`, so a larva frozen for another reason during the step is
    // dropped here too.
    if (!isHoldMode) {
        if (stepBlock && MZStringUtils::hasPrefix(stepBlock->getBodyID(), "blockBomb")) {
            auto* bomb = dynamic_cast<ActorBlockBomb*>(stepBlock);
            if (bomb && !bomb->getIsStartedBomb()) bomb->startBomb();
        }
        snapBody(sensor, block);
        MZAudio::getInstance()->playFX("larva_step.mp3", 1.0f);
    } else {
        map->dropLarva();
    }
}

void ActorLarvaLegBody::finishStep() {
    if (isHoldMode) return;
    MapLayer* map = getMapLayer();
    if (!map) return;
    // Only the tail wins; a head on the finish block just becomes ready, as the rest of the larva
    // still has to follow.
    if (MZStringUtils::hasPrefix(getBodyID(), "larvaTail") && stepBlock &&
        MZStringUtils::hasPrefix(stepBlock->getBodyID(), "blockFinish")) {
        if (auto* finish = dynamic_cast<ActorBlockFinish*>(stepBlock)) finish->animateFinish();
        map->completeLevel(true);
    } else {
        // Set before the map is asked for the next move, so that the map finds this leg ready.
        isReadyStep = true;
        map->checkNextMoveLarva();
    }
}

void ActorLarvaLegBody::snapBody(ActorMoveSensor* sensor, ActorBlock* block) {
    putLeg();
    if (b2Body* body = getBody()) {
        // Speed left from the step would otherwise pull at the new grip.
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
    }
    MZSprite* skin = getActorSkin();
    MZSprite* sensorSkin = sensor ? sensor->getActorSkin() : nullptr;
    if (skin && sensorSkin) {
        skin->setPosition(sensorSkin->getPosition());
        skin->setRotation(sensorSkin->getRotation());
        updateBody();
    }
    if (stepBlock != block) setStepBlock(block);
    catchLeg(block);
}

void ActorLarvaLegBody::catchLeg(ActorBlock* block) {
    if (!block || !block->getBody() || !getBody()) return;
    // The old grip is destroyed first; overwriting the pointer would leave that joint in the world
    // with nothing here to end it.
    if (legJoint) putLeg();
    legJoint = makeLock(world, getBody(), block->getBody(), true);
    getBody()->SetAwake(true);
    if (MapLayer* map = getMapLayer()) map->iteratePhysical(0);
}

void ActorLarvaLegBody::putLeg() {
    if (!legJoint) return;
    if (world) world->DestroyJoint(legJoint);
    legJoint = nullptr;
}

void ActorLarvaLegBody::putLegAndDrop() {
    MapLayer* map = getMapLayer();
    if (map) map->holdLarva();
    putLeg();
    if (map) map->dropLarva();
}

void ActorLarvaLegBody::stopBody() {
    if (!isStepMode) return;
    isStepMode = false;
    isLongStepMode = false;
    if (sensorJoint) {
        if (world) world->DestroyJoint(sensorJoint);
        sensorJoint = nullptr;
    }
    if (stepSensor) {
        // Drops the pending landing timers as well, which is why the lock is undone here and not
        // left to endStep.
        if (stepSensor->getActorSkin()) stepSensor->getActorSkin()->stopAllActions();
        stepSensor = nullptr;
    }
}

void ActorLarvaLegBody::update() {
    ActorLarvaBody::update();
    MapLayer* map = getMapLayer();
    MZSprite* skin = getActorSkin();
    if (!map || !skin) return;

    const float rotation = skin->getRotation();
    float force = 0;
    float offset = 0;
    int32_t below = 0;  // the pushed parts have joint orders below this
    if (isLongStepMode && !map->getIsHoldLarva()) {
        force = 2;
        offset = -130;
        below = 15;
    } else if (isStepMode && !map->getIsHoldLarva()) {
        // A 90 step sets this limit but leaves force at 0, so it pushes nothing.
        below = 7;
        if (stepAngle == 180.0f) {
            force = 1;
            offset = -10;
        } else if (stepAngle == 270.0f) {
            if (MZStringUtils::hasPrefix(getBodyID(), "larvaTail")) {
                force = 3;
                offset = -10;
            } else {
                force = 1;
                offset = -40;
            }
        }
    }
    // Negating both mirrors the push left to right: 3 at -10 degrees becomes -3 at 10, with the
    // same vertical part.
    if (isFlipArrow) {
        force = -force;
        offset = -offset;
    }
    if (force != 0) {
        for (ActorBase* part : map->getLarvaBody()) {
            if (part->getBody() && part->getJointOrder() < below)
                MZBox2dUtils::applyForce(b2Vec2(force, 0), part->getBody(), rotation + offset);
        }
    }

    // A leg in mid-step has no grip, so a hit cuts it only while it holds a block.
    if (legJoint && isHitKillSensor) putLegAndDrop();
}

void ActorLarvaLegBody::forgetJoint(b2Joint* dying) {
    // The pointer is only forgotten: the joint is already on its way out, and destroying it again
    // would corrupt the world.
    if (dying == legJoint) legJoint = nullptr;
    if (dying == sensorJoint) sensorJoint = nullptr;
    ActorLarvaBody::forgetJoint(dying);
}
