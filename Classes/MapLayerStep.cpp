// The larva's steps: a tap becomes one step of the head or the tail leg.
//
// The larva moves like a caterpillar: the head steps forward, then the tail catches up. A request picks
// the leg, parks the leg's move sensor on each candidate cell in a fixed order and takes the first cell
// that stands on a block (for the tail, the first that also keeps the larva's shape), holds the step back
// while a moving block is in the unsafe part of its tick, and hands the chosen cell to the leg.
#include <cmath>

#include "ActorBlock.h"
#include "ActorBlockDynamic.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "AppData.h"
#include "MapLayer.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"

using eng::Vec2;

namespace {

struct Candidate {
    Vec2 offset;  // grid units, in the leg's own frame
    float turn;   // degrees added to the leg's rotation
};

// Tried in this order; a mirrored larva negates every x offset and every turn.
constexpr Candidate HEAD_CANDIDATES[] = {{{1, 3}, -90}, {{4, 0}, 0}, {{1, -3}, 90}};
constexpr Candidate TAIL_CANDIDATES[] = {
    {{3, 1}, -90}, {{4, 0}, 0}, {{3, 5}, -90}, {{7, 1}, -90}, {{3, -1}, 90}};
// The tail's third and fourth candidates are the long steps.
constexpr int TAIL_LONG_FIRST = 2;
constexpr int TAIL_LONG_LAST = 3;
// The map clock is a sum of float frame times, so a moment that lies on a frame boundary can read a few
// microseconds either way. The gate's marks are widened, and a retry's delay shortened, by this much (far
// less than a frame), so that a step put back to a tick's 0.35 s mark starts on that very frame instead of
// being put back once more.
constexpr double CLOCK_SLACK = 1e-3;

float roundToQuarterTurn(float degrees) {
    return static_cast<float>(std::round(static_cast<double>(degrees) / 90.0) * 90.0);
}

// Grid units between two snapped coordinates (exact multiples of the grid unit).
int gridDistance(float a, float b, float gridUnit) {
    return static_cast<int>(
        std::lround(std::fabs(static_cast<double>(a) - static_cast<double>(b)) / gridUnit));
}

}  // namespace

ActorMoveSensor* MapLayer::createMoveSensor() {
    MZBodyData* definition = AppData::getInstance()->getBodyDataMp().at("sensorBodyMove");
    ActorMoveSensor* sensor = ActorMoveSensor::create();
    if (!sensor || !definition) return nullptr;
    sensor->setDisplayID(nextGeneratedID());
    sensor->setActorShadowZ(-30);
    sensor->applyBodyData(definition, getWorld(), this, this);
    actorMp.insert(sensor->getDisplayID(), sensor);
    changeCollisionLogic(sensor, 0);
    return sensor;
}

void MapLayer::seatSensor(ActorMoveSensor* sensor, ActorLarvaLegBody* leg) {
    if (!sensor || !leg || !sensor->getActorSkin() || !leg->getActorSkin()) return;
    MZSprite* skin = sensor->getActorSkin();
    skin->setPosition(getSnapGridPoint(leg->getActorSkin()->getPosition()));
    skin->setRotation(roundToQuarterTurn(leg->getActorSkin()->getRotation()));
    sensor->updateBody();
    if (sensor->getBody()) sensor->getBody()->SetAwake(true);
}

void MapLayer::probeSensor(ActorMoveSensor* sensor, Vec2 point, float rotation) {
    MZSprite* skin = sensor->getActorSkin();
    // Parking far off ends the contacts of the previous spot, so nothing carries over.
    skin->setPosition(Vec2(-10 * gridUnit, -10 * gridUnit));
    sensor->updateBody();
    if (sensor->getBody()) sensor->getBody()->SetAwake(true);
    iteratePhysical(0);
    skin->setPosition(point);
    skin->setRotation(rotation);
    sensor->updateBody();
    if (sensor->getBody()) sensor->getBody()->SetAwake(true);
    iteratePhysical(0);
}

void MapLayer::readyLarva() {
    headSensor = createMoveSensor();
    tailSensor = createMoveSensor();
    if (!headSensor || !tailSensor || !larvaHead || !larvaTail) return;
    for (ActorMoveSensor* sensor : {headSensor, tailSensor}) {
        if (sensor->getActorSkin()) sensor->getActorSkin()->setVisible(false);
    }
    seatSensor(headSensor, larvaHead);
    seatSensor(tailSensor, larvaTail);
    iteratePhysical(0);
    larvaHead->snapBody(headSensor, headSensor->getCatchBlock());
    larvaHead->setIsReadyStep(true);
    larvaTail->snapBody(tailSensor, tailSensor->getCatchBlock());
    larvaTail->setIsReadyStep(true);
}

void MapLayer::moveLarva() {
    if (isHoldLarva || isGameFinished || isQueuedMove) return;
    if (!larvaHead || !larvaTail || !headSensor || !tailSensor) return;
    if (!larvaHead->getIsReadyStep() || !larvaTail->getIsReadyStep()) {
        // A leg is still stepping: a request soon after the step began is a double tap and dropped; a
        // later one waits for the step to finish.
        if (mapClock - lastMoveTime >= QUEUE_MIN_INTERVAL) isQueuedMove = true;
        return;
    }

    larvaMoveCount += 1;
    seatSensor(headSensor, larvaHead);
    seatSensor(tailSensor, larvaTail);
    const bool head = larvaMoveCount % 2 == 1;
    const float flip = larvaHead->getIsFlipArrow() ? -1.0f : 1.0f;

    if (head && headSensor->getActorSkin()->getRotation() != tailSensor->getActorSkin()->getRotation()) {
        // The tail has not caught up round a corner yet: this request is the tail's.
        moveLarva();
        return;
    }

    ActorMoveSensor* sensor = head ? headSensor : tailSensor;
    ActorLarvaLegBody* leg = head ? larvaHead : larvaTail;
    seatSensor(sensor, leg);
    const Vec2 origin = sensor->getActorSkin()->getPosition();
    float r = sensor->getActorSkin()->getRotation();
    if (r >= 360) {
        r -= 360;
        rotateLarva(-360);
    } else if (r <= -360) {
        r += 360;
        rotateLarva(360);
    }

    const Candidate* candidates = head ? HEAD_CANDIDATES : TAIL_CANDIDATES;
    const int count = head ? 3 : 5;
    const float radians = -r * MZMathUtils::PI / 180.0f;
    bool found = false;

    if (!head) larvaTail->setIsLongStepMode(false);
    // The tail's shape test measures from where both legs stand now, before the step.
    const Vec2 h = getSnapGridPoint(larvaHead->getActorSkin()->getPosition());
    const Vec2 t = getSnapGridPoint(larvaTail->getActorSkin()->getPosition());
    const int span = gridDistance(h.x, t.x, gridUnit) + gridDistance(h.y, t.y, gridUnit);

    for (int i = 0; i < count; ++i) {
        const Vec2 offset(candidates[i].offset.x * flip * gridUnit, candidates[i].offset.y * gridUnit);
        const float turn = candidates[i].turn * flip;
        const Vec2 point = getSnapGridPoint(origin + MZMathUtils::getRotatePoint(offset, radians));
        probeSensor(sensor, point, r + turn);

        if (head) {
            if (sensor->getCatchBlock() || sensor->getIsCatchTrack()) {
                found = true;
                break;
            }
            continue;
        }
        if (!sensor->getCatchBlock()) continue;
        if (span != 2 && span != 6 && span != 10) continue;
        const Vec2 s = sensor->getActorSkin()->getPosition();
        const int dx = gridDistance(h.x, s.x, gridUnit);
        const int dy = gridDistance(h.y, s.y, gridUnit);
        const float headRotation = headSensor->getActorSkin()->getRotation();
        const float tailRotation = sensor->getActorSkin()->getRotation();
        const bool close = dx + dy == 2 && headRotation == tailRotation;
        const bool corner =
            dx + dy == 6 && dx != 1 && dy != 1 && std::fabs(headRotation - tailRotation) == 90 && turn != 0;
        if (close || corner) {
            if (i >= TAIL_LONG_FIRST && i <= TAIL_LONG_LAST) larvaTail->setIsLongStepMode(true);
            found = true;
            break;
        }
    }

    if (isStoppedAutoMove && found) {
        performStep(head);
        return;
    }

    // The timing gate: a step that involves a moving block starts only in the safe part of the tick.
    const double e = static_cast<double>(mapClock) - static_cast<double>(lastBlockMoveTime);
    // While the tick is stopped nothing moves, so every moment is safe.
    const bool early = e < SAFE_STEP_BEGIN - CLOCK_SLACK;
    const bool late = e > SAFE_STEP_END + CLOCK_SLACK;
    const bool unsafe = !isStoppedAutoMove && (early || late);
    const bool involvesMovingBlock = dynamic_cast<ActorBlockDynamic*>(sensor->getCatchBlock()) ||
                                     dynamic_cast<ActorBlockDynamic*>(larvaHead->getStepBlock()) ||
                                     dynamic_cast<ActorBlockDynamic*>(larvaTail->getStepBlock()) ||
                                     (head && sensor->getIsCatchTrack());
    if (found && (!involvesMovingBlock || !unsafe)) {
        performStep(head);
        return;
    }

    double delay = 0.01;
    if (unsafe && early) {
        delay = SAFE_STEP_BEGIN - e - CLOCK_SLACK;
    } else if (unsafe) {
        delay = 1.0 - e + SAFE_STEP_BEGIN - CLOCK_SLACK;
    }
    // A tick that came late (the tutorial drives its own) must not give a retry in the past.
    if (delay < 0.01) delay = 0.01;
    larvaMoveCount -= 1;
    isQueuedMove = true;
    sensor->getActorSkin()->setPosition(origin);
    sensor->getActorSkin()->setRotation(r);
    sensor->updateBody();

    if (head || unsafe || found) {
        scheduleRetry(static_cast<float>(delay));
        return;
    }
    // A tail with nowhere to go at a safe moment: the warning, and the tail is asked again next time.
    isQueuedMove = false;
    MZAudio::getInstance()->playFX("life_warning.mp3", 1.0f, 1.0f);
}

void MapLayer::scheduleRetry(float delay) {
    MZScheduler::getInstance(this)->scheduleOnce(
        [this]() {
            isQueuedMove = false;
            moveLarva();
        },
        delay);
}

void MapLayer::performStep(bool head) {
    if (head) {
        larvaHead->moveBody(headSensor, headSensor->getCatchBlock());
        changeLarvaCollision(1);
        MZScheduler::getInstance(this)->scheduleOnce(
            [this]() {
                if (larvaHead && !larvaHead->getIsHoldMode()) changeLarvaCollision(0);
            },
            ActorLarvaLegBody::STEP_TIME);
    } else {
        const bool longStep = larvaTail->getIsLongStepMode();
        larvaTail->moveBody(tailSensor, tailSensor->getCatchBlock());
        if (longStep) {
            changeLarvaCollision(1);
            MZScheduler::getInstance(this)->scheduleOnce(
                [this]() {
                    if (larvaTail && !larvaTail->getIsHoldMode()) changeLarvaCollision(0);
                },
                ActorLarvaLegBody::STEP_TIME);
        }
    }
    lastMoveTime = mapClock;
    isGameStarted = true;
}

void MapLayer::rotateLarva(float degrees) {
    for (ActorMoveSensor* sensor : {headSensor, tailSensor}) {
        if (!sensor || !sensor->getActorSkin()) continue;
        sensor->getActorSkin()->addRotation(degrees);
        sensor->updateBody();
    }
    // The grips are rebuilt for the new angles: a leg joint measures from the angles at its making.
    ActorBlock* headBlock = larvaHead ? larvaHead->getStepBlock() : nullptr;
    ActorBlock* tailBlock = larvaTail ? larvaTail->getStepBlock() : nullptr;
    eng::RefPtr<ActorBlock> holdHead(headBlock);
    eng::RefPtr<ActorBlock> holdTail(tailBlock);
    if (larvaHead) larvaHead->putLeg();
    if (larvaTail) larvaTail->putLeg();
    for (ActorBase* part : larvaBodyVec.snapshot()) {
        if (!part->getActorSkin()) continue;
        part->getActorSkin()->addRotation(degrees);
        part->updateBody();
    }
    if (larvaHead) larvaHead->catchLeg(headBlock);
    if (larvaTail) larvaTail->catchLeg(tailBlock);
}

void MapLayer::checkNextMoveLarva() {
    if (!isQueuedMove) return;
    isQueuedMove = false;
    moveLarva();
}
