// The running level: the per-frame physics step with the map clock and the removal of dead actors, the
// one-second block tick, the freeze of the dangerous blocks, the area rectangle, the contact rules, the
// impact sounds, the larva's freeze and fall, and the bomb burst.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ActorBlock.h"
#include "ActorBlockBomb.h"
#include "ActorBlockDynamic.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "ActorSpike.h"
#include "AppData.h"
#include "MapLayer.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

using eng::Vec2;

namespace {

// A uniform draw in [0, 1] from the operating system's random source.
float uniformRandom() {
    // The cast to float rounds the largest draws up to 2^32, so exactly 1 can come out: 4294967295
    // gives 1.0.
    return static_cast<float>(eng::random32()) / 4294967296.0f;
}

// Null stands for a missing fixture as well as for a body that carries no ActorBase. The move
// sensor rules read that null as a meaning of its own: the sensor touches the track and not an
// actor.
ActorBase* actorOf(const b2Fixture* fixture) {
    return fixture ? dynamic_cast<ActorBase*>(MZActor::fromBody(fixture->GetBody())) : nullptr;
}

// New spring values for a larva distance joint that keeps springing both ways.
void softenJoint(b2DistanceJoint* joint, float frequency, float dampingRatio) {
    // Box2D's distance joint takes stiffness and damping, not a frequency. The conversion uses the
    // masses both bodies have at this moment, so a later change of density does not carry over to
    // the spring.
    float stiffness = 0;
    float damping = 0;
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Physics step and removal.

void MapLayer::iteratePhysical(float dt) {
    // A world that went wrong is not stepped again: the level has ended.
    if (isWorldBroken) return;
    // The clock moves before the world does, so contact rules that run inside the step already
    // read this frame's time.
    mapClock += dt;
    // probeSensor and readyLarva step with dt 0 just to refresh contacts. Such a step must not
    // count as the frame's real one, or startAutoMovingBlock would take its time mark too early.
    if (dt > 0) steppedFrame = eng::Director::getInstance()->getTotalFrames();
    MZWorldLayer::iteratePhysical(dt);
    // Runs after the step, because Box2D locks the world during it and bodies cannot be destroyed
    // or disabled until it is over.
    executeCollision();
}

// Works off removeActorVec, the queue that lets other code give up an actor without destroying it
// on the spot. Since it follows zero-length steps too, a queued actor can also go during a sensor
// probe.
void MapLayer::executeCollision() {
    checkWorldNumbers();
    if (removeActorVec.empty()) return;
    // Held by the copy while they go, so erasing them from the table does not free them mid-destroy.
    eng::RefVector<ActorBase> removing = removeActorVec;
    // Emptied before the loop, so an actor queued while another is being destroyed stays in the
    // list for the next pass.
    removeActorVec.clear();
    for (ActorBase* actor : removing) {
        // The table may by now hold another actor under the same display ID; comparing the
        // pointers keeps that one in place.
        if (actorMp.at(actor->getDisplayID()) == actor) actorMp.erase(actor->getDisplayID());
        actor->destroy();
    }
}

// Looks for the first moving body whose position, rotation or speed is infinite or not a number,
// and ends the level as lost when it finds one. Static bodies are skipped, as the step does not
// move them.
void MapLayer::checkWorldNumbers() {
    if (isWorldBroken || !getWorld()) return;
    for (b2Body* body = getWorld()->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        const b2Transform& t = body->GetTransform();
        const b2Vec2 v = body->GetLinearVelocity();
        if (t.p.IsValid() && std::isfinite(t.q.s) && std::isfinite(t.q.c) && v.IsValid() &&
            std::isfinite(body->GetAngularVelocity()))
            continue;
        // Box2D spreads a value that is not a number through every contact: the level cannot go on.
        MZActor* actor = MZActor::fromBody(body);
        eng::log("MapLayer: %s: item \"%s\" left the numbers in play; the level ends as a failure",
                 mapName(mapData).c_str(), actor ? actor->getDisplayID().c_str() : "");
        // From here on iteratePhysical returns at once, so the map clock stands still as well and
        // this check cannot end the level a second time.
        isWorldBroken = true;
        // Disabled bodies take no part in the simulation and lose their contacts. SetEnabled needs
        // an unlocked world, which is why this belongs after the step and not in a contact rule.
        for (b2Body* b = getWorld()->GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_staticBody) b->SetEnabled(false);
        }
        stopAutoMovingBlock();
        // Makes moveLarva refuse requests, including a retry that scheduleRetry has already put on
        // the scheduler.
        isHoldLarva = true;
        completeLevel(false);
        return;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Block tick.

void MapLayer::startAutoMovingBlock() {
    // A finished level gets no new interval, though the time mark and the flag below are still
    // set.
    if (!isCompletedLevel) {
        MZScheduler::getInstance(getSchedulerHost())
            ->scheduleInterval([this](float) { moveDynamicBlock(); }, BLOCK_TICK_INTERVAL, AUTO_MOVE_KEY);
    }
    // The start counts as if a tick had just happened: moveLarva's timing gate measures its safe
    // span from this mark.
    lastBlockMoveTime = mapClock;
    // Started before this frame's physics step (from an action or a touch), the interval counts from the next
    // frame on, that is from the map clock this frame's step brings; the timing gate counts from there too.
    eng::Director* director = eng::Director::getInstance();
    // With the clock at 10.0 and a frame time of 0.016, a start before the step marks 10.016,
    // which is what the clock reads once the step has run. After the step the clock already
    // includes this frame and nothing is added.
    if (steppedFrame != director->getTotalFrames()) lastBlockMoveTime += director->getDeltaTime();
    isStoppedAutoMove = false;
}

// Besides ending the interval this raises isStoppedAutoMove, which moveLarva reads as "nothing
// moves", so a step that finds a cell starts without waiting for the safe span.
void MapLayer::stopAutoMovingBlock() {
    MZScheduler::getInstance(getSchedulerHost())->unschedule(AUTO_MOVE_KEY);
    isStoppedAutoMove = true;
}

// One tick: the time mark is renewed, the dynamic blocks move, the move window opens and the
// spikes take their turn. Both lists are walked as copies, so a change to a list during the walk
// does not disturb it.
void MapLayer::moveDynamicBlock() {
    lastBlockMoveTime = mapClock;
    const eng::RefVector<ActorBase> blocks = dynamicBlockVec;
    for (ActorBase* actor : blocks) {
        if (auto* block = dynamic_cast<ActorBlockDynamic*>(actor)) block->moveBlock();
    }
    // While this is up, contact rules 3 and 4 treat a block as being on the move: the first uses
    // it to excuse riding, the second to freeze a stepping larva. The timer below closes the
    // window after BLOCK_MOVE_TIME.
    isBlockMoveTime = true;
    MZScheduler::getInstance(this)->scheduleOnce([this]() { isBlockMoveTime = false; }, BLOCK_MOVE_TIME);
    const eng::RefVector<ActorSpike> spikes = spikeVec;
    for (ActorSpike* spike : spikes) spike->applySpike();
}

// The cast is to ActorBlock, wider than the ActorBlockDynamic of the tick, so other kinds of block
// in the list are held too. The interval itself is left running; stopping it is up to
// stopAutoMovingBlock.
void MapLayer::holdRiskBlock() {
    for (ActorBase* actor : dynamicBlockVec.snapshot()) {
        if (auto* block = dynamic_cast<ActorBlock*>(actor)) block->holdBlock();
    }
    for (ActorSpike* spike : spikeVec.snapshot()) spike->holdSpike();
}

void MapLayer::restoreRiskBlock() {
    for (ActorBase* actor : dynamicBlockVec.snapshot()) {
        if (auto* block = dynamic_cast<ActorBlock*>(actor)) block->restoreBlock();
    }
    for (ActorSpike* spike : spikeVec.snapshot()) spike->restoreSpike();
}

// Measures the blocks' extent from their skins, taking each position as the lower left corner. A
// fixed block at (48, 48) and a moving one at (120, 200), both 24 by 24, give x 48, width 96 and
// height 72: moving blocks widen the area but do not raise it.
void MapLayer::updateAreaShapeRect() {
    float minX = areaWidth;
    float maxX = 0;
    float maxY = 0;
    for (const std::string& key : actorMp.keys()) {
        ActorBase* actor = actorMp.at(key);
        if (!actor || !actor->getActorSkin()) continue;
        const std::string& id = actor->getBodyID();
        // Bomb debris also begins with "block" but flies about, and would stretch the area
        // wherever it went.
        if (!MZStringUtils::hasPrefix(id, "block") || MZStringUtils::hasPrefix(id, "blockBombPart")) continue;
        const Vec2 p = actor->getActorSkin()->getPosition();
        const eng::Size s = actor->getActorSkin()->getContentSize();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x + s.width);
        if (!dynamic_cast<ActorBlockDynamic*>(actor)) maxY = std::max(maxY, p.y + s.height);
    }
    // The area starts at y 0, not at the lowest block, so maxY serves directly as its height.
    areaShapeRect = eng::Rect(minX, 0, maxX - minX, maxY);
}

// ---------------------------------------------------------------------------------------------------------
// Freeze and fall.

void MapLayer::holdLarva() {
    // Stops new steps in moveLarva. The legs' hold mode covers a step already under way:
    // performStep's timer puts collision logic 0 back only if the leg is not held, so the logic 1
    // set here stays.
    isHoldLarva = true;
    if (larvaHead) larvaHead->setIsHoldMode(true);
    if (larvaTail) larvaTail->setIsHoldMode(true);
    for (ActorBase* part : larvaBodyVec.snapshot()) changeCollisionLogic(part, 1);
}

// Turns the larva into a loose body and ends the level as lost. The flag lets this happen once,
// however many causes come together, such as a bomb and a spike.
void MapLayer::dropLarva() {
    if (isDroppedLarva) return;
    isDroppedLarva = true;
    MZAudio::getInstance()->playFX("larva_scream.mp3", 1.0f, 1.0f);

    if (larvaHead) {
        larvaHead->changeKilledSkin();
        // With a leg not ready, moveLarva can at most queue a request and does not start a step.
        larvaHead->setIsReadyStep(false);
        // Set before the springs are softened below, since softenJoint works from the masses it
        // finds.
        MZBox2dUtils::setBodyDensity(0.2f, larvaHead->getBody());
    }
    if (larvaTail) {
        larvaTail->setIsReadyStep(false);
        MZBox2dUtils::setBodyDensity(0.2f, larvaTail->getBody());
    }

    for (ActorBase* actor : larvaBodyVec.snapshot()) {
        auto* part = dynamic_cast<ActorLarvaBody*>(actor);
        if (!part) continue;
        part->setIsDisconnectedBody(true);
        if (b2Body* body = part->getBody()) {
            // A cut larva has its speed limited before it falls: (5, -3) becomes (2, -0.5), so the
            // pieces start down slowly.
            if (isCutedBody) {
                b2Vec2 v = body->GetLinearVelocity();
                v.x = std::clamp(v.x, -2.0f, 2.0f);
                v.y = std::clamp(v.y, -0.5f, 2.0f);
                body->SetLinearVelocity(v);
            }
            body->SetGravityScale(1.5f);
            body->SetLinearDamping(0);
            body->SetAngularDamping(0.5f);
        }
        if (b2DistanceJoint* back = part->getBackJoint()) {
            // The length is given in pixels and Box2D measures in metres, hence the division.
            back->SetLength(6.8f / PIXELS_PER_METRE);
            // A damping ratio of 1 is critical damping: the spring returns to its length without
            // swinging past it.
            softenJoint(back, 10, 1);
        }
        if (b2DistanceJoint* tendon = part->getTendonJoint()) softenJoint(tendon, 10, 1);
        changeCollisionLogic(part, 1);
    }

    // Each leg lets go on its own, a little later, so the larva peels off its blocks.
    for (ActorLarvaLegBody* leg : {larvaHead, larvaTail}) {
        if (!leg) continue;
        // The reference keeps the leg alive until its timers have run, even if the actor table
        // lets go of it before then.
        eng::RefPtr<ActorLarvaLegBody> held(leg);
        // The delay is drawn separately for each leg and lies between 0.3 and 0.8 seconds.
        MZScheduler::getInstance(this)->scheduleOnce(
            [this, held]() {
                ActorLarvaLegBody* l = held.get();
                // Read before putLeg, so the drop sound and the twist go only to a leg that was
                // still holding on.
                const bool gripped = l->getLegJoint() != nullptr;
                if (gripped) {
                    MZScheduler::getInstance(this)->scheduleOnce(
                        []() { MZAudio::getInstance()->playFX("larva_drop.mp3", 1.0f, 1.0f); }, 0.1f);
                }
                l->putLeg();
                // A random twist between -2 and 2; a draw of 0.25 gives -1.
                if (gripped && l->getBody()) l->getBody()->ApplyTorque(uniformRandom() * 4 - 2, true);
                MZScheduler::getInstance(this)->scheduleOnce([held]() { held->setStepBlock(nullptr); }, 0.2f);
            },
            0.3f + uniformRandom() * 0.5f);
    }

    // Lets the map's floating die down to 0 from its current amplitude. The tween runs on the
    // parent's scheduler, not on this layer's. Without a host there is nothing to calm.
    if (MapLayerHost* host = getHost()) {
        MZScheduler::getInstance(getParent())
            ->scheduleTween([host](float value) { host->setWaveH(value); }, 1.0f, host->getWaveH(), 0,
                            TweenEase::RateInOut, 1.2f);
    }
    completeLevel(false);
}

// Bursts a bomb: it is hidden and replaced by debris, a larva standing on it is cut and dropped,
// and everything collected in pushed is thrown outwards. It creates bodies, so it must run outside
// the world's step. A null or destroyed bomb is ignored.
void MapLayer::applyBlockBomb(ActorBlockBomb* bomb) {
    if (!bomb || bomb->getIsDestroyed()) return;
    eng::RefPtr<ActorBlockBomb> held(bomb);
    const Vec2 p = bomb->getActorSkin() ? bomb->getActorSkin()->getPosition() : Vec2();
    // The actor stays in the world until executeCollision next runs, so it is hidden now.
    if (bomb->getActorSkin()) bomb->getActorSkin()->setVisible(false);
    MZAudio::getInstance()->playFX("bomb_burst.mp3", 1.0f);
    if (getParent()) MZDisplayUtils::effectQuake(getParent(), 0.5f, 4, 8, Vec2(0, 0));
    MZScheduler::getInstance(this)->scheduleOnce([]() { MZSystemUtils::playDeviceVibrate(); }, 0.1f);
    dynamicBlockVec.eraseObject(bomb);

    const Vec2 centre = p + Vec2(12, 12);
    eng::RefVector<ActorBase> pushed =
        createActor(AppData::getInstance()->getAssembleDataMp().at(AppData::BOMB_ASSEMBLE_KEY), p);

    // Only a leg's grip on this very bomb brings the larva into the burst; one that is merely near
    // is not pushed by the code below.
    const bool headOn = larvaHead && larvaHead->getStepBlock() == bomb;
    const bool tailOn = larvaTail && larvaTail->getStepBlock() == bomb;
    if (headOn || tailOn) {
        for (ActorBase* part : larvaBodyVec.snapshot()) {
            // Head and tail are left out here, since each is added below only if it stood on the
            // bomb itself.
            if (MZStringUtils::hasPrefix(part->getBodyID(), "larvaBody")) pushed.pushBack(part);
        }
        if (headOn) {
            larvaHead->putLeg();
            pushed.pushBack(larvaHead);
        }
        if (tailOn) {
            larvaTail->putLeg();
            pushed.pushBack(larvaTail);
        }
        if (!larvaBodyVec.empty()) {
            // The 4th to 10th part; a shorter larva is cut at its last part.
            size_t k = eng::random32() % 7 + 3;
            // With 6 parts, a draw of 8 becomes 5, the last index.
            k = std::min(k, larvaBodyVec.size() - 1);
            if (auto* part = dynamic_cast<ActorLarvaBody*>(larvaBodyVec.at(k))) part->cutBody();
        }
        // Holding first makes moveLarva refuse steps before the fall is set up.
        holdLarva();
        dropLarva();
    }

    for (ActorBase* actor : pushed) {
        if (!actor->getBody() || !actor->getActorSkin()) continue;
        const Vec2 q = actor->getActorSkin()->getPosition();
        const float r1 = uniformRandom();
        const float r2 = uniformRandom();
        const float r3 = uniformRandom();
        const float deg = MZMathUtils::getDegree(centre, q);
        const float dist = MZMathUtils::getDistance(centre, q);
        // At distance 30 with all draws at 0.5 the force is 300 + 25 = 325, the direction is
        // exactly deg and the torque 0. Other draws turn the direction by up to 20 degrees either
        // way and give a torque from -25 to 25.
        float force = dist * 10 + r1 * 50;
        const float direction = r2 * 40 + deg - 20;
        float torque = r3 * 50 - 25;
        // The longer prefix has to be tested first, as "larvaBody" also begins with "larva". A
        // force of 325 shrinks to 0.65 for a body part and to 26 for a head or tail.
        if (MZStringUtils::hasPrefix(actor->getBodyID(), "larvaBody")) {
            force *= 0.002f;
            torque *= 0.002f;
        } else if (MZStringUtils::hasPrefix(actor->getBodyID(), "larva")) {
            force *= 0.08f;
            torque *= 0.08f;
        }
        MZBox2dUtils::applyForce(b2Vec2(force, 0), actor->getBody(), -direction);
        actor->getBody()->ApplyTorque(torque, true);
    }

    // Only queued here; the next executeCollision takes it from the table and destroys it.
    removeActorVec.pushBack(bomb);
}

// ---------------------------------------------------------------------------------------------------------
// Contact rules. They run inside the world's step: flags, sounds, effects and scheduled work only.

void MapLayer::listenerBeginCollision(mzContactData& data) {
    // 1. A move sensor learns what lies under it.
    if (b2Fixture* sensorFixture = data.GetAnyFixtureByBodyID("sensorBodyM")) {
        auto* sensor = dynamic_cast<ActorMoveSensor*>(actorOf(sensorFixture));
        ActorBase* other = actorOf(data.GetOtherFixtureByBodyID("sensorBodyM"));
        if (!sensor) return;
        if (!other) {
            // No actor on the other side means the track. moveLarva accepts that as a footing for
            // the head but not for the tail.
            sensor->setIsCatchTrack(true);
        } else if (auto* block = dynamic_cast<ActorBlock*>(other)) {
            // Other actors, the larva's own parts among them, do not count as footing.
            if (sensor == headSensor) {
                headSensor->setCatchBlock(block);
            } else if (sensor == tailSensor) {
                tailSensor->setCatchBlock(block);
            }
        }
        return;
    }

    // 2. A fallen part lands on the world bounds.
    b2Fixture* larvaFixture = data.GetAnyFixtureByBodyID("larva");
    // Tested ahead of the block rules and ends the handling, so a touch of the bounds raises no
    // kill-sensor flag.
    if (boundsBody && data.GetAnyFixtureByBody(boundsBody) && larvaFixture) {
        if (auto* part = dynamic_cast<ActorLarvaBody*>(actorOf(larvaFixture))) {
            part->setIsDropGround(true);
            if (MZStringUtils::hasPrefix(part->getBodyID(), "larvaHead")) part->changeKilledSkin();
        }
        return;
    }

    // 3. A kill sensor overlaps a block.
    b2Fixture* blockFixture = data.GetAnyFixtureByBodyID("block");
    if (data.GetSensorFixtureByBodyID("larva") && blockFixture) {
        auto* part = dynamic_cast<ActorLarvaBody*>(actorOf(larvaFixture));
        auto* block = dynamic_cast<ActorBlock*>(actorOf(blockFixture));
        if (!part) return;
        if (auto* leg = dynamic_cast<ActorLarvaLegBody*>(part)) {
            // A leg naturally overlaps the block it stands on, so only a different block is a hit.
            if (block != leg->getStepBlock()) leg->setIsHitKillSensor(true);
            return;
        }
        // Riding: both on blocks moving the same way is no hit.
        auto* moving = dynamic_cast<ActorBlockDynamic*>(block);
        // The head's block stands for the whole larva here: a body part passing a block that moves
        // at the same angle as the head's is not hit.
        auto* headMoving = larvaHead ? dynamic_cast<ActorBlockDynamic*>(larvaHead->getStepBlock()) : nullptr;
        if (isBlockMoveTime && moving && headMoving && moving->getMoveAngle() == headMoving->getMoveAngle())
            return;
        part->setIsHitKillSensor(true);
        return;
    }

    // 4. A moving block runs into a stepping larva: the larva freezes.
    if (data.GetNoneSensorFixtureByBodyID("larva") && blockFixture) {
        auto* part = dynamic_cast<ActorLarvaBody*>(actorOf(larvaFixture));
        auto* moving = dynamic_cast<ActorBlockDynamic*>(actorOf(blockFixture));
        const bool stepping =
            (larvaHead && larvaHead->getIsStepMode()) || (larvaTail && larvaTail->getIsStepMode());
        // The hit flag comes from rule 3 and is lowered when the contact ends, so the freeze needs
        // a kill sensor still marked as hit, a block within its move window and a leg in mid-step.
        // The hold mode test keeps it from being repeated.
        if (isBlockMoveTime && part && part->getIsHitKillSensor() && larvaHead &&
            !larvaHead->getIsHoldMode() && moving && stepping) {
            holdLarva();
        }
        return;
    }

    // 5. An extended spike cuts a leg.
    if (data.GetSensorFixtureByBodyID("spike") && data.GetNoneSensorFixtureByBodyID("larva")) {
        // Only legs are cut; other larva parts touching a spike end here.
        auto* leg = dynamic_cast<ActorLarvaLegBody*>(actorOf(larvaFixture));
        if (!leg || !leg->getActorSkin()) return;
        MZAudio::getInstance()->playFX("larva_cut.mp3", 0.5f);
        leg->animateBloodBurstWithPointName("leg", 1.0f);
        // Letting go cannot happen inside the world's step, so it is put off to a timer, and the
        // reference keeps the leg alive until then.
        eng::RefPtr<ActorLarvaLegBody> held(leg);
        MZScheduler::getInstance(leg->getActorSkin())
            ->scheduleOnce([held]() { held->putLegAndDrop(); }, 0.01f);
    }
}

// Undoes what the begin rules set: the sensors' catches and the kill-sensor flag. The landing,
// freeze and spike rules have no counterpart, as their effects last.
void MapLayer::listenerEndCollision(mzContactData& data) {
    if (b2Fixture* sensorFixture = data.GetAnyFixtureByBodyID("sensorBodyM")) {
        auto* sensor = dynamic_cast<ActorMoveSensor*>(actorOf(sensorFixture));
        ActorBase* other = actorOf(data.GetOtherFixtureByBodyID("sensorBodyM"));
        if (!sensor) return;
        if (!other) {
            sensor->setIsCatchTrack(false);
        } else if (sensor == headSensor) {
            // Cleared whichever actor leaves, without comparing it to the caught block.
            // probeSensor parks the sensor far off and steps once before each new spot, so old
            // contacts end before a new catch is made.
            headSensor->setCatchBlock(nullptr);
        } else if (sensor == tailSensor) {
            tailSensor->setCatchBlock(nullptr);
        }
        return;
    }
    if (b2Fixture* killSensor = data.GetSensorFixtureByBodyID("larva")) {
        if (!data.GetAnyFixtureByBodyID("block")) return;
        if (auto* part = dynamic_cast<ActorLarvaBody*>(actorOf(killSensor))) part->setIsHitKillSensor(false);
    }
}

// Plays impact sounds for hits on the world bounds. Because 1 is taken off and the rest must still
// exceed 1, only speeds above 2 are heard. A speed of 5 gives p = 4, which passes 0.28 for a larva
// part and 0.4 for debris.
void MapLayer::listenerPreSolveCollision(mzContactData& data) {
    const float v = std::fabs(data.collideVelocity);
    if (v < 1) return;
    const float p = v - 1;
    // Written as a negated comparison, so a speed that is not a number is turned away as well.
    if (!boundsBody || !data.GetAnyFixtureByBody(boundsBody) || !(p > 1)) return;
    if (data.GetAnyFixtureByBodyID("larva")) {
        MZAudio::getInstance()->playFXRendom("larva_dropHit%i.mp3", 5, p * 0.07f, 0.5f);
    } else if (data.GetAnyFixtureByBodyID("blockBombPart")) {
        MZAudio::getInstance()->playFXRendom("larva_dropHit%i.mp3", 5, p * 0.1f, 0.3f);
    }
}

void MapLayer::listenerPostSolveCollision(mzContactData& data) {
    (void)data;
}
