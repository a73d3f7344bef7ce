#include "MapLayer.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "ActorBase.h"
#include "ActorBlock.h"
#include "ActorBlockBomb.h"
#include "ActorBlockDynamic.h"
#include "ActorBlockFinish.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "ActorSpike.h"
#include "AppData.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

using eng::Size;
using eng::Vec2;

namespace {

// One static box of the bounds, in points.
void addBoundsBox(MZBodyData* data, Size size, Vec2 centre) {
    data->addFixture();
    data->setShapeAsBox(size, 0, centre);
    data->setFixtureDensity(0, 0.6f, 0.5f);
}

// Rounds halves away from zero, as the grid and the joint rules count.
double roundHalfAway(double value) {
    return std::round(value);
}

}  // namespace

MapLayer* MapLayer::create() {
    return eng::createAutoreleased<MapLayer>();
}

MapLayer::~MapLayer() {
    // Actors point their bodies' user data at themselves; they go before the world does.
    destroyAllActors();
    safeDisplayIDMp.clear();
    larvaBodyVec.clear();
    dynamicBlockVec.clear();
    spikeVec.clear();
    removeActorVec.clear();
    actorMp.clear();
    mapData = nullptr;
    boundsBody = nullptr;
    headSensor = tailSensor = nullptr;
    larvaHead = larvaTail = nullptr;
}

bool MapLayer::init() {
    if (!MZWorldLayer::init()) return false;
    setCleanupTexturesOnEnter(true);
    velocityIterations = 12;
    positionIterations = 8;

    mapData = AppData::getInstance()->getCurrentMapData();
    if (!mapData) {
        eng::log("MapLayer: no level map is loaded; the level is not built");
        return false;
    }
    mapSize = Size(mapData->getWidth(), mapData->getHeight());
    gridUnit = 11;
    cellUnit = gridUnit * 4;
    areaWidth = mapSize.width;
    areaHeight = mapSize.height;

    applyWorldWithGravity(b2Vec2(0, -3), true, true);
    createBackground();
    createActor(mapData, Vec2(0, 0));
    createMotion(mapData);
    createJoint(mapData);
    updateAreaShapeRect();

    // Every step, push and contact rule works on the two legs: a map without them cannot be played.
    if (!larvaHead || !larvaTail) {
        eng::log("MapLayer: the level map has no larva head or tail; the level is not built");
        return false;
    }
    if (!AppData::getInstance()->getBodyDataMp().at("sensorBodyMove")) {
        eng::log("MapLayer: no body definition \"sensorBodyMove\"; the level is not built");
        return false;
    }

    readyLarva();
    iteratePhysical(1.0f / 60.0f);
    start();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Queries.

float MapLayer::getLarvaLength() const {
    if (!larvaHead || !larvaTail || !larvaHead->getActorSkin() || !larvaTail->getActorSkin()) return 0;
    const Vec2 h = larvaHead->getActorSkin()->getPosition();
    const Vec2 t = larvaTail->getActorSkin()->getPosition();
    return std::sqrt((h.x - t.x) * (h.x - t.x) + (h.y - t.y) * (h.y - t.y));
}

Vec2 MapLayer::getSnapGridPoint(Vec2 point) const {
    // The quotient in single precision, the rounding, product and sum in double precision.
    auto snap = [](float v) {
        const float q = (v - 5.5f) / 11.0f;
        return static_cast<float>(roundHalfAway(static_cast<double>(q)) * 11.0 + 5.5);
    };
    return Vec2(snap(point.x), snap(point.y));
}

MapLayerHost* MapLayer::getHost() const {
    return dynamic_cast<MapLayerHost*>(getParent());
}

eng::Node* MapLayer::getSchedulerHost() {
    eng::Node* parent = getParent();
    return parent ? parent : this;
}

// ---------------------------------------------------------------------------------------------------------
// Building.

void MapLayer::createBackground() {
    // The map data's size, as init took it.
    const float w = mapSize.width;
    const float h = mapSize.height;
    const float a = (eng::Director::getInstance()->getWinSize().width - areaWidth) / 2 + 13;

    MZBodyData* bounds = MZBodyData::create();
    addBoundsBox(bounds, Size(20, h + 400), Vec2(-a, (h + 50) / 2));
    addBoundsBox(bounds, Size(20, h + 400), Vec2(w + a - 6, (h + 50) / 2));
    addBoundsBox(bounds, Size(w + 400, 20), Vec2(w / 2, -73));
    addBoundsBox(bounds, Size(w + 400, 20), Vec2(w / 2, h + 220));
    boundsBody = bounds->getCreateBodyFromWorld(getWorld());

    MZBodyData* floor = MZBodyData::create();
    addBoundsBox(floor, Size(w + 400, 20), Vec2(w / 2, -66));
    floor->setFixtureCategoryBits(CollisionCategory::DebrisFloor,
                                  CollisionCategory::World | CollisionCategory::Block);
    floor->getCreateBodyFromWorld(getWorld());
}

eng::RefVector<ActorBase> MapLayer::createActor(MZMapData* data, Vec2 offset) {
    eng::RefVector<ActorBase> made;
    buildPass += 1;
    if (!data) return made;
    int32_t larvaCount = 0;
    eng::RefHashMap<MZBodyData>& bodies = AppData::getInstance()->getBodyDataMp();

    for (MZDisplayData* item : data->getDisplayDataVec().snapshot()) {
        if (item->getType() == MZDisplayData::TYPE_GUIDE) {
            MZSprite* guide = MZSprite::create(item->getImagePath());
            if (!guide) continue;
            guide->setPosition(item->getPosition() + offset);
            guide->setRotation(item->getRotation());
            guide->setAnchorPoint(Vec2(0, 0));
            addChild(guide, -30);
            continue;
        }

        const std::string& bodyID = item->getBodyID();
        MZBodyData* definition = bodies.at(bodyID);
        if (!definition) {
            // Trusted data should never get here; an item without a body is left out of the level.
            eng::log("MapLayer: no body definition \"%s\" for item \"%s\"; item skipped", bodyID.c_str(),
                     item->getDisplayID().c_str());
            continue;
        }
        definition->setPosition(item->getPosition() + offset);
        definition->setRotation(item->getRotation());
        definition->setDeep(item->getDeep());
        if (MZStringUtils::hasPrefix(bodyID, "sensor")) definition->setImagePath("");

        ActorBase* actor = nullptr;
        if (MZStringUtils::hasPrefix(bodyID, "larvaHead") || MZStringUtils::hasPrefix(bodyID, "larvaTail")) {
            actor = ActorLarvaLegBody::create();
        } else if (MZStringUtils::hasPrefix(bodyID, "larvaBody")) {
            actor = ActorLarvaBody::create();
        } else if (MZStringUtils::hasPrefix(bodyID, "blockFinish")) {
            actor = ActorBlockFinish::create();
        } else if (MZStringUtils::hasPrefix(bodyID, "blockDynamic")) {
            actor = ActorBlockDynamic::create();
        } else if (MZStringUtils::hasPrefix(bodyID, "blockBombA")) {
            actor = ActorBlockBomb::create();
        } else if (MZStringUtils::hasPrefix(bodyID, "block")) {
            actor = ActorBlock::create();
        } else if (MZStringUtils::hasPrefix(bodyID, "spike")) {
            actor = ActorSpike::create();
        } else {
            actor = ActorBase::create();
        }
        if (!actor) continue;

        actor->setDisplayID(getSafeDisplayID(item->getDisplayID()));
        actor->setActorSkinZ(MZStringUtils::hasPrefix(bodyID, "larva") ? -20 : -30);
        actor->applyBodyData(definition, getWorld(), this, this);
        actorMp.insert(actor->getDisplayID(), actor);
        changeCollisionLogic(actor, 0);

        if (MZStringUtils::hasPrefix(bodyID, "larva")) {
            larvaBodyVec.pushBack(actor);
            if (MZStringUtils::hasPrefix(bodyID, "larvaHead")) {
                larvaHead = static_cast<ActorLarvaLegBody*>(actor);
            } else if (MZStringUtils::hasPrefix(bodyID, "larvaTail")) {
                larvaTail = static_cast<ActorLarvaLegBody*>(actor);
            }
            larvaCount += 1;
            actor->setJointOrder(larvaCount);
        } else if (dynamic_cast<ActorBlockDynamic*>(actor)) {
            dynamicBlockVec.pushBack(actor);
        } else if (MZStringUtils::hasPrefix(bodyID, "spike")) {
            spikeVec.pushBack(static_cast<ActorSpike*>(actor));
        }
        made.pushBack(actor);
    }
    return made;
}

std::string MapLayer::getSafeDisplayID(const std::string& id) {
    char key[256];
    std::snprintf(key, sizeof key, "%s_%i", id.c_str(), buildPass);
    auto found = safeDisplayIDMp.find(key);
    if (found != safeDisplayIDMp.end()) return found->second;
    const std::string value = buildPass > 1 ? nextGeneratedID() : id;
    safeDisplayIDMp[key] = value;
    return value;
}

std::string MapLayer::nextGeneratedID() {
    generatedIDCount += 1;
    char name[32];
    std::snprintf(name, sizeof name, "N%03i", generatedIDCount);
    return name;
}

void MapLayer::createMotion(MZMapData* data) {
    if (!data) return;
    for (MZMotionData* motion : data->getMotionDataVec().snapshot()) {
        ActorBase* actor = actorMp.at(getSafeDisplayID(motion->getDisplayID()));
        auto* block = dynamic_cast<ActorBlockDynamic*>(actor);
        if (!block) {
            if (actor) {
                eng::log("MapLayer: motion \"%s\" names an actor that is not a moving block; skipped",
                         motion->getDisplayID().c_str());
            }
            continue;
        }
        block->setupBlockTrack(motion->getMove());
    }
}

namespace {

// Makes a distance joint of the larva spring both ways around its length, as a soft joint should; a
// frequency of 0 stays a rigid rod.
void applyDistanceSpring(b2DistanceJointDef& def, float frequency, float dampingRatio) {
    if (frequency > 0) {
        b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, def.bodyA, def.bodyB);
        def.minLength = 0;
        def.maxLength = FLT_MAX;
    } else {
        def.stiffness = 0;
        def.damping = 0;
        def.minLength = def.length;
        def.maxLength = def.length;
    }
}

}  // namespace

void MapLayer::createJoint(MZMapData* data) {
    if (!data) return;
    b2World* w = getWorld();
    for (MZJointData* joint : data->getJointDataVec().snapshot()) {
        const std::vector<std::string> start = MZStringUtils::getSplitVector(joint->getStartID(), ".");
        const std::vector<std::string> end = MZStringUtils::getSplitVector(joint->getEndID(), ".");
        ActorBase* startActor = start.empty() ? nullptr : actorMp.at(getSafeDisplayID(start[0]));
        ActorBase* endActor = end.empty() ? nullptr : actorMp.at(getSafeDisplayID(end[0]));
        const std::string startPoint = start.size() > 1 ? start[1] : std::string();
        const std::string endPoint = end.size() > 1 ? end[1] : std::string();
        const std::string& type = joint->getJointType();

        if (!startActor || !startActor->getBody()) {
            if (type == MZJointData::TYPE_REVOLUTE || type == MZJointData::TYPE_PRISMATIC ||
                type == MZJointData::TYPE_DISTANCE) {
                eng::log("MapLayer: joint from \"%s\" names no actor; skipped", joint->getStartID().c_str());
            }
            continue;
        }
        const bool larvaPair = endActor && MZStringUtils::hasPrefix(startActor->getBodyID(), "larva") &&
                               MZStringUtils::hasPrefix(endActor->getBodyID(), "larva");
        b2Body* bodyB = endActor && endActor->getBody() ? endActor->getBody() : boundsBody;

        if (type == MZJointData::TYPE_REVOLUTE) {
            if (MZStringUtils::hasPrefix(startActor->getBodyID(), "blockBomb")) {
                if (auto* bomb = dynamic_cast<ActorBlockBomb*>(startActor))
                    bomb->setupBomb(static_cast<int32_t>(joint->getBreakSecond()));
                continue;
            }
            if (MZStringUtils::hasPrefix(startActor->getBodyID(), "spike")) {
                if (auto* spike = dynamic_cast<ActorSpike*>(startActor))
                    spike->setupShowTime(static_cast<int32_t>(roundHalfAway(joint->getBreakSecond())));
                continue;
            }
            if (larvaPair && startActor->getActorSkin() && endActor->getActorSkin()) {
                double d = static_cast<double>(startActor->getActorSkin()->getRotation()) -
                           static_cast<double>(endActor->getActorSkin()->getRotation());
                d = std::fmod(d, 360.0);
                if (d > 180) d -= 360;
                if (d < -180) d += 360;
                joint->setLowerAngle(static_cast<float>(-45 - d));
                joint->setUpperAngle(static_cast<float>(45 - d));
                joint->setEnableLimit(true);
            }
            if (!bodyB) continue;
            b2RevoluteJointDef def;
            def.Initialize(startActor->getBody(), bodyB, startActor->getKeepingPointInBody(startPoint));
            def.collideConnected = joint->getCollideConnected();
            if (joint->getEnableLimit()) {
                def.lowerAngle = joint->getLowerAngle() * MZ_PHYSICS_PI / 180.0f;
                def.upperAngle = joint->getUpperAngle() * MZ_PHYSICS_PI / 180.0f;
                def.enableLimit = true;
            }
            if (joint->getEnableMotor()) {
                def.motorSpeed = joint->getMotorSpeed();
                def.maxMotorTorque = joint->getMaxMotorTorque();
                def.enableMotor = true;
            }
            auto* made = static_cast<b2RevoluteJoint*>(w->CreateJoint(&def));
            if (larvaPair) {
                if (auto* part = dynamic_cast<ActorLarvaBody*>(startActor)) part->setJoint(made);
            }
        } else if (type == MZJointData::TYPE_PRISMATIC) {
            if (!bodyB) continue;
            b2PrismaticJointDef def;
            def.Initialize(startActor->getBody(), bodyB, startActor->getBody()->GetWorldCenter(),
                           b2Vec2(1, 0));
            def.enableLimit = joint->getEnableLimit();
            def.lowerTranslation = joint->getLowerTranslation() / PIXELS_PER_METRE;
            def.upperTranslation = joint->getUpperTranslation() / PIXELS_PER_METRE;
            def.enableMotor = joint->getEnableMotor();
            def.maxMotorForce = joint->getMaxMotorForce();
            def.motorSpeed = joint->getMotorSpeed();
            w->CreateJoint(&def);
        } else if (type == MZJointData::TYPE_DISTANCE) {
            if (!endActor || !endActor->getBody()) {
                eng::log("MapLayer: distance joint from \"%s\" has no end actor; skipped",
                         joint->getStartID().c_str());
                continue;
            }
            if (larvaPair) {
                if (startPoint == "tendon") {
                    joint->setLength(6.6f);
                    joint->setFrequencyHz(20);
                    joint->setDampingRatio(0.5f);
                } else if (startPoint == "back") {
                    joint->setLength(7);
                    joint->setFrequencyHz(20);
                    joint->setDampingRatio(0.5f);
                    if (startActor->getJointOrder() < 2 || startActor->getJointOrder() > 13)
                        joint->setFrequencyHz(14);
                }
            }
            b2DistanceJointDef def;
            def.Initialize(startActor->getBody(), endActor->getBody(),
                           startActor->getKeepingPointInBody(startPoint),
                           endActor->getKeepingPointInBody(endPoint));
            def.length = joint->getLength() / PIXELS_PER_METRE;
            def.collideConnected = joint->getCollideConnected();
            applyDistanceSpring(def, joint->getFrequencyHz(), joint->getDampingRatio());
            auto* made = static_cast<b2DistanceJoint*>(w->CreateJoint(&def));
            if (larvaPair) {
                if (auto* part = dynamic_cast<ActorLarvaBody*>(startActor)) {
                    if (startPoint == "tendon") {
                        part->setTendonJoint(made);
                    } else if (startPoint == "back") {
                        part->setBackJoint(made);
                    }
                }
            }
        }
        // "link" and every other type build nothing.
    }
}

void MapLayer::changeCollisionLogic(ActorBase* actor, int mode) {
    if (!actor || !actor->getBody()) return;
    const std::string& id = actor->getBodyID();
    int32_t category = CollisionCategory::World;
    int32_t mask = CollisionCategory::World;
    if (MZStringUtils::hasPrefix(id, "larva")) {
        category = CollisionCategory::Larva;
        mask = mode == 1 ? CollisionCategory::World : CollisionCategory::World | CollisionCategory::Block;
    } else if (MZStringUtils::hasPrefix(id, "blood")) {
        category = CollisionCategory::Blood;
        mask = CollisionCategory::World;
    } else if (MZStringUtils::hasPrefix(id, "sensorBodyMove")) {
        category = CollisionCategory::MoveSensor;
        mask = CollisionCategory::Block | CollisionCategory::BlockTrack;
    } else if (MZStringUtils::hasPrefix(id, "blockBombPart")) {
        category = CollisionCategory::Block;
        mask = CollisionCategory::World | CollisionCategory::DebrisFloor;
    } else if (MZStringUtils::hasPrefix(id, "block") || MZStringUtils::hasPrefix(id, "spike")) {
        category = CollisionCategory::Block;
        mask = CollisionCategory::World | CollisionCategory::Larva | CollisionCategory::Block |
               CollisionCategory::MoveSensor;
    }
    MZBox2dUtils::setCollisionFilter(actor->getBody(), category, mask);
}

void MapLayer::changeLarvaCollision(int mode) {
    for (ActorBase* part : larvaBodyVec.snapshot()) changeCollisionLogic(part, mode);
}

// ---------------------------------------------------------------------------------------------------------
// Start, end, pause, leaving.

void MapLayer::start() {
    mapClock = 0;
    // A timer rather than a delayed action: like the interval it starts, it runs after the frame's physics
    // step, so the interval counts from the map clock of this first tick and every later tick comes a whole
    // number of seconds after it.
    MZScheduler::getInstance(this)->scheduleCount(
        [this](unsigned) {
            if (isGameGuideMode) return;
            startAutoMovingBlock();
            moveDynamicBlock();
        },
        START_TICK_DELAY, 1);
    for (ActorSpike* spike : spikeVec.snapshot()) spike->initSpike();
}

void MapLayer::completeLevel(bool success) {
    if (isGameFinished) return;
    isGameFinished = true;
    isCompletedLevel = success;
    if (success) stopAutoMovingBlock();
    if (MapLayerHost* host = getHost()) host->completeGame();
}

void MapLayer::pause() {
    MZWorldLayer::pause();
    for (const std::string& key : actorMp.keys()) {
        if (ActorBase* actor = actorMp.at(key)) actor->pauseSkins();
    }
}

void MapLayer::resume() {
    MZWorldLayer::resume();
    for (const std::string& key : actorMp.keys()) {
        if (ActorBase* actor = actorMp.at(key)) actor->resumeSkins();
    }
}

void MapLayer::onExit() {
    stopAutoMovingBlock();
    destroyAllActors();
    MZWorldLayer::onExit();
}

void MapLayer::destroyAllActors() {
    for (const std::string& key : actorMp.keys()) {
        if (ActorBase* actor = actorMp.at(key)) actor->destroy();
    }
}
