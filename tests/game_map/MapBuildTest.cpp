// Building a level: actors by body identifier with their collision filters and lists, the larva numbered in
// file order, its joints, the bounds, display IDs, bomb counts and spike phases, the area rectangle, and the
// end of the level told once.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "ActorBlock.h"
#include "ActorBlockBomb.h"
#include "ActorBlockDynamic.h"
#include "ActorBlockFinish.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "ActorSpike.h"
#include "AppData.h"
#include "MapLayer.h"
#include "engine/app/Director.h"
#include "game_map/MapTestSupport.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "support/LogCapture.h"

namespace {

using eng::Rect;
using eng::Vec2;

constexpr float PI = 3.1415927f;

class MapBuilding : public maptest::ReplayTest {
protected:
    void buildEdited(const std::string& path, const LevelReplay::MapEditor& edit) {
        ASSERT_TRUE(replay->build(path, false, edit)) << path;
    }
    static b2Filter filterOf(ActorBase* actor) { return actor->getBody()->GetFixtureList()->GetFilterData(); }
    static float itemRotation(const std::string& displayID) {
        for (MZDisplayData* d : AppData::getInstance()->getCurrentMapData()->getDisplayDataVec()) {
            if (d->getDisplayID() == displayID) return d->getRotation();
        }
        ADD_FAILURE() << "no item " << displayID;
        return 0;
    }
};

MZDisplayData* item(const std::string& id, const std::string& body, Vec2 at, float rotation = 0) {
    MZDisplayData* d = MZDisplayData::create();
    d->setDisplayID(id);
    d->setBodyID(body);
    d->setPosition(at);
    d->setRotation(rotation);
    return d;
}

MZJointData* revolute(const std::string& start, const std::string& end, float breakSecond = 0) {
    MZJointData* j = MZJointData::create();
    j->setJointType(MZJointData::TYPE_REVOLUTE);
    j->setStartID(start);
    j->setEndID(end);
    j->setBreakSecond(breakSecond);
    return j;
}

// Every actor's class, category and mask come from the prefix of its body identifier.
struct PrefixCase {
    const char* map;
    const char* displayID;
    std::function<bool(ActorBase*)> isClass;
    int32_t category;
    int32_t mask;
};

TEST_F(MapBuilding, ActorsGetTheirClassAndCollisionFilterByBodyIdentifier) {
    const std::vector<PrefixCase> cases = {
        {"t_spike", "L01", [](ActorBase* a) { return dynamic_cast<ActorLarvaLegBody*>(a); }, 4, 9},
        {"t_spike", "L08", [](ActorBase* a) { return dynamic_cast<ActorLarvaBody*>(a); }, 4, 9},
        {"t_spike", "L15", [](ActorBase* a) { return dynamic_cast<ActorLarvaLegBody*>(a); }, 4, 9},
        {"t_spike", "S0_0", [](ActorBase* a) { return typeid(*a) == typeid(ActorBlock); }, 8, 29},
        {"t_spike", "F3_0", [](ActorBase* a) { return dynamic_cast<ActorBlockFinish*>(a); }, 8, 29},
        {"t_spike", "K1_0T", [](ActorBase* a) { return dynamic_cast<ActorSpike*>(a); }, 8, 29},
        {"t_spike", "N001", [](ActorBase* a) { return dynamic_cast<ActorMoveSensor*>(a); }, 16, 72},
        {"t_ferry", "M1_0", [](ActorBase* a) { return typeid(*a) == typeid(ActorBlockDynamic); }, 8, 29},
        {"t_bomb", "B1_0", [](ActorBase* a) { return dynamic_cast<ActorBlockBomb*>(a); }, 8, 29},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + c.displayID);
        fresh();
        build(maptest::contentMap(c.map));
        ActorBase* actor = map()->getActorMp().at(c.displayID);
        ASSERT_TRUE(actor);
        EXPECT_TRUE(c.isClass(actor));
        for (b2Fixture* f = actor->getBody()->GetFixtureList(); f; f = f->GetNext()) {
            EXPECT_EQ(f->GetFilterData().categoryBits, c.category);
            EXPECT_EQ(f->GetFilterData().maskBits, c.mask);
        }
        EXPECT_EQ(map()->getDynamicBlockVec().contains(actor),
                  dynamic_cast<ActorBlockDynamic*>(actor) != nullptr);
        EXPECT_EQ(map()->getSpikeVec().contains(dynamic_cast<ActorSpike*>(actor)),
                  dynamic_cast<ActorSpike*>(actor) != nullptr);
    }
}

TEST_F(MapBuilding, LarvaPartsAreNumberedInFileOrderAndSkinsLayered) {
    build(maptest::contentMap("t_row"));
    eng::RefVector<ActorBase>& parts = map()->getLarvaBody();
    ASSERT_EQ(parts.size(), 15u);
    for (size_t i = 0; i < parts.size(); ++i) {
        char id[24];
        std::snprintf(id, sizeof id, "L%02zu", i + 1);
        EXPECT_EQ(parts.at(i)->getDisplayID(), id);
        EXPECT_EQ(parts.at(i)->getJointOrder(), static_cast<int32_t>(i + 1));
        EXPECT_EQ(parts.at(i)->getActorSkin()->getLocalZOrder(), -20);
    }
    EXPECT_EQ(map()->getLarvaHead(), parts.at(0));
    EXPECT_EQ(map()->getLarvaTail(), parts.at(14));
    EXPECT_EQ(map()->getActorMp().at("S0_0")->getJointOrder(), 0);
    EXPECT_EQ(map()->getActorMp().at("S0_0")->getActorSkin()->getLocalZOrder(), -30);
    // The larva stands with both feet 5.5 points above the block's top face, 22 points apart.
    EXPECT_NEAR(map()->getLarvaLength(), 22, 0.1);
    EXPECT_FLOAT_EQ(map()->getMapClock(), 0);
    EXPECT_FLOAT_EQ(map()->getGridUnit(), 11);
    EXPECT_FLOAT_EQ(map()->getCellUnit(), 44);
    EXPECT_EQ(map()->getMapSize().width, 176);
    EXPECT_FLOAT_EQ(map()->getAreaWidth(), 176);
    EXPECT_FLOAT_EQ(map()->getAreaHeight(), 176);
}

TEST_F(MapBuilding, LarvaJointsKeepTheRestPoseWithinLimitsAroundStraight) {
    build(maptest::contentMap("t_row"));
    for (int order = 1; order <= 14; ++order) {
        SCOPED_TRACE(order);
        ActorLarvaBody* part = maptest::part(map(), order);
        ActorLarvaBody* next = maptest::part(map(), order + 1);
        b2RevoluteJoint* joint = part->getJoint();
        ASSERT_TRUE(joint);
        EXPECT_EQ(joint->GetBodyA(), part->getBody());
        EXPECT_EQ(joint->GetBodyB(), next->getBody());
        EXPECT_TRUE(joint->IsLimitEnabled());
        // d = start skin rotation - end skin rotation when the joint was made (a skin shows the item's
        // counter-clockwise rotation clockwise); the limits are -45 - d and 45 - d.
        const float d = itemRotation(next->getDisplayID()) - itemRotation(part->getDisplayID());
        EXPECT_NEAR(joint->GetLowerLimit(), (-45 - d) * PI / 180, 2e-3);
        EXPECT_NEAR(joint->GetUpperLimit(), (45 - d) * PI / 180, 2e-3);

        b2DistanceJoint* back = part->getBackJoint();
        b2DistanceJoint* tendon = part->getTendonJoint();
        ASSERT_TRUE(back && tendon);
        EXPECT_NEAR(back->GetLength() * 32, 7, 1e-4);
        EXPECT_NEAR(tendon->GetLength() * 32, 6.6, 1e-4);
        // Soft joints spring both ways around their length.
        EXPECT_LE(back->GetMinLength(), 2 * b2_linearSlop);
        EXPECT_GT(back->GetMaxLength(), 1e6);
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, order < 2 || order > 13 ? 14.0f : 20.0f, 0.5f, back->GetBodyA(),
                          back->GetBodyB());
        EXPECT_NEAR(back->GetStiffness(), stiffness, stiffness * 1e-4);
        EXPECT_NEAR(back->GetDamping(), damping, damping * 1e-4);
        b2LinearStiffness(stiffness, damping, 20.0f, 0.5f, tendon->GetBodyA(), tendon->GetBodyB());
        EXPECT_NEAR(tendon->GetStiffness(), stiffness, stiffness * 1e-4);
    }
    EXPECT_EQ(maptest::part(map(), 15)->getJoint(), nullptr);
}

TEST_F(MapBuilding, PartsMadeAtRightAnglesMayTurn45DegreesEitherWayAroundStraight) {
    buildEdited(maptest::contentMap("t_row"), [](MZMapData* data) {
        data->getDisplayDataVec().pushBack(item("X1", "larvaBody", {300, 150}, 0));
        data->getDisplayDataVec().pushBack(item("X2", "larvaBody", {306.8, 150}, 90));
        MZJointData* joint = revolute("X1.joint", "X2");
        joint->setEnableLimit(true);
        data->getJointDataVec().pushBack(joint);
    });
    auto* first = dynamic_cast<ActorLarvaBody*>(map()->getActorMp().at("X1"));
    ASSERT_TRUE(first && first->getJoint());
    // Made with the second part turned 90 degrees: straight is a joint angle of -90 degrees.
    EXPECT_NEAR(first->getJoint()->GetLowerLimit(), -135 * PI / 180, 1e-3);
    EXPECT_NEAR(first->getJoint()->GetUpperLimit(), -45 * PI / 180, 1e-3);
    EXPECT_EQ(first->getJointOrder(), 16);
}

TEST_F(MapBuilding, BoundsSitOnTheScreenEdgesAndTheDebrisFloorAboveTheFloor) {
    build(maptest::contentMap("t_row"));
    const float w = 176, h = 176;
    const float a = (eng::Director::getInstance()->getWinSize().width - w) / 2 + 13;
    std::vector<Vec2> centres;
    for (b2Fixture* f = map()->getBoundsBody()->GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB box = f->GetAABB(0);
        centres.push_back(Vec2(box.GetCenter().x * 32, box.GetCenter().y * 32));
        EXPECT_EQ(f->GetFilterData().categoryBits, 1);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.6f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
    }
    // Box2D lists a body's fixtures newest first.
    ASSERT_EQ(centres.size(), 4u);
    const std::vector<Vec2> expected = {
        {w / 2, h + 220}, {w / 2, -73}, {w + a - 6, (h + 50) / 2}, {-a, (h + 50) / 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(centres[i].x, expected[i].x, 0.01) << i;
        EXPECT_NEAR(centres[i].y, expected[i].y, 0.01) << i;
    }
    int debrisFloors = 0;
    for (b2Body* body = map()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        const b2Filter filter = body->GetFixtureList() ? body->GetFixtureList()->GetFilterData() : b2Filter();
        if (filter.categoryBits != CollisionCategory::DebrisFloor) continue;
        ++debrisFloors;
        const b2AABB box = body->GetFixtureList()->GetAABB(0);
        EXPECT_NEAR(box.upperBound.y * 32, -56, 0.4);
        EXPECT_EQ(filter.maskBits, CollisionCategory::World | CollisionCategory::Block);
        EXPECT_EQ(body->GetUserData().pointer, 0u);
    }
    EXPECT_EQ(debrisFloors, 1);
}

TEST_F(MapBuilding, BombCountIsTruncatedAndSpikePhaseRounded) {
    // The bomb's count comes from the break second cut to an integer: 2.9 gives 2, so the head's landing
    // at 1.3 s starts a count-down that reaches 0 on the third tick (2.6 s) and bursts 0.4 s later.
    buildEdited(maptest::contentMap("t_bomb"), [](MZMapData* data) {
        for (MZJointData* joint : data->getJointDataVec()) {
            if (joint->getStartID().rfind("B1_0", 0) == 0) joint->setBreakSecond(2.9f);
        }
    });
    tapAt({1.0});
    const LevelReplayResult bomb = replay->run(LevelReplay::frameAt(6));
    EXPECT_EQ(bomb.reason, "burst");
    EXPECT_NEAR(bomb.frame, LevelReplay::frameAt(3.03), 1);

    // The spike's phase is the break second rounded, halves away from zero: 2.5 gives 3, so its body is
    // active from 0.3 s after tick 3 (2.6 s) and not before.
    fresh();
    buildEdited(maptest::contentMap("t_spike"), [](MZMapData* data) {
        for (MZJointData* joint : data->getJointDataVec()) {
            if (joint->getStartID().rfind("K1_0T", 0) == 0) joint->setBreakSecond(2.5f);
        }
    });
    ActorBase* spike = map()->getActorMp().at("K1_0T");
    ASSERT_TRUE(spike);
    runTo(0.5);
    EXPECT_FALSE(spike->getBody()->IsEnabled());
    runTo(2.85);
    EXPECT_FALSE(spike->getBody()->IsEnabled());
    runTo(2.97);
    EXPECT_TRUE(spike->getBody()->IsEnabled());
}

// Every body that names an actor names one the map holds: in the table, or displaced from it by a later
// item of its ID. A body left behind by an actor the map let go would point at freed memory.
void expectEveryActorBodyHeldByTheMap(MapLayer* map) {
    std::set<const MZActor*> held;
    for (const std::string& key : map->getActorMp().keys()) held.insert(map->getActorMp().at(key));
    for (ActorBase* actor : map->getDisplacedActorVec()) held.insert(actor);
    for (b2Body* body = map->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        if (const MZActor* actor = MZActor::fromBody(body)) {
            EXPECT_TRUE(held.count(actor)) << "a body of an actor the map does not hold";
        }
    }
}

TEST_F(MapBuilding, LaterItemWithTheSameDisplayIDTakesTheTableEntryAndTheEarlierStaysInPlay) {
    wtest::LogCapture logs;
    buildEdited(maptest::contentMap("t_ferry"), [](MZMapData* data) {
        data->getDisplayDataVec().pushBack(item("M1_0", "blockDynamicA1", {88, 99}));
    });
    ActorBase* inTable = map()->getActorMp().at("M1_0");
    ASSERT_TRUE(inTable);
    EXPECT_NEAR(inTable->getActorSkin()->getPosition().y, 99, 0.01);
    EXPECT_TRUE(logs.contains("test/t_ferry.xml: a second item \"M1_0\""));
    // The earlier one stays in the moving blocks' list, alive, its body in the world.
    ASSERT_EQ(map()->getDynamicBlockVec().size(), 2u);
    ActorBase* earlier = map()->getDynamicBlockVec().at(0);
    EXPECT_NE(earlier, inTable);
    EXPECT_EQ(map()->getDynamicBlockVec().at(1), inTable);
    EXPECT_FALSE(earlier->getIsDestroyed());
    ASSERT_TRUE(earlier->getBody());
    EXPECT_TRUE(map()->getDisplacedActorVec().contains(earlier));
    expectEveryActorBodyHeldByTheMap(map());
    runTo(3);
    EXPECT_FALSE(earlier->getIsDestroyed());
    expectEveryActorBodyHeldByTheMap(map());
    // Leaving the stage destroys it with the others.
    map()->onExit();
    EXPECT_TRUE(earlier->getIsDestroyed());
}

// A larva part whose ID a later block takes stays the larva's: it keeps its joint order and its place as
// head, and the level is built.
TEST_F(MapBuilding, ALarvaPartWhoseIDABlockTakesStaysInTheLarva) {
    buildEdited(maptest::contentMap("t_row"), [](MZMapData* data) {
        data->getDisplayDataVec().pushBack(item("L01", "blockStaticA1", {0, 132}));
    });
    ASSERT_TRUE(head());
    EXPECT_EQ(head()->getBodyID().rfind("larvaHead", 0), 0u);
    EXPECT_EQ(head()->getJointOrder(), 1);
    EXPECT_EQ(map()->getLarvaBody().size(), 15u);
    EXPECT_EQ(map()->getActorMp().at("L01")->getBodyID(), "blockStaticA1");
    expectEveryActorBodyHeldByTheMap(map());
}

// Maps whose display IDs clash: with each other, with nothing, or with the names the layer makes itself.
struct NamingCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> items;  // display ID, body identifier
    std::vector<std::string> expectedIDs;                    // present in the table after the build
    size_t larvaParts;                                       // left in the larva's list
};

TEST_F(MapBuilding, ClashingDisplayIDsLeaveNoBodyBehind) {
    const std::vector<NamingCase> cases = {
        {"two blocks of one ID", {{"Q", "blockStaticA1"}, {"Q", "blockStaticA1"}}, {"Q", "N001", "N002"}, 15},
        {"a larva part's ID on a block", {{"L08", "blockStaticA1"}}, {"L08", "N001", "N002"}, 15},
        {"items without an ID",
         {{"", "blockStaticA1"}, {"", "blockStaticA1"}},
         {"N001", "N002", "N003", "N004"},
         15},
        {"the names the layer makes",
         {{"N001", "blockStaticA1"}, {"N003", "blockStaticA1"}},
         {"N001", "N002", "N003", "N004"},
         15},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const bool built = replay->build(maptest::contentMap("t_row"), false, [&c](MZMapData* data) {
            float x = 0;
            for (const auto& [id, body] : c.items) {
                data->getDisplayDataVec().pushBack(item(id, body, {x, 132}));
                x += 44;
            }
        });
        ASSERT_TRUE(built);
        for (const std::string& id : c.expectedIDs) EXPECT_TRUE(map()->getActorMp().at(id)) << id;
        // The move sensors took generated names of their own.
        ASSERT_TRUE(map()->getHeadSensor() && map()->getTailSensor());
        EXPECT_EQ(map()->getActorMp().at(map()->getHeadSensor()->getDisplayID()), map()->getHeadSensor());
        EXPECT_EQ(map()->getActorMp().at(map()->getTailSensor()->getDisplayID()), map()->getTailSensor());
        EXPECT_EQ(map()->getLarvaBody().size(), c.larvaParts);
        expectEveryActorBodyHeldByTheMap(map());
        tapAt({1.0, 2.0});
        runTo(3);
        expectEveryActorBodyHeldByTheMap(map());
    }
}

TEST_F(MapBuilding, GeneratedNamesPassOverTheMapsOwnIDs) {
    buildEdited(maptest::contentMap("t_row"), [](MZMapData* data) {
        data->getDisplayDataVec().pushBack(item("N001", "blockStaticA1", {0, 132}));
        data->getDisplayDataVec().pushBack(item("N004", "blockStaticA1", {44, 132}));
    });
    EXPECT_EQ(map()->getHeadSensor()->getDisplayID(), "N002");
    EXPECT_EQ(map()->getTailSensor()->getDisplayID(), "N003");
    MZMapData* extra = MZMapData::create();
    extra->getDisplayDataVec().pushBack(item("A", "blockStaticA1", {300, 300}));
    eng::RefVector<ActorBase> made = map()->createActor(extra, Vec2(0, 0));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.at(0)->getDisplayID(), "N005");
    EXPECT_EQ(map()->getActorMp().at("N004")->getActorSkin()->getPosition().x, 44);
}

// Joints that Box2D cannot make: both ends on one body, or a spring whose end names no actor.
TEST_F(MapBuilding, JointsWithoutTwoBodiesAreSkippedAndLogged) {
    struct JointCase {
        const char* type;
        const char* start;
        const char* end;
        const char* logged;
    };
    const std::vector<JointCase> cases = {
        {MZJointData::TYPE_REVOLUTE, "S0_0.a", "S0_0.b", "joins \"S0_0\" to itself"},
        {MZJointData::TYPE_PRISMATIC, "S1_0", "S1_0", "joins \"S1_0\" to itself"},
        {MZJointData::TYPE_DISTANCE, "L03.back", "L03.tendon", "joins \"L03\" to itself"},
        {MZJointData::TYPE_DISTANCE, "L03.back", "Nowhere.back", "end \"Nowhere.back\" names no actor"},
    };
    build(maptest::contentMap("t_row"));
    const int32_t jointsOfTheLevel = map()->getWorld()->GetJointCount();
    for (const JointCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.start + " -> " + c.end);
        fresh();
        wtest::LogCapture logs;
        size_t number = 0;
        ASSERT_TRUE(replay->build(maptest::contentMap("t_row"), false, [&](MZMapData* data) {
            MZJointData* j = revolute(c.start, c.end);
            j->setJointType(c.type);
            data->getJointDataVec().pushBack(j);
            number = data->getJointDataVec().size();
        }));
        const std::string line = "test/t_row.xml: joint " + std::to_string(number) + " (" + c.type + " " +
                                 c.start + " -> " + c.end + ") " + c.logged + "; skipped";
        EXPECT_TRUE(logs.contains(line)) << line;
        EXPECT_EQ(map()->getWorld()->GetJointCount(), jointsOfTheLevel);
        runTo(0.5);
    }
}

// A pin or a slide whose end names no actor holds its start to the world's bounds.
TEST_F(MapBuilding, APinOrSlideWhoseEndNamesNoActorHoldsToTheBounds) {
    build(maptest::contentMap("t_row"));
    const int32_t jointsOfTheLevel = map()->getWorld()->GetJointCount();
    for (const char* type : {MZJointData::TYPE_REVOLUTE, MZJointData::TYPE_PRISMATIC}) {
        SCOPED_TRACE(type);
        fresh();
        wtest::LogCapture logs;
        ASSERT_TRUE(replay->build(maptest::contentMap("t_row"), false, [type](MZMapData* data) {
            MZJointData* j = revolute("S2_0", "Nowhere.b");
            j->setJointType(type);
            data->getJointDataVec().pushBack(j);
        }));
        EXPECT_FALSE(logs.contains("skipped"));
        ASSERT_EQ(map()->getWorld()->GetJointCount(), jointsOfTheLevel + 1);
        b2Body* block = map()->getActorMp().at("S2_0")->getBody();
        bool toTheBounds = false;
        for (b2JointEdge* edge = block->GetJointList(); edge; edge = edge->next)
            toTheBounds = toTheBounds || edge->other == map()->getBoundsBody();
        EXPECT_TRUE(toTheBounds);
        runTo(0.5);
    }
}

TEST_F(MapBuilding, PlainBombPrefixAndDebrisPiecesArePlainBlocks) {
    buildEdited(maptest::contentMap("t_row"), [](MZMapData* data) {
        // A body whose identifier begins with "blockBomb" but not "blockBombA".
        MZBodyData* odd = MZBodyData::create();
        odd->setBodyID("blockBombZ1");
        odd->addFixture();
        odd->setShapeAsBox(eng::Size(33, 33), 0, Vec2(16.5, 16.5));
        AppData::getInstance()->getBodyDataMp().insert("blockBombZ1", odd);
        data->getDisplayDataVec().pushBack(item("Z", "blockBombZ1", {0, 132}));
        data->getDisplayDataVec().pushBack(item("P", "blockBombPartA1", {88, 150}));
    });
    ActorBase* odd = map()->getActorMp().at("Z");
    ActorBase* piece = map()->getActorMp().at("P");
    ASSERT_TRUE(odd && piece);
    EXPECT_EQ(typeid(*odd), typeid(ActorBlock));
    EXPECT_EQ(typeid(*piece), typeid(ActorBlock));
    EXPECT_EQ(filterOf(odd).maskBits, 29);
    EXPECT_EQ(filterOf(piece).categoryBits, 8);
    EXPECT_EQ(filterOf(piece).maskBits, 33);
    EXPECT_FALSE(map()->getDynamicBlockVec().contains(odd));
}

TEST_F(MapBuilding, LaterPassesGetGeneratedDisplayIDs) {
    build(maptest::contentMap("t_row"));
    // The first pass keeps the file's names; the move sensors took N001 and N002.
    EXPECT_EQ(map()->getSafeDisplayID("S0_0"), "S0_0");
    MZMapData* extra = MZMapData::create();
    extra->getDisplayDataVec().pushBack(item("A", "blockStaticA1", {300, 300}));
    extra->getDisplayDataVec().pushBack(item("B", "blockStaticA1", {350, 300}));
    eng::RefVector<ActorBase> made = map()->createActor(extra, Vec2(10, 0));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made.at(0)->getDisplayID(), "N003");
    EXPECT_EQ(made.at(1)->getDisplayID(), "N004");
    EXPECT_NEAR(made.at(0)->getActorSkin()->getPosition().x, 310, 0.01);
    // Within one pass the same item ID always gives the same name.
    EXPECT_EQ(map()->getSafeDisplayID("A"), "N003");
    EXPECT_EQ(map()->getActorMp().at("N004"), made.at(1));
}

TEST_F(MapBuilding, AreaRectangleCoversTheBlocksAndOnlyStaticBlocksRaiseIt) {
    struct AreaCase {
        std::string map;
        Rect rect;
    };
    const std::vector<AreaCase> cases = {
        {maptest::contentMap("t_row"), Rect(0, 0, 165, 44)},
        // The tutorial: the finish block at (0, 2) is the highest; the blocks reach to column 5.
        {"m_000.xml", Rect(0, 0, 253, 132)},
        // The moving block up and to the right widens the rectangle but does not raise it.
        {maptest::fixtureMap("f_warn"), Rect(0, 0, 77, 88)},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.map);
        fresh();
        build(c.map);
        const Rect r = map()->getAreaShapeRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.rect.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, 0);
        EXPECT_FLOAT_EQ(r.size.width, c.rect.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.rect.size.height);
    }
}

TEST_F(MapBuilding, SnapPutsEachCoordinateOnItsGridSquareCentre) {
    build(maptest::contentMap("t_row"));
    const std::vector<std::pair<Vec2, Vec2>> cases = {
        {{5.5, 5.5}, {5.5, 5.5}},     {{0, 0}, {-5.5, -5.5}},       {{11, 10.9}, {16.5, 5.5}},
        {{-5.5, -6}, {-5.5, -5.5}},   {{27.4, 49.6}, {27.5, 49.5}}, {{-16.5, 21.9}, {-16.5, 16.5}},
        {{71.6, 93.4}, {71.5, 93.5}},
    };
    for (const auto& [in, out] : cases) {
        const Vec2 got = map()->getSnapGridPoint(in);
        EXPECT_FLOAT_EQ(got.x, out.x) << in.x;
        EXPECT_FLOAT_EQ(got.y, out.y) << in.y;
    }
}

TEST_F(MapBuilding, EndOfTheLevelIsToldOnce) {
    build(maptest::contentMap("t_row"));
    map()->completeLevel(false);
    map()->completeLevel(true);
    map()->completeLevel(false);
    EXPECT_EQ(replay->getHost()->getCompleteCount(), 1);
    EXPECT_TRUE(map()->getIsGameFinished());
    EXPECT_FALSE(map()->getIsCompletedLevel());
}

TEST_F(MapBuilding, MapsThatCannotBePlayedAreRefused) {
    // No larva: the steps, pushes and contact rules all work on its legs. One line says why.
    {
        wtest::LogCapture logs;
        EXPECT_FALSE(replay->build(maptest::contentMap("t_row"), false, [](MZMapData* data) {
            eng::RefVector<MZDisplayData>& items = data->getDisplayDataVec();
            for (MZDisplayData* d : items.snapshot()) {
                if (d->getBodyID().rfind("larva", 0) == 0) items.eraseObject(d);
            }
        }));
        std::vector<std::string> mapLines;
        for (const std::string& line : logs.lines) {
            if (line.find("MapLayer") != std::string::npos) mapLines.push_back(line);
        }
        ASSERT_EQ(mapLines.size(), 1u);
        EXPECT_NE(mapLines[0].find("test/t_row.xml: no larva head or tail; the level is not built"),
                  std::string::npos)
            << mapLines[0];
    }
    fresh();
    EXPECT_FALSE(replay->build("test/t_none.xml"));
    // An item whose body has no definition (a body file damaged or cut short) would be left out, and the
    // level played without it: it is refused, and the line names the item and its body.
    fresh();
    {
        wtest::LogCapture logs;
        EXPECT_FALSE(replay->build(maptest::contentMap("t_row"), false, [](MZMapData* data) {
            data->getDisplayDataVec().pushBack(item("Q", "blockNowhere", {0, 132}));
        }));
        EXPECT_TRUE(logs.contains(
            "test/t_row.xml: no body definition \"blockNowhere\" for item \"Q\"; the level is not built"));
    }
}

}  // namespace
