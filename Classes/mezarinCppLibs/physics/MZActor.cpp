/*
 * Couples a Box2D body with a skin sprite and an optional shadow sprite, and carries position and
 * rotation from one side to the other. applyBodyData stores the definition's values, has the body
 * built and then makes the pictures, which need both. From then on update() reads the body and
 * writes the sprites, or does the reverse in skin-control mode. Calls that change the body first
 * ask isWorldLocked, because Box2D refuses such changes inside its step. The body's user data
 * leads from the body back to the actor, so it is cleared before the body pointer is given up.
 */
#include "mezarinCppLibs/physics/MZActor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/action/ActionFade.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"

using eng::Vec2;

namespace {

// One update of a stillness count: an update within the limit counts on, and the HOLD_UPDATE_COUNT-th in a
// row sets `holding`; the first update beyond the limit starts the count again and clears it.
void countHolding(bool within, int32_t& count, bool& holding) {
    if (within) {
        // The count stops at 20 once holding is set, so a body that rests for hours cannot
        // overflow it.
        if (!holding) {
            count += 1;
            if (count > MZActor::HOLD_UPDATE_COUNT - 1) holding = true;
        }
    } else if (count > 0) {
        count = 0;
        holding = false;
    }
}

// A float opacity cut to a whole number and kept within a byte.
uint8_t opacityByte(float opacity) {
    if (!(opacity > 0)) return 0;  // also NaN
    // Converting a float beyond 255 to a byte is undefined in C++, so the bounds are settled
    // before the cast; 254.9 becomes 254.
    if (opacity >= 255) return 255;
    return static_cast<uint8_t>(opacity);
}

}  // namespace

MZActor* MZActor::create() {
    return eng::createAutoreleased<MZActor>();
}

MZActor* MZActor::fromBody(const b2Body* body) {
    if (!body) return nullptr;
    // The cast is unchecked: a body's user data must hold an MZActor pointer or 0, and 0 comes out
    // as null.
    return reinterpret_cast<MZActor*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

MZActor::~MZActor() {
    // After destroy() pictures and body are already gone. Virtual calls made from here, such as
    // setActorSkin in removePictures, run MZActor's own versions, since a subclass part has been
    // destroyed by now.
    if (!isDestroyed) {
        removePictures();
        removeBody();
    }
    actorID.clear();
    displayID.clear();
    bodyID.clear();
    imagePath.clear();
    keepingPoints.clear();
    skinParent = nullptr;
    shadowParent = nullptr;
    world = nullptr;
}

bool MZActor::init() {
    actorSkinZ = 0;
    actorShadowZ = -1;
    gravityScale = 1;
    skinPositionScale = 1;
    setShadowColor(eng::Color3B(0, 0, 0), 51);
    // Stored as a unit vector of about (0.34, 0.94). updateActorShadow adds x and subtracts y, so
    // a shadow length of 10 puts the shadow about 3.4 points right of and 9.4 points below the
    // body.
    setShadowDegree(70);
    return true;
}

bool MZActor::isWorldLocked(const char* what) const {
    // Without a world nothing can be stepping, so the answer is false and callers go ahead.
    if (world && world->IsLocked()) {
        eng::log("MZActor \"%s\": the world is stepping, %s refused", bodyID.c_str(), what);
        return true;
    }
    return false;
}

// Order matters: parents, anchor, image path and shadow length are stored first because createSkin
// at the end reads them, and the body must exist by then for the pictures to be placed on it. A
// null definition leaves the actor as it was.
void MZActor::applyBodyData(MZBodyData* bodyData, b2World* inWorld, eng::Node* inSkinParent,
                            eng::Node* inShadowParent) {
    if (!bodyData) {
        eng::log("MZActor: no body definition to build from");
        return;
    }
    world = inWorld;
    skinParent = inSkinParent;
    shadowParent = inShadowParent;

    anchorPoint = bodyData->getAnchorPoint();
    actorID = bodyData->getBodyID();
    bodyID = bodyData->getBodyID();
    imagePath = bodyData->getImagePath();
    shadowLength = bodyData->getShadowLength();
    thickness = bodyData->getThickness();
    bodyType = static_cast<int32_t>(bodyData->getBodyType());
    deep = bodyData->getDeep();
    gravityScale = bodyData->getGravityScale();

    // The definition logs why when it cannot build (no world, a stepping world, values Box2D refuses);
    // the actor then lives on without a body and its pictures stay at their parent's origin.
    body = bodyData->getCreateBodyFromWorld(world);
    // From here on fromBody finds this actor, for example when joints are forgotten at both ends.
    if (body) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);

    for (const auto& [name, point] : bodyData->getJointPointMp()) addKeepingPoint(point, name);
    createSkin();
}

MZSprite* MZActor::makeImageSprite() const {
    MZSprite* sprite =
        isUseFrameCache ? MZSprite::createWithSpriteFrameName(imagePath) : MZSprite::create(imagePath);
    if (!sprite) eng::log("MZActor \"%s\": no picture \"%s\"", bodyID.c_str(), imagePath.c_str());
    return sprite;
}

void MZActor::createSkin() {
    createActorSkin();
    // Called directly instead of through updateSkin, which returns early for static bodies: this
    // is where a static body's pictures get their place.
    updateActorSkin();
    createActorShadow();
    updateActorShadow();
}

void MZActor::createActorSkin() {
    // A second call replaces the skin rather than leaving the first one orphaned in its parent.
    if (actorSkin && actorSkin->getParent()) actorSkin->removeFromParentAndCleanup(true);
    MZSprite* sprite = imagePath.empty() ? MZSprite::create() : makeImageSprite();
    // A missing picture still gives the actor a skin, so that everything placed on it keeps working.
    if (!sprite) sprite = MZSprite::create();
    // The actor takes its reference before the sprite goes to a parent, so the skin stays alive
    // even when there is no skin parent.
    setActorSkin(sprite);
    if (!sprite) return;
    sprite->setAnchorPoint(anchorPoint);
    if (skinParent) skinParent->addChild(sprite, actorSkinZ);
}

void MZActor::createActorShadow() {
    // Returning here leaves a shadow made earlier in place. Otherwise the old one is taken out of
    // its parent before its replacement is made.
    if (imagePath.empty() || shadowLength == 0) return;
    if (shadowSkin && shadowSkin->getParent()) shadowSkin->removeFromParentAndCleanup(true);
    MZSprite* sprite = makeImageSprite();
    setShadowSkin(sprite);
    if (!sprite) return;
    sprite->setAnchorPoint(anchorPoint);
    sprite->setColor(shadowColor);
    sprite->setOpacity(opacityByte(shadowOpacity));
    if (shadowParent) shadowParent->addChild(sprite, actorShadowZ);
}

void MZActor::update() {
    if (!body) return;
    // In skin-control mode updateActorSkin does not run, so the stillness counts stand still too.
    if (isSkinControlMode) {
        updateBody();
        // SetTransform does not wake a sleeping body, so it is woken explicitly and takes part in
        // the next step from its new place.
        body->SetAwake(true);
        updateActorShadow();
    } else {
        updateSkin();
    }
    // Read after the pictures were moved: in the update that first finds the body asleep they
    // still reach its resting place, and the updates after that skip the work.
    if (bodyType != b2_staticBody) isBodySleeping = !body->IsAwake();
}

void MZActor::updateBody() {
    if (!body || !actorSkin) return;
    if (isWorldLocked("moving the body")) return;
    // The inverse of updateActorSkin: the skin position scale is divided out first, then points
    // become metres. With a scale of 2, a skin at x 200 means 100 points, and a rotation of 90
    // degrees clockwise becomes an angle of -pi/2.
    const Vec2 skin = actorSkin->getPosition();
    const b2Vec2 position(skin.x / skinPositionScale / PIXELS_PER_METRE,
                          skin.y / skinPositionScale / PIXELS_PER_METRE);
    const float angle = -(actorSkin->getRotation() * MZ_PHYSICS_PI / 180.0f);
    // Box2D stops the process on a transform that is not finite (a skin position scale of 0, say).
    if (!position.IsValid() || !std::isfinite(angle)) {
        eng::log("MZActor \"%s\": skin transform out of range, body not moved", bodyID.c_str());
        return;
    }
    body->SetTransform(position, angle);
}

void MZActor::updateSkin() {
    if (bodyType == b2_staticBody) return;
    updateActorSkin();
    updateActorShadow();
}

void MZActor::updateActorSkin() {
    // A skin without an image is not moved by the body, and no stillness is counted for it.
    if (imagePath.empty() || !actorSkin || !body) return;
    const b2Vec2 p = body->GetPosition();
    const Vec2 target(p.x * PIXELS_PER_METRE * skinPositionScale, p.y * PIXELS_PER_METRE * skinPositionScale);
    const float targetRotation = -(body->GetAngle() * 180.0f / MZ_PHYSICS_PI);
    const Vec2 current = actorSkin->getPosition();
    const float currentRotation = actorSkin->getRotation();

    // Runs before the skin is moved, while its old position still shows the last place, and before
    // the sleep test, so a sleeping body keeps counting towards holding. The limit applies per
    // axis: a move of (0.09, 0.09) counts as still although it is about 0.13 long.
    if (!isSkipHolding) {
        const float dx = current.x - target.x;
        const float dy = current.y - target.y;
        const float dr = currentRotation - targetRotation;
        countHolding(std::fabs(static_cast<double>(dx)) <= HOLD_MOVE_LIMIT &&
                         std::fabs(static_cast<double>(dy)) <= HOLD_MOVE_LIMIT,
                     holdMoveCount, isHoldingMove);
        countHolding(std::fabs(static_cast<double>(dr)) <= HOLD_ROTATE_LIMIT, holdRotateCount,
                     isHoldingRotate);
    }

    if (isSkipUpdate || isBodySleeping) return;
    if (current.x != target.x || current.y != target.y) actorSkin->setPosition(target);
    if (!isSkipSkinRotation && currentRotation != targetRotation) actorSkin->setRotation(targetRotation);
}

void MZActor::updateActorShadow() {
    if (isSkipUpdate || isBodySleeping || !shadowSkin || !body) return;
    const b2Vec2 p = body->GetPosition();
    // The offset is added in world axes and does not turn with the body, so the light seems to
    // come from a fixed side. The skin position scale covers body position and offset alike.
    const Vec2 target((p.x * PIXELS_PER_METRE + shadowLength * shadowDirection.x) * skinPositionScale,
                      (p.y * PIXELS_PER_METRE - shadowLength * shadowDirection.y) * skinPositionScale);
    const float targetRotation = -(body->GetAngle() * 180.0f / MZ_PHYSICS_PI);
    const Vec2 current = shadowSkin->getPosition();
    if (current.x != target.x || current.y != target.y) shadowSkin->setPosition(target);
    if (!isSkipShadowRotation && shadowSkin->getRotation() != targetRotation)
        shadowSkin->setRotation(targetRotation);
}

void MZActor::show() {
    if (!isHided) return;
    // Box2D cannot enable or disable a body during its step. The test comes before the flag
    // changes, so a refused call alters nothing and can be repeated; hide() works the same way.
    if (body && isWorldLocked("showing")) return;
    isHided = false;
    if (actorSkin) actorSkin->setVisible(true);
    if (shadowSkin) shadowSkin->setVisible(true);
    if (body) body->SetEnabled(true);
}

void MZActor::hide() {
    if (isHided) return;
    if (body && isWorldLocked("hiding")) return;
    isHided = true;
    if (actorSkin) actorSkin->setVisible(false);
    if (shadowSkin) shadowSkin->setVisible(false);
    // Disabling takes the body's fixtures out of collision detection and ends its contacts, while
    // the body itself, its joints and its position stay for show().
    if (body) body->SetEnabled(false);
}

void MZActor::pauseSkins() {
    if (actorSkin) actorSkin->pause();
    if (shadowSkin) shadowSkin->pause();
}

void MZActor::resumeSkins() {
    if (actorSkin) actorSkin->resume();
    if (shadowSkin) shadowSkin->resume();
}

void MZActor::reorder(int z) {
    if (actorSkin && actorSkin->getParent()) actorSkin->getParent()->reorderChild(actorSkin, z);
}

void MZActor::destroy() {
    if (isDestroyed) return;
    // Refused before anything is removed, so the actor is still whole when the call is repeated
    // after the step.
    if (body && isWorldLocked("destroying")) return;
    removePictures();
    removeBody();
    keepingPoints.clear();
    isDestroyed = true;
}

void MZActor::removePictures() {
    if (actorSkin) {
        // The actor's own reference keeps the sprite alive while its parent lets go of it; setting
        // null afterwards drops that reference.
        if (actorSkin->getParent()) actorSkin->removeFromParentAndCleanup(true);
        setActorSkin(nullptr);
    }
    if (shadowSkin) {
        if (shadowSkin->getParent()) shadowSkin->removeFromParentAndCleanup(true);
        setShadowSkin(nullptr);
    }
}

void MZActor::removeBody() {
    if (!body) return;
    // Cleared first because DestroyBody reports ending contacts and vanishing joints to the
    // world's listeners, and fromBody must then give null for this body.
    body->GetUserData().pointer = 0;
    // destroy() has already turned away a stepping world, so the lock test here matters when the
    // destructor runs during a step.
    if (world && !isWorldLocked("taking the body out")) world->DestroyBody(body);
    body = nullptr;
}

void MZActor::detachFromWorld() {
    // Writes into the body, so it must be called while the world still exists.
    if (body) body->GetUserData().pointer = 0;
    body = nullptr;
    world = nullptr;
}

void MZActor::destroyByDelay(float delay) {
    // The timer hangs on the skin: without one nothing is scheduled and the actor stays.
    if (!actorSkin) return;
    // The schedule keeps the actor alive until it fires; removing the skin (destroy) drops it.
    eng::RefPtr<MZActor> self(this);
    MZScheduler::getInstance(actorSkin)->scheduleOnce(
        [self]() {
            // destroy() removes the skin and with it the schedule holding this closure. The local
            // reference keeps the actor alive until destroy() has returned, even if the closure
            // held the last one.
            eng::RefPtr<MZActor> actor = self;
            actor->destroy();
        },
        delay);
}

void MZActor::destroyByDelay(float delay, float fadeTime) {
    if (!actorSkin) return;
    eng::RefPtr<MZActor> self(this);
    // The shadow runs the same delay and fade but no callback; the skin's sequence ends by calling
    // destroy() for both.
    if (shadowSkin)
        shadowSkin->runAction(
            eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeOut::create(fadeTime)));
    actorSkin->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeOut::create(fadeTime),
                                               eng::CallFunc::create([self]() {
                                                   eng::RefPtr<MZActor> actor = self;
                                                   actor->destroy();
                                               })));
}

void MZActor::breakDown() {
    if (!body || isWorldLocked("breaking down")) return;
    std::vector<b2Joint*> joints;
    // Collected first, because DestroyJoint unlinks and frees the edges this loop walks along.
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) joints.push_back(edge->joint);
    for (b2Joint* joint : joints) {
        // Must come before DestroyJoint: it reads the joint's two bodies, and an actor may still
        // hold the pointer.
        forgetJointAtBothEnds(joint);
        if (world) world->DestroyJoint(joint);
    }
    MZBox2dUtils::setCollisionFilter(body, 0, 0);
    // The type changes before the mass is read and the push is given, since a static body has no
    // mass in Box2D and ignores forces and spin.
    body->SetType(b2_dynamicBody);
    // Kept equal to the body's type: with the old static value updateSkin would return early and
    // the pictures would not follow the fall.
    bodyType = b2_dynamicBody;
    const float mass = MZBox2dUtils::getBodyMass(body);
    MZBox2dUtils::applyForce(b2Vec2(0, 120 * mass), body, 0);
    // A spin of up to half a turn per second either way.
    const float fraction = static_cast<float>(eng::random32() / 4294967296.0);
    // A fraction of 0.5 gives no spin, 0.75 gives pi/2 radians per second, a quarter turn,
    // counter-clockwise.
    body->SetAngularVelocity((fraction * 2 - 1) * MZ_PHYSICS_PI);
}

void MZActor::setShadowColor(eng::Color3B color, float opacity) {
    shadowColor = color;
    shadowOpacity = opacity;
    if (shadowSkin) {
        shadowSkin->setColor(shadowColor);
        shadowSkin->setOpacity(opacityByte(shadowOpacity));
    }
}

void MZActor::setShadowDegree(float degrees) {
    shadowDirection = MZMathUtils::getRotatePoint(Vec2(1, 0), degrees * MZ_PHYSICS_PI / 180.0f);
}

void MZActor::addKeepingPoint(Vec2 point, const std::string& name) {
    keepingPoints[name] = point;
}

void MZActor::removeKeepingPoint(const std::string& name) {
    keepingPoints.erase(name);
}

Vec2 MZActor::getKeepingPoint(const std::string& name) const {
    auto found = keepingPoints.find(name);
    // An unknown name is not reported: its (0, 0) is the body's origin, so getKeepingPointInBody
    // then answers with the body's position.
    return found == keepingPoints.end() ? Vec2() : found->second;
}

b2Vec2 MZActor::getKeepingPointInBody(const std::string& name) const {
    return getConvertPointInBody(getKeepingPoint(name));
}

Vec2 MZActor::getKeepingPointInSkin(const std::string& name) const {
    return getConvertPointInSkin(getKeepingPoint(name));
}

b2Vec2 MZActor::getConvertPointInBody(Vec2 point) const {
    if (!body) return b2Vec2_zero;
    const b2Vec2 p = body->GetPosition();
    // Turned while still in points, then divided into metres. For the point (10, 0) on a body at
    // (2, 3) turned by 90 degrees, the turned point is (0, 10) and the result (2, 3 + 10 /
    // PIXELS_PER_METRE).
    const Vec2 turned = MZMathUtils::getRotatePoint(point, body->GetAngle());
    return b2Vec2(p.x + turned.x / PIXELS_PER_METRE, p.y + turned.y / PIXELS_PER_METRE);
}

Vec2 MZActor::getConvertPointInSkin(Vec2 point) const {
    if (!body) return Vec2();
    const b2Vec2 p = body->GetPosition();
    const Vec2 turned = MZMathUtils::getRotatePoint(point, body->GetAngle());
    return Vec2(p.x * PIXELS_PER_METRE + turned.x, p.y * PIXELS_PER_METRE + turned.y);
}

void MZActor::forgetJointAtBothEnds(b2Joint* joint) {
    if (!joint) return;
    MZActor* a = fromBody(joint->GetBodyA());
    MZActor* b = fromBody(joint->GetBodyB());
    if (a) a->forgetJoint(joint);
    // A joint between two bodies of one actor is reported to it once.
    if (b && b != a) b->forgetJoint(joint);
}

// An override should drop its pointer and leave the joint alone, because breakDown destroys the
// joint right after this call.
void MZActor::forgetJoint(b2Joint* /*joint*/) {}
