#include "MapLayer.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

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
    reservedDisplayIDs.clear();
    larvaBodyVec.clear();
    dynamicBlockVec.clear();
    spikeVec.clear();
    removeActorVec.clear();
    displacedActorVec.clear();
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
    // The bounds and the scene's placement are made from the map's size: one that is no size leaves the
    // level without walls and its picture nowhere on the screen, and one far beyond any place an item may
    // take makes walls too large for Box2D's single precision.
    if (!(mapSize.width >= 0 && mapSize.width <= MAX_ITEM_COORDINATE) ||
        !(mapSize.height >= 0 && mapSize.height <= MAX_ITEM_COORDINATE)) {
        eng::log("MapLayer: %s: the map's size %g x %g is not a size; the level is not built",
                 mapName(mapData).c_str(), static_cast<double>(mapSize.width),
                 static_cast<double>(mapSize.height));
        return false;
    }
    gridUnit = 11;
    cellUnit = gridUnit * 4;
    areaWidth = mapSize.width;
    areaHeight = mapSize.height;

    if (!everyItemHasABody(mapData) || !isBuildableMap(mapData)) return false;

    applyWorldWithGravity(b2Vec2(0, -3), true, true);
    createBackground();
    createActor(mapData, Vec2(0, 0));
    // Every step, push and contact rule works on the two legs: a map without them cannot be played. It is
    // refused before its joints and motions are looked at, so that one line says why.
    if (!larvaHead || !larvaTail) {
        eng::log("MapLayer: %s: no larva head or tail; the level is not built", mapName(mapData).c_str());
        return false;
    }
    if (!AppData::getInstance()->getBodyDataMp().at("sensorBodyMove")) {
        eng::log("MapLayer: %s: no body definition \"sensorBodyMove\"; the level is not built",
                 mapName(mapData).c_str());
        return false;
    }
    if (!isInsideBounds(mapData)) return false;
    createMotion(mapData);
    createJoint(mapData);
    // The spikes take the state their phases give them before the world's first step (the sensors'
    // probes in readyLarva included): a spike that starts retracted under a leg must not cut it.
    for (ActorSpike* spike : spikeVec.snapshot()) spike->initSpike();
    updateAreaShapeRect();
    // The game scene centres the blocks' rectangle on the screen: a taller one is never seen whole.
    const float winHeight = eng::Director::getInstance()->getWinSize().height;
    if (areaShapeRect.size.height > winHeight) {
        eng::log(
            "MapLayer: %s: the blocks reach %g points high, more than the screen's %g; the level is not "
            "built",
            mapName(mapData).c_str(), static_cast<double>(areaShapeRect.size.height),
            static_cast<double>(winHeight));
        return false;
    }

    readyLarva();
    // A leg that stands on no block at the start has nothing to step from: the larva would fall and the
    // level never end.
    for (ActorMoveSensor* sensor : {headSensor, tailSensor}) {
        if (sensor && sensor->getCatchBlock()) continue;
        eng::log("MapLayer: %s: the larva's %s stands on no block at the start; the level is not built",
                 mapName(mapData).c_str(), sensor == headSensor ? "head" : "tail");
        return false;
    }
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

float MapLayer::wallOffset() const {
    // The map is centred on the screen, and the walls stand just beyond its edges.
    return (eng::Director::getInstance()->getWinSize().width - areaWidth) / 2 + 13;
}

void MapLayer::createBackground() {
    // The map data's size, as init took it.
    const float w = mapSize.width;
    const float h = mapSize.height;
    const float a = wallOffset();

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

bool MapLayer::isInsideBounds(MZMapData* data) {
    // The inner faces of the walls, the floor's top and the ceiling's underside (createBackground).
    const float a = wallOffset();
    const float left = (-a + 10) / PIXELS_PER_METRE;
    const float right = (mapSize.width + a - 16) / PIXELS_PER_METRE;
    const float bottom = -63 / PIXELS_PER_METRE;
    const float top = (mapSize.height + 210) / PIXELS_PER_METRE;
    std::vector<std::pair<std::string, ActorBase*>> actors;
    for (const std::string& key : actorMp.keys()) actors.emplace_back(key, actorMp.at(key));
    // Actors a later item of their name displaced are in play too.
    for (ActorBase* actor : displacedActorVec) actors.emplace_back(actor->getDisplayID(), actor);
    for (const auto& [key, actor] : actors) {
        b2Body* body = actor ? actor->getBody() : nullptr;
        if (!body) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            // Written so that a position that is not a number is outside too.
            const bool inside = box.lowerBound.x >= left && box.upperBound.x <= right &&
                                box.lowerBound.y >= bottom && box.upperBound.y <= top;
            if (inside) continue;
            // Beyond the walls nothing is on the screen, and nothing falling there ever lands.
            eng::log(
                "MapLayer: %s: item \"%s\" at (%g, %g) lies outside the level's bounds; the level is not "
                "built",
                mapName(data).c_str(), key.c_str(),
                static_cast<double>(body->GetPosition().x * PIXELS_PER_METRE),
                static_cast<double>(body->GetPosition().y * PIXELS_PER_METRE));
            return false;
        }
    }
    return true;
}

std::string MapLayer::mapName(const MZMapData* data) {
    if (!data || data->getSourceName().empty()) return "a map made in memory";
    return data->getSourceName();
}

bool MapLayer::everyItemHasABody(MZMapData* data) const {
    // An item whose body definition is missing (a body file that is damaged or cut short) would be left
    // out: a level without one of its blocks, or a larva without its middle, is not the level.
    eng::RefHashMap<MZBodyData>& bodies = AppData::getInstance()->getBodyDataMp();
    for (MZDisplayData* item : data->getDisplayDataVec()) {
        if (item->getType() == MZDisplayData::TYPE_GUIDE || bodies.at(item->getBodyID())) continue;
        eng::log("MapLayer: %s: no body definition \"%s\" for item \"%s\"; the level is not built",
                 mapName(data).c_str(), item->getBodyID().c_str(), item->getDisplayID().c_str());
        return false;
    }
    return true;
}

eng::RefVector<ActorBase> MapLayer::createActor(MZMapData* data, Vec2 offset) {
    eng::RefVector<ActorBase> made;
    buildPass += 1;
    if (!data) return made;
    int32_t larvaCount = 0;
    eng::RefHashMap<MZBodyData>& bodies = AppData::getInstance()->getBodyDataMp();
    // The level's own names stay as written, so the names the layer makes must pass over all of them,
    // also over those of items further down the file.
    if (buildPass == 1) {
        for (MZDisplayData* item : data->getDisplayDataVec()) reservedDisplayIDs.insert(item->getDisplayID());
    }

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
            // The level's own items were checked before the build; a debris piece without a body is left
            // out.
            eng::log("MapLayer: %s: no body definition \"%s\" for item \"%s\"; item skipped",
                     mapName(data).c_str(), bodyID.c_str(), item->getDisplayID().c_str());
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

        // An item without a name can be named by no joint or motion; it gets a name of its own, so that
        // it replaces nothing.
        actor->setDisplayID(item->getDisplayID().empty() ? nextGeneratedID()
                                                         : getSafeDisplayID(item->getDisplayID()));
        actor->setActorSkinZ(MZStringUtils::hasPrefix(bodyID, "larva") ? -20 : -30);
        actor->applyBodyData(definition, getWorld(), this, this);
        enterActor(actor, data);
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
    // The whole ID: two long IDs that begin alike are two items.
    const std::string key = id + "_" + std::to_string(buildPass);
    auto found = safeDisplayIDMp.find(key);
    if (found != safeDisplayIDMp.end()) return found->second;
    const std::string value = buildPass > 1 ? nextGeneratedID() : id;
    safeDisplayIDMp[key] = value;
    return value;
}

void MapLayer::enterActor(ActorBase* actor, MZMapData* data) {
    const std::string& id = actor->getDisplayID();
    if (ActorBase* earlier = actorMp.at(id)) {
        // The later item takes the name; the earlier stays in play, held by the lists it joined and by
        // the level's list of displaced actors, and is destroyed with the level like any other.
        eng::log("MapLayer: %s: a second item \"%s\" takes the name of the first", mapName(data).c_str(),
                 id.c_str());
        displacedActorVec.pushBack(earlier);
    }
    actorMp.insert(id, actor);
}

std::string MapLayer::nextGeneratedID() {
    char name[32];
    do {
        generatedIDCount += 1;
        std::snprintf(name, sizeof name, "N%03i", generatedIDCount);
    } while (reservedDisplayIDs.count(name) || actorMp.at(name));
    return name;
}

void MapLayer::createMotion(MZMapData* data) {
    if (!data) return;
    for (MZMotionData* motion : data->getMotionDataVec().snapshot()) {
        ActorBase* actor = actorMp.at(getSafeDisplayID(motion->getDisplayID()));
        auto* block = dynamic_cast<ActorBlockDynamic*>(actor);
        if (!block) {
            if (actor) {
                eng::log("MapLayer: %s: motion \"%s\" names an actor that is not a moving block; skipped",
                         mapName(data).c_str(), motion->getDisplayID().c_str());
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

void MapLayer::skipJoint(MZMapData* data, size_t number, MZJointData* joint, const std::string& why) {
    eng::log("MapLayer: %s: joint %zu (%s %s -> %s) %s; skipped", mapName(data).c_str(), number,
             joint->getJointType().c_str(), joint->getStartID().c_str(), joint->getEndID().c_str(),
             why.c_str());
}

b2Body* MapLayer::jointEndBody(MZMapData* data, size_t number, MZJointData* joint, ActorBase* startActor,
                               ActorBase* endActor, bool boundsWhenNone) {
    const std::string& endID = joint->getEndID();
    b2Body* body = nullptr;
    if (MZStringUtils::getSplitVector(endID, ".").empty()) {
        if (!boundsWhenNone) skipJoint(data, number, joint, "has no end");
        body = boundsWhenNone ? boundsBody : nullptr;
    } else if (!endActor || !endActor->getBody()) {
        // A pin or a slide whose end names no actor holds its start to the world's bounds.
        if (!boundsWhenNone) skipJoint(data, number, joint, "end \"" + endID + "\" names no actor");
        body = boundsWhenNone ? boundsBody : nullptr;
    } else {
        body = endActor->getBody();
    }
    // Box2D stops the process on a joint whose two ends are one body.
    if (body && body == startActor->getBody()) {
        skipJoint(data, number, joint, "joins \"" + startActor->getDisplayID() + "\" to itself");
        body = nullptr;
    }
    return body;
}

void MapLayer::createJoint(MZMapData* data) {
    if (!data) return;
    b2World* w = getWorld();
    size_t number = 0;
    for (MZJointData* joint : data->getJointDataVec().snapshot()) {
        number += 1;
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
                skipJoint(data, number, joint, "start names no actor");
            }
            continue;
        }
        const bool larvaPair = endActor && MZStringUtils::hasPrefix(startActor->getBodyID(), "larva") &&
                               MZStringUtils::hasPrefix(endActor->getBodyID(), "larva");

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
            b2Body* bodyB = jointEndBody(data, number, joint, startActor, endActor, true);
            if (!bodyB) continue;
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
            b2Body* bodyB = jointEndBody(data, number, joint, startActor, endActor, true);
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
            if (!jointEndBody(data, number, joint, startActor, endActor, false)) continue;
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
    for (ActorBase* actor : displacedActorVec) actor->pauseSkins();
}

void MapLayer::resume() {
    MZWorldLayer::resume();
    for (const std::string& key : actorMp.keys()) {
        if (ActorBase* actor = actorMp.at(key)) actor->resumeSkins();
    }
    for (ActorBase* actor : displacedActorVec) actor->resumeSkins();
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
    for (ActorBase* actor : displacedActorVec.snapshot()) actor->destroy();
}
