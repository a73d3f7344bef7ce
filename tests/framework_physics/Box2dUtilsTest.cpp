// Body-wide helpers: filters, density, sensors, rotated forces and the mass and point queries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"

using eng::Size;
using eng::Vec2;
using physics_test::fixturesInOrder;

namespace {

// Its unit body makes force and acceleration equal in number, so the tests can read the applied
// force from the change in velocity.
class Box2dUtilsTest : public physics_test::WorldTest {
protected:
    // A dynamic body of 1 kg: a 32 x 32 point box (1 m²) of density 1, no damping.
    b2Body* makeUnitBody(Vec2 position = Vec2()) {
        MZBodyData* def = MZBodyData::create();
        def->setBodyType(b2_dynamicBody);
        // The position is in points, like the box size, so a call with (320, 320) puts the body at
        // (10, 10) m.
        def->setPosition(position);
        def->setShapeAsBox(Size(32, 32));
        def->setFixtureDensity(1, 0.5f, 0);
        return def->getCreateBodyFromWorld(world.get());
    }
};

struct ForceCase {
    std::string name;
    b2Vec2 force;
    float angle;
    b2Vec2 expected;  // the force Box2D receives
};

class RotatedForceTest : public Box2dUtilsTest, public ::testing::WithParamInterface<ForceCase> {};

// With no gravity and no damping one step of h seconds gives a 1 kg body the velocity force x h.
TEST_P(RotatedForceTest, ForceIsTurnedClockwiseByTheAngle) {
    const ForceCase& c = GetParam();
    b2Body* body = makeUnitBody();
    ASSERT_NE(body, nullptr);
    // Checked first because the velocity is turned back into a force below without dividing by the
    // mass.
    ASSERT_FLOAT_EQ(body->GetMass(), 1.0f);
    // Putting a Box2D body to sleep clears its forces and velocity, so this must come before
    // applyForce(). It also shows that the call wakes the body, without which the step would leave
    // it at rest.
    body->SetAwake(false);
    MZBox2dUtils::applyForce(c.force, body, c.angle);
    EXPECT_TRUE(body->IsAwake());
    const float h = 1.0f / 60;
    world->Step(h, 8, 3);
    EXPECT_NEAR(body->GetLinearVelocity().x / h, c.expected.x, 1e-4);
    EXPECT_NEAR(body->GetLinearVelocity().y / h, c.expected.y, 1e-4);
    EXPECT_NEAR(body->GetAngularVelocity(), 0, 1e-6);  // applied at the centre: no turn
}

// Clockwise turning by a maps (x, y) to (x cos a + y sin a, y cos a - x sin a), so (0, 50) at 90
// degrees becomes (50, 0) and (2, 0) at 45 becomes (1.414, -1.414). A full turn does not return
// exactly to the start in floats, which the tolerance allows for.
INSTANTIATE_TEST_SUITE_P(
    Angles, RotatedForceTest,
    ::testing::Values(ForceCase{"Zero", {1, 0}, 0, {1, 0}}, ForceCase{"Quarter", {1, 0}, 90, {0, -1}},
                      ForceCase{"MinusQuarter", {1, 0}, -90, {0, 1}},
                      ForceCase{"Half", {0.3f, 0}, 180, {-0.3f, 0}},
                      ForceCase{"Eighth", {2, 0}, 45, {std::sqrt(2.0f), -std::sqrt(2.0f)}},
                      ForceCase{"UpwardQuarter", {0, 50}, 90, {50, 0}},
                      ForceCase{"FullTurn", {5, 0}, 360, {5, 0}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(Box2dUtilsTest, ForceIsNotScaledByPixelsPerMetre) {
    b2Body* body = makeUnitBody(Vec2(320, 320));
    MZBox2dUtils::applyForce(b2Vec2(6, 0), body, 0);
    // At 3 m/s for half a second the body moves 1.5 m. Box2D limits movement to 2 m per step by
    // default and cuts the velocity to match, so a much larger force here would give a misleading
    // result.
    world->Step(0.5f, 8, 3);
    EXPECT_NEAR(body->GetLinearVelocity().x, 3.0f, 1e-4);  // 6 N on 1 kg for 0.5 s
}

TEST_F(Box2dUtilsTest, ForceAtAPointTurnsTheBody) {
    b2Body* body = makeUnitBody();
    const b2Vec2 centre = body->GetWorldCenter();
    // Pushing up at the right edge (0.5 m from the centre) turns the body counter-clockwise.
    MZBox2dUtils::applyForce(b2Vec2(0, 1), body, 0, centre + b2Vec2(0.5f, 0));
    world->Step(1.0f / 60, 8, 3);
    EXPECT_GT(body->GetAngularVelocity(), 0.0f);

    // The force is turned before it is applied: (1, 0) at 90 degrees pushes down there, turning clockwise.
    b2Body* other = makeUnitBody(Vec2(320, 0));
    // After turning, the force is (0, -1), and its torque is 0.5 x -1 = -0.5. Left unturned, it
    // would point straight away from the centre and cause no rotation. This body is 10 m from the
    // first, so the two do not meet.
    MZBox2dUtils::applyForce(b2Vec2(1, 0), other, 90, other->GetWorldCenter() + b2Vec2(0.5f, 0));
    world->Step(1.0f / 60, 8, 3);
    EXPECT_LT(other->GetAngularVelocity(), 0.0f);
    EXPECT_LT(other->GetLinearVelocity().y, 0.0f);
}

// The setters only have to return; the queries must answer with zero or false, so callers may use
// them without checking for a body first.
TEST_F(Box2dUtilsTest, ForcesWithoutABodyDoNothing) {
    MZBox2dUtils::applyForce(b2Vec2(1, 0), nullptr, 90);
    MZBox2dUtils::applyForce(b2Vec2(1, 0), nullptr, 0, b2Vec2(1, 1));
    MZBox2dUtils::setCollisionFilter(nullptr, 1, 1);
    MZBox2dUtils::setBodyDensity(1, nullptr);
    MZBox2dUtils::setBodySensor(true, nullptr);
    EXPECT_EQ(MZBox2dUtils::getBodyMass(nullptr), 0.0f);
    EXPECT_EQ(MZBox2dUtils::getJointCount(nullptr), 0);
    EXPECT_FALSE(MZBox2dUtils::getIsPointInBody(b2Vec2(0, 0), nullptr));
}

TEST_F(Box2dUtilsTest, CollisionFilterReplacesCategoryAndMaskAndKeepsGroup) {
    MZBodyData* def = MZBodyData::create();
    def->setShapeAsBox(Size(32, 32));
    def->setFixtureGroupIndex(-3);
    def->addFixture();
    def->setShapeAsCircle(8);
    def->setFixtureGroupIndex(5);
    def->setFixtureSensor(true);
    b2Body* body = def->getCreateBodyFromWorld(world.get());

    // Only the low sixteen bits arrive, so 0x10040 becomes 0x40 and 0x10010 becomes 0x10. The
    // sensor fixture is changed too, unlike in setBodyDensity(), which passes over sensors.
    MZBox2dUtils::setCollisionFilter(body, 0x10040, 0x10010);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    ASSERT_EQ(fixtures.size(), 2u);
    const int16 groups[] = {-3, 5};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fixtures[i]->GetFilterData().categoryBits, 0x40) << i;
        EXPECT_EQ(fixtures[i]->GetFilterData().maskBits, 0x10) << i;
        EXPECT_EQ(fixtures[i]->GetFilterData().groupIndex, groups[i]) << i;
    }
}

TEST_F(Box2dUtilsTest, CollisionFilterDecidesWhatCollides) {
    world->SetGravity(b2Vec2(0, -10));
    MZBodyData* floorDef = MZBodyData::create();
    floorDef->setShapeAsBox(Size(640, 32));
    b2Body* floor = floorDef->getCreateBodyFromWorld(world.get());
    b2Body* kept = makeUnitBody(Vec2(-100, 40));
    b2Body* passes = makeUnitBody(Vec2(100, 40));
    // Two fixtures collide only if each one's mask contains the other's category. The floor
    // accepts everything, so the boxes' masks decide: 8 matches the floor's category, 1 does not.
    MZBox2dUtils::setCollisionFilter(floor, 8, 0xFFFF);
    MZBox2dUtils::setCollisionFilter(kept, 4, 8);
    MZBox2dUtils::setCollisionFilter(passes, 4, 1);  // world only: the floor (block) lets it through
    // Two seconds. The floor's top is at 0.5 m, so the 1 m box that lands on it rests with its
    // centre near 1 m, while the other falls well below the floor.
    for (int i = 0; i < 120; ++i) world->Step(1.0f / 60, 8, 3);
    EXPECT_GT(kept->GetPosition().y, 0.9f);
    EXPECT_LT(passes->GetPosition().y, -1.0f);
}

TEST_F(Box2dUtilsTest, BodyDensitySkipsSensorsAndChangesTheMassAtOnce) {
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsBox(Size(32, 32));  // 1 m²
    def->setFixtureDensity(1, 0.5f, 0);
    def->addFixture();
    def->setShapeAsCircle(16);  // radius 0.5 m
    def->setFixtureDensity(3, 0.5f, 0);
    def->setFixtureSensor(true);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    const float circleArea = 3.1415927f * 0.25f;
    ASSERT_NEAR(body->GetMass(), 1 + 3 * circleArea, 1e-4);

    // In Box2D a changed fixture density does not reach the body's mass until the mass data is
    // reset, so the mass check below also covers that step. The box now gives 0.2 kg and the
    // sensor keeps its 3 x 0.785 kg.
    MZBox2dUtils::setBodyDensity(0.2f, body);
    std::vector<b2Fixture*> fixtures = fixturesInOrder(body);
    EXPECT_EQ(fixtures[0]->GetDensity(), 0.2f);
    EXPECT_EQ(fixtures[1]->GetDensity(), 3.0f);
    // Box2D still counts the sensor's own density in the mass.
    EXPECT_NEAR(body->GetMass(), 0.2f + 3 * circleArea, 1e-4);
    EXPECT_NEAR(MZBox2dUtils::getBodyMass(body), body->GetMass(), 1e-6);

    MZBox2dUtils::setBodyDensity(-1, body);  // refused: Box2D asserts on a negative density
    EXPECT_EQ(fixtures[0]->GetDensity(), 0.2f);
    EXPECT_TRUE(logged("density"));
}

TEST_F(Box2dUtilsTest, BodySensorSwitchesEveryFixture) {
    MZBodyData* def = MZBodyData::create();
    def->addShapeAsEdgeToAnchorPoint(Vec2(0, 0));
    def->addShapeAsEdgeToAnchorPoint(Vec2(32, 0));
    def->addShapeAsEdgeToAnchorPoint(Vec2(32, 32));
    def->addFixture();
    def->setShapeAsBox(Size(10, 10));
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    // Three edge points make two edge fixtures, and the box is the third, so the switch has to
    // reach more fixtures than the definition has.
    ASSERT_EQ(fixturesInOrder(body).size(), 3u);
    MZBox2dUtils::setBodySensor(true, body);
    for (b2Fixture* f : fixturesInOrder(body)) EXPECT_TRUE(f->IsSensor());
    MZBox2dUtils::setBodySensor(false, body);
    for (b2Fixture* f : fixturesInOrder(body)) EXPECT_FALSE(f->IsSensor());
}

TEST_F(Box2dUtilsTest, JointCountAndConnectedMass) {
    b2Body* middle = makeUnitBody();
    b2Body* left = makeUnitBody(Vec2(-64, 0));
    MZBodyData* heavyDef = MZBodyData::create();
    heavyDef->setBodyType(b2_dynamicBody);
    heavyDef->setPosition(Vec2(64, 0));
    heavyDef->setShapeAsBox(Size(32, 32));
    heavyDef->setFixtureDensity(3, 0.5f, 0);
    b2Body* right = heavyDef->getCreateBodyFromWorld(world.get());

    EXPECT_EQ(MZBox2dUtils::getJointCount(middle), 0);
    EXPECT_FLOAT_EQ(MZBox2dUtils::getConnectedBodyMass(middle), 1.0f);
    b2RevoluteJointDef joint;
    // The same joint definition serves twice: Initialize() overwrites both bodies and the anchors,
    // and the joint made first keeps its own copy. Anchors are in world metres, halfway between
    // bodies 2 m apart.
    joint.Initialize(middle, left, b2Vec2(-1, 0));
    world->CreateJoint(&joint);
    joint.Initialize(middle, right, b2Vec2(1, 0));
    world->CreateJoint(&joint);
    EXPECT_EQ(MZBox2dUtils::getJointCount(middle), 2);
    EXPECT_EQ(MZBox2dUtils::getJointCount(left), 1);
    EXPECT_FLOAT_EQ(MZBox2dUtils::getConnectedBodyMass(middle), 1 + 1 + 3);
    // Only directly joined bodies count. The left body hangs on the middle one as well, but it is
    // two joints away from the right one and adds nothing here.
    EXPECT_FLOAT_EQ(MZBox2dUtils::getConnectedBodyMass(right), 3 + 1);
}

TEST_F(Box2dUtilsTest, GravityFreeForceHoldsTheBodyStill) {
    world->SetGravity(b2Vec2(0, -3));
    MZBodyData* def = MZBodyData::create();
    def->setBodyType(b2_dynamicBody);
    def->setShapeAsBox(Size(64, 32));  // 2 m²
    def->setFixtureDensity(1, 0.5f, 0);
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    // The force is the mass times the reversed gravity of the body's world, 2 kg x 3 = 6 N
    // upwards, so gravity must be set before asking. The result goes to applyForce() as it is,
    // with an angle of 0.
    const b2Vec2 force = MZBox2dUtils::getForceForGravityFree(body);
    EXPECT_NEAR(force.x, 0, 1e-6);
    EXPECT_NEAR(force.y, 6, 1e-5);
    MZBox2dUtils::applyForce(force, body, 0);
    world->Step(1.0f / 60, 8, 3);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0, 1e-5);
}

TEST_F(Box2dUtilsTest, PointInBodyTestsEveryFixtureInWorldMetres) {
    MZBodyData* def = MZBodyData::create();
    def->setPosition(Vec2(64, 64));  // (2, 2) m
    def->setShapeAsBox(Size(32, 32));
    def->addFixture();
    def->setShapeAsCircle(16, Vec2(64, 0));  // centre (4, 2) m
    b2Body* body = def->getCreateBodyFromWorld(world.get());
    EXPECT_TRUE(MZBox2dUtils::getIsPointInBody(b2Vec2(2.2f, 1.8f), body));
    EXPECT_TRUE(MZBox2dUtils::getIsPointInBody(b2Vec2(4.3f, 2), body));
    // Lies in the gap between the box, which ends at x = 2.5, and the circle, which begins at 3.5.
    EXPECT_FALSE(MZBox2dUtils::getIsPointInBody(b2Vec2(3, 2), body));
    // This point would be inside the box if it were taken relative to the body, so it shows that
    // the body's position is accounted for.
    EXPECT_FALSE(MZBox2dUtils::getIsPointInBody(b2Vec2(0.2f, 0.2f), body));
}

}  // namespace
