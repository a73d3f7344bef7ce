// MZActor on the real Box2D and the headless engine: building from a definition, skin and shadow following
// the body, the stillness counts, skin-control mode, keeping points, hiding and destroying.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZActor.h"
#include "mezarinCppLibs/physics/MZBodyData.h"

using eng::Size;
using eng::Vec2;

namespace {

// Box2D angles are radians while the engine's rotations are degrees, so the tests use this to pass
// between the two.
constexpr float kPi = 3.1415927f;

// Fixture whose helpers go the same way as real use: fill a definition, create an actor, then call
// applyBodyData, which makes the body and the sprites. The tests hold plain pointers without
// retaining them, since what create() returns stays alive until the autorelease pool is drained. A
// test that drains the pool must retain first whatever it still needs.
class ActorTest : public physics_test::StageTest {
protected:
    // A definition of one 32 x 32 box at `position` (points) with the given type and picture.
    MZBodyData* definition(b2BodyType type, Vec2 position = Vec2(64, 96), const std::string& image = "") {
        MZBodyData* def = MZBodyData::create();
        def->setBodyID("larvaBody01");
        def->setBodyType(type);
        def->setPosition(position);
        def->setImagePath(image);
        // Lengths here are in points, and 32 points make one metre in Box2D, so this box is 1 x 1
        // metre. The default position (64, 96) becomes (2, 3) in the world.
        def->setShapeAsBox(Size(32, 32));
        return def;
    }
    // An actor built from `def` with skin and shadow in the test's parent node.
    MZActor* actorFrom(MZBodyData* def) {
        MZActor* actor = MZActor::create();
        actor->applyBodyData(def, world.get(), parent, parent);
        return actor;
    }
    // The definition gets a picture but no shadow length, so this actor has a skin and no shadow.
    // Tests that look at the shadow build their own definition and set a length.
    MZActor* dynamicActor() { return actorFrom(definition(b2_dynamicBody, Vec2(64, 96), picture)); }
    // Moves the body by (dx, dy) points and turns it by `degrees` counter-clockwise, then updates.
    static void nudgeAndUpdate(MZActor* actor, float dx, float dy, float degrees) {
        b2Body* body = actor->getBody();
        // The transform is written directly, with no step of the world, so the move seen by the
        // following update is exactly the one asked for. Points are divided by 32 to get metres:
        // dx = 5 moves the body 0.15625 m.
        body->SetTransform(body->GetPosition() + b2Vec2(dx / 32, dy / 32),
                           body->GetAngle() + degrees * kPi / 180);
        actor->update();
    }
};

TEST_F(ActorTest, InitialisationSetsTheDefaults) {
    MZActor* actor = MZActor::create();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getActorSkinZ(), 0);
    // One below the skin's 0, so by default the shadow is drawn behind the skin when both share a
    // parent.
    EXPECT_EQ(actor->getActorShadowZ(), -1);
    EXPECT_EQ(actor->getGravityScale(), 1);
    EXPECT_EQ(actor->getSkinPositionScale(), 1);
    EXPECT_EQ(actor->getBody(), nullptr);
    EXPECT_EQ(actor->getActorSkin(), nullptr);
    EXPECT_FALSE(actor->getIsDestroyed());
    EXPECT_FALSE(actor->getIsHided());
    EXPECT_FALSE(actor->getIsHoldingMove());
}

TEST_F(ActorTest, ApplyBodyDataBuildsTheBodyAndPlacesSkinAndShadowOnIt) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    // Counter-clockwise degrees, as the body turns. The engine counts clockwise, so the sprites
    // are expected at -90 below.
    def->setRotation(90);
    def->setAnchorPoint(Vec2(0.25f, 0.75f));
    def->setShadowLength(10);
    def->setThickness(3);
    def->setDeep(7);
    def->setGravityScale(0.5f);
    def->getJointPointMp()["leg"] = Vec2(5, 6);
    def->getJointPointMp()["point0"] = Vec2(-1, 2);

    MZActor* actor = MZActor::create();
    // Both z orders are set before applyBodyData because that call puts the sprites into their
    // parent.
    actor->setActorSkinZ(4);
    actor->setActorShadowZ(-3);
    actor->applyBodyData(def, world.get(), parent, parent);

    EXPECT_EQ(actor->getActorID(), "larvaBody01");
    EXPECT_EQ(actor->getBodyID(), "larvaBody01");
    EXPECT_EQ(actor->getImagePath(), picture);
    EXPECT_EQ(actor->getShadowLength(), 10);
    EXPECT_EQ(actor->getThickness(), 3);
    EXPECT_EQ(actor->getDeep(), 7);
    EXPECT_EQ(actor->getGravityScale(), 0.5f);
    EXPECT_EQ(actor->getBodyType(), static_cast<int32_t>(b2_dynamicBody));

    b2Body* body = actor->getBody();
    ASSERT_NE(body, nullptr);
    // The body leads back to its actor, which is how code that is handed just a b2Body can find
    // it. The link has to be cleared when the actor goes before its body.
    EXPECT_EQ(MZActor::fromBody(body), actor);
    EXPECT_EQ(world->GetBodyCount(), 1);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3);

    EXPECT_EQ(actor->getKeepingPoint("leg"), Vec2(5, 6));
    EXPECT_EQ(actor->getKeepingPoint("point0"), Vec2(-1, 2));

    MZSprite* skin = actor->getActorSkin();
    MZSprite* shadow = actor->getShadowSkin();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(skin->getParent(), parent);
    EXPECT_EQ(shadow->getParent(), parent);
    EXPECT_EQ(skin->getLocalZOrder(), 4);
    EXPECT_EQ(shadow->getLocalZOrder(), -3);
    EXPECT_EQ(skin->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(shadow->getAnchorPoint(), Vec2(0.25f, 0.75f));
    // The sprite takes its size from the picture, not from the 32 x 32 collision box.
    EXPECT_EQ(skin->getContentSize(), Size(20, 10));
    EXPECT_EQ(shadow->getColor(), eng::Color3B(0, 0, 0));
    // A fifth of the full 255: with no colour set, the shadow is black and mostly see-through.
    EXPECT_EQ(shadow->getOpacity(), 51);
    // Standing on the body: 2 x 32, 3 x 32 points, turned a quarter counter-clockwise.
    EXPECT_FLOAT_EQ(skin->getPosition().x, 64);
    EXPECT_FLOAT_EQ(skin->getPosition().y, 96);
    // Compared with a tolerance, as the angle goes from degrees to float radians and back.
    EXPECT_NEAR(skin->getRotation(), -90, 1e-4);
    EXPECT_NEAR(shadow->getRotation(), -90, 1e-4);
}

// The scale acts on the position and leaves the angle alone. In the second case the body at (4, 2)
// m with scale 0.5 puts the skin at 4 * 32 * 0.5 = 64 and 2 * 32 * 0.5 = 32 points, and the angle
// of -1 radian reads as about +57.3 degrees because the sign flips.
TEST_F(ActorTest, SkinFollowsTheBodyScaledBySkinPositionScale) {
    struct Case {
        float scale;
        b2Vec2 position;
        float angle;
    };
    for (const Case& c : {Case{1, {2.5f, -1}, 0.5f}, Case{0.5f, {4, 2}, -1}, Case{2, {0, 0.25f}, 3}}) {
        MZActor* actor = dynamicActor();
        actor->setSkinPositionScale(c.scale);
        actor->getBody()->SetTransform(c.position, c.angle);
        actor->update();
        const Vec2 skin = actor->getActorSkin()->getPosition();
        EXPECT_FLOAT_EQ(skin.x, c.position.x * 32 * c.scale) << c.scale;
        EXPECT_FLOAT_EQ(skin.y, c.position.y * 32 * c.scale) << c.scale;
        EXPECT_FLOAT_EQ(actor->getActorSkin()->getRotation(), -(c.angle * 180 / kPi)) << c.scale;
        // Takes this case's body and sprite out before the next case builds its own in the same
        // world and parent.
        actor->destroy();
    }
}

// Here the world moves the body instead of SetTransform. Thirty steps of 1/60 s under a pull of 10
// drop it by about 1.29 m, or 41 points, so the last check, which asks for more than 10, leaves a
// wide margin.
TEST_F(ActorTest, StepsOfTheSimulationMoveTheSkin) {
    world->SetGravity(b2Vec2(0, -10));
    MZActor* actor = dynamicActor();
    for (int i = 0; i < 30; ++i) {
        world->Step(1 / 60.f, 8, 3);
        actor->update();
    }
    EXPECT_FLOAT_EQ(actor->getActorSkin()->getPositionY(), actor->getBody()->GetPosition().y * 32);
    EXPECT_LT(actor->getActorSkin()->getPositionY(), 96 - 10);
}

// One speed of creeping and turning, with the flags expected after twenty updates. The cases lie
// on both sides of each limit: 0.05 points per update still counts as still and 0.2 does not,
// while for turning 0.01 degrees does and 0.05 does not.
struct HoldCase {
    const char* name;
    float movePerUpdate;    // points
    float degreePerUpdate;  // degrees
    bool holdingMove;
    bool holdingRotate;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as HoldCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the common fixture. The plain TEST_F below also uses this class, but it
// has no parameter and must not call GetParam().
class ActorHoldTest : public ActorTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ActorHoldTest, TwentyStillUpdatesInARowSetHolding) {
    const HoldCase& c = GetParam();
    MZActor* actor = dynamicActor();
    // A clear move and turn: both counts start again from zero.
    nudgeAndUpdate(actor, 5, 0, 5);
    // Nineteen updates are one short of the limit, so both flags must still be false in each case,
    // including the ones that will hold.
    for (int i = 0; i < 19; ++i) nudgeAndUpdate(actor, c.movePerUpdate, 0, c.degreePerUpdate);
    EXPECT_FALSE(actor->getIsHoldingMove());
    EXPECT_FALSE(actor->getIsHoldingRotate());
    // The twentieth update is the one that may set the flags, each according to its own motion.
    nudgeAndUpdate(actor, c.movePerUpdate, 0, c.degreePerUpdate);
    EXPECT_EQ(actor->getIsHoldingMove(), c.holdingMove);
    EXPECT_EQ(actor->getIsHoldingRotate(), c.holdingRotate);
    // Holding stays while the body stays within the limits.
    for (int i = 0; i < 5; ++i) nudgeAndUpdate(actor, c.movePerUpdate, 0, c.degreePerUpdate);
    EXPECT_EQ(actor->getIsHoldingMove(), c.holdingMove);
    EXPECT_EQ(actor->getIsHoldingRotate(), c.holdingRotate);
}

// GoogleTest builds the test names from the last argument, so each case name must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stillness, ActorHoldTest,
                         ::testing::Values(HoldCase{"Still", 0, 0, true, true},
                                           HoldCase{"CreepWithinATenth", 0.05f, 0, true, true},
                                           HoldCase{"MoveOfTwoTenths", 0.2f, 0, false, true},
                                           HoldCase{"TurnOfAHundredth", 0, 0.01f, true, true},
                                           HoldCase{"TurnOfFiveHundredths", 0, 0.05f, true, false}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

TEST_F(ActorHoldTest, OneLargerMoveClearsHoldingAndTheCountStartsAgain) {
    MZActor* actor = dynamicActor();
    // More than the twenty needed, so both flags are set whatever the count was after building.
    for (int i = 0; i < 25; ++i) actor->update();
    ASSERT_TRUE(actor->getIsHoldingMove());
    ASSERT_TRUE(actor->getIsHoldingRotate());

    // One point is beyond the move limit and the angle is untouched, so just the move count falls
    // back to zero.
    nudgeAndUpdate(actor, 1, 0, 0);
    EXPECT_FALSE(actor->getIsHoldingMove());
    EXPECT_TRUE(actor->getIsHoldingRotate());  // turning is counted on its own

    // Nineteen still updates after the move are not enough and the twentieth is: the earlier 25
    // count for nothing.
    for (int i = 0; i < 19; ++i) actor->update();
    EXPECT_FALSE(actor->getIsHoldingMove());
    actor->update();
    EXPECT_TRUE(actor->getIsHoldingMove());
}

TEST_F(ActorTest, SkipHoldingLeavesTheCountsAlone) {
    MZActor* actor = dynamicActor();
    actor->setIsSkipHolding(true);
    // Twice the number that would normally set the flags, with a body that never moves.
    for (int i = 0; i < 40; ++i) actor->update();
    EXPECT_FALSE(actor->getIsHoldingMove());
    EXPECT_FALSE(actor->getIsHoldingRotate());
    // Switching it back on starts from zero: twenty more updates are needed.
    actor->setIsSkipHolding(false);
    for (int i = 0; i < 19; ++i) actor->update();
    EXPECT_FALSE(actor->getIsHoldingMove());
    actor->update();
    EXPECT_TRUE(actor->getIsHoldingMove());
}

// The offset is a direction in degrees and a length in points. By default it points 70 degrees
// below the x axis: with length 10 that gives 10 * cos 70 = 3.42 to the right and 10 * sin 70 =
// 9.40 down.
TEST_F(ActorTest, ShadowLiesAlongItsDirectionAtItsLength) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);
    const Vec2 skin = actor->getActorSkin()->getPosition();
    const Vec2 shadow = actor->getShadowSkin()->getPosition();
    EXPECT_NEAR(shadow.x - skin.x, 3.42f, 0.005f);
    EXPECT_NEAR(shadow.y - skin.y, -9.40f, 0.005f);

    // Another direction and a skin position scale: the whole offset position is scaled.
    actor->setShadowDegree(0);
    actor->setSkinPositionScale(2);
    actor->update();
    // Direction 0 lies along +x. The offset is added before scaling, giving (64 + 10) * 2 = 148;
    // scaling the body position alone would give 138.
    EXPECT_FLOAT_EQ(actor->getShadowSkin()->getPositionX(), (64 + 10) * 2);
    EXPECT_NEAR(actor->getShadowSkin()->getPositionY(), 96 * 2, 1e-4);
}

// A shadow needs both a length and a picture, so each half of the test leaves one of them out.
// Without an image path the actor still gets a skin sprite, so getActorSkin() is not null, but it
// is empty and update() does not move it.
TEST_F(ActorTest, NoShadowWithoutLengthOrImageAndAnEmptySkinStaysAtTheOrigin) {
    MZActor* noLength = actorFrom(definition(b2_dynamicBody, Vec2(64, 96), picture));
    EXPECT_EQ(noLength->getShadowSkin(), nullptr);

    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), "");
    def->setShadowLength(10);
    MZActor* noImage = actorFrom(def);
    EXPECT_EQ(noImage->getShadowSkin(), nullptr);
    ASSERT_NE(noImage->getActorSkin(), nullptr);
    EXPECT_EQ(noImage->getActorSkin()->getParent(), parent);
    EXPECT_EQ(noImage->getActorSkin()->getContentSize(), Size(0, 0));
    // At (5, 5) m a skin that followed would stand at (160, 160) points and be turned, so the
    // zeros below show that it was left alone.
    noImage->getBody()->SetTransform(b2Vec2(5, 5), 1);
    noImage->update();
    EXPECT_EQ(noImage->getActorSkin()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(noImage->getActorSkin()->getRotation(), 0);
}

// The pictures of a static body are placed while the definition is applied, and update() passes
// them over afterwards. Code that moves a static body by hand therefore cannot count on update()
// to bring the pictures along.
TEST_F(ActorTest, AStaticBodysPicturesArePlacedOnceAndNeverMovedAgain) {
    MZBodyData* def = definition(b2_staticBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);
    const Vec2 skin = actor->getActorSkin()->getPosition();
    const Vec2 shadow = actor->getShadowSkin()->getPosition();
    EXPECT_EQ(skin, Vec2(64, 96));

    actor->getBody()->SetTransform(b2Vec2(9, 9), 1);
    for (int i = 0; i < 5; ++i) {
        world->Step(1 / 60.f, 8, 3);
        actor->update();
    }
    EXPECT_EQ(actor->getActorSkin()->getPosition(), skin);
    EXPECT_EQ(actor->getShadowSkin()->getPosition(), shadow);
    // A static body that never moves is still not reported as sleeping.
    EXPECT_FALSE(actor->getIsBodySleeping());
}

// The actor keeps its own sleeping flag, which update() refreshes from the body. While it is set
// the pictures are not placed, even if the body has been moved in the meantime.
TEST_F(ActorTest, ASleepingBodyLeavesItsPicturesWhereTheyAre) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);
    // No gravity and no motion: Box2D puts the body to sleep after half a second.
    for (int i = 0; i < 60; ++i) {
        world->Step(1 / 60.f, 8, 3);
        actor->update();
    }
    // Guards the rest of the test: if the body were still awake, the checks below would say
    // nothing about sleep.
    ASSERT_FALSE(actor->getBody()->IsAwake());
    EXPECT_TRUE(actor->getIsBodySleeping());

    const Vec2 shadow = actor->getShadowSkin()->getPosition();
    actor->getBody()->SetTransform(b2Vec2(5, 5), 0);  // moving does not wake it
    actor->update();
    EXPECT_EQ(actor->getActorSkin()->getPosition(), Vec2(64, 96));
    EXPECT_EQ(actor->getShadowSkin()->getPosition(), shadow);

    // Woken, the flag clears on the next update and the pictures follow on the one after.
    actor->getBody()->SetAwake(true);
    actor->update();
    EXPECT_FALSE(actor->getIsBodySleeping());
    // The update that notices the waking still skips the pictures, so they lag by one call. This
    // second one puts the skin at 5 * 32 = 160 points.
    actor->update();
    EXPECT_EQ(actor->getActorSkin()->getPosition(), Vec2(160, 160));
}

// The rotation flags hold back turning while the position still follows; skipping the update holds
// back both.
TEST_F(ActorTest, SkipFlagsStopMovingOrTurningThePictures) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);

    actor->setIsSkipSkinRotation(true);
    actor->setIsSkipShadowRotation(true);
    actor->getBody()->SetTransform(b2Vec2(3, 4), 1);
    actor->update();
    // The position went along to 3 * 32 = 96 while the angle of 1 radian was ignored.
    EXPECT_FLOAT_EQ(actor->getActorSkin()->getPositionX(), 96);
    EXPECT_EQ(actor->getActorSkin()->getRotation(), 0);
    EXPECT_EQ(actor->getShadowSkin()->getRotation(), 0);

    actor->setIsSkipUpdate(true);
    const Vec2 shadow = actor->getShadowSkin()->getPosition();
    actor->getBody()->SetTransform(b2Vec2(6, 7), 1);
    actor->update();
    // The body is now at 6 m, which would be 192 points, but the skin stays where the last full
    // update left it.
    EXPECT_FLOAT_EQ(actor->getActorSkin()->getPositionX(), 96);
    EXPECT_EQ(actor->getShadowSkin()->getPosition(), shadow);
}

// Control runs the other way here: update() reads the skin, writes the body's transform, wakes the
// body and then places the shadow from it. Position and angle are converted back, so (64, 96)
// points become (2, 3) m and 90 degrees clockwise becomes minus a quarter turn.
TEST_F(ActorTest, InSkinControlModeTheBodyFollowsTheSkinAndIsWoken) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(0, 0), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);
    // Put to sleep on purpose, because SetTransform does not wake a body and update() has to do so
    // itself.
    actor->getBody()->SetAwake(false);
    actor->setIsSkinControlMode(true);
    actor->getActorSkin()->setPosition(Vec2(64, 96));
    actor->getActorSkin()->setRotation(90);
    actor->update();

    b2Body* body = actor->getBody();
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3);
    EXPECT_FLOAT_EQ(body->GetAngle(), -kPi / 2);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_FALSE(actor->getIsBodySleeping());
    // The skin is left where it was put; the shadow follows the body.
    EXPECT_EQ(actor->getActorSkin()->getPosition(), Vec2(64, 96));
    // The shadow turns with the body but its offset does not: it is still 3.42 to the right
    // although the actor has turned by 90 degrees.
    EXPECT_NEAR(actor->getShadowSkin()->getPositionX(), 64 + 3.42f, 0.005f);
    EXPECT_NEAR(actor->getShadowSkin()->getRotation(), 90, 1e-4);

    // The skin position scale divides the way back.
    actor->setSkinPositionScale(2);
    // Runs the step from skin to body by itself. The skin has not moved, so 64 / (32 * 2) = 1 and
    // 96 / (32 * 2) = 1.5.
    actor->updateBody();
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 1.5f);
}

// Keeping points are stored in points relative to the body and worked out from its current
// transform when asked for, so no update() is needed. With the body at (1, 1) and turned a quarter
// counter-clockwise, (10, 0) becomes (0, 10): 1 + 10 / 32 = 1.3125 m up in the world, or 32 + 10 =
// 42 points in the skin's parent.
TEST_F(ActorTest, KeepingPointsTurnWithTheBodyIntoMetresAndIntoTheSkinParent) {
    MZActor* actor = dynamicActor();
    actor->getBody()->SetTransform(b2Vec2(1, 1), kPi / 2);
    actor->addKeepingPoint(Vec2(10, 0), "tendon");

    const b2Vec2 inBody = actor->getKeepingPointInBody("tendon");
    EXPECT_NEAR(inBody.x, 1, 1e-6);
    EXPECT_NEAR(inBody.y, 1.3125f, 1e-6);
    const Vec2 inSkin = actor->getKeepingPointInSkin("tendon");
    EXPECT_NEAR(inSkin.x, 32, 1e-5);
    EXPECT_NEAR(inSkin.y, 42, 1e-5);

    // The conversions of plain points agree, and the skin position scale plays no part in them.
    actor->setSkinPositionScale(3);
    // The quarter turn takes (0, 8) to (-8, 0), giving (32 - 8, 32) = (24, 32). With scale 3 the
    // skin itself would be placed at 96 points, so with a scale other than 1 these results do not
    // line up with the drawn skin.
    const Vec2 converted = actor->getConvertPointInSkin(Vec2(0, 8));
    EXPECT_NEAR(converted.x, 24, 1e-5);
    EXPECT_NEAR(converted.y, 32, 1e-5);
    const b2Vec2 convertedBody = actor->getConvertPointInBody(Vec2(0, 8));
    EXPECT_NEAR(convertedBody.x, 0.75f, 1e-6);
    EXPECT_NEAR(convertedBody.y, 1, 1e-6);

    // Replacing and removing; a name the actor does not hold reads as (0, 0).
    actor->addKeepingPoint(Vec2(0, 32), "tendon");
    EXPECT_EQ(actor->getKeepingPoint("tendon"), Vec2(0, 32));
    actor->removeKeepingPoint("tendon");
    // Removing a name that is already gone does nothing.
    actor->removeKeepingPoint("tendon");
    EXPECT_EQ(actor->getKeepingPoint("tendon"), Vec2(0, 0));
    // An unknown name counts as the body's own origin, so the result is the body's position and
    // not the world's zero. A misspelt name therefore gives a plausible point and no error.
    const b2Vec2 origin = actor->getKeepingPointInBody("missing");
    EXPECT_NEAR(origin.x, 1, 1e-6);
    EXPECT_NEAR(origin.y, 1, 1e-6);
}

// Hiding is a state and not a count: one show() undoes two calls of hide().
TEST_F(ActorTest, HideTwiceThenShowOnceBringsPicturesAndBodyBack) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);
    actor->hide();
    actor->hide();
    EXPECT_TRUE(actor->getIsHided());
    EXPECT_FALSE(actor->getActorSkin()->isVisible());
    EXPECT_FALSE(actor->getShadowSkin()->isVisible());
    // A disabled body takes no part in collisions or movement, so a hidden actor cannot be bumped
    // into.
    EXPECT_FALSE(actor->getBody()->IsEnabled());

    actor->show();
    EXPECT_FALSE(actor->getIsHided());
    EXPECT_TRUE(actor->getActorSkin()->isVisible());
    EXPECT_TRUE(actor->getShadowSkin()->isVisible());
    EXPECT_TRUE(actor->getBody()->IsEnabled());
}

TEST_F(ActorTest, DestroyRemovesPicturesAndBodyOnceAndTheActorLivesOn) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    def->getJointPointMp()["leg"] = Vec2(1, 1);
    MZActor* actor = actorFrom(def);
    // This extra hold lets the actor be examined after destroy() and is given back at the end.
    actor->retain();
    // Keeps the skin alive once the actor and the parent have let go of it. The count is read
    // after this hold is taken, so the hold is part of both numbers and the difference is exactly
    // the two that left.
    eng::RefPtr<MZSprite> skin = actor->getActorSkin();
    const int skinCount = skin->getReferenceCount();

    actor->destroy();
    EXPECT_TRUE(actor->getIsDestroyed());
    EXPECT_EQ(actor->getBody(), nullptr);
    EXPECT_EQ(actor->getActorSkin(), nullptr);
    EXPECT_EQ(actor->getShadowSkin(), nullptr);
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(skin->getParent(), nullptr);
    EXPECT_EQ(skin->getReferenceCount(), skinCount - 2);  // neither the parent nor the actor holds it
    EXPECT_EQ(actor->getKeepingPoint("leg"), Vec2(0, 0));

    // A second destroy() must find nothing to take out of the world and must not fail on the null
    // body.
    actor->destroy();
    EXPECT_TRUE(actor->getIsDestroyed());
    EXPECT_EQ(world->GetBodyCount(), 0);
    actor->update();  // nothing left to update
    actor->release();
}

// Dropping the last reference cleans up as destroy() does, so an owner that forgets to call it
// leaves no body or sprites behind.
TEST_F(ActorTest, AReleaseAloneTakesBodyAndPicturesAway) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(10);
    MZActor* actor = actorFrom(def);
    actor->retain();
    // Gives up the pool's hold, so that the retain above is the last one and release() really ends
    // the actor. The definition may go too and is not used after this.
    eng::AutoreleasePool::current().drain();
    ASSERT_EQ(world->GetBodyCount(), 1);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    actor->release();  // the last holder, without destroy()
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The world has to run on without reaching for the actor that is gone.
    world->Step(1 / 60.f, 8, 3);
}

// A listener that releases an actor from inside the step, when Box2D cannot take a body out.
class ReleasingListener : public b2ContactListener {
public:
    // Box2D calls this while the world is locked, at the moment two fixtures begin to touch.
    void BeginContact(b2Contact*) override {
        if (actor) actor->release();
        // The pointer is dead after the release. Clearing it keeps a second contact from releasing
        // again and tells the test that the contact happened.
        actor = nullptr;
    }
    MZActor* actor = nullptr;
};

// Box2D does not remove bodies during a step, so here the body outlives its actor. What matters is
// that it no longer points to the actor, as later callbacks or fromBody() would otherwise reach
// freed memory.
TEST_F(ActorTest, AReleaseInsideTheStepLeavesAnInertBodyWithoutItsActor) {
    MZActor* actor = dynamicActor();
    actor->retain();
    // Drained before the second actor is made, since that one is held by the pool and would be
    // lost with it.
    eng::AutoreleasePool::current().drain();
    // 16 points from the first one while both boxes are 32 wide, so they overlap and the first
    // step already begins a contact.
    MZActor* other = actorFrom(definition(b2_dynamicBody, Vec2(80, 96), picture));
    // Fetched beforehand, because the actor can no longer be asked for it after the step.
    b2Body* body = actor->getBody();
    ReleasingListener listener;
    listener.actor = actor;
    world->SetContactListener(&listener);
    world->Step(1 / 60.f, 8, 3);
    // The listener lives on this function's stack and the world outlives it, so it is taken off
    // before it goes out of scope.
    world->SetContactListener(nullptr);
    ASSERT_EQ(listener.actor, nullptr) << "the bodies touched";
    EXPECT_EQ(MZActor::fromBody(body), nullptr);
    // The second actor's body and the one left behind.
    EXPECT_EQ(world->GetBodyCount(), 2);
    EXPECT_TRUE(logged("the world is stepping"));
    other->destroy();
}

// A listener that tries to change the world from inside its step, as a careless contact hook would.
class MeddlingListener : public b2ContactListener {
public:
    // Both calls come while the world is locked and both are to be refused. The actor therefore
    // stays valid, and hide() can follow destroy() on the same pointer.
    void BeginContact(b2Contact*) override {
        ++begins;
        actor->destroy();
        actor->hide();
    }
    MZActor* actor = nullptr;
    int begins = 0;
};

// A refused call changes nothing at all: neither flag is set and the body stays, so the actor is
// never half destroyed. The refusal is logged and not queued, so the caller has to repeat it after
// the step, as the end of the test does.
TEST_F(ActorTest, ChangesFromInsideTheStepAreRefusedWithoutStoppingTheProcess) {
    MZActor* actor = dynamicActor();
    MZActor* other = actorFrom(definition(b2_dynamicBody, Vec2(80, 96), picture));
    MeddlingListener listener;
    listener.actor = actor;
    world->SetContactListener(&listener);
    world->Step(1 / 60.f, 8, 3);
    world->SetContactListener(nullptr);

    // Without a contact the checks below would pass without having tested anything.
    EXPECT_GE(listener.begins, 1);
    EXPECT_FALSE(actor->getIsDestroyed());
    EXPECT_FALSE(actor->getIsHided());
    EXPECT_NE(actor->getBody(), nullptr);
    EXPECT_TRUE(logged("the world is stepping, destroying refused"));
    EXPECT_TRUE(logged("the world is stepping, hiding refused"));
    actor->destroy();
    other->destroy();
    EXPECT_EQ(world->GetBodyCount(), 0);
}

// Opacity comes as a float and is first limited to 0..255 and then cut, not rounded: 51.9 gives
// 51, 300 gives 255 and -5 gives 0.
TEST_F(ActorTest, ShadowColourAndOpacityReachTheShadowCutToAByte) {
    struct Case {
        float opacity;
        uint8_t shown;
    };
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(4);
    MZActor* actor = actorFrom(def);
    for (const Case& c : {Case{51.9f, 51}, Case{300, 255}, Case{-5, 0}, Case{128, 128}}) {
        actor->setShadowColor(eng::Color3B(10, 20, 30), c.opacity);
        EXPECT_EQ(actor->getShadowSkin()->getOpacity(), c.shown) << c.opacity;
        EXPECT_EQ(actor->getShadowSkin()->getColor(), eng::Color3B(10, 20, 30));
    }

    // Colour set before the shadow exists is used when it is made.
    MZActor* later = MZActor::create();
    later->setShadowColor(eng::Color3B(1, 2, 3), 99);
    // The definition has already served the first actor; applying it does not use it up.
    later->applyBodyData(def, world.get(), parent, parent);
    EXPECT_EQ(later->getShadowSkin()->getColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(later->getShadowSkin()->getOpacity(), 99);
}

TEST_F(ActorTest, FrameCacheImagesAndMissingImages) {
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(picture);
    ASSERT_NE(texture, nullptr);
    // The frame covers just 8 x 6 of the 20 x 10 picture, so the sizes checked below show that the
    // sprites came from the frame cache and not from the whole image.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, 8, 6)), "actor_frame.png");

    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), "actor_frame.png");
    def->setShadowLength(4);
    MZActor* cached = MZActor::create();
    // Set before applyBodyData, which is where the image path is looked up and the sprites are
    // made.
    cached->setIsUseFrameCache(true);
    cached->applyBodyData(def, world.get(), parent, parent);
    ASSERT_NE(cached->getActorSkin(), nullptr);
    EXPECT_EQ(cached->getActorSkin()->getContentSize(), Size(8, 6));
    ASSERT_NE(cached->getShadowSkin(), nullptr);
    EXPECT_EQ(cached->getShadowSkin()->getContentSize(), Size(8, 6));

    // A picture that does not exist: logged, and the actor carries on with an empty skin and no shadow.
    MZActor* missing = actorFrom(definition(b2_dynamicBody, Vec2(64, 96), "no_such_picture.png"));
    EXPECT_TRUE(logged("no picture \"no_such_picture.png\""));
    ASSERT_NE(missing->getActorSkin(), nullptr);
    EXPECT_EQ(missing->getActorSkin()->getParent(), parent);
    EXPECT_EQ(missing->getShadowSkin(), nullptr);
    // Unlike an actor with an empty path, one whose picture could not be loaded still has its skin
    // moved: 1 m becomes 32 points.
    missing->getBody()->SetTransform(b2Vec2(1, 1), 0);
    missing->update();
    EXPECT_EQ(missing->getActorSkin()->getPosition(), Vec2(32, 32));
}

TEST_F(ActorTest, PauseSkinsReorderAndTheSkinSetters) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(64, 96), picture);
    def->setShadowLength(4);
    MZActor* actor = actorFrom(def);
    actor->pauseSkins();
    EXPECT_TRUE(actor->getActorSkin()->isPaused());
    EXPECT_TRUE(actor->getShadowSkin()->isPaused());
    actor->resumeSkins();
    EXPECT_FALSE(actor->getActorSkin()->isPaused());
    EXPECT_FALSE(actor->getShadowSkin()->isPaused());

    // Changes the order of the skin sprite alone. The actor's stored skin z stays 0 and the shadow
    // stays at -1, so getActorSkinZ() does not tell the current order after this call.
    actor->reorder(12);
    EXPECT_EQ(actor->getActorSkin()->getLocalZOrder(), 12);
    EXPECT_EQ(actor->getActorSkinZ(), 0);
    EXPECT_EQ(actor->getShadowSkin()->getLocalZOrder(), -1);

    MZSprite* other = MZSprite::create();
    const int before = other->getReferenceCount();
    actor->setActorSkin(other);
    EXPECT_EQ(other->getReferenceCount(), before + 1);
    // Setting the sprite it already holds must neither add a hold nor drop the one it has.
    actor->setActorSkin(other);
    EXPECT_EQ(other->getReferenceCount(), before + 1);
    actor->setActorSkin(nullptr);
    EXPECT_EQ(other->getReferenceCount(), before);
}

// Box2D does not accept NaN as a position, so applyBodyData ends without a body but still makes
// the skin. From then on each call has to cope with a null body: the updates, hide and show do
// nothing harmful, and a conversion gives 0.
TEST_F(ActorTest, WithoutABodyTheActorIsInert) {
    MZBodyData* def = definition(b2_dynamicBody, Vec2(std::nanf(""), 0), picture);
    MZActor* actor = actorFrom(def);
    EXPECT_EQ(actor->getBody(), nullptr);
    ASSERT_NE(actor->getActorSkin(), nullptr);
    actor->update();
    actor->updateBody();
    actor->hide();
    actor->show();
    EXPECT_EQ(actor->getConvertPointInBody(Vec2(5, 5)).x, 0);
    actor->destroy();
    EXPECT_TRUE(actor->getIsDestroyed());
}

// breakDown() turns a fixed part into loose debris: it removes the joints, makes the body dynamic,
// clears its collision mask and wakes it.
TEST_F(ActorTest, BreakDownFreesTheBodyFromJointsAndCollisions) {
    MZActor* actor = actorFrom(definition(b2_staticBody, Vec2(64, 96), picture));
    MZActor* anchor = actorFrom(definition(b2_staticBody, Vec2(0, 0), picture));
    b2RevoluteJointDef joint;
    // The anchor is given in world metres. The joint ties the actor to a second body so that there
    // is something to be freed from.
    joint.Initialize(actor->getBody(), anchor->getBody(), b2Vec2(1, 1));
    world->CreateJoint(&joint);
    ASSERT_EQ(world->GetJointCount(), 1);

    actor->breakDown();
    b2Body* body = actor->getBody();
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // The actor's stored type has to change with the body's, since the two are kept separately.
    EXPECT_EQ(actor->getBodyType(), static_cast<int32_t>(b2_dynamicBody));
    // A mask of 0 matches no collision category, so the loose body passes through the others.
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0);
    EXPECT_TRUE(body->IsAwake());
    world->Step(1 / 60.f, 8, 3);
    // The world has no gravity here, so the upward speed comes from breakDown() itself.
    EXPECT_GT(body->GetLinearVelocity().y, 0);
}

}  // namespace
