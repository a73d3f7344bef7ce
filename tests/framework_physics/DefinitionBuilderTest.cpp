// Body, fixture and shape definitions: defaults and the builder operations the readers and layers use.
#include <gtest/gtest.h>

#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZFixtureData.h"
#include "mezarinCppLibs/physics/MZShapeData.h"

using eng::Size;
using eng::Vec2;

namespace {

// The fixture adds nothing to PoolTest: the definitions are plain autoreleased data, so these
// tests need no Box2D world. The captured log serves the test of missing indexes at the end.
class DefinitionBuilderTest : public physics_test::PoolTest {};

// Later tests lean on these values to recognise an untouched entry: density 0.5 and category 1
// mark a fixture that no setter reached, and mode "anchor" is what a shape has before an edge call
// sets it. Change a default here and those checks have to follow.
TEST_F(DefinitionBuilderTest, FreshDefinitionsHoldTheirDefaults) {
    MZShapeData* shape = MZShapeData::create();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getPosition(), Vec2(0, 0));
    EXPECT_EQ(shape->getSize(), Size(0, 0));
    EXPECT_EQ(shape->getRadius(), 0.0f);
    EXPECT_EQ(shape->getAngle(), 0.0f);
    EXPECT_EQ(shape->getMode(), "anchor");

    MZFixtureData* fixture = MZFixtureData::create();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->getDensity(), 0.5f);
    EXPECT_EQ(fixture->getFriction(), 0.5f);
    EXPECT_EQ(fixture->getRestitution(), 0.5f);
    EXPECT_EQ(fixture->getCategoryBits(), 1);
    // With Box2D's filter rule, a full 16-bit mask accepts every category, and group 0 leaves the
    // decision to category and mask.
    EXPECT_EQ(fixture->getMaskBits(), 0xFFFF);
    EXPECT_EQ(fixture->getGroupIndex(), 0);
    EXPECT_FALSE(fixture->getIsSensor());
    EXPECT_EQ(fixture->getUserData(), nullptr);
    EXPECT_EQ(fixture->getShapeType(), "");
    EXPECT_TRUE(fixture->getShapeDataVec().empty());

    MZBodyData* body = MZBodyData::create();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(body->getPosition(), Vec2(0, 0));
    EXPECT_EQ(body->getBodyType(), b2_staticBody);
    EXPECT_EQ(body->getAngularDamping(), 0.0f);
    EXPECT_EQ(body->getLinearDamping(), 0.0f);
    EXPECT_EQ(body->getShadowLength(), 0.0f);
    EXPECT_EQ(body->getThickness(), 0.0f);
    EXPECT_EQ(body->getGravityScale(), 1.0f);
    EXPECT_EQ(body->getRotation(), 0.0f);
    EXPECT_EQ(body->getDeep(), 0);
    EXPECT_TRUE(body->getAllowSleep());
    EXPECT_FALSE(body->getFixedRotation());
    EXPECT_FALSE(body->getBullet());
    EXPECT_EQ(body->getUserData(), nullptr);
    EXPECT_EQ(body->getBodyID(), "");
    EXPECT_EQ(body->getImagePath(), "");
    EXPECT_TRUE(body->getFixtureDataVec().empty());
    EXPECT_TRUE(body->getJointPointMp().empty());
}

// These getters can change the definition: asking for the last fixture or shape of an empty one
// appends it first and then returns its index. A caller can therefore use the returned index at
// once, but must not treat the call as a plain read.
TEST_F(DefinitionBuilderTest, LastIndexesAppendWhatIsMissing) {
    MZBodyData* body = MZBodyData::create();
    EXPECT_EQ(body->getLastFixtureIndex(), 0);
    EXPECT_EQ(body->getFixtureDataVec().size(), 1u);
    EXPECT_EQ(body->getLastFixtureIndex(), 0);  // asking again appends nothing
    EXPECT_TRUE(body->getFixtureDataVec().at(0)->getShapeDataVec().empty());

    // Fixture 0 exists by now but has no shape, so this call appends one shape to it and leaves
    // the fixture count alone.
    EXPECT_EQ(body->getLastShapeIndex(), 0);
    EXPECT_EQ(body->getFixtureDataVec().at(0)->getShapeDataVec().size(), 1u);
    body->addShapeForFixtureIndex(0);
    EXPECT_EQ(body->getLastShapeIndexForFixtureIndex(0), 1);

    body->addFixture();
    // The index moves from 0 to 1 with no further append, because the list is no longer empty.
    EXPECT_EQ(body->getLastFixtureIndex(), 1);
    EXPECT_EQ(body->getLastShapeIndex(), 0);  // the new fixture got its first shape
    EXPECT_EQ(body->getFixtureDataVec().at(1)->getShapeDataVec().size(), 1u);
    // Fixture 0 keeps its two shapes: the append in getLastShapeIndex touched just the fixture
    // that is last at the time of the call.
    EXPECT_EQ(body->getFixtureDataVec().at(0)->getShapeDataVec().size(), 2u);

    // A fresh empty body gets both a fixture and a shape from getLastShapeIndex.
    MZBodyData* other = MZBodyData::create();
    EXPECT_EQ(other->getLastShapeIndex(), 0);
    ASSERT_EQ(other->getFixtureDataVec().size(), 1u);
    EXPECT_EQ(other->getFixtureDataVec().at(0)->getShapeDataVec().size(), 1u);
}

// The add forms write to whichever fixture is last. The first point finds an empty body and brings
// fixture 0 into being; addFixture then moves the target, so the three edge points land in fixture
// 1 and leave the polygon as it is.
TEST_F(DefinitionBuilderTest, AddedPointsGoToTheLastFixtureWithTheirModes) {
    MZBodyData* body = MZBodyData::create();
    body->addShapeAsPolygonToPoint(Vec2(0, 0));
    body->addShapeAsPolygonToPoint(Vec2(10, 0));
    body->addShapeAsPolygonToPoint(Vec2(0, 10));
    body->addFixture();
    body->addShapeAsEdgeToAnchorPoint(Vec2(1, 2));
    body->addShapeAsEdgeToControlPoint(Vec2(3, 4));
    body->addShapeAsEdgeToAnchorPoint(Vec2(5, 6));

    auto& fixtures = body->getFixtureDataVec();
    ASSERT_EQ(fixtures.size(), 2u);
    EXPECT_EQ(fixtures.at(0)->getShapeType(), "polygon");
    // Three calls give exactly three shapes: neither the fixture made for the first point nor the
    // one from addFixture brings an empty shape along that would shift the indexes.
    ASSERT_EQ(fixtures.at(0)->getShapeDataVec().size(), 3u);
    EXPECT_EQ(fixtures.at(0)->getShapeDataVec().at(1)->getPosition(), Vec2(10, 0));

    EXPECT_EQ(fixtures.at(1)->getShapeType(), "edge");
    auto& edge = fixtures.at(1)->getShapeDataVec();
    ASSERT_EQ(edge.size(), 3u);
    const char* modes[] = {"anchor", "control", "anchor"};
    const Vec2 points[] = {{1, 2}, {3, 4}, {5, 6}};
    // The mode belongs to the single point, not to the fixture, so the sequence anchor, control,
    // anchor has to survive in the order of the calls.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(edge.at(i)->getMode(), modes[i]) << i;
        EXPECT_EQ(edge.at(i)->getPosition(), points[i]) << i;
    }
}

TEST_F(DefinitionBuilderTest, SetFormsChangeTheNamedShapeAndFixture) {
    MZBodyData* body = MZBodyData::create();
    body->addShapeAsEdgeToAnchorPoint(Vec2(0, 0));
    body->addShapeAsEdgeToAnchorPoint(Vec2(5, 5));
    body->addFixture();
    body->addShapeAsPolygonToPoint(Vec2(1, 1));

    // Explicit indexes reach the first fixture although the second is the last one.
    body->setShapeAsEdgeToControlPoint(Vec2(7, 8), 1, 0);
    // The indexes run shape first, then fixture: (1, 0) is the second point of the first fixture.
    // The pointer is kept so that the next set call can be seen to edit this same object and not
    // to replace it.
    MZShapeData* changed = body->getFixtureDataVec().at(0)->getShapeDataVec().at(1);
    EXPECT_EQ(changed->getMode(), "control");
    EXPECT_EQ(changed->getPosition(), Vec2(7, 8));
    body->setShapeAsEdgeToAnchorPoint(Vec2(9, 9), 1, 0);
    EXPECT_EQ(changed->getMode(), "anchor");

    // The short forms mean the last fixture; a polygon point keeps the mode it had.
    body->setShapeAsPolygonToPoint(Vec2(4, 4), 0);
    // With the fixture index left out, shape 0 of fixture 1 is meant: its point goes from (1, 1)
    // to (4, 4).
    MZShapeData* last = body->getFixtureDataVec().at(1)->getShapeDataVec().at(0);
    EXPECT_EQ(last->getPosition(), Vec2(4, 4));
    EXPECT_EQ(body->getFixtureDataVec().at(1)->getShapeType(), "polygon");

    // Turning a fixture's shape type with a set form leaves its other shapes in place.
    body->setShapeAsEdgeToAnchorPoint(Vec2(2, 2), 0, 1);
    EXPECT_EQ(body->getFixtureDataVec().at(1)->getShapeType(), "edge");
    EXPECT_EQ(body->getFixtureDataVec().at(0)->getShapeDataVec().size(), 2u);
}

// setShapeAsBox works on the first shape of a fixture and creates what is missing on the way
// there. A second call finds fixture and shape in place and overwrites them, so repeated calls do
// not pile up boxes.
TEST_F(DefinitionBuilderTest, BoxOnEmptyDefinitionAppendsOneFixtureWithOneShapeAndThenReusesIt) {
    MZBodyData* body = MZBodyData::create();
    body->setShapeAsBox(Size(20, 10));
    auto& fixtures = body->getFixtureDataVec();
    ASSERT_EQ(fixtures.size(), 1u);
    auto& shapes = fixtures.at(0)->getShapeDataVec();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(fixtures.at(0)->getShapeType(), "box");
    EXPECT_EQ(shapes.at(0)->getSize(), Size(20, 10));
    EXPECT_EQ(shapes.at(0)->getAngle(), 0.0f);
    EXPECT_EQ(shapes.at(0)->getPosition(), Vec2(0, 0));

    // Remembered so that the second box call can be shown to reuse this object even though two
    // more shapes now follow it.
    MZShapeData* first = shapes.at(0);
    body->addShapeForFixtureIndex(0);
    body->addShapeForFixtureIndex(0);
    body->setShapeAsBox(Size(33, 33), 45, Vec2(16.5f, 16.5f));
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes.at(0), first);
    EXPECT_EQ(first->getSize(), Size(33, 33));
    EXPECT_EQ(first->getAngle(), 45.0f);
    // 16.5 has an exact binary form, so comparing the points with == involves no rounding.
    EXPECT_EQ(first->getPosition(), Vec2(16.5f, 16.5f));
    EXPECT_EQ(shapes.at(2)->getSize(), Size(0, 0));  // the appended shapes are untouched
}

// Without a fixture index the circle goes to the last fixture, with one to the fixture named.
// Radius 10 is written to fixture 0, radius 4 to the new fixture 1, and radius 6 then replaces the
// 10 in fixture 0.
TEST_F(DefinitionBuilderTest, CircleSetsTheFirstShapeOfTheFixture) {
    MZBodyData* body = MZBodyData::create();
    body->setShapeAsCircle(10);
    body->addFixture();
    body->setShapeAsCircle(4, Vec2(3, -3));
    body->setShapeAsCircle(6, Vec2(1, 1), 0);

    auto& fixtures = body->getFixtureDataVec();
    ASSERT_EQ(fixtures.size(), 2u);
    for (MZFixtureData* fixture : fixtures) {
        EXPECT_EQ(fixture->getShapeType(), "circle");
        EXPECT_EQ(fixture->getShapeDataVec().size(), 1u);
    }
    EXPECT_EQ(fixtures.at(0)->getShapeDataVec().at(0)->getRadius(), 6.0f);
    EXPECT_EQ(fixtures.at(0)->getShapeDataVec().at(0)->getPosition(), Vec2(1, 1));
    EXPECT_EQ(fixtures.at(1)->getShapeDataVec().at(0)->getRadius(), 4.0f);
    EXPECT_EQ(fixtures.at(1)->getShapeDataVec().at(0)->getPosition(), Vec2(3, -3));
}

TEST_F(DefinitionBuilderTest, FixtureValuesGoToOneFixtureOrToAll) {
    MZBodyData* body = MZBodyData::create();
    body->addFixture();
    body->addFixture();
    body->addFixture();
    // Just the address matters: it is a value that the getter must hand back unchanged.
    int marker = 0;

    // No index means the last fixture, here index 2. The calls further down that end in an extra 0
    // go to the first one instead, which leaves the middle fixture as the control.
    body->setFixtureDensity(1, 2, 3);
    body->setFixtureCategoryBits(8, 29);
    body->setFixtureGroupIndex(-2);
    body->setFixtureSensor(true);
    body->setFixtureUserData(&marker);
    body->setFixtureDensity(4, 5, 6, 0);
    body->setFixtureSensor(true, 0);

    // A reference to the body's own list, so the loop below sees the values written by the
    // body-wide setters that run after this line.
    auto& f = body->getFixtureDataVec();
    EXPECT_EQ(f.at(2)->getDensity(), 1.0f);
    EXPECT_EQ(f.at(2)->getFriction(), 2.0f);
    EXPECT_EQ(f.at(2)->getRestitution(), 3.0f);
    EXPECT_EQ(f.at(2)->getCategoryBits(), 8);
    EXPECT_EQ(f.at(2)->getMaskBits(), 29);
    EXPECT_EQ(f.at(2)->getGroupIndex(), -2);
    EXPECT_TRUE(f.at(2)->getIsSensor());
    EXPECT_EQ(f.at(2)->getUserData(), &marker);
    EXPECT_EQ(f.at(0)->getDensity(), 4.0f);
    EXPECT_TRUE(f.at(0)->getIsSensor());
    // The middle fixture kept its defaults.
    EXPECT_EQ(f.at(1)->getDensity(), 0.5f);
    EXPECT_EQ(f.at(1)->getCategoryBits(), 1);
    EXPECT_FALSE(f.at(1)->getIsSensor());
    EXPECT_EQ(f.at(1)->getUserData(), nullptr);

    body->setBodyAllDensity(0.2f, 0.8f, 0);
    body->setBodyAllCategoryBits(4, 9);
    body->setBodyAllGrouupIndex(-1);
    // False is the telling value here: fixtures 0 and 2 were made sensors above and have to be
    // switched back, while fixture 1 was not one.
    body->setBodyAllSensor(false);
    for (MZFixtureData* fixture : f) {
        EXPECT_EQ(fixture->getDensity(), 0.2f);
        EXPECT_EQ(fixture->getFriction(), 0.8f);
        EXPECT_EQ(fixture->getRestitution(), 0.0f);
        EXPECT_EQ(fixture->getCategoryBits(), 4);
        EXPECT_EQ(fixture->getMaskBits(), 9);
        EXPECT_EQ(fixture->getGroupIndex(), -1);
        EXPECT_FALSE(fixture->getIsSensor());
    }
}

// Unlike the last-index getters and the shape setters, the body-wide setters just walk the
// fixtures that exist. Call them after the shapes have been defined, otherwise the values go
// nowhere.
TEST_F(DefinitionBuilderTest, BodyWideSettersOnAnEmptyDefinitionAddNothing) {
    MZBodyData* body = MZBodyData::create();
    body->setBodyAllDensity(1, 1, 1);
    body->setBodyAllCategoryBits(2, 2);
    body->setBodyAllGrouupIndex(3);
    body->setBodyAllSensor(true);
    EXPECT_TRUE(body->getFixtureDataVec().empty());
}

// The body has one fixture with one shape, so 0 is the sole valid index for both. Each call below
// names a missing fixture or a missing shape, including the negative index -1, and must be refused
// without appending anything.
TEST_F(DefinitionBuilderTest, MissingIndexesAreLoggedAndChangeNothing) {
    MZBodyData* body = MZBodyData::create();
    body->addShapeAsPolygonToPoint(Vec2(1, 1));

    body->setShapeAsPolygonToPoint(Vec2(9, 9), 5);        // no shape 5
    body->setShapeAsEdgeToAnchorPoint(Vec2(9, 9), 0, 3);  // no fixture 3
    body->setShapeAsEdgeToControlPoint(Vec2(9, 9), -1, 0);
    body->addShapeAsEdgeToAnchorPoint(Vec2(9, 9), 7);
    body->addShapeForFixtureIndex(2);
    body->setShapeAsBox(Size(1, 1), 0, Vec2(), 4);
    body->setShapeAsCircle(1, Vec2(), -1);
    body->setFixtureDensity(9, 9, 9, 1);
    body->setFixtureSensor(true, 1);
    // -1 reports the missing fixture. The call does not create fixtures up to index 6, although
    // the same getter appends a shape where the fixture exists.
    EXPECT_EQ(body->getLastShapeIndexForFixtureIndex(6), -1);

    EXPECT_FALSE(logLines().empty());
    ASSERT_EQ(body->getFixtureDataVec().size(), 1u);
    MZFixtureData* fixture = body->getFixtureDataVec().at(0);
    // Still "polygon" although edge, box and circle calls were tried: the indexes are checked
    // before the type is written, so a refused call leaves no half-made change.
    EXPECT_EQ(fixture->getShapeType(), "polygon");
    ASSERT_EQ(fixture->getShapeDataVec().size(), 1u);
    EXPECT_EQ(fixture->getShapeDataVec().at(0)->getPosition(), Vec2(1, 1));
    EXPECT_EQ(fixture->getDensity(), 0.5f);
}

}  // namespace
