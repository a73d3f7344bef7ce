// Content the level cannot build is refused before anything of it reaches Box2D, with one line that names
// the map and the item: bodies Box2D cannot make or the playing field cannot hold, joint values out of
// order or beyond any level's, counts, bomb counts and spike phases the rules cannot play, a level that
// cannot be won, and bomb debris that is not plain debris. What gets past into play and still goes wrong
// ends the level as a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ActorBlock.h"
#include "ActorLarvaLegBody.h"
#include "AppData.h"
#include "BodyDataXMLParser.h"
#include "MapDataXMLParser.h"
#include "MapLayer.h"
#include "engine/app/Director.h"
#include "game_map/MapTestSupport.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "support/LogCapture.h"

namespace {

using eng::Vec2;

MZDisplayData* item(const std::string& id, const std::string& body, Vec2 at) {
    MZDisplayData* d = MZDisplayData::create();
    d->setDisplayID(id);
    d->setBodyID(body);
    d->setPosition(at);
    return d;
}

MZJointData* joint(const std::string& type, const std::string& start, const std::string& end) {
    MZJointData* j = MZJointData::create();
    j->setJointType(type);
    j->setStartID(start);
    j->setEndID(end);
    return j;
}

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(WRIMBLE_FIXTURES_DIR) + "/game_map/content/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Refusal {
    const char* name;
    std::string map;
    LevelReplay::MapEditor edit;
    std::string line;  // a part of the one line
};

class MapRefusal : public maptest::ReplayTest {
protected:
    // Builds the map with the edit and expects it refused with exactly one line of the map layer, naming
    // the map's file.
    void expectRefused(const Refusal& r) {
        SCOPED_TRACE(r.name);
        fresh();
        wtest::LogCapture logs;
        EXPECT_FALSE(replay->build(r.map, false, r.edit));
        std::vector<std::string> mapLines;
        for (const std::string& line : logs.lines) {
            if (line.find("/MapLayer: ") == 1) mapLines.push_back(line);
        }
        ASSERT_EQ(mapLines.size(), 1u) << (mapLines.empty() ? "no line" : mapLines[0]);
        const std::string file = r.map.substr(r.map.rfind('/') + 1);
        EXPECT_NE(mapLines[0].find(file), std::string::npos) << mapLines[0];
        EXPECT_NE(mapLines[0].find(r.line), std::string::npos) << mapLines[0];
        EXPECT_NE(mapLines[0].find("the level is not built"), std::string::npos) << mapLines[0];
    }
};

// An item above t_row's blocks that uses one of the fixture's bodies (read into the body table first).
LevelReplay::MapEditor withBody(const std::string& bodyID) {
    return [bodyID](MZMapData* data) {
        BodyDataXMLParser::create()->parseWithNodeString(fixtureText("unbuildable_bodies.xml"));
        data->getDisplayDataVec().pushBack(item("Q", bodyID, {132, 132}));
    };
}

TEST_F(MapRefusal, BodiesBox2DCannotBuildAreRefusedWithTheItemThatNamesThem) {
    const std::string row = maptest::contentMap("t_row");
    const std::vector<Refusal> cases = {
        {"a circle of radius 1e30", row, withBody("blockHugeCircle"),
         "item \"Q\" has fixture 1: a circle of radius 1e+30"},
        {"a tiny fixture far from its origin", row, withBody("blockTinyFar"),
         "too little rotational inertia"},
        {"a fixture beyond the playing field", row, withBody("blockBeyondReach"),
         "a box reaching beyond 1000"},
        {"a density of 3e38", row, withBody("blockDense"), "a density of 3e+38"},
        {"a polygon of nine points", row, withBody("blockNinePoints"), "a polygon of 9 points"},
        {"a polygon of two points", row, withBody("blockTwoPoints"), "a polygon of 2 points"},
        {"a polygon of collinear points", row, withBody("blockCollinear"), "a polygon of 3 points"},
        {"a chain", row, withBody("blockChain"), "that builds nothing"},
        {"an edge chain on a moving body", row, withBody("blockMovingEdge"), "a chain on a body that moves"},
        {"a keeping point at 3e37", row, withBody("blockFarPoint"), "point \"joint\" beyond 1000"},
        {"a negative friction", row, withBody("blockSlippery"), "a friction of -1"},
        {"a gravity scale of 1e30", row, withBody("blockHeavyFall"), "a gravity scale of 1e+30"},
        // The layer's own move sensors are made from the file's body too.
        {"a move sensor without inertia", row,
         [](MZMapData*) {
             BodyDataXMLParser::create()->parseWithNodeString(fixtureText("unbuildable_bodies.xml"));
             AppData* app = AppData::getInstance();
             app->getBodyDataMp().insert("sensorBodyMove", app->getBodyDataMp().at("blockTinyFar"));
         },
         "body \"sensorBodyMove\" of the move sensors has fixture 1: too little rotational inertia"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

// Images that content files name are looked up inside the resource folders, as every other resource: a name
// that is absolute or climbs out (a device such as /dev/stdin would block the game) refuses the level.
TEST_F(MapRefusal, ImagesNamedOutsideTheResourceFoldersAreRefused) {
    const std::string row = maptest::contentMap("t_row");
    auto bodyWithImage = [](const std::string& image) -> LevelReplay::MapEditor {
        return [image](MZMapData* data) {
            BodyDataXMLParser::create()->parseWithNodeString(
                "<bodyDefinitions><body bodyID=\"blockPictured\" image=\"" + image +
                "\"><fixture shape=\"box\"/><path x=\"0\" y=\"0\" width=\"44\" height=\"44\"/></body>"
                "</bodyDefinitions>");
            data->getDisplayDataVec().pushBack(item("Q", "blockPictured", {132, 132}));
        };
    };
    auto guideWithImage = [](const std::string& image) -> LevelReplay::MapEditor {
        return [image](MZMapData* data) {
            MZDisplayData* guide = item("G", "", {132, 132});
            guide->setType(MZDisplayData::TYPE_GUIDE);
            guide->setImagePath(image);
            data->getDisplayDataVec().pushBack(guide);
        };
    };
    const std::vector<Refusal> cases = {
        {"a body's image on a device", row, bodyWithImage("/dev/stdin"),
         "body \"blockPictured\" of item \"Q\" names its image \"/dev/stdin\" outside the resource folders"},
        {"a body's image above the resources", row, bodyWithImage("../../secret.png"),
         "names its image \"../../secret.png\""},
        {"a guide's image by an absolute path", row, guideWithImage("/etc/passwd"),
         "guide \"G\" names its image \"/etc/passwd\" outside the resource folders"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

TEST_F(MapRefusal, JointValuesBox2DCannotTakeAreRefused) {
    const std::string row = maptest::contentMap("t_row");
    auto add = [](std::function<void(MZJointData*)> set, const char* type, const char* start,
                  const char* end) {
        return [=](MZMapData* data) {
            MZJointData* j = joint(type, start, end);
            set(j);
            data->getJointDataVec().pushBack(j);
        };
    };
    const char* prismatic = MZJointData::TYPE_PRISMATIC;
    const char* revolute = MZJointData::TYPE_REVOLUTE;
    const char* distance = MZJointData::TYPE_DISTANCE;
    const std::vector<Refusal> cases = {
        {"a slide whose lower limit is above its upper", row,
         add(
             [](MZJointData* j) {
                 j->setLowerTranslation(44), j->setUpperTranslation(0), j->setEnableLimit(true);
             },
             prismatic, "S2_0", ""),
         "joint 43 (prismatic S2_0 -> ) has a lower translation above its upper"},
        {"a slide limit off the field", row,
         add([](MZJointData* j) { j->setUpperTranslation(3e38f); }, prismatic, "S2_0", ""),
         "a translation limit beyond 2000"},
        {"a pin whose lower angle is above its upper", row,
         add([](MZJointData* j) { j->setLowerAngle(30), j->setUpperAngle(-30), j->setEnableLimit(true); },
             revolute, "S2_0", ""),
         "a lower angle above its upper"},
        {"a motor of 1e30", row,
         add([](MZJointData* j) { j->setEnableMotor(true), j->setMaxMotorTorque(1e30f); }, revolute, "S2_0",
             ""),
         "a motor force or torque of 1e+30"},
        {"a spring of 1e20 Hz", row,
         add([](MZJointData* j) { j->setFrequencyHz(1e20f); }, distance, "S1_0", "S2_0"),
         "a spring of 1e+20 Hz"},
        {"a length of 3e38", row, add([](MZJointData* j) { j->setLength(3e38f); }, distance, "S1_0", "S2_0"),
         "a length of 3e+38"},
        // Only the larva's tendon and back springs get their values from the map.
        {"a spring of 1e20 Hz between larva parts", row,
         add([](MZJointData* j) { j->setFrequencyHz(1e20f); }, distance, "L03.point0", "L04.point0"),
         "a spring of 1e+20 Hz"},
        {"a negative damping ratio", row,
         add([](MZJointData* j) { j->setDampingRatio(-1); }, distance, "S1_0", "S2_0"),
         "a damping ratio of -1"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

// A default attribute of the map's own DTD gives the slide its lower limit: the values count, wherever
// they come from.
TEST_F(MapRefusal, ALimitOutOfOrderThroughADefaultAttributeIsRefused) {
    const std::string text = R"(<?xml version="1.0"?>
<!DOCTYPE map [<!ATTLIST joint lowerTranslation CDATA "100">]>
<map width="0" height="0">
  <joint jointType="prismatic" startID="S2_0" endID="" upperTranslation="0" enableLimit="true"/>
</map>)";
    expectRefused({"a DTD default lower limit", maptest::contentMap("t_row"),
                   [&text](MZMapData* data) {
                       AppData* app = AppData::getInstance();
                       const size_t before = app->getMapDataVec().size();
                       ASSERT_TRUE(MapDataXMLParser::create()->parseWithNodeString(text));
                       ASSERT_EQ(app->getMapDataVec().size(), before + 1);
                       MZMapData* read = app->getMapDataVec().back();
                       ASSERT_EQ(read->getJointDataVec().size(), 1u);
                       EXPECT_FLOAT_EQ(read->getJointDataVec().at(0)->getLowerTranslation(), 100);
                       data->getJointDataVec().pushBack(read->getJointDataVec().at(0));
                   },
                   "has a lower translation above its upper"});
}

// Bomb counts and spike phases become whole numbers only within what the rules play; no value is
// clamped, and none overflows on its way.
TEST_F(MapRefusal, BombCountsAndSpikePhasesTheRulesCannotPlayAreRefused) {
    auto breakSecond = [](const std::string& start, float value) {
        return [=](MZMapData* data) {
            for (MZJointData* j : data->getJointDataVec()) {
                if (j->getStartID() == start) j->setBreakSecond(value);
            }
        };
    };
    const std::string bombs = maptest::fixtureMap("f_bombRow");
    const std::string spikes = maptest::fixtureMap("f_spikeUnder");
    const std::vector<Refusal> cases = {
        {"a bomb count of 1e30", bombs, breakSecond("B1_0", 1e30f), "a bomb count of 1e+30 (1 to 999)"},
        {"a bomb count of 0", bombs, breakSecond("B1_0", 0.5f), "a bomb count of 0 (1 to 999)"},
        {"a bomb count below 0", bombs, breakSecond("B1_0", -3), "a bomb count of -3"},
        {"a spike phase of -2147483648", spikes, breakSecond("K1_0T", -2147483648.0f),
         "a spike phase of -2.14748e+09"},
        {"a spike phase of 1e30", spikes, breakSecond("K1_0T", 1e30f), "a spike phase of 1e+30"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

TEST_F(MapRefusal, LevelsThatCannotBeWonAreRefused) {
    const std::string row = maptest::contentMap("t_row");
    const std::vector<Refusal> cases = {
        {"no finish block", row,
         [](MZMapData* data) {
             eng::RefVector<MZDisplayData>& items = data->getDisplayDataVec();
             for (MZDisplayData* d : items.snapshot()) {
                 if (d->getBodyID().rfind("blockFinish", 0) == 0) items.eraseObject(d);
             }
         },
         "no finish block"},
        {"two larvae", row,
         [](MZMapData* data) {
             eng::RefVector<MZDisplayData>& items = data->getDisplayDataVec();
             for (MZDisplayData* d : items.snapshot()) {
                 if (d->getBodyID().rfind("larva", 0) != 0) continue;
                 items.pushBack(
                     item(d->getDisplayID() + "b", d->getBodyID(), d->getPosition() + Vec2(0, 88)));
             }
         },
         "two larvae (2 heads, 2 tails)"},
        {"a second head alone", row,
         [](MZMapData* data) {
             data->getDisplayDataVec().pushBack(item("H2", "larvaHead", {132, 132}));
         },
         "two larvae (2 heads, 1 tails)"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

TEST_F(MapRefusal, CountsBeyondWhatALevelUsesAreRefused) {
    const std::string row = maptest::contentMap("t_row");
    auto joints = [](size_t count) {
        return [count](MZMapData* data) {
            while (data->getJointDataVec().size() < count)
                data->getJointDataVec().pushBack(joint("link", "S0_0", "S1_0"));
        };
    };
    const std::vector<Refusal> cases = {
        {"1001 joints", row, joints(1001), "1001 joints (at most 1000)"},
        {"an item a million points away", row,
         [](MZMapData* data) {
             data->getDisplayDataVec().pushBack(item("FAR", "blockStaticA1", {1e6f, 0}));
         },
         "item \"FAR\" at (1e+06, 0) lies outside the level's bounds"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

// The bomb's debris with a piece the rules would take for something else: the head (the real head's grip
// would never be let go), a move sensor, a finish, another bomb; or more pieces than a burst can fly.
TEST_F(MapRefusal, BombDebrisThatIsNotPlainDebrisIsRefused) {
    auto debris = [](std::function<void(MZMapData*)> fill) {
        return [fill](MZMapData*) {
            MZMapData* assembly = MZMapData::create();
            assembly->setSourceName("assembleBlockBomb.xml");
            fill(assembly);
            AppData::getInstance()->getAssembleDataMp().insert(AppData::BOMB_ASSEMBLE_KEY, assembly);
        };
    };
    auto piece = [&debris](const char* bodyID) {
        return debris([bodyID](MZMapData* a) {
            a->getDisplayDataVec().pushBack(item("", "blockBombPartA1", {8, 8}));
            a->getDisplayDataVec().pushBack(item("", bodyID, {24, 8}));
        });
    };
    const std::string bombs = maptest::fixtureMap("f_bombRow");
    const std::vector<Refusal> cases = {
        {"a larva head", bombs, piece("larvaHead"),
         "(larvaHead) is not a plain block; debris is debris only"},
        {"a larva part", bombs, piece("larvaBody"), "(larvaBody) is not a plain block"},
        {"a move sensor", bombs, piece("sensorBodyMove"), "(sensorBodyMove) is not a plain block"},
        {"a finish", bombs, piece("blockFinishA1"), "(blockFinishA1) is not a plain block"},
        {"a bomb", bombs, piece("blockBombA1"), "(blockBombA1) is not a plain block"},
        {"a spike", bombs, piece("spikeA1"), "(spikeA1) is not a plain block"},
        {"257 pieces", bombs, debris([](MZMapData* a) {
             for (int i = 0; i < 257; ++i)
                 a->getDisplayDataVec().pushBack(item("", "blockBombPartA1", {8, 8}));
         }),
         "assembleBlockBomb.xml holds 257 debris pieces (at most 256)"},
    };
    for (const Refusal& r : cases) expectRefused(r);
}

// A map or assembly file of more items than it may hold is not kept while it is read.
TEST_F(MapRefusal, MapFilesPastTheirCountsAreRefusedWhileRead) {
    AppData* app = AppData::getInstance();
    struct Case {
        const char* name;
        std::string key;  // assembly key, "" for a level map
        int items;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a map of 1000 items", "", 1000, true},
        {"a map of 1001 items", "", 1001, false},
        {"an assembly of 256 pieces", "countTest", 256, true},
        {"an assembly of 257 pieces", "countTest", 257, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "<map width=\"100\" height=\"100\">";
        for (int i = 0; i < c.items; ++i) text += "<item bodyID=\"blockStaticA1\" x=\"0\" y=\"0\"/>";
        text += "</map>";
        app->getMapDataVec().clear();
        app->getAssembleDataMp().erase("countTest");
        wtest::LogCapture logs;
        MapDataXMLParser* parser = MapDataXMLParser::create();
        parser->setAssembleKey(c.key);
        parser->parseWithNodeString(text);
        const bool kept =
            c.key.empty() ? !app->getMapDataVec().empty() : app->getAssembleDataMp().contains(c.key);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(logs.contains("the map is not used"), !c.kept);
    }
    app->getAssembleDataMp().erase("countTest");
}

// A body of more fixtures than Box2D's pair buffer takes, or a fixture of more points than any shape has,
// is not kept while it is read.
TEST_F(MapRefusal, BodiesPastTheirCountsAreRefusedWhileRead) {
    AppData* app = AppData::getInstance();
    struct Case {
        const char* name;
        int fixtures;
        int points;  // of an edge chain in the last fixture, 0 for a box
        bool kept;
    };
    const std::vector<Case> cases = {
        {"64 fixtures", 64, 0, true},
        {"65 fixtures", 65, 0, false},
        {"a chain of 65 points", 1, 65, true},
        {"a chain of 66 points", 1, 66, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "<bodies><body bodyID=\"countTest\">";
        for (int i = 0; i < c.fixtures; ++i) {
            if (c.points == 0) {
                text += "<fixture shape=\"box\"/><path width=\"10\" height=\"10\"/>";
                continue;
            }
            text += "<fixture shape=\"edge\"/>";
            for (int k = 0; k < c.points; ++k)
                text += "<path x=\"" + std::to_string(k) + "\" y=\"0\" mode=\"anchor\"/>";
        }
        text += "</body></bodies>";
        app->getBodyDataMp().erase("countTest");
        wtest::LogCapture logs;
        BodyDataXMLParser::create()->parseWithNodeString(text);
        EXPECT_EQ(app->getBodyDataMp().contains("countTest"), c.kept);
        EXPECT_EQ(
            logs.contains(c.points == 0 ? "body \"countTest\": more than 64 fixtures; the body is not used"
                                        : "body \"countTest\": a fixture of more than 65 points"),
            !c.kept);
    }
    app->getBodyDataMp().erase("countTest");
}

// A body just past a wall or the ceiling lies outside the field as surely as one thousands of points away.
TEST_F(MapRefusal, ABlockJustPastTheRightWallOrTheCeilingIsRefused) {
    const std::string row = maptest::contentMap("t_row");
    build(row);
    // The inner faces of the right wall and the ceiling (the walls stand just beyond the centred map).
    const float w = map()->getAreaWidth();
    const float h = map()->getAreaHeight();
    const float right = w + (eng::Director::getInstance()->getWinSize().width - w) / 2 + 13 - 16;
    const float top = h + 210;
    // A moving block without a track (it stays put, and only still blocks count for the screen's height).
    auto at = [](Vec2 p) {
        return
            [p](MZMapData* data) { data->getDisplayDataVec().pushBack(item("EDGE", "blockDynamicA1", p)); };
    };
    const std::string outside = "item \"EDGE\" at";
    expectRefused({"one point past the right wall", row, at({right - 32, 99}), outside});
    expectRefused({"one point over the ceiling", row, at({132, top - 32}), outside});
    // Inside by a point (the box's skin of Box2D's polygon radius included) it is built.
    fresh();
    EXPECT_TRUE(replay->build(row, false, at({right - 34, 99})));
    fresh();
    EXPECT_TRUE(replay->build(row, false, at({132, top - 34})));
}

// Two long display IDs that begin alike are two items, each in the table under its own name.
TEST_F(MapRefusal, LongDisplayIDsAreKeyedWhole) {
    const std::string stem(300, 'x');
    ASSERT_TRUE(replay->build(maptest::contentMap("t_row"), false, [&stem](MZMapData* data) {
        data->getDisplayDataVec().pushBack(item(stem + "A", "blockStaticA1", {0, 132}));
        data->getDisplayDataVec().pushBack(item(stem + "B", "blockStaticA1", {88, 132}));
    }));
    ActorBase* a = map()->getActorMp().at(stem + "A");
    ActorBase* b = map()->getActorMp().at(stem + "B");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NEAR(a->getActorSkin()->getPosition().x, 0, 0.01);
    EXPECT_NEAR(b->getActorSkin()->getPosition().x, 88, 0.01);
    EXPECT_TRUE(map()->getDisplacedActorVec().empty());
}

// An item without an ID takes a generated name that no item of the map uses, before or after it.
TEST_F(MapRefusal, GeneratedNamesAreNoneTheMapUsesInEitherOrder) {
    for (bool unnamedFirst : {true, false}) {
        SCOPED_TRACE(unnamedFirst ? "the unnamed item first" : "the named item first");
        fresh();
        ASSERT_TRUE(replay->build(maptest::contentMap("t_row"), false, [unnamedFirst](MZMapData* data) {
            MZDisplayData* unnamed = item("", "blockStaticA1", {0, 132});
            MZDisplayData* named = item("N001", "blockStaticA1", {88, 132});
            data->getDisplayDataVec().pushBack(unnamedFirst ? unnamed : named);
            data->getDisplayDataVec().pushBack(unnamedFirst ? named : unnamed);
        }));
        ActorBase* named = map()->getActorMp().at("N001");
        ASSERT_TRUE(named);
        EXPECT_NEAR(named->getActorSkin()->getPosition().x, 88, 0.01);
        bool unnamedInTable = false;
        for (const std::string& key : map()->getActorMp().keys()) {
            ActorBase* actor = map()->getActorMp().at(key);
            unnamedInTable =
                unnamedInTable || (actor != named && actor->getBodyID() == "blockStaticA1" &&
                                   std::fabs(actor->getActorSkin()->getPosition().y - 132) < 0.01f);
        }
        EXPECT_TRUE(unnamedInTable) << "the unnamed block keeps a name of its own";
        EXPECT_TRUE(map()->getDisplacedActorVec().empty());
    }
}

// A block destroyed under a leg takes the leg's grip with it in Box2D, and a block broken loose destroys its
// joints: either way the leg forgets the grip, and letting go later destroys nothing twice.
TEST_F(MapRefusal, AGripDestroyedWithItsBlockIsForgotten) {
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken loose" : "destroyed");
        fresh();
        build(maptest::contentMap("t_row"));
        ActorLarvaLegBody* leg = head();
        ASSERT_TRUE(leg->getLegJoint());
        ActorBlock* block = leg->getStepBlock();
        ASSERT_TRUE(block);
        if (broken) {
            block->breakDown();
        } else {
            block->destroy();
        }
        EXPECT_EQ(leg->getLegJoint(), nullptr);
        leg->putLeg();
        runTo(1.0);
    }
}

// Whatever still turns a body into non-numbers in play ends the level as a failure, with a line; the world
// is not stepped on.
TEST_F(MapRefusal, ABodyThatTurnsToNonNumbersEndsTheLevel) {
    build(maptest::contentMap("t_row"));
    runTo(0.5);
    wtest::LogCapture logs;
    maptest::part(map(), 8)->getBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0));
    runTo(1.0);
    EXPECT_TRUE(logs.contains("left the numbers in play; the level ends as a failure"));
    EXPECT_TRUE(map()->getIsGameFinished());
    EXPECT_FALSE(map()->getIsCompletedLevel());
    EXPECT_EQ(replay->getHost()->getCompleteCount(), 1);
    const float clock = map()->getMapClock();
    runTo(2.0);
    EXPECT_FLOAT_EQ(map()->getMapClock(), clock) << "the world is not stepped on";
}

}  // namespace
