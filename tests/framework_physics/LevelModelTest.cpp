// The level model and the definitions as owners: what holds what, and what goes when a holder is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "mezarinCppLibs/physics/MZMotionData.h"

using eng::Vec2;

namespace {

// Destruction log shared by the probes below; each probe writes its name when it is destroyed.
std::vector<std::string> destroyed;

// Wraps a model class to make its destruction visible. A derived destructor runs before the base's
// members are destroyed, so a holder logs its own name first and the entries it lets go follow
// after it. The order tests below rely on that.
template <class Base>
struct Probe : Base {
    std::string name;
    ~Probe() override { destroyed.push_back(name); }
    // The new probe is held by the autorelease pool alone. It dies at the next drain unless a list
    // or a retain has taken hold of it before then.
    static Probe* make(const std::string& name) {
        Probe* p = eng::createAutoreleased<Probe>();
        p->name = name;
        return p;
    }
};

class LevelModelTest : public physics_test::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // Cleared after the base SetUp, because that one drains the pool and a probe dying there
        // would still write its name.
        destroyed.clear();
    }
    // Drops the pool's references in the middle of a test. From then on a reference count shows
    // the real holders, and whatever nobody holds is gone.
    static void drain() { eng::AutoreleasePool::current().drain(); }
};

TEST_F(LevelModelTest, FreshJointHasEveryValueZeroFalseOrEmpty) {
    MZJointData* joint = MZJointData::create();
    ASSERT_NE(joint, nullptr);
    // Gathered in an array so that one loop covers them. A new numeric value of the joint has to
    // be added here to be covered.
    const float numbers[] = {
        joint->getLowerAngle(),    joint->getUpperAngle(),       joint->getMaxMotorTorque(),
        joint->getMotorSpeed(),    joint->getLowerTranslation(), joint->getUpperTranslation(),
        joint->getMaxMotorForce(), joint->getFrequencyHz(),      joint->getDampingRatio(),
        joint->getLength(),        joint->getBreakSecond()};
    for (float n : numbers) EXPECT_EQ(n, 0.0f);
    const bool flags[] = {joint->getEnableLimit(), joint->getEnableMotor(), joint->getUserStartMotor(),
                          joint->getCollideConnected(), joint->getUseGuide()};
    for (bool f : flags) EXPECT_FALSE(f);
    for (const std::string& s :
         {joint->getJointType(), joint->getStartID(), joint->getEndID(), joint->getGuideID()})
        EXPECT_EQ(s, "");
}

// A reader that skips an absent attribute leaves these values behind, so code using the model can
// take an empty text or an empty list as "not given".
TEST_F(LevelModelTest, FreshMapItemAndMotionAreEmpty) {
    MZMapData* map = MZMapData::create();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getX(), 0.0f);
    EXPECT_EQ(map->getY(), 0.0f);
    EXPECT_EQ(map->getWidth(), 0.0f);
    EXPECT_EQ(map->getHeight(), 0.0f);
    EXPECT_TRUE(map->getDisplayDataVec().empty());
    EXPECT_TRUE(map->getJointDataVec().empty());
    EXPECT_TRUE(map->getMotionDataVec().empty());
    EXPECT_TRUE(map->getBgImageMp().empty());

    MZDisplayData* item = MZDisplayData::create();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPosition(), Vec2(0, 0));
    EXPECT_EQ(item->getDeep(), 0);
    EXPECT_EQ(item->getRotation(), 0.0f);
    for (const std::string& s :
         {item->getDisplayID(), item->getBodyID(), item->getType(), item->getImagePath()})
        EXPECT_EQ(s, "");

    MZMotionData* motion = MZMotionData::create();
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->getDisplayID(), "");
    EXPECT_EQ(motion->getMove(), "");
}

// The accessors store what they are given: negative limits are not clamped, angles are not
// converted and texts are not parsed. Nearly all the numbers differ from one another, so a setter
// writing to a neighbour's field would show up.
TEST_F(LevelModelTest, AccessorsKeepWhatTheReaderStores) {
    MZJointData* joint = MZJointData::create();
    joint->setLowerAngle(-30);
    joint->setUpperAngle(45);
    joint->setMaxMotorTorque(100);
    joint->setMotorSpeed(-2);
    joint->setLowerTranslation(-44);
    joint->setUpperTranslation(88);
    joint->setMaxMotorForce(7);
    joint->setFrequencyHz(4);
    joint->setDampingRatio(0.5f);
    joint->setLength(22);
    joint->setBreakSecond(3.7f);
    joint->setEnableLimit(true);
    joint->setEnableMotor(true);
    joint->setUserStartMotor(true);
    joint->setCollideConnected(true);
    joint->setUseGuide(true);
    joint->setJointType("distance");
    joint->setStartID("larvaHead1.tendon");
    joint->setEndID("larvaBody2.back");
    joint->setGuideID("g1");
    EXPECT_EQ(joint->getLowerAngle(), -30.0f);
    EXPECT_EQ(joint->getUpperAngle(), 45.0f);
    EXPECT_EQ(joint->getMaxMotorTorque(), 100.0f);
    EXPECT_EQ(joint->getMotorSpeed(), -2.0f);
    EXPECT_EQ(joint->getLowerTranslation(), -44.0f);
    EXPECT_EQ(joint->getUpperTranslation(), 88.0f);
    EXPECT_EQ(joint->getMaxMotorForce(), 7.0f);
    EXPECT_EQ(joint->getFrequencyHz(), 4.0f);
    EXPECT_EQ(joint->getDampingRatio(), 0.5f);
    EXPECT_EQ(joint->getLength(), 22.0f);
    // The f suffix matters: 3.7 has no exact binary form, so the stored float would not equal the
    // double 3.7.
    EXPECT_EQ(joint->getBreakSecond(), 3.7f);
    EXPECT_TRUE(joint->getEnableLimit() && joint->getEnableMotor() && joint->getUserStartMotor() &&
                joint->getCollideConnected() && joint->getUseGuide());
    EXPECT_EQ(joint->getJointType(), "distance");
    EXPECT_EQ(joint->getStartID(), "larvaHead1.tendon");
    EXPECT_EQ(joint->getEndID(), "larvaBody2.back");
    EXPECT_EQ(joint->getGuideID(), "g1");

    MZDisplayData* item = MZDisplayData::create();
    item->setPosition(Vec2(49.5f, 93.5f));
    item->setDeep(-30);
    item->setRotation(90);
    item->setDisplayID("block3");
    item->setBodyID("blockBombA");
    item->setType("guide");
    item->setImagePath("game_guideHand.png");
    EXPECT_EQ(item->getPosition(), Vec2(49.5f, 93.5f));
    EXPECT_EQ(item->getDeep(), -30);
    EXPECT_EQ(item->getRotation(), 90.0f);
    EXPECT_EQ(item->getDisplayID(), "block3");
    EXPECT_EQ(item->getBodyID(), "blockBombA");
    // Stored as the literal text and compared with the constant, which ties TYPE_GUIDE to the
    // spelling "guide".
    EXPECT_EQ(item->getType(), MZDisplayData::TYPE_GUIDE);
    EXPECT_EQ(item->getImagePath(), "game_guideHand.png");

    MZMotionData* motion = MZMotionData::create();
    motion->setDisplayID("block7");
    motion->setMove("1,0|1,0|-2,0");
    EXPECT_EQ(motion->getDisplayID(), "block7");
    EXPECT_EQ(motion->getMove(), "1,0|1,0|-2,0");

    MZMapData* map = MZMapData::create();
    map->setX(1);
    map->setY(2);
    map->setWidth(704);
    map->setHeight(396);
    // The getter gives access to the map's own container. If it returned a copy, this entry would
    // be lost before the check below.
    map->getBgImageMp()["bgColor"] = "87,213,201";
    EXPECT_EQ(map->getX(), 1.0f);
    EXPECT_EQ(map->getY(), 2.0f);
    EXPECT_EQ(map->getWidth(), 704.0f);
    EXPECT_EQ(map->getHeight(), 396.0f);
    EXPECT_EQ(map->getBgImageMp().at("bgColor"), "87,213,201");
}

TEST_F(LevelModelTest, ListsAreTheMapsOwnAndKeepFileOrder) {
    MZMapData* map = MZMapData::create();
    for (const char* id : {"larvaHead1", "larvaBody2", "block1"}) {
        MZDisplayData* item = MZDisplayData::create();
        item->setDisplayID(id);
        map->getDisplayDataVec().pushBack(item);
    }
    map->getJointDataVec().pushBack(MZJointData::create());
    map->getMotionDataVec().pushBack(MZMotionData::create());
    // Needed before the drain: until here the pool is the map's single holder, and draining would
    // destroy the map together with its lists.
    map->retain();
    drain();

    // The lists handed out are the map's own: what was appended through them is there, in order.
    ASSERT_EQ(map->getDisplayDataVec().size(), 3u);
    EXPECT_EQ(map->getDisplayDataVec().at(0)->getDisplayID(), "larvaHead1");
    EXPECT_EQ(map->getDisplayDataVec().at(2)->getDisplayID(), "block1");
    EXPECT_EQ(map->getJointDataVec().size(), 1u);
    EXPECT_EQ(map->getMotionDataVec().size(), 1u);
    // After the pool drained, the map is the only holder of each entry.
    for (MZDisplayData* item : map->getDisplayDataVec()) EXPECT_EQ(item->getReferenceCount(), 1u);
    EXPECT_EQ(map->getJointDataVec().at(0)->getReferenceCount(), 1u);
    // Gives up the last reference, so the map goes here and takes its entries with it.
    map->release();
}

TEST_F(LevelModelTest, ReleasingTheMapReleasesItsEntriesInOrderAndSparesThoseHeldElsewhere) {
    MZMapData* map = Probe<MZMapData>::make("map");
    map->getDisplayDataVec().pushBack(Probe<MZDisplayData>::make("item1"));
    MZDisplayData* shared = Probe<MZDisplayData>::make("item2");
    map->getDisplayDataVec().pushBack(shared);
    map->getJointDataVec().pushBack(Probe<MZJointData>::make("joint1"));
    map->getMotionDataVec().pushBack(Probe<MZMotionData>::make("motion1"));
    // The item now has three holders: pool, list and this test. The drain leaves two and releasing
    // the map leaves one, which is the count checked below.
    shared->retain();  // someone else (a level being built) also holds this item
    map->retain();
    drain();
    EXPECT_TRUE(destroyed.empty());

    map->release();
    // The map comes first because its probe logs before the lists are let go; then display items,
    // joints and motions follow. "item2" is missing as it still has a holder.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"map", "item1", "joint1", "motion1"}));
    EXPECT_EQ(shared->getReferenceCount(), 1u);
    EXPECT_EQ(shared->getDisplayID(), "");  // still a valid object
    shared->release();
    EXPECT_EQ(destroyed.back(), "item2");
}

TEST_F(LevelModelTest, EntryRemovedFromAListIsReleasedByTheMap) {
    MZMapData* map = MZMapData::create();
    map->getMotionDataVec().pushBack(Probe<MZMotionData>::make("motion1"));
    map->getMotionDataVec().pushBack(Probe<MZMotionData>::make("motion2"));
    drain();  // the map lives in the pool no more than its entries do
    // The map is not retained in this test, so the drain removes the last holder of the map and,
    // through it, of both motions. The map is no probe and therefore leaves no name.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"motion1", "motion2"}));
}

TEST_F(LevelModelTest, BodyDefinitionOwnsFixturesWhichOwnShapes) {
    MZBodyData* body = Probe<MZBodyData>::make("body");
    MZFixtureData* fixture0 = Probe<MZFixtureData>::make("fixture0");
    fixture0->getShapeDataVec().pushBack(Probe<MZShapeData>::make("shape0.0"));
    fixture0->getShapeDataVec().pushBack(Probe<MZShapeData>::make("shape0.1"));
    MZFixtureData* fixture1 = Probe<MZFixtureData>::make("fixture1");
    // This shape gets a holder of its own further down, to show that releasing the body passes
    // over an entry somebody else still uses.
    MZShapeData* kept = Probe<MZShapeData>::make("shape1.0");
    fixture1->getShapeDataVec().pushBack(kept);
    body->getFixtureDataVec().pushBack(fixture0);
    body->getFixtureDataVec().pushBack(fixture1);
    // The builders append their own entries after these; they are held the same way.
    body->addShapeAsPolygonToPoint(Vec2(1, 1));
    // Lives on the stack, so a definition that tried to free its user data would fail here.
    int pointee = 42;
    body->setUserData(&pointee);
    fixture0->setUserData(&pointee);
    body->retain();
    kept->retain();
    drain();
    EXPECT_TRUE(destroyed.empty());
    // The raw pointer is still good after the drain because the body's list holds the fixture.
    EXPECT_EQ(fixture0->getReferenceCount(), 1u);
    EXPECT_EQ(fixture0->getShapeDataVec().at(0)->getReferenceCount(), 1u);

    body->release();
    // The release goes depth first: fixture 0 with both of its shapes, then fixture 1. The point
    // added by the builder also goes, but it is no probe and leaves no entry.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"body", "fixture0", "shape0.0", "shape0.1", "fixture1"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pointee, 42);  // user data is forgotten, never freed
    kept->release();
    EXPECT_EQ(destroyed.back(), "shape1.0");
}

// Joint points are looked up by name and come back sorted by it: stored as tendon, back, point0,
// they are read as back, point0, tendon. Do not rely on the order of storing, as one can with the
// display list.
TEST_F(LevelModelTest, NamedPointsAreTheDefinitionsOwnOrderedMap) {
    MZBodyData* body = MZBodyData::create();
    body->getJointPointMp()["tendon"] = Vec2(10, 0);
    body->getJointPointMp()["back"] = Vec2(-10, 0);
    body->getJointPointMp()["point0"] = Vec2(0, 5);
    std::vector<std::string> names;
    for (const auto& [name, point] : body->getJointPointMp()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"back", "point0", "tendon"}));
    EXPECT_EQ(body->getJointPointMp().at("tendon"), Vec2(10, 0));
}

}  // namespace
