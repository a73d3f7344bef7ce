// Building Box2D bodies and fixtures from definitions, checked on the real Box2D.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "support/ParamName.h"

using eng::Size;
using eng::Vec2;
using physics_test::fixturesInOrder;

namespace {

// The quadratic Bezier point at t, worked out here independently of the framework.
Vec2 bezier(Vec2 p0, Vec2 p1, Vec2 p2, int i) {
    // The quotient is taken in float and then widened, while the weights are worked out in double
    // and rounded to float once at the end. For A, B, C and i = 1, t is 0.2 and the point is
    // (14.08, 23.04). For i = 5, t is exactly 1 and u is 0, so the result is p2 without rounding,
    // which the exact check on the last point relies on.
    const double t = static_cast<float>(i) / 5.0f, u = 1 - t;
    return Vec2(static_cast<float>(u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x),
                static_cast<float>(u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y));
}

// Points 1..5 of the five-segment curve (its first point is already in the chain).
std::vector<Vec2> curveTail(Vec2 p0, Vec2 p1, Vec2 p2) {
    std::vector<Vec2> out;
    for (int i = 1; i <= 5; ++i) out.push_back(bezier(p0, p1, p2, i));
    return out;
}

// Puts the parts end to end in the order given and drops no duplicates, so a case must not list a
// curve's end point again after curveTail(), which already includes it.
std::vector<Vec2> join(std::initializer_list<std::vector<Vec2>> parts) {
    std::vector<Vec2> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Coordinates are in points, and all are multiples of 32. At 32 points to the metre they become
// whole metres, so B is (1, 2) in the built body and end points can be compared exactly.
const Vec2 A(0, 0), B(32, 64), C(96, 64), D(128, 0), E(160, 32);

// One list of input points and the polyline it should expand to. The name becomes part of the test
// name, so it must be unique in the suite and hold only characters googletest accepts there.
struct EdgeCase {
    std::string name;
    std::vector<std::pair<Vec2, bool>> points;  // point, is a control point
    // In points, not metres, and with curves already expanded; the test that looks at Box2D edges
    // divides by 32 itself. It holds at least one point in every case.
    std::vector<Vec2> expected;
};

// A control point bends the link between the point before it and the point after it. That next
// point is used up as the curve's end even if it is flagged as a control, so A, B*, C*, D gives
// one curve to C and then a straight link to D. A control in first place counts as an anchor. One
// in last place has no end point and is dropped, except in a list of two, where both points stay.
std::vector<EdgeCase> edgeCases() {
    return {
        {"OnePoint", {{A, false}}, {A}},
        {"TwoAnchors", {{A, false}, {B, false}}, {A, B}},
        {"ThreeAnchors", {{A, false}, {B, false}, {C, false}}, {A, B, C}},
        {"FourAnchors", {{A, false}, {B, false}, {C, false}, {D, false}}, {A, B, C, D}},
        {"FiveAnchors", {{A, false}, {B, false}, {C, false}, {D, false}, {E, false}}, {A, B, C, D, E}},
        {"OneCurve", {{A, false}, {B, true}, {C, false}}, join({{A}, curveTail(A, B, C)})},
        {"CurveThenStraight",
         {{A, false}, {B, true}, {C, false}, {D, false}},
         join({{A}, curveTail(A, B, C), {D}})},
        {"StraightThenCurve",
         {{A, false}, {B, false}, {C, true}, {D, false}},
         join({{A, B}, curveTail(B, C, D)})},
        {"TwoCurvesShareAPoint",
         {{A, false}, {B, true}, {C, false}, {D, true}, {E, false}},
         join({{A}, curveTail(A, B, C), curveTail(C, D, E)})},
        {"TwoControlsInARow",
         {{A, false}, {B, true}, {C, true}, {D, false}},
         join({{A}, curveTail(A, B, C), {D}})},
        {"TrailingControlIsDropped", {{A, false}, {B, false}, {C, false}, {D, true}}, {A, B, C}},
        {"LeadingControlActsAsAnchor", {{A, true}, {B, false}, {C, false}}, {A, B, C}},
        {"TwoPointsWithControlLast", {{A, false}, {B, true}}, {A, B}},
    };
}

class EdgeChainTest : public physics_test::WorldTest, public ::testing::WithParamInterface<EdgeCase> {};

// Feeds the points in order into a single edge fixture, since each add call extends the same
// chain. Nothing here retains the definition; both callers use it only within their own test.
MZBodyData* edgeBody(const EdgeCase& c) {
    MZBodyData* body = MZBodyData::create();
    for (const auto& [point, control] : c.points) {
        if (control)
            body->addShapeAsEdgeToControlPoint(point);
        else
            body->addShapeAsEdgeToAnchorPoint(point);
    }
    // The arguments are density, friction and restitution. The body stays static by default, so a
    // density of 0 does no harm, and the other two values are read back from each edge.
    body->setFixtureDensity(0, 0.8f, 0.1f);
    body->setFixtureCategoryBits(8, 29);
    return body;
}

TEST_P(EdgeChainTest, PointListExpandsCurves) {
    const EdgeCase& c = GetParam();
    MZBodyData* body = edgeBody(c);
    const std::vector<Vec2> points =
        MZBox2dUtils::getPointVecFromShapeDataVec(body->getFixtureDataVec().at(0)->getShapeDataVec());
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same counter.
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points inside a curve come from two separate calculations, so they may differ in the
        // last digits. The end point is compared exactly further down.
        EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-4) << i;
        EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-4) << i;
    }
    // Every curve ends exactly on the point after its control point; the chain ends on its last point.
    if (!points.empty()) {
        EXPECT_EQ(points.back(), c.expected.back());
    }
}

TEST_P(EdgeChainTest, ChainBuildsOneTwoSidedEdgePerPairOfPoints) {
    const EdgeCase& c = GetParam();
    MZBodyData* def = edgeBody(c);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    // N points give N - 1 links: one curve is 6 points and 5 fixtures, two curves sharing a point
    // are 11 points and 10 fixtures. A single point gives a body with no fixtures, which is still
    // a valid result. The subtraction cannot wrap, as no case expects an empty list.
    ASSERT_EQ(fixtures.size(), c.expected.size() - 1);
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        // The type check must come before the cast, which is unchecked and would read the wrong
        // class for another shape.
        ASSERT_EQ(fixtures[i]->GetType(), b2Shape::e_edge);
        auto* edge = static_cast<b2EdgeShape*>(fixtures[i]->GetShape());
        // A one-sided edge collides only from one side, which would make the result depend on the
        // direction in which the points were listed.
        EXPECT_FALSE(edge->m_oneSided) << i;
        EXPECT_NEAR(edge->m_vertex1.x, c.expected[i].x / 32, 1e-5) << i;
        EXPECT_NEAR(edge->m_vertex1.y, c.expected[i].y / 32, 1e-5) << i;
        // Each edge ends where the next begins, so the chain has no gaps. Index i + 1 stays in
        // range because there is one fixture fewer than there are points.
        EXPECT_NEAR(edge->m_vertex2.x, c.expected[i + 1].x / 32, 1e-5) << i;
        EXPECT_NEAR(edge->m_vertex2.y, c.expected[i + 1].y / 32, 1e-5) << i;
        // One fixture definition turns into several Box2D fixtures here, so the material and the
        // filter have to be repeated on every edge and not just on the first.
        EXPECT_EQ(fixtures[i]->GetFriction(), 0.8f);
        EXPECT_EQ(fixtures[i]->GetRestitution(), 0.1f);
        EXPECT_EQ(fixtures[i]->GetFilterData().categoryBits, 8);
        EXPECT_EQ(fixtures[i]->GetFilterData().maskBits, 29);
    }
    // The list is empty for the case of one point, where back() would be undefined.
    if (!fixtures.empty()) {
        auto* last = static_cast<b2EdgeShape*>(fixtures.back()->GetShape());
        // Exact comparison works because the last expected point is one of the constants, and
        // dividing by 32, a power of two, loses nothing in a float.
        EXPECT_EQ(last->m_vertex2.x, c.expected.back().x / 32);
        EXPECT_EQ(last->m_vertex2.y, c.expected.back().y / 32);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, EdgeChainTest, ::testing::ValuesIn(edgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

class BodyBuildTest : public physics_test::WorldTest {};

// Three points make two links. The first joins (0, 0) to itself and is left out with a log line,
// while the second is still built, so one degenerate link does not cost the rest of the chain.
TEST_F(BodyBuildTest, EdgeChainSkipsLinksWithoutLength) {
    MZBodyData* def = MZBodyData::create();
    def->addShapeAsEdgeToAnchorPoint(Vec2(0, 0));
    def->addShapeAsEdgeToAnchorPoint(Vec2(0, 0));
    def->addShapeAsEdgeToAnchorPoint(Vec2(64, 0));
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 1u);
    auto* edge = static_cast<b2EdgeShape*>(fixtures[0]->GetShape());
    EXPECT_EQ(edge->m_vertex2, b2Vec2(2, 0));
    EXPECT_TRUE(logged("edge 0"));
}

TEST_F(BodyBuildTest, BoxUsesSizeCentreAndAngleOfItsFirstShape) {
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsBox(Size(64, 32), 90, Vec2(32, 0));
    def->addShapeForFixtureIndex(0);  // later shapes of a box are ignored
    def->setFixtureDensity(2, 0.5f, 0);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
    auto* box = static_cast<b2PolygonShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(box->m_count, 4);
    // Half extents 1 x 0.5 metres turned a quarter turn counter-clockwise about the centre (1, 0).
    const b2Vec2 expected[] = {{1.5f, -1}, {1.5f, 1}, {0.5f, 1}, {0.5f, -1}};
    // Corners are compared by index, so their order counts. The first corner of the unrotated box
    // is (-1, -0.5); a quarter turn maps (x, y) to (-y, x), giving (0.5, -1), and adding the
    // centre gives (1.5, -1). The tolerance covers the rounded cosine of 90 degrees.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(box->m_vertices[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(box->m_vertices[i].y, expected[i].y, 1e-5) << i;
    }
    EXPECT_NEAR(box->m_centroid.x, 1, 1e-6);
    EXPECT_NEAR(box->m_centroid.y, 0, 1e-6);
    EXPECT_NEAR(body->GetMass(), 2 * 2 * 1, 1e-4);  // density x 2 m x 1 m
}

TEST_F(BodyBuildTest, CircleUsesRadiusAndCentreOfItsFirstShape) {
    MZBodyData* def = MZBodyData::create();
    // Radius and centre are both given in points: 16 becomes 0.5 m and (32, -32) becomes (1, -1)
    // m.
    def->setShapeAsCircle(16, Vec2(32, -32));
    // A second shape in the same fixture must neither add a Box2D fixture nor change the circle
    // taken from the first.
    def->addShapeForFixtureIndex(0);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_circle);
    auto* circle = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
    EXPECT_EQ(circle->m_radius, 0.5f);
    EXPECT_EQ(circle->m_p, b2Vec2(1, -1));
}

TEST_F(BodyBuildTest, PolygonBecomesTheConvexHullOfItsPoints) {
    MZBodyData* def = MZBodyData::create();
    for (Vec2 p : {Vec2(0, 0), Vec2(64, 0), Vec2(16, 8), Vec2(64, 64), Vec2(0, 64)})
        def->addShapeAsPolygonToPoint(p);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 1u);
    auto* polygon = static_cast<b2PolygonShape*>(fixtures[0]->GetShape());
    EXPECT_EQ(polygon->m_count, 4);  // the inner point (16, 8) is not on the hull
    // The hull is a 2 m square from (0, 0) to (2, 2), so its centroid is (1, 1). An inner point
    // that still counted as a corner would show up in the vertex count above.
    EXPECT_NEAR(polygon->m_centroid.x, 1, 1e-5);
    EXPECT_NEAR(polygon->m_centroid.y, 1, 1e-5);
    // TestPoint takes world metres. The body sits unrotated at the origin, so these are also the
    // polygon's own coordinates: one point lies just inside a corner, the other just outside the
    // right side.
    EXPECT_TRUE(fixtures[0]->TestPoint(b2Vec2(1.9f, 1.9f)));
    EXPECT_FALSE(fixtures[0]->TestPoint(b2Vec2(2.1f, 1)));
}

// The type decides which of the other members are used: points for polygons, edges and unknown
// types, size for a box, radius for a circle. The unused ones are left at zero or empty.
struct BadShapeCase {
    std::string name;
    std::string type;
    std::vector<Vec2> points;  // polygon vertices or edge points
    Size size;                 // box
    float radius;              // circle
};

class UnbuildableShapeTest : public physics_test::WorldTest,
                             public ::testing::WithParamInterface<BadShapeCase> {};

// Box2D aborts the process on such shapes; the builder leaves them out and builds the rest of the body.
TEST_P(UnbuildableShapeTest, BuildsNoFixtureAndKeepsTheBody) {
    const BadShapeCase& c = GetParam();
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsCircle(8);  // a good fixture before the bad one
    def->addFixture();
    // Applies to the fixture added just before, as setters work on the newest one. The material is
    // valid, which leaves the shape as the only reason for a refusal.
    def->setFixtureDensity(1, 0.5f, 0);
    MZFixtureData* bad = def->getFixtureDataVec().at(1);
    // Sets the type string directly, which is how names that no shape method would produce get
    // into the definition.
    bad->setShapeType(c.type);
    for (Vec2 p : c.points) {
        MZShapeData* shape = MZShapeData::create();
        shape->setPosition(p);
        bad->getShapeDataVec().pushBack(shape);
    }
    // These replace the shape of the newest fixture, the bad one at index 1, and leave the good
    // circle at index 0 alone.
    if (c.type == "box") def->setShapeAsBox(c.size);
    if (c.type == "circle") def->setShapeAsCircle(c.radius);

    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0]->GetType(), b2Shape::e_circle);
    // Stepping shows that the body left with one fixture is still usable by the solver, not merely
    // present in the world.
    world->Step(1.0f / 60, 8, 3);
}

// Shared with the unbuildable body cases further down.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Nine points exceed Box2D's default limit of eight polygon vertices, and collinear or repeated
// points enclose no area. The box of -10 by -10 has a positive product, so a test of the area
// alone would let it through. The points of the unknown and empty types form a proper triangle, so
// it is the type that gets them refused.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnbuildableShapeTest,
    ::testing::Values(
        BadShapeCase{"PolygonOfTwoPoints", "polygon", {{0, 0}, {10, 0}}, Size(), 0},
        BadShapeCase{"PolygonOfNinePoints",
                     "polygon",
                     {{0, 0}, {10, 0}, {20, 5}, {25, 15}, {20, 25}, {10, 30}, {0, 30}, {-5, 20}, {-5, 10}},
                     Size(),
                     0},
        BadShapeCase{"CollinearPolygon", "polygon", {{0, 0}, {10, 0}, {20, 0}}, Size(), 0},
        BadShapeCase{"PolygonOfOnePointThreeTimes", "polygon", {{5, 5}, {5, 5}, {5, 5}}, Size(), 0},
        BadShapeCase{"PolygonWithNaN", "polygon", {{0, 0}, {10, 0}, {kNaN, 10}}, Size(), 0},
        BadShapeCase{"EmptyPolygon", "polygon", {}, Size(), 0},
        BadShapeCase{"BoxWithoutWidth", "box", {}, Size(0, 10), 0},
        BadShapeCase{"BoxWithNegativeSize", "box", {}, Size(-10, -10), 0},
        BadShapeCase{"CircleWithNegativeRadius", "circle", {}, Size(), -4},
        BadShapeCase{"EdgeOfOnePoint", "edge", {{0, 0}}, Size(), 0},
        BadShapeCase{"EmptyEdge", "edge", {}, Size(), 0},
        BadShapeCase{"UnknownType", "chain", {{0, 0}, {10, 0}, {0, 10}}, Size(), 0},
        BadShapeCase{"EmptyType", "", {{0, 0}, {10, 0}, {0, 10}}, Size(), 0},
        BadShapeCase{"TypeIsCaseSensitive", "Box", {{0, 0}}, Size(), 0}),
    [](const ::testing::TestParamInfo<BadShapeCase>& info) { return info.param.name; });

// The box itself is valid, so the density alone leads to the refusal. Only the fixture is left
// out; the body is still created, and the log names the cause.
TEST_F(BodyBuildTest, NegativeDensityBuildsNoFixture) {
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsBox(Size(32, 32));
    def->setFixtureDensity(-1, 0.5f, 0);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_TRUE(logged("density"));
}

// The first row holds what the definition is given, as 32-bit values; the other two hold what
// Box2D should end up with in its 16-bit filter fields.
struct FilterCase {
    int32_t category, mask, group;
    uint16 boxCategory, boxMask;
    int16 boxGroup;
};

class FilterTest : public physics_test::WorldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, OnlyTheLowSixteenBitsReachBox2d) {
    const FilterCase& c = GetParam();
    MZBodyData* def = MZBodyData::create();
    def->setShapeAsCircle(4);
    def->setFixtureCategoryBits(c.category, c.mask);
    def->setFixtureGroupIndex(c.group);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    const b2Filter& filter = body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, c.boxCategory);
    EXPECT_EQ(filter.maskBits, c.boxMask);
    EXPECT_EQ(filter.groupIndex, c.boxGroup);
    // The definition keeps the whole values.
    EXPECT_EQ(def->getFixtureDataVec().at(0)->getCategoryBits(), c.category);
}

// Cutting to 16 bits keeps the remainder, so 0x10001 becomes 1 and 0x1001D becomes 29. The group
// is signed: 40000 turns into 40000 - 65536 = -25536. That matters because in Box2D fixtures
// sharing a positive group always collide and those sharing a negative group never do.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{0x10001, 0xFFFF, 0, 1, 0xFFFF, 0}, FilterCase{8, 0x1001D, -1, 8, 29, -1},
                      FilterCase{0x12345, 0x7FFFFFFF, 0x18000, 0x2345, 0xFFFF, -32768},
                      FilterCase{-1, -1, 40000, 0xFFFF, 0xFFFF, -25536}, FilterCase{0x10000, 0, 7, 0, 0, 7}),
    wtest::namedBy([](const FilterCase& c) { return "category" + std::to_string(c.category); }));

TEST_F(BodyBuildTest, FixtureMaterialAndSensorAreCopiedButNotTheUserData) {
    int marker = 0;
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsBox(Size(32, 32));
    def->setFixtureDensity(0.25f, 0.7f, 0.3f);
    def->setFixtureUserData(&marker);
    // From here on the setters address the second fixture; the first keeps the values it already
    // has.
    def->addFixture();
    def->setShapeAsCircle(8);
    def->setFixtureSensor(true);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 2u);
    EXPECT_EQ(fixtures[0]->GetDensity(), 0.25f);
    EXPECT_EQ(fixtures[0]->GetFriction(), 0.7f);
    EXPECT_EQ(fixtures[0]->GetRestitution(), 0.3f);
    EXPECT_FALSE(fixtures[0]->IsSensor());
    // The definition was given the address of marker, yet the built fixture carries 0. Code that
    // reads user data from a fixture cannot expect the definition's pointer there.
    EXPECT_EQ(fixtures[0]->GetUserData().pointer, 0u);
    EXPECT_TRUE(fixtures[1]->IsSensor());
    // No density was set for the second fixture, so this is the default, and it also shows that
    // nothing carries over from the first fixture's 0.25.
    EXPECT_EQ(fixtures[1]->GetDensity(), 0.5f);
}

// The values set here differ from the defaults that the next test checks, so a setting lost on the
// way to Box2D would be noticed. Position goes from points to metres, (64, 32) to (2, 1), and
// rotation from degrees to radians; the rest passes through unchanged.
TEST_F(BodyBuildTest, BodyValuesAreCopiedAndConverted) {
    int owner = 0;
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setPosition(Vec2(64, 32));
    def->setRotation(90);
    def->setAngularDamping(0.4f);
    def->setLinearDamping(0.6f);
    def->setGravityScale(0);
    def->setAllowSleep(false);
    def->setFixedRotation(true);
    def->setBullet(true);
    def->setUserData(&owner);
    def->setShapeAsCircle(8);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(2, 1));
    EXPECT_FLOAT_EQ(body->GetAngle(), 3.1415927f / 2);
    EXPECT_EQ(body->GetAngularDamping(), 0.4f);
    EXPECT_EQ(body->GetLinearDamping(), 0.6f);
    EXPECT_EQ(body->GetGravityScale(), 0.0f);
    EXPECT_FALSE(body->IsSleepingAllowed());
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_TRUE(body->IsBullet());
    // Unlike a fixture's user data, the body's is passed on, as the plain address of an object
    // that the caller owns.
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(&owner));
    EXPECT_TRUE(body->IsAwake());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0, 0));
}

TEST_F(BodyBuildTest, DefaultDefinitionBuildsAStaticBodyThatMaySleep) {
    MZBodyData* def = MZBodyData::create();
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(0, 0));
    EXPECT_EQ(body->GetAngle(), 0.0f);
    EXPECT_TRUE(body->IsSleepingAllowed());
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_EQ(body->GetUserData().pointer, 0u);
    // A definition without shapes is not an error: it gives a body with no fixtures.
    EXPECT_EQ(body->GetFixtureList(), nullptr);
}

TEST_F(BodyBuildTest, EveryBuildMakesAnIndependentBody) {
    MZBodyData* def = MZBodyData::create();
    // Balances the release() below. Releasing and then draining the pool ends the definition at a
    // chosen moment, while both bodies are still in the world.
    def->retain();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsBox(Size(32, 32));
    def->setPosition(Vec2(32, 0));
    b2Body* first = def->getCreateBodyFromWorld(world.get());
    // Changing the definition between builds affects only the later body: the second stands at x =
    // 320 / 32 = 10 m, while the first stays at 1 m.
    def->setPosition(Vec2(320, 0));
    def->setRotation(-45);
    b2Body* second = def->getCreateBodyFromWorld(world.get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetFixtureList(), second->GetFixtureList());
    EXPECT_EQ(world->GetBodyCount(), 2);
    EXPECT_EQ(first->GetPosition(), b2Vec2(1, 0));
    EXPECT_EQ(first->GetAngle(), 0.0f);
    EXPECT_EQ(second->GetPosition(), b2Vec2(10, 0));
    EXPECT_FLOAT_EQ(second->GetAngle(), -3.1415927f / 4);

    // The bodies do not refer back to the definition: they live on and move without it.
    def->release();
    eng::AutoreleasePool::current().drain();
    world->SetGravity(b2Vec2(0, -10));
    // Ten steps are a sixth of a second, in which each body falls about 0.15 m from y = 0. The
    // boxes are 9 m apart and cannot touch.
    for (int i = 0; i < 10; ++i) world->Step(1.0f / 60, 8, 3);
    EXPECT_LT(first->GetPosition().y, 0.0f);
    EXPECT_LT(second->GetPosition().y, 0.0f);
}

// Each case spoils a single value and keeps the others harmless, with 1 as the ordinary gravity
// scale, so a failure points to one check.
struct BadBodyCase {
    std::string name;
    Vec2 position;
    float rotation, angularDamping, linearDamping, gravityScale;
};

class UnbuildableBodyTest : public physics_test::WorldTest,
                            public ::testing::WithParamInterface<BadBodyCase> {};

TEST_P(UnbuildableBodyTest, GivesNoBodyAndALogLine) {
    const BadBodyCase& c = GetParam();
    MZBodyData* def = MZBodyData::create();
    def->setBodyID("bad");
    def->setBodyType(b2_dynamicBody);
    def->setPosition(c.position);
    def->setRotation(c.rotation);
    def->setAngularDamping(c.angularDamping);
    def->setLinearDamping(c.linearDamping);
    def->setGravityScale(c.gravityScale);
    def->setShapeAsCircle(4);
    EXPECT_EQ(def->getCreateBodyFromWorld(world.get()), nullptr);
    // Refusal has to come before the body is created; a null result alone would not show that no
    // half-made body stayed in the world.
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_TRUE(logged("\"bad\""));
}

const float kInf = std::numeric_limits<float>::infinity();

// Box2D asserts that position and angle are finite and that damping is not negative. A NaN gravity
// scale would instead turn the velocity into NaN at the next step.
INSTANTIATE_TEST_SUITE_P(Bodies, UnbuildableBodyTest,
                         ::testing::Values(BadBodyCase{"NaNPosition", Vec2(kNaN, 0), 0, 0, 0, 1},
                                           BadBodyCase{"InfiniteRotation", Vec2(), kInf, 0, 0, 1},
                                           BadBodyCase{"NegativeAngularDamping", Vec2(), 0, -1, 0, 1},
                                           BadBodyCase{"NegativeLinearDamping", Vec2(), 0, 0, -0.5f, 1},
                                           BadBodyCase{"NaNGravityScale", Vec2(), 0, 0, 0, kNaN}),
                         [](const ::testing::TestParamInfo<BadBodyCase>& info) { return info.param.name; });

TEST_F(BodyBuildTest, NoWorldGivesNoBody) {
    MZBodyData* def = MZBodyData::create();
    EXPECT_EQ(def->getCreateBodyFromWorld(nullptr), nullptr);
    EXPECT_FALSE(logLines().empty());
}

// A contact callback runs while the world steps; a body asked for there is refused instead of aborting.
class BuildDuringStep : public b2ContactListener {
public:
    MZBodyData* def = nullptr;
    b2World* world = nullptr;
    int calls = 0;
    // Starts as a non-null marker that is never dereferenced. Finding nullptr afterwards therefore
    // proves that the callback ran and that the build gave no body.
    b2Body* built = reinterpret_cast<b2Body*>(1);
    void BeginContact(b2Contact*) override {
        ++calls;
        built = def->getCreateBodyFromWorld(world);
    }
};

TEST_F(BodyBuildTest, WorldThatIsSteppingGivesNoBody) {
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsCircle(16);
    ASSERT_NE(def->getCreateBodyFromWorld(world.get()), nullptr);
    // Two circles of radius 0.5 m at the same place are certain to start a contact in the first
    // step, which is what triggers the callback.
    ASSERT_NE(def->getCreateBodyFromWorld(world.get()), nullptr);  // both overlap at the origin

    BuildDuringStep listener;
    listener.def = def;
    listener.world = world.get();
    world->SetContactListener(&listener);
    world->Step(1.0f / 60, 8, 3);
    // The listener is a local object and the world outlives it, so the world must let go of the
    // pointer before the test returns.
    world->SetContactListener(nullptr);
    EXPECT_GE(listener.calls, 1);
    EXPECT_EQ(listener.built, nullptr);
    // Still the two bodies built before the step; the refused request added none.
    EXPECT_EQ(world->GetBodyCount(), 2);
    EXPECT_TRUE(logged("stepping"));
}

}  // namespace
