#include "ActorBlockDynamic.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "ActorLarvaLegBody.h"
#include "AppData.h"
#include "CollisionCategory.h"
#include "MapLayer.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionSequence.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

constexpr float MOVE_TIME = 0.3f;
constexpr float MOVE_EASE_RATE = 1.3f;
constexpr float MOVE_MODE_TIME = 0.15f;

// Leading whole number with an optional sign; 0 when the text does not start with one.
float readCell(const std::string& text) {
    return static_cast<float>(std::strtol(text.c_str(), nullptr, 10));
}

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Two directions in degrees are the same when they differ by a whole number of turns; the small tolerance
// absorbs the float noise of atan2 on axis-aligned moves, and -180 and 180 count as one direction.
bool sameDirection(float a, float b) {
    double d = std::fmod(static_cast<double>(a) - static_cast<double>(b), 360.0);
    if (d < 0) d += 360.0;
    return d < 0.001 || d > 359.999;
}

}  // namespace

ActorBlockDynamic* ActorBlockDynamic::create() {
    return eng::createAutoreleased<ActorBlockDynamic>();
}

void ActorBlockDynamic::destroy() {
    // Inside the world's step nothing may be destroyed: the base refuses it (logged) and so does this.
    if (world && world->IsLocked()) {
        ActorBlock::destroy();
        return;
    }
    if (trackBody) {
        trackBody->GetUserData().pointer = 0;
        if (world) world->DestroyBody(trackBody);
        trackBody = nullptr;
    }
    ActorBlock::destroy();
}

void ActorBlockDynamic::createSkin() {
    ActorBlock::createSkin();
    MZSprite* skin = getActorSkin();
    if (!skin || !world || !getBody() || trackBody) return;
    MZBodyData* definition = AppData::getInstance()->getBodyDataMp().at(getBodyID());
    if (!definition) {
        eng::log("ActorBlockDynamic: no body definition for the track of %s", getBodyID().c_str());
        return;
    }
    definition->setPosition(skin->getPosition());
    definition->setRotation(skin->getRotation());
    trackBody = definition->getCreateBodyFromWorld(world);
    if (!trackBody) return;
    // A track body carries no actor: that is how the contact rules tell it from the block.
    trackBody->GetUserData().pointer = 0;
    trackBody->SetTransform(getBody()->GetPosition(), getBody()->GetAngle());
    MZBox2dUtils::setBodySensor(true, trackBody);
    // Only the move sensors see it.
    MZBox2dUtils::setCollisionFilter(trackBody, CollisionCategory::BlockTrack, CollisionCategory::MoveSensor);
}

void ActorBlockDynamic::setupBlockTrack(const std::string& text) {
    for (const std::string& piece : MZStringUtils::getSplitVector(text, "|")) {
        const std::vector<std::string> parts = MZStringUtils::getSplitVector(piece, ",");
        if (parts.size() < 2) {
            // Not a point: a level file error, left out rather than read as a move to the origin.
            eng::log("ActorBlockDynamic: track piece \"%s\" of %s skipped: it needs \"x,y\"", piece.c_str(),
                     getDisplayID().c_str());
            continue;
        }
        trackPoints.push_back(eng::Vec2(readCell(parts[0]), readCell(parts[1])));
    }
}

void ActorBlockDynamic::moveBlock() {
    if (trackPoints.empty()) return;
    MZSprite* skin = getActorSkin();
    if (!skin) return;

    setIsSkinControlMode(true);
    isMoveMode = true;

    const eng::Vec2 point = trackPoints[static_cast<size_t>(trackIndex)];
    const eng::Vec2 target((point.x + cellPosition.x) * cellUnit, (point.y + cellPosition.y) * cellUnit);
    moveAngle = MZMathUtils::getDegree(skin->getPosition(), target);

    // The head-to-tail span the larva will have once the block has carried its leg; update() reads it to
    // bend the middle out when the ride leaves the larva stretched into a step shape.
    previousLarvaSpan = larvaSpan;
    larvaSpan = eng::Vec2();
    if (MapLayer* map = getMapLayer()) {
        ActorLarvaLegBody* head = map->getLarvaHead();
        ActorLarvaLegBody* tail = map->getLarvaTail();
        const bool headOn = head && head->getStepBlock() == this;
        const bool tailOn = tail && tail->getStepBlock() == this;
        if ((headOn || tailOn) && head && tail && head->getActorSkin() && tail->getActorSkin()) {
            eng::Vec2 h = map->getSnapGridPoint(head->getActorSkin()->getPosition());
            eng::Vec2 t = map->getSnapGridPoint(tail->getActorSkin()->getPosition());
            const eng::Vec2 d = target - skin->getPosition();
            if (headOn) {
                h = h + d;
            } else {
                t = t + d;
            }
            const float g = map->getGridUnit();
            larvaSpan = eng::Vec2(std::fabs(h.x - t.x) / g, std::fabs(h.y - t.y) / g);
        }
    }

    if (trackBody) {
        const float scale = getSkinPositionScale();
        trackBody->SetTransform(
            b2Vec2(target.x / scale / PIXELS_PER_METRE, target.y / scale / PIXELS_PER_METRE),
            trackBody->GetAngle());
    }

    skin->stopAllActions();
    auto* move =
        eng::Sequence::create(eng::EaseInOut::create(eng::MoveTo::create(MOVE_TIME, target), MOVE_EASE_RATE),
                              eng::CallFunc::create([this] {
                                  updateBody();
                                  setIsSkinControlMode(false);
                              }));
    move->setTag(MOVE_ACTION_TAG);
    skin->runAction(move);
    MZScheduler::getInstance(skin)->scheduleOnce([this] { isMoveMode = false; }, MOVE_MODE_TIME,
                                                 MOVE_MODE_KEY);

    trackIndex = (static_cast<size_t>(trackIndex) + 1 >= trackPoints.size()) ? 0 : trackIndex + 1;
}

void ActorBlockDynamic::update() {
    ActorBlock::update();
    if (!getIsSkinControlMode()) return;
    MapLayer* map = getMapLayer();
    if (!map || map->getIsHoldLarva()) return;
    ActorLarvaLegBody* head = map->getLarvaHead();
    ActorLarvaLegBody* tail = map->getLarvaTail();
    if (!head || !tail || !head->getActorSkin() || !tail->getActorSkin()) return;

    const float a =
        MZMathUtils::getDegree(tail->getActorSkin()->getPosition(), head->getActorSkin()->getPosition());
    const float n = head->getIsFlipArrow() ? a - 90.0f : a + 90.0f;  // the larva's normal

    if (head->getStepBlock() == this && dynamic_cast<ActorBlockDynamic*>(tail->getStepBlock())) {
        // Both legs ride: a move along the normal carries the whole body; any other move drags it along
        // and turns the middle towards the normal.
        const float r = 30.0f * std::round(n / 30.0f);
        const bool alongNormal = sameDirection(r, moveAngle);
        for (ActorBase* part : map->getLarvaBody()) {
            b2Body* body = part->getBody();
            if (!body) continue;
            if (alongNormal) {
                const float speed = body->GetLinearVelocity().Length();
                const eng::Vec2 v =
                    MZMathUtils::getRotatePoint(eng::Vec2(speed, 0), moveAngle * MZMathUtils::PI / 180.0f);
                body->SetLinearVelocity(b2Vec2(v.x * 0.8f, v.y * 0.8f));
            } else {
                MZBox2dUtils::applyForce(b2Vec2(0.3f, 0), body, -moveAngle);
                if (inRange(part->getJointOrder(), 6, 10))
                    MZBox2dUtils::applyForce(b2Vec2(1.0f, 0), body, -r);
            }
        }
    } else if (head->getStepBlock() == this || tail->getStepBlock() == this) {
        // One leg rides: when the ride stretches the larva into a step shape, its middle is pushed out
        // along the normal so that it bends instead of tearing.
        const float s = larvaSpan.x + larvaSpan.y;
        if (s == 6.0f || (s == 10.0f && (previousLarvaSpan.x == 1.0f || previousLarvaSpan.y == 1.0f))) {
            for (ActorBase* part : map->getLarvaBody()) {
                if (part->getBody() && inRange(part->getJointOrder(), 6, 10))
                    MZBox2dUtils::applyForce(b2Vec2(5.0f, 0), part->getBody(), -n);
            }
        }
    }
}

bool ActorBlockDynamic::init() {
    return ActorBlock::init();
}

void ActorBlockDynamic::holdBlock() {
    const std::string& image = getImagePath();
    if (image.empty() || !getActorSkin()) return;
    getActorSkin()->replaceSkinByFile(MZStringUtils::getReplaceString(image, "Dynamic", "Static"));
}

void ActorBlockDynamic::restoreBlock() {
    const std::string& image = getImagePath();
    if (image.empty() || !getActorSkin()) return;
    getActorSkin()->replaceSkinByFile(image);
}
