/*
 * Builds small levels for the actor tests, runs them frame by frame and measures the result. A
 * LevelSketch gathers items, motions and joints through chained calls, and its build() turns them
 * into map data. LevelTest stores that data in AppData, from where the MapLayer takes its level,
 * and attaches the layer to a running scene. SetUp must come first, since it creates the harness
 * and loads the body definitions. The remaining helpers read joints, velocities and sound ids from
 * the level that was built last.
 */
#include "game_actors/ActorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AppData.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMotionData.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

namespace actortest {

namespace {

// The larva's rest pose on a top face: (x, y) from the block's left edge and top face, rotation in
// degrees counter-clockwise; order 1 is the head, 15 the tail.
struct PosePart {
    const char* bodyID;
    float x, y, rotation;
};
// The pose is symmetric about x = 16.5, the middle of a 33 pixel wide block: the head at 27.5 and
// the tail at 5.5 add up to 33. The mirrored larva relies on this.
constexpr PosePart REST_POSE[15] = {
    {"larvaHead", 27.50f, 5.50f, 0},         {"larvaBody", 24.86f, 11.64f, -39.00f},
    {"larvaBody", 21.51f, 17.11f, -78.00f},  {"larvaBody", 22.25f, 23.51f, -115.16f},
    {"larvaBody", 25.14f, 29.66f, -115.28f}, {"larvaBody", 25.89f, 36.06f, -78.00f},
    {"larvaBody", 22.54f, 41.53f, -39.00f},  {"larvaBody", 16.50f, 43.67f, 0},
    {"larvaBody", 10.46f, 41.53f, 39.00f},   {"larvaBody", 7.11f, 36.06f, 78.00f},
    {"larvaBody", 7.85f, 29.66f, 115.28f},   {"larvaBody", 10.75f, 23.51f, 115.16f},
    {"larvaBody", 11.49f, 17.11f, 78.00f},   {"larvaBody", 8.14f, 11.64f, 39.00f},
    {"larvaTail", 5.50f, 5.50f, 0},
};

std::string larvaID(int order) {
    // Two digits give L01 to L15. Items and joints both take their ids from here, so the joints
    // find their parts.
    char text[8];
    std::snprintf(text, sizeof text, "L%02d", order);
    return text;
}

const std::string& binaryDir() {
    static const std::string dir = WRIMBLE_BINARY_DIR;
    return dir;
}

}  // namespace

LevelSketch::LevelSketch(int columns, float mapHeight) : width(44.0f * columns), height(mapHeight) {}

LevelSketch& LevelSketch::block(const std::string& id, int i, int j, const std::string& bodyID) {
    // Cells are 44 pixels wide and high, and a block starts 11 above the bottom of its cell: cell
    // (2, 1) puts it at (88, 55).
    items.push_back({id, bodyID, 44.0f * i, 44.0f * j + 11.0f, 0});
    return *this;
}

LevelSketch& LevelSketch::finish(const std::string& id, int i, int j) {
    return block(id, i, j, "blockFinishA1");
}

LevelSketch& LevelSketch::moving(const std::string& id, int i, int j, const std::string& track) {
    block(id, i, j, "blockDynamicA1");
    motions.emplace_back(id, track);
    return *this;
}

LevelSketch& LevelSketch::bomb(const std::string& id, int i, int j, int count, const std::string& track) {
    block(id, i, j, "blockBombA1");
    // A bomb's count travels in the break time of a revolute joint that has no end body. A
    // negative count adds no joint, while 0 still adds one.
    if (count >= 0) joints.push_back({"revolute", id, "", static_cast<float>(count)});
    if (!track.empty()) motions.emplace_back(id, track);
    return *this;
}

LevelSketch& LevelSketch::spike(const std::string& id, int i, int j, Face face, int phase) {
    const float x = 44.0f * i;
    const float y = 44.0f * j + 11.0f;
    // Each spike sits at the corner where its face begins when going clockwise round the 33 pixel
    // block, turned by a further -90 degrees per face. For cell (1, 0) the block starts at (44,
    // 11), so a spike on the right face is placed at (77, 44).
    switch (face) {
        case Face::Top:
            items.push_back({id, "spikeA1", x, y + 33, 0});
            break;
        case Face::Right:
            items.push_back({id, "spikeA1", x + 33, y + 33, -90});
            break;
        case Face::Bottom:
            items.push_back({id, "spikeA1", x + 33, y, 180});
            break;
        case Face::Left:
            items.push_back({id, "spikeA1", x, y, 90});
            break;
    }
    // The phase uses the same field as a bomb's count, the break time of a joint without an end
    // body.
    joints.push_back({"revolute", id, "", static_cast<float>(phase)});
    return *this;
}

LevelSketch& LevelSketch::larva(int i, int j, bool mirrored) {
    const float left = 44.0f * i;
    // This is the top face of block (i, j): its lower edge at 44 * j + 11 plus its height of 33.
    const float top = 44.0f * j + 44.0f;
    for (int k = 0; k < 15; ++k) {
        const PosePart& p = REST_POSE[k];
        std::string bodyID = p.bodyID;
        float x = p.x;
        float rotation = p.rotation;
        if (mirrored) {
            bodyID += "B";
            // Reflects the pose within the block's width, so the head moves from 27.5 to 5.5; the
            // rotation has to change sign with it.
            x = 33.0f - x;
            rotation = -rotation;
        }
        items.push_back({larvaID(k + 1), bodyID, left + x, top + p.y, rotation});
    }
    // Each of the 14 neighbouring pairs gets one revolute and two distance joints, 42 in all. The
    // suffixes after the dot name points on the parts, so they must match the body definitions.
    for (int k = 1; k < 15; ++k) {
        const std::string a = larvaID(k);
        const std::string b = larvaID(k + 1);
        joints.push_back({"revolute", a + ".joint", b, 0});
        joints.push_back({"distance", a + ".back", b + ".back", 0});
        joints.push_back({"distance", a + ".tendon", b + ".tendon", 0});
    }
    return *this;
}

MZMapData* LevelSketch::build() const {
    MZMapData* map = MZMapData::create();
    map->setWidth(width);
    map->setHeight(height);
    // Works on a copy, so the added finish block does not stay in the sketch and build() can be
    // called again.
    std::vector<Item> all = items;
    // A level needs a finish block: a sketch without one gets it in the top right cell, away from the walk.
    const bool hasFinish = std::any_of(
        all.begin(), all.end(), [](const Item& item) { return item.bodyID.rfind("blockFinish", 0) == 0; });
    if (!hasFinish) {
        // The cast drops a partly visible row: a height of 330 gives 7.5, cut to 7, so the block
        // goes into row 6 at y = 275.
        const int top = static_cast<int>(height / 44.0f) - 1;
        all.push_back({"FAR", "blockFinishA1", width - 44.0f, 44.0f * top + 11.0f, 0});
    }
    for (const Item& item : all) {
        MZDisplayData* display = MZDisplayData::create();
        display->setDisplayID(item.id);
        display->setBodyID(item.bodyID);
        display->setPosition(eng::Vec2(item.x, item.y));
        display->setRotation(item.rotation);
        map->getDisplayDataVec().pushBack(display);
    }
    for (const auto& [id, track] : motions) {
        MZMotionData* motion = MZMotionData::create();
        motion->setDisplayID(id);
        motion->setMove(track);
        map->getMotionDataVec().pushBack(motion);
    }
    for (const Joint& j : joints) {
        MZJointData* joint = MZJointData::create();
        joint->setJointType(j.type);
        joint->setStartID(j.start);
        joint->setEndID(j.end);
        joint->setBreakSecond(j.breakSecond);
        // Only revolute joints use the limit; the distance joints of the larva go without.
        joint->setEnableLimit(j.type == "revolute");
        map->getJointDataVec().pushBack(joint);
    }
    return map;
}

TestHost* TestHost::create() {
    return eng::createAutoreleased<TestHost>();
}

void LevelTest::SetUp() {
    eng::AutoreleasePool::current().drain();
    harness = std::make_unique<eng::Harness>();
    // The search paths must be set before anything below is loaded by its bare file name.
    eng::FileUtils::getInstance()->setSearchPaths(
        {binaryDir() + "/app_skin/hd", binaryDir() + "/app_sound", binaryDir() + "/app_xml"});
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("@frame_gameEffect.plist"));
    // A fixed seed makes random choices in the game repeat from run to run.
    eng::seedRandomForTests(20270101);
    AppData* data = AppData::getInstance();
    data->loadBodyData();
    data->loadAssembleData(AppData::BOMB_ASSEMBLE_FILE, AppData::BOMB_ASSEMBLE_KEY);
    ASSERT_TRUE(data->getBodyDataMp().contains("larvaHead")) << "no body definitions in " << binaryDir();
    // Called for its side effect: it records the current sound id, so the test's first real call
    // counts only sounds started after SetUp.
    effectsStarted();
}

void LevelTest::TearDown() {
    // The level leaves the scene while the harness still exists. The host is null when a test
    // never built a level.
    if (host) host->removeFromParentAndCleanup(true);
    map = nullptr;
    host = nullptr;
    harness.reset();
    AppData::destroyInstance();
    eng::setRandomSource(nullptr);
    // Comes last so that objects given up by the steps above are released before the next test.
    eng::AutoreleasePool::current().drain();
}

MapLayer* LevelTest::build(const LevelSketch& sketch, bool guideMode) {
    AppData* data = AppData::getInstance();
    // MapLayer::create() takes no arguments, so the level must already be in AppData, and an
    // earlier level of the same test must be gone.
    data->getMapDataVec().clear();
    data->getMapDataVec().pushBack(sketch.build());
    eng::Scene* scene = eng::Scene::create();
    host = TestHost::create();
    scene->addChild(host);
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);  // a second level of the same test
    } else {
        director->runWithScene(scene);
    }
    // Lets the director take up the new scene before the map is made and added to it.
    harness->step();
    map = MapLayer::create();
    // After a null result the helpers that read map unchecked, such as part() and
    // largestStretch(), must not be called.
    if (!map) return nullptr;
    // Set before addChild, so the mode is already known when the layer enters the running scene.
    map->setIsGameGuideMode(guideMode);
    host->addChild(map);
    return map;
}

void LevelTest::frames(int count) {
    harness->step(count);
}

void LevelTest::seconds(float value) {
    // Rounds to the nearest frame; plain truncation would lose one whenever the product falls just
    // below a whole number.
    harness->step(static_cast<int>(std::lround(value * FPS)));
}

ActorBase* LevelTest::actor(const std::string& id) const {
    return map ? map->getActorMp().at(id) : nullptr;
}

ActorLarvaBody* LevelTest::part(int order) const {
    // Looks parts up by their joint order, so the result does not depend on how the container is
    // sorted. An order that no part has gives null.
    for (ActorBase* a : map->getLarvaBody())
        if (a->getJointOrder() == order) return dynamic_cast<ActorLarvaBody*>(a);
    return nullptr;
}

float LevelTest::largestStretch() const {
    float largest = 0;
    for (ActorBase* a : map->getLarvaBody()) {
        auto* p = dynamic_cast<ActorLarvaBody*>(a);
        if (!p || !p->getJoint()) continue;
        // The two anchors of a joint coincide while it holds, so their distance shows how far it
        // is pulled apart. It is converted from metres to pixels; parts without a joint are
        // skipped, and a chain with no joints gives 0.
        const float s =
            (p->getJoint()->GetAnchorA() - p->getJoint()->GetAnchorB()).Length() * PIXELS_PER_METRE;
        largest = std::max(largest, s);
    }
    return largest;
}

void LevelTest::takeTheChainApart() {
    for (ActorBase* a : map->getLarvaBody()) {
        auto* p = dynamic_cast<ActorLarvaBody*>(a);
        // The casts bring the different joint types to one base type, so a single loop can destroy
        // them.
        for (b2Joint* j : {static_cast<b2Joint*>(p->getJoint()), static_cast<b2Joint*>(p->getBackJoint()),
                           static_cast<b2Joint*>(p->getTendonJoint())})
            if (j) map->getWorld()->DestroyJoint(j);
        // DestroyJoint frees the joint, so the stored pointers must be cleared; largestStretch()
        // would otherwise read freed memory.
        p->setJoint(nullptr);
        p->setBackJoint(nullptr);
        p->setTendonJoint(nullptr);
    }
}

std::vector<b2Vec2> LevelTest::velocities() const {
    std::vector<b2Vec2> out;
    // The parts come in chain order, so the velocity of order n is at index n - 1.
    for (int order = 1; order <= 15; ++order) out.push_back(part(order)->getBody()->GetLinearVelocity());
    return out;
}

b2Vec2 LevelTest::expectedKick(int order, b2Vec2 push) const {
    const float h = 1.0f / 60.0f;
    // Box2D damps the velocity in each step by 1 / (1 + h * damping); with damping 2 that is about
    // 0.968.
    const float d = 1.0f / (1.0f + h * 2.0f);
    // Velocity after two steps under a constant force: the first leaves d * h * F / m, and the
    // second adds the same push and damps the sum, giving h * (d + d * d) * F / m. The factor
    // before F / m is about 0.0317.
    return (h * (d + d * d) / part(order)->getBody()->GetMass()) * push;
}

int LevelTest::effectsStarted() {
    // Starts a silent probe sound just to learn the next id, relying on ids that rise by one per
    // sound. If the last probe had id 4, the next expected id is 5; two effects take 5 and 6, the
    // new probe gets 7, and 7 - 5 = 2.
    const int id = eng::AudioEngine::play2d(binaryDir() + "/app_sound/menu_touch.mp3", false, 0.0f);
    eng::AudioEngine::stop(id);
    // A negative value means there is no earlier probe to compare with, so the result is 0.
    const int started = nextAudioId < 0 ? 0 : id - nextAudioId;
    nextAudioId = id + 1;
    return started;
}

}  // namespace actortest
