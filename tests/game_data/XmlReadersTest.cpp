// The body definition and level map readers on small fixture files, through the application data's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppData.h"
#include "BodyDataXMLParser.h"
#include "MapDataXMLParser.h"
#include "engine/io/FileUtils.h"
#include "game_data/GameDataTestSupport.h"
#include "support/LogCapture.h"

namespace {

using gamedata::DataEnvironment;

// Feeds body definitions and level maps to the XML readers and checks what arrives in the tables
// of the AppData singleton. Some tests go through its load methods, which find files by the search
// paths; others hand a string or file name straight to a reader, whose results land in the same
// tables. Since that instance and the search paths are shared by the whole process, SetUp points
// them at the fixture directory and TearDown undoes this after each test. For level maps, the
// current level has to be set before the load, because it selects the file.
class XmlReadersTest : public ::testing::Test {
protected:
    // The paths are saved before they are replaced, as setSearchPaths() takes the place of the
    // whole list. With the fixture directory as the single entry, a file of the same name
    // elsewhere cannot be picked up by mistake.
    void SetUp() override {
        savedPaths = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({std::string(WRIMBLE_FIXTURES_DIR) + "/game_data/"});
        appData = AppData::getInstance();
    }
    // Destroying the instance gives the next test new tables. Without it, bodies stored by one
    // test would still be counted in the next, since loading bodies does not empty their table.
    void TearDown() override {
        AppData::destroyInstance();
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths);
    }

    // Looks the body up in the table at each call, so the result reflects the latest load. The
    // tests check the pointer before they use it.
    MZBodyData* body(const std::string& id) { return appData->getBodyDataMp().at(id); }
    // Both indexes count from 0 in reading order: shape(head, 1, 2) is the third path of the
    // second fixture.
    static MZShapeData* shape(MZBodyData* body, size_t fixture, size_t index) {
        return body->getFixtureDataVec().at(fixture)->getShapeDataVec().at(index);
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so it outlasts the
    // use of AppData within a test.
    DataEnvironment env;
    std::vector<std::string> savedPaths;
    AppData* appData = nullptr;
};

TEST_F(XmlReadersTest, BodyAttributesAreReadByTheirKind) {
    // The capture has to exist before the load, because the line about the body defined twice is
    // written while the file is read.
    wtest::LogCapture logs;
    appData->loadBodyData();
    MZBodyData* head = body("larvaHead");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->getBodyID(), "larvaHead");
    EXPECT_EQ(head->getImagePath(), "larva_head.png");
    EXPECT_EQ(head->getBodyType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(head->getAngularDamping(), 0.5f);
    EXPECT_FLOAT_EQ(head->getLinearDamping(), 1.25f);
    EXPECT_FLOAT_EQ(head->getShadowLength(), 3);
    EXPECT_FLOAT_EQ(head->getThickness(), 2.5f);
    EXPECT_FLOAT_EQ(head->getGravityScale(), 1);
    EXPECT_TRUE(head->getAllowSleep());
    EXPECT_FALSE(head->getFixedRotation());
    EXPECT_TRUE(head->getBullet());
    EXPECT_FLOAT_EQ(head->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(head->getAnchorPoint().y, 0.25f);

    // Texts that only look like the keywords, numbers read by their leading part, and every attribute
    // that is missing overriding the definition's own default.
    MZBodyData* block = body("blockPlain");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getImagePath(), "block_later.png") << "the later body of an identifier wins";
    EXPECT_EQ(block->getBodyType(), b2_dynamicBody);
    EXPECT_TRUE(block->getFixtureDataVec().empty());
    EXPECT_TRUE(
        logs.contains("bodyData.xml: body \"blockPlain\" is defined twice; the later one is kept, and no "
                      "level that names it is built"));

    struct Case {
        const char* id;
        b2BodyType type;
        bool allowSleep, fixedRotation, bullet;
        float gravityScale;
    };
    // Box2D's own b2BodyDef starts with allowSleep true and gravityScale 1, so the false and 0
    // expected here come from the reader and not from the library's defaults.
    const std::vector<Case> cases = {
        {"edgeBody", b2_staticBody, false, false, false, 0},
        {"circleNoRadius", b2_staticBody, false, false, false, 0},
    };
    for (const Case& c : cases) {
        MZBodyData* b = body(c.id);
        ASSERT_TRUE(b) << c.id;
        EXPECT_EQ(b->getBodyType(), c.type) << c.id;
        EXPECT_EQ(b->getAllowSleep(), c.allowSleep) << c.id;
        EXPECT_EQ(b->getFixedRotation(), c.fixedRotation) << c.id;
        EXPECT_EQ(b->getBullet(), c.bullet) << c.id;
        EXPECT_FLOAT_EQ(b->getGravityScale(), c.gravityScale) << c.id << ": a missing gravity scale reads 0";
        EXPECT_EQ(b->getImagePath(), "") << c.id;
    }
}

TEST_F(XmlReadersTest, OddTextsReadAsTheRulesSay) {
    BodyDataXMLParser* reader = BodyDataXMLParser::create();
    ASSERT_TRUE(reader->parseWithNodeString(R"(<bodies>
        <body bodyID="odd" type="Dynamic" allowSleep="TRUE" fixedRotation="1" bullet="True"
              angularDamping="abc" linearDamping="2.7kg" shadowLength=" 4" anchorX="-0.5e1" anchorY="">
          <fixture density="0.5" friction="abc" restitution="2.75x" shape="box"/>
          <path width="44" height="22" angle="30" x="3" y="4"/>
        </body></bodies>)"));
    MZBodyData* odd = body("odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->getBodyType(), b2_staticBody) << "only the exact \"dynamic\"";
    EXPECT_FALSE(odd->getAllowSleep()) << "only the exact \"true\"";
    EXPECT_FALSE(odd->getFixedRotation());
    EXPECT_FALSE(odd->getBullet());
    // Numbers are taken from the longest leading part that reads as one: "abc" has none and gives
    // 0, "2.7kg" gives 2.7, " 4" gives 4 with its space skipped, and "-0.5e1" gives -5 through its
    // exponent. Such texts do not make the parse fail.
    EXPECT_FLOAT_EQ(odd->getAngularDamping(), 0);
    EXPECT_FLOAT_EQ(odd->getLinearDamping(), 2.7f);
    EXPECT_FLOAT_EQ(odd->getShadowLength(), 4);
    EXPECT_FLOAT_EQ(odd->getAnchorPoint().x, -5);
    EXPECT_FLOAT_EQ(odd->getAnchorPoint().y, 0);
    // The path element stands after its fixture as a sibling, not inside it. The reader ties it to
    // the fixture before it, and that fixture's shape decides which of the path's attributes
    // count.
    ASSERT_EQ(odd->getFixtureDataVec().size(), 1u);
    MZFixtureData* fixture = odd->getFixtureDataVec().at(0);
    EXPECT_FLOAT_EQ(fixture->getDensity(), 0.5f);
    EXPECT_FLOAT_EQ(fixture->getFriction(), 0);
    EXPECT_FLOAT_EQ(fixture->getRestitution(), 2.75f);
    EXPECT_EQ(fixture->getShapeType(), MZFixtureData::SHAPE_BOX);
    MZShapeData* box = shape(odd, 0, 0);
    EXPECT_FLOAT_EQ(box->getSize().width, 44);
    EXPECT_FLOAT_EQ(box->getSize().height, 22);
    EXPECT_FLOAT_EQ(box->getAngle(), 30);
    EXPECT_FLOAT_EQ(box->getPosition().x, 3);
    EXPECT_FLOAT_EQ(box->getPosition().y, 4);
}

// A number that reads as infinite or not a number would spread through the physics world: the body that
// holds one is not stored, and the line names the file, the body and the value. Its neighbours are kept.
TEST_F(XmlReadersTest, ABodyWithANumberThatIsNotFiniteIsNotStored) {
    // The cases spread the bad number over a circle, boxes, a fixture attribute and a joint point.
    // 1e39 is an ordinary number as a double but exceeds the largest float, about 3.4e38, so it
    // becomes infinite once stored as one.
    const struct {
        const char* fixture;  // the inner elements of the body "bad"
        const char* value;
    } cases[] = {
        {R"(<fixture shape="circle" density="1"/><path radius="nan"/>)", R"(radius="nan")"},
        {R"(<fixture shape="box"/><path width="1e39" height="2"/>)", R"(width="1e39")"},
        {R"(<fixture shape="box"/><path width="2" height="2" angle="-inf"/>)", R"(angle="-inf")"},
        {R"(<fixture shape="box" density="NaN"/><path width="2" height="2"/>)", R"(density="NaN")"},
        {R"(<point name="joint" x="infinity" y="0"/>)", R"(x="infinity")"},
    };
    for (const auto& c : cases) {
        // Each case needs empty tables: "good" and "after" from the previous pass would otherwise
        // satisfy the checks below even if this parse stored nothing. The member pointer must be
        // fetched again, since the old instance is gone.
        AppData::destroyInstance();
        appData = AppData::getInstance();
        wtest::LogCapture logs;
        BodyDataXMLParser* reader = BodyDataXMLParser::create();
        // The bad body stands between two good ones, so the checks cover what was stored before
        // the fault and what is read after it. The parse still returns true, because the text is
        // well-formed XML.
        ASSERT_TRUE(reader->parseWithNodeString(
            std::string(R"(<bodies><body bodyID="good"><fixture shape="circle"/>)") +
            R"(<path radius="2"/></body><body bodyID="bad">)" + c.fixture +
            R"(</body><body bodyID="after"/></bodies>)"));
        EXPECT_FALSE(appData->getBodyDataMp().contains("bad")) << c.value;
        EXPECT_TRUE(appData->getBodyDataMp().contains("good")) << c.value;
        EXPECT_TRUE(appData->getBodyDataMp().contains("after")) << c.value << ": the fault is the body's own";
        EXPECT_TRUE(logs.contains(std::string("body \"bad\": ") + c.value + " is not a finite number"))
            << c.value;
    }
}

// The same for a map: one such number anywhere gives no map.
TEST_F(XmlReadersTest, AMapWithANumberThatIsNotFiniteIsNotUsed) {
    // The bad number sits in turn on the map itself, on an item's position, on an item's rotation
    // and on a joint. Unlike a body file, where one body is dropped, a single such number costs
    // the whole map.
    const char* cases[] = {
        R"(<map width="nan" height="10"/>)",
        R"(<map width="10" height="10"><item displayID="a" x="1e39" y="0"/></map>)",
        R"(<map width="10" height="10"><item displayID="a" rotation="inf"/></map>)",
        R"(<map width="10" height="10"><joint jointType="distance" startID="a" endID="b" length="nan"/></map>)",
    };
    for (const char* text : cases) {
        wtest::LogCapture logs;
        // The list is emptied first, so that finding it empty afterwards speaks for this text
        // alone.
        appData->getMapDataVec().clear();
        MapDataXMLParser* reader = MapDataXMLParser::create();
        // The return value tells only that the XML could be read. That the map was refused shows
        // in the empty list and the log line, so a caller that relies on the result alone would
        // miss it.
        ASSERT_TRUE(reader->parseWithNodeString(text));
        EXPECT_TRUE(appData->getMapDataVec().empty()) << text;
        EXPECT_TRUE(logs.contains("is not a finite number; the map is not used")) << text;
    }
    // The next read starts afresh.
    MapDataXMLParser* reader = MapDataXMLParser::create();
    // The same reader object takes a refused map and then a good one. If anything of the refusal
    // stayed in the reader, the second map would be lost too; the list is empty before this, so
    // the one entry has to come from the second text.
    reader->parseWithNodeString(cases[0]);
    ASSERT_TRUE(reader->parseWithNodeString(R"(<map width="10" height="10"/>)"));
    EXPECT_EQ(appData->getMapDataVec().size(), 1u);
}

TEST_F(XmlReadersTest, PointsAndFixturesOfABody) {
    appData->loadBodyData();
    MZBodyData* head = body("larvaHead");
    ASSERT_TRUE(head);
    std::map<std::string, eng::Vec2>& points = head->getJointPointMp();
    // The size is checked before the lookups, because operator[] on a std::map inserts a default
    // point for a missing name and would change the count.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points["neck"].x, -12) << "the later point of a name wins";
    EXPECT_FLOAT_EQ(points["neck"].y, 2);
    EXPECT_FLOAT_EQ(points["mouth"].x, 8.5f);

    ASSERT_EQ(head->getFixtureDataVec().size(), 2u);
    MZFixtureData* circle = head->getFixtureDataVec().at(0);
    EXPECT_FLOAT_EQ(circle->getDensity(), 2);
    EXPECT_FLOAT_EQ(circle->getFriction(), 0.8f);
    EXPECT_FLOAT_EQ(circle->getRestitution(), 0.1f);
    EXPECT_FALSE(circle->getIsSensor());
    EXPECT_EQ(circle->getShapeType(), MZFixtureData::SHAPE_CIRCLE);
    EXPECT_FLOAT_EQ(shape(head, 0, 0)->getRadius(), 11);
    EXPECT_FLOAT_EQ(shape(head, 0, 0)->getPosition().x, 1);
    EXPECT_FLOAT_EQ(shape(head, 0, 0)->getPosition().y, 2);

    MZFixtureData* polygon = head->getFixtureDataVec().at(1);
    EXPECT_TRUE(polygon->getIsSensor());
    EXPECT_FLOAT_EQ(polygon->getFriction(), 0) << "a missing friction reads 0";
    EXPECT_EQ(polygon->getShapeType(), MZFixtureData::SHAPE_POLYGON);
    // A polygon keeps one shape entry for each corner, in reading order, where a circle needs a
    // single entry with a radius. Index 2 is therefore the third corner, at (10, 10).
    ASSERT_EQ(polygon->getShapeDataVec().size(), 3u);
    EXPECT_FLOAT_EQ(shape(head, 1, 2)->getPosition().x, 10);
    EXPECT_FLOAT_EQ(shape(head, 1, 2)->getPosition().y, 10);

    // The bodies can be built.
    b2World world(b2Vec2(0, -10));
    EXPECT_TRUE(head->getCreateBodyFromWorld(&world));
}

TEST_F(XmlReadersTest, PathsFollowTheShapeKindOfTheirFixture) {
    appData->loadBodyData();
    // Edge points: only the modes "anchor" and "control", compared whole and case-sensitively.
    MZBodyData* edge = body("edgeBody");
    ASSERT_TRUE(edge);
    ASSERT_EQ(edge->getFixtureDataVec().size(), 1u);
    EXPECT_EQ(edge->getFixtureDataVec().at(0)->getShapeType(), MZFixtureData::SHAPE_EDGE);
    eng::RefVector<MZShapeData>& points = edge->getFixtureDataVec().at(0)->getShapeDataVec();
    ASSERT_EQ(points.size(), 3u);
    // The order of the points is kept: anchor at x 0, control at 5, anchor at 30. It carries
    // meaning, since a control point belongs between the anchors around it.
    const std::vector<std::pair<float, std::string>> expected = {
        {0, MZShapeData::MODE_ANCHOR}, {5, MZShapeData::MODE_CONTROL}, {30, MZShapeData::MODE_ANCHOR}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(points.at(i)->getPosition().x, expected[i].first) << i;
        EXPECT_EQ(points.at(i)->getMode(), expected[i].second) << i;
    }

    // A circle path without a radius: a circle of radius 0 at the path's point.
    MZBodyData* circle = body("circleNoRadius");
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->getFixtureDataVec().at(0)->getShapeType(), MZFixtureData::SHAPE_CIRCLE);
    EXPECT_FLOAT_EQ(shape(circle, 0, 0)->getRadius(), 0);
    EXPECT_FLOAT_EQ(shape(circle, 0, 0)->getPosition().x, 4);
    EXPECT_FLOAT_EQ(shape(circle, 0, 0)->getPosition().y, -3);

    // A shape kind the reader does not know: the fixture stays without shapes.
    MZBodyData* unknown = body("unknownShape");
    ASSERT_TRUE(unknown);
    // The fixture is still counted, so code that walks a body's fixtures has to cope with an empty
    // shape list.
    ASSERT_EQ(unknown->getFixtureDataVec().size(), 1u);
    EXPECT_TRUE(unknown->getFixtureDataVec().at(0)->getShapeDataVec().empty());
}

TEST_F(XmlReadersTest, ElementsOutsideABodyAndBodiesInsideOneAreIgnored) {
    appData->loadBodyData();
    // The five are larvaHead, blockPlain, edgeBody, circleNoRadius and unknownShape. blockPlain is
    // defined twice in the file but takes one entry, because the table is keyed by identifier.
    EXPECT_EQ(appData->getBodyDataMp().size(), 5u);
    EXPECT_FALSE(appData->getBodyDataMp().contains(""));

    // A parse adds to the table and does not empty it, so the five bodies are removed first; the
    // count of 1 below then belongs to the nested file.
    appData->getBodyDataMp().clear();
    BodyDataXMLParser* reader = BodyDataXMLParser::create();
    EXPECT_TRUE(reader->parseWithFile("bodyData_nested.xml"));
    ASSERT_EQ(appData->getBodyDataMp().size(), 1u);
    MZBodyData* outer = body("outer");
    ASSERT_TRUE(outer);
    // One of the two points is "q", which follows the inner body. If the inner closing tag were
    // taken for the outer one, "q" would be missing, and if the inner content were taken over, the
    // count would not fit.
    EXPECT_EQ(outer->getJointPointMp().size(), 2u) << "the inner body's content is not the outer's";
    EXPECT_TRUE(outer->getJointPointMp().count("q")) << "the outer body goes on after the inner one";
    EXPECT_TRUE(outer->getFixtureDataVec().empty());
}

TEST_F(XmlReadersTest, ACutBodyFileKeepsTheBodiesThatEnded) {
    BodyDataXMLParser* reader = BodyDataXMLParser::create();
    // A body is stored when its own element ends, so "cutComplete" is in the table by the time the
    // parser meets the cut, while "cutOpen" never gets there. A false result therefore does not
    // mean that the table is unchanged.
    EXPECT_FALSE(reader->parseWithFile("bodyData_cut.xml"));
    EXPECT_TRUE(appData->getBodyDataMp().contains("cutComplete"));
    EXPECT_FALSE(appData->getBodyDataMp().contains("cutOpen"));

    // A missing file stores nothing; the table is not emptied by a load.
    reader = BodyDataXMLParser::create();
    EXPECT_FALSE(reader->parseWithFile("noSuchFile.xml"));
    // The one entry is "cutComplete", left from the cut file.
    EXPECT_EQ(appData->getBodyDataMp().size(), 1u);
}

TEST_F(XmlReadersTest, LevelFilesAreNamedByThreeDigits) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "m_000.xml"}, {7, "m_007.xml"}, {12, "m_012.xml"}, {75, "m_075.xml"}, {100, "m_100.xml"}};
    // The number is padded with zeros to three digits: 7 becomes 007, and 100 already fills the
    // width.
    for (const auto& [level, name] : cases) EXPECT_EQ(MapDataXMLParser::getLevelFileName(level), name);

    // The level has to be set before the load, which builds the file name from it: 75 leads to
    // m_075.xml.
    appData->setCurrentLevel(75);
    appData->loadMapData();
    ASSERT_EQ(appData->getMapDataVec().size(), 1u);
    MZMapData* map = appData->getCurrentMapData();
    EXPECT_FLOAT_EQ(map->getWidth(), 440) << "the map element may stand inside another root";
    ASSERT_EQ(map->getDisplayDataVec().size(), 1u);
    EXPECT_EQ(map->getDisplayDataVec().at(0)->getBodyID(), "blockFinish");

    // Loading again replaces the map.
    appData->setCurrentLevel(7);
    // The size has to stay at 1, as an appended map would make it 2. The new map is fetched again
    // below because the pointer taken earlier belongs to the level 75 map that this load replaces.
    appData->loadMapData();
    ASSERT_EQ(appData->getMapDataVec().size(), 1u);
    EXPECT_FLOAT_EQ(appData->getCurrentMapData()->getWidth(), 880);
}

TEST_F(XmlReadersTest, MapAndItemAttributes) {
    appData->setCurrentLevel(7);
    appData->loadMapData();
    MZMapData* map = appData->getCurrentMapData();
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->getX(), 1.5f);
    EXPECT_FLOAT_EQ(map->getY(), -2);
    EXPECT_FLOAT_EQ(map->getWidth(), 880);
    EXPECT_FLOAT_EQ(map->getHeight(), 440);
    // Image paths are kept by name. Comparing the whole map also catches an entry that should not
    // be there, which single lookups would not.
    EXPECT_EQ(map->getBgImageMp(),
              (std::map<std::string, std::string>{{"bgImage", "bg_sky.png"}, {"bgLayer2", "bg_hill.png"}}));

    eng::RefVector<MZDisplayData>& items = map->getDisplayDataVec();
    // The size is asserted before the items are taken by index. Reading order decides the index:
    // "head", "bare", the one with negative depth, and last "nested", which is kept in the same
    // flat list as the others.
    ASSERT_EQ(items.size(), 4u) << "items are read wherever they stand";
    MZDisplayData* head = items.at(0);
    EXPECT_FLOAT_EQ(head->getPosition().x, 55.5f);
    EXPECT_FLOAT_EQ(head->getPosition().y, 99);
    EXPECT_FLOAT_EQ(head->getRotation(), 90);
    EXPECT_EQ(head->getDeep(), 3) << "integers stop at the point";
    EXPECT_EQ(head->getDisplayID(), "head");
    EXPECT_EQ(head->getBodyID(), "larvaHead");
    EXPECT_EQ(head->getType(), "larva");
    EXPECT_EQ(head->getImagePath(), "h.png");

    // An item with little more than its identifier is still stored. Missing numbers read 0 and
    // missing texts read empty, so nothing in the entry tells an absent x from one written as 0.
    MZDisplayData* bare = items.at(1);
    EXPECT_EQ(bare->getDisplayID(), "bare");
    EXPECT_FLOAT_EQ(bare->getPosition().x, 0);
    EXPECT_EQ(bare->getDeep(), 0);
    EXPECT_EQ(bare->getBodyID(), "");

    MZDisplayData* negative = items.at(2);
    EXPECT_FLOAT_EQ(negative->getPosition().x, 0);
    EXPECT_FLOAT_EQ(negative->getPosition().y, 125);
    EXPECT_EQ(negative->getDeep(), -2);
    EXPECT_EQ(items.at(3)->getDisplayID(), "nested");
}

TEST_F(XmlReadersTest, JointsReadTheAttributesOfTheirType) {
    appData->setCurrentLevel(7);
    appData->loadMapData();
    eng::RefVector<MZJointData>& joints = appData->getCurrentMapData()->getJointDataVec();
    // The joints come in file order: revolute, prismatic, distance and one of unknown type. The
    // type selects which attributes are read, and the common ones, such as the two ends and the
    // break time, are read for all of them.
    ASSERT_EQ(joints.size(), 4u);

    MZJointData* revolute = joints.at(0);
    EXPECT_EQ(revolute->getJointType(), "revolute");
    // The identifier is stored as one text, dot included; the reader does not split it into its
    // parts.
    EXPECT_EQ(revolute->getStartID(), "head.neck");
    EXPECT_EQ(revolute->getEndID(), "body1.front");
    EXPECT_TRUE(revolute->getCollideConnected());
    EXPECT_FLOAT_EQ(revolute->getBreakSecond(), 2.5f);
    EXPECT_TRUE(revolute->getUseGuide());
    EXPECT_EQ(revolute->getGuideID(), "g1");
    EXPECT_TRUE(revolute->getUserStartMotor());
    EXPECT_FLOAT_EQ(revolute->getLowerAngle(), -30);
    EXPECT_FLOAT_EQ(revolute->getUpperAngle(), 45);
    EXPECT_FLOAT_EQ(revolute->getMaxMotorTorque(), 100);
    EXPECT_FLOAT_EQ(revolute->getMotorSpeed(), 1.5f);
    // The angles -30 and 45 above are stored all the same, so giving limits does not switch the
    // limit on. Only the separate attribute does.
    EXPECT_FALSE(revolute->getEnableLimit()) << "no enableLimit: the limit is off";
    EXPECT_TRUE(revolute->getEnableMotor());
    EXPECT_FLOAT_EQ(revolute->getLowerTranslation(), 0) << "other types' attributes are not read";
    EXPECT_FLOAT_EQ(revolute->getFrequencyHz(), 0);

    MZJointData* prismatic = joints.at(1);
    EXPECT_FLOAT_EQ(prismatic->getLowerTranslation(), -5);
    EXPECT_FLOAT_EQ(prismatic->getUpperTranslation(), 5);
    EXPECT_FLOAT_EQ(prismatic->getMaxMotorForce(), 20);
    // Motor speed is shared by the revolute and prismatic types, with 1.5 there and 2 here, while
    // the angles stay with the first and the translations with the second.
    EXPECT_FLOAT_EQ(prismatic->getMotorSpeed(), 2);
    EXPECT_TRUE(prismatic->getEnableLimit());
    EXPECT_FALSE(prismatic->getEnableMotor());
    EXPECT_FLOAT_EQ(prismatic->getLowerAngle(), 0);
    EXPECT_FLOAT_EQ(prismatic->getLength(), 0);
    EXPECT_FALSE(prismatic->getCollideConnected());

    MZJointData* distance = joints.at(2);
    EXPECT_FLOAT_EQ(distance->getFrequencyHz(), 4);
    EXPECT_FLOAT_EQ(distance->getDampingRatio(), 0.5f);
    EXPECT_FLOAT_EQ(distance->getLength(), 30);
    EXPECT_FALSE(distance->getEnableLimit());
    // A distance joint has no motor or limit to read, so these fields keep their defaults of 0 and
    // false.
    EXPECT_FLOAT_EQ(distance->getMotorSpeed(), 0);

    // An unknown type (the names are compared whole and case-sensitively) keeps the type defaults and is
    // still appended with its common attributes.
    MZJointData* unknown = joints.at(3);
    EXPECT_EQ(unknown->getJointType(), "Revolute");
    EXPECT_EQ(unknown->getStartID(), "x");
    EXPECT_FALSE(unknown->getCollideConnected()) << "\"True\" is false";
    // The break time is a common attribute, which is why it is read here even though the
    // type-specific fields below stay at their defaults.
    EXPECT_FLOAT_EQ(unknown->getBreakSecond(), 4);
    EXPECT_FLOAT_EQ(unknown->getLowerAngle(), 0);
    EXPECT_FLOAT_EQ(unknown->getLength(), 0);
    EXPECT_FALSE(unknown->getEnableLimit());
}

TEST_F(XmlReadersTest, MotionsInFileOrder) {
    appData->setCurrentLevel(7);
    appData->loadMapData();
    eng::RefVector<MZMotionData>& motions = appData->getCurrentMapData()->getMotionDataVec();
    ASSERT_EQ(motions.size(), 2u);
    EXPECT_EQ(motions.at(0)->getDisplayID(), "block3");
    // The move text is stored as written and not taken apart, so a malformed one would not be
    // noticed at this stage.
    EXPECT_EQ(motions.at(0)->getMove(), "1,0|0,1");
    // A motion without attributes is kept as an entry with empty texts instead of being skipped.
    // Code that uses the list has to expect an empty display identifier.
    EXPECT_EQ(motions.at(1)->getDisplayID(), "");
    EXPECT_EQ(motions.at(1)->getMove(), "");
}

// A map read only in part would be a level with the items after the fault left out: neither a missing file
// nor a cut one gives a map, and the line says which file.
TEST_F(XmlReadersTest, MissingAndCutLevelFilesGiveNoMap) {
    // Both levels look the same to the caller: an empty list and a null current map. Whoever
    // starts a level has to test getCurrentMapData() before using it.
    for (const int level : {42, 10}) {
        wtest::LogCapture logs;
        appData->setCurrentLevel(level);
        appData->loadMapData();
        EXPECT_TRUE(appData->getMapDataVec().empty()) << level;
        EXPECT_EQ(appData->getCurrentMapData(), nullptr) << level;
        // The line carries the file name built from the level, so for level 10 it contains
        // "m_010.xml was not read whole".
        EXPECT_TRUE(logs.contains(MapDataXMLParser::getLevelFileName(level) + " was not read whole"))
            << level;
    }
    // The same text whole is a map.
    MapDataXMLParser* reader = MapDataXMLParser::create();
    ASSERT_TRUE(reader->parseWithNodeString(R"(<map width="300"><item displayID="first"/></map>)"));
    // A whole text gives a map even with no height, so it was the cut and not a missing attribute
    // that kept the level out above.
    ASSERT_EQ(appData->getMapDataVec().size(), 1u);
    EXPECT_EQ(appData->getCurrentMapData()->getDisplayDataVec().size(), 1u);
}

TEST_F(XmlReadersTest, AssemblyFilesGoToTheAssemblyTableUnderTheirKey) {
    appData->setCurrentLevel(7);
    appData->loadMapData();
    // The pointer is kept to show later that the current map is the very same object, and not a
    // new one with equal content.
    MZMapData* level = appData->getCurrentMapData();

    // An assembly is read into the same map type as a level but stored in a separate table by key,
    // so loading one during play does not disturb the current level.
    appData->loadAssembleData(AppData::BOMB_ASSEMBLE_FILE, AppData::BOMB_ASSEMBLE_KEY);
    ASSERT_EQ(appData->getMapDataVec().size(), 1u) << "the level map list is left alone";
    EXPECT_EQ(appData->getCurrentMapData(), level);
    MZMapData* bomb = appData->getAssembleDataMp().at("bombParts");
    ASSERT_TRUE(bomb);
    EXPECT_FLOAT_EQ(bomb->getWidth(), 0);
    ASSERT_EQ(bomb->getDisplayDataVec().size(), 2u);
    EXPECT_EQ(bomb->getDisplayDataVec().at(1)->getBodyID(), "bombPartB");
    EXPECT_FLOAT_EQ(bomb->getDisplayDataVec().at(0)->getPosition().x, -11);
    EXPECT_EQ(bomb->getJointDataVec().size(), 1u);

    // The same key again replaces the entry; another key adds one.
    appData->loadAssembleData("assembleOther.xml", "bombParts");
    appData->loadAssembleData("assembleOther.xml", "other");
    EXPECT_EQ(appData->getAssembleDataMp().size(), 2u);
    EXPECT_EQ(appData->getAssembleDataMp().at("bombParts")->getDisplayDataVec().size(), 1u);

    // The tests above that parse map texts directly set no key and find their maps in the level
    // list. A new reader has to start without one for that to hold.
    MapDataXMLParser* reader = MapDataXMLParser::create();
    EXPECT_EQ(reader->getAssembleKey(), "");
    reader->setAssembleKey("k");
    EXPECT_EQ(reader->getAssembleKey(), "k");
}

}  // namespace
