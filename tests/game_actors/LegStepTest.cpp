// Larva legs: the curve and turn of a step by its kind and the larva's side, the timed steps (step block at
// 0.15 s, landing at 0.3 s, ready at 0.4 s), the landing test, the bomb start, the finish, the abort of a
// cut and the kill test of a gripping leg.
#include <cmath>

#include "engine/action/Easing.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"
#include "support/ParamName.h"

namespace actortest {
namespace {

enum class Ease { None, In12, In13 };

struct CurveCase {
    const char* name;
    bool mirrored;
    bool tail;        // the second request (a tail step) is the one looked at
    int climbColumn;  // a block in the cell up beside the larva's, or -1
    bool lone;        // no neighbour block: the head goes round the edge
    float c1, c2, k;  // expected curve
    Ease ease;
    float turn;  // expected change of rotation (clockwise degrees)
};

std::ostream& operator<<(std::ostream& out, const CurveCase& c) {
    return out << c.name;
}

float eased(Ease ease, float t) {
    switch (ease) {
        case Ease::In12:
            return eng::easing::rateIn(t, 1.2f);
        case Ease::In13:
            return eng::easing::rateIn(t, 1.3f);
        case Ease::None:
            break;
    }
    return t;
}

eng::Vec2 bezier(eng::Vec2 p0, eng::Vec2 c1, eng::Vec2 c2, eng::Vec2 end, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t);
}

class LegStepTest : public LevelTest {
protected:
    // Parks `sensor` off the map, then places it at `point` with `rotation`, as the map probes a cell, and
    // starts `leg`'s step onto whatever block the sensor caught there.
    ActorBlock* stepTo(ActorLarvaLegBody* leg, ActorMoveSensor* sensor, eng::Vec2 point, float rotation = 0) {
        for (const eng::Vec2 place : {eng::Vec2(-110, -110), point}) {
            sensor->getActorSkin()->setPosition(place);
            sensor->getActorSkin()->setRotation(rotation);
            sensor->updateBody();
            sensor->getBody()->SetAwake(true);
            map->iteratePhysical(0);
        }
        ActorBlock* block = sensor->getCatchBlock();
        leg->moveBody(sensor, block);
        return block;
    }
};

class CurveTest : public LegStepTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(CurveTest, TheSensorRunsTheStepCurveAndTurn) {
    const CurveCase c = GetParam();
    LevelSketch sketch;
    const int column = c.mirrored ? 2 : 1;
    sketch.block("A", column, 1).larva(column, 1, c.mirrored);
    if (!c.lone) sketch.block("B", c.mirrored ? 1 : 2, 1);
    if (c.climbColumn >= 0) sketch.block("C", c.climbColumn, 2);
    ASSERT_TRUE(build(sketch));
    seconds(0.5f);
    if (c.tail) {
        map->moveLarva();
        seconds(0.5f);
    }
    ActorLarvaLegBody* leg = c.tail ? tail() : head();
    ActorMoveSensor* sensor = c.tail ? map->getTailSensor() : map->getHeadSensor();
    const eng::Vec2 start = map->getSnapGridPoint(leg->getActorSkin()->getPosition());
    const float startRotation = std::round(leg->getActorSkin()->getRotation() / 90) * 90;
    map->moveLarva();
    ASSERT_TRUE(leg->getIsStepMode());

    // The sensor's skin now carries the step; its actions end on the target.
    frames(25);
    const eng::Vec2 target = sensor->getActorSkin()->getPosition();
    EXPECT_FLOAT_EQ(sensor->getActorSkin()->getRotation(), startRotation + c.turn);
    EXPECT_LT(leg->getActorSkin()->getPosition().distance(target), 0.1f)
        << "the leg is seated on the sensor's place";
    EXPECT_EQ(leg->getStepBlock(), sensor->getCatchBlock());

    // Replay the same step from the start and compare the curve frame by frame.
    const float length = MZMathUtils::getDistance(start, target) * c.k;
    const float a = MZMathUtils::getDegree(start, target);
    const float r = MZMathUtils::PI / 180;
    const eng::Vec2 c1 = start + MZMathUtils::getRotatePoint(eng::Vec2(length, 0), (a + c.c1) * r);
    const eng::Vec2 c2 = target + MZMathUtils::getRotatePoint(eng::Vec2(-length, 0), (a + c.c2) * r);
    ASSERT_TRUE(build(sketch));
    seconds(0.5f);
    if (c.tail) {
        map->moveLarva();
        seconds(0.5f);
    }
    leg = c.tail ? tail() : head();
    sensor = c.tail ? map->getTailSensor() : map->getHeadSensor();
    map->moveLarva();
    for (int frame = 1; frame <= 18; ++frame) {
        frames(1);
        // An action's first frame counts no time.
        const float t = (frame - 1) / 60.0f / ActorLarvaLegBody::STEP_TIME;
        const eng::Vec2 expected = bezier(start, c1, c2, target, eased(c.ease, t));
        EXPECT_NEAR(sensor->getActorSkin()->getPosition().x, expected.x, 0.01f) << "frame " << frame;
        EXPECT_NEAR(sensor->getActorSkin()->getPosition().y, expected.y, 0.01f) << "frame " << frame;
        const float turned = startRotation + c.turn * eng::easing::rateInOut(t, 1.5f);
        EXPECT_NEAR(sensor->getActorSkin()->getRotation(), turned, 0.01f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CurveTest,
    ::testing::Values(CurveCase{"HeadStraight", false, false, -1, false, 70, -50, 0.3f, Ease::In13, 0},
                      CurveCase{"MirroredHeadStraight", true, false, -1, false, -70, 50, 0.3f, Ease::In13, 0},
                      CurveCase{"HeadRoundAnEdge", false, false, -1, true, 120, -70, 0.75f, Ease::None, 90},
                      CurveCase{"MirroredHeadRoundAnEdge", true, false, -1, true, -120, 70, 0.75f, Ease::None,
                                -90},
                      CurveCase{"HeadClimb", false, false, 2, false, 20, -20, 0.3f, Ease::In12, -90},
                      CurveCase{"MirroredHeadClimb", true, false, 1, false, -20, 20, 0.3f, Ease::In12, 90},
                      CurveCase{"TailStraight", false, true, -1, false, 20, -20, 0.3f, Ease::In13, 0}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST_F(LegStepTest, AStepLandsAtPointThreeAndIsReadyAtPointFour) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).block("B", 2, 1).larva(1, 1)));
    seconds(0.5f);
    ActorBlock* a = actorAs<ActorBlock>("A");
    ActorBlock* b = actorAs<ActorBlock>("B");
    effectsStarted();
    map->moveLarva();
    EXPECT_TRUE(head()->getIsStepMode());
    EXPECT_FALSE(head()->getIsReadyStep());
    EXPECT_EQ(head()->getLegJoint(), nullptr) << "the leg let go";
    frames(9);  // 0.133 s of the step
    EXPECT_EQ(head()->getStepBlock(), a);
    frames(2);  // 0.167 s
    EXPECT_EQ(head()->getStepBlock(), b);
    frames(6);  // 0.267 s
    EXPECT_TRUE(head()->getIsStepMode());
    EXPECT_EQ(effectsStarted(), 0);
    frames(3);  // 0.317 s
    EXPECT_FALSE(head()->getIsStepMode());
    ASSERT_NE(head()->getLegJoint(), nullptr);
    EXPECT_EQ(head()->getLegJoint()->GetBodyB(), b->getBody());
    EXPECT_TRUE(head()->getLegJoint()->GetCollideConnected());
    EXPECT_EQ(effectsStarted(), 1) << "the step sound";
    EXPECT_FALSE(head()->getIsReadyStep());
    frames(6);  // 0.417 s
    EXPECT_TRUE(head()->getIsReadyStep());
    EXPECT_FALSE(map->getIsHoldLarva());
}

TEST_F(LegStepTest, AStepGivenNoBlockDropsTheLarvaAtTheLanding) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).larva(1, 1)));
    seconds(0.5f);
    EXPECT_EQ(stepTo(head(), map->getHeadSensor(), eng::Vec2(115.5f, 93.5f)), nullptr);
    frames(17);
    EXPECT_FALSE(map->getIsHoldLarva());
    frames(3);
    EXPECT_TRUE(map->getIsHoldLarva());
    EXPECT_TRUE(map->getIsDroppedLarva());
    EXPECT_EQ(completions(), 1);
    seconds(1);
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(head()->getIsReadyStep());
}

struct MoveModeCase {
    int tickFrame;  // frame of the step on which the target block starts a move
    bool lands;
};

std::ostream& operator<<(std::ostream& out, const MoveModeCase& c) {
    return out << "tick on frame " << c.tickFrame;
}

class MoveModeLandingTest : public LegStepTest, public ::testing::WithParamInterface<MoveModeCase> {};

TEST_P(MoveModeLandingTest, ALegCannotLandOnABlockThatHasJustStartedAMove) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).moving("M", 2, 1, "0,0").larva(1, 1)));
    seconds(0.5f);
    auto* m = actorAs<ActorBlockDynamic>("M");
    ASSERT_EQ(stepTo(head(), map->getHeadSensor(), eng::Vec2(115.5f, 93.5f)), m);
    frames(GetParam().tickFrame);
    m->moveBlock();
    frames(21 - GetParam().tickFrame);
    EXPECT_EQ(map->getIsDroppedLarva(), !GetParam().lands);
    if (GetParam().lands) {
        ASSERT_NE(head()->getLegJoint(), nullptr);
        EXPECT_EQ(head()->getLegJoint()->GetBodyB(), m->getBody());
    }
}

// The landing comes on frame 19; move mode lasts about nine frames from the tick.
INSTANTIATE_TEST_SUITE_P(Ticks, MoveModeLandingTest,
                         ::testing::Values(MoveModeCase{0, true}, MoveModeCase{6, true},
                                           MoveModeCase{12, false}, MoveModeCase{17, false}),
                         wtest::namedBy([](const MoveModeCase& c) {
                             return "frame" + std::to_string(c.tickFrame);
                         }));

TEST_F(LegStepTest, LandingOnAPausedBombStartsIt) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).bomb("B", 2, 1, 5).larva(1, 1)));
    seconds(0.5f);
    auto* bomb = actorAs<ActorBlockBomb>("B");
    ASSERT_EQ(stepTo(head(), map->getHeadSensor(), eng::Vec2(115.5f, 93.5f)), bomb);
    frames(17);
    EXPECT_FALSE(bomb->getIsStartedBomb());
    frames(3);
    EXPECT_TRUE(bomb->getIsStartedBomb());
    EXPECT_EQ(head()->getStepBlock(), bomb);
}

TEST_F(LegStepTest, OnlyTheTailOnTheFinishCompletesTheLevel) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).finish("F", 2, 1).larva(1, 1)));
    seconds(0.5f);
    auto* finish = actorAs<ActorBlockFinish>("F");
    map->moveLarva();
    seconds(0.5f);
    EXPECT_EQ(head()->getStepBlock(), finish);
    EXPECT_TRUE(head()->getIsReadyStep());
    EXPECT_EQ(completions(), 0);

    map->moveLarva();
    frames(23);  // 0.367 s: landed, not yet done
    EXPECT_EQ(tail()->getStepBlock(), finish);
    EXPECT_EQ(completions(), 0);
    frames(3);  // 0.417 s
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(map->getIsCompletedLevel());
    EXPECT_FALSE(tail()->getIsReadyStep());
    // The twinkle beside the block, and the check animation that stays on its last frame.
    bool twinkle = false;
    for (eng::Node* child : map->getChildren())
        if (child->getLocalZOrder() == -10 &&
            child->getPosition() == finish->getActorSkin()->getPosition() + eng::Vec2(14, 16))
            twinkle = child->getScaleX() == 1.5f;
    EXPECT_TRUE(twinkle);
    seconds(1);
    EXPECT_EQ(
        finish->getActorSkin()->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("gameEffect_blockFinishA1Check_10.png"));
    map->moveLarva();
    seconds(1);
    EXPECT_EQ(completions(), 1);
}

TEST_F(LegStepTest, ACutStopsARunningStepWhereItIs) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).block("B", 2, 1).larva(1, 1)));
    seconds(0.5f);
    map->moveLarva();
    frames(7);
    part(7)->cutBody();
    EXPECT_FALSE(head()->getIsStepMode());
    MZSprite* sensorSkin = map->getHeadSensor()->getActorSkin();
    EXPECT_EQ(sensorSkin->getNumberOfRunningActions(), 0u);
    const eng::Vec2 stopped = sensorSkin->getPosition();
    frames(14);
    EXPECT_EQ(sensorSkin->getPosition(), stopped);
    // Neither the 0.15 s step block nor the landing came.
    EXPECT_EQ(head()->getStepBlock(), actorAs<ActorBlock>("A"));
    EXPECT_EQ(head()->getLegJoint(), nullptr);
    EXPECT_FALSE(head()->getIsReadyStep());
    EXPECT_EQ(completions(), 1);
}

TEST_F(LegStepTest, AGrippingLegWhoseKillSensorIsHitLetsGoOnce) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).larva(1, 1)));
    seconds(0.5f);
    tail()->setIsHitKillSensor(true);
    frames(1);
    EXPECT_EQ(tail()->getLegJoint(), nullptr);
    EXPECT_TRUE(map->getIsHoldLarva());
    EXPECT_TRUE(map->getIsDroppedLarva());
    seconds(1);
    EXPECT_EQ(completions(), 1);
}

}  // namespace
}  // namespace actortest
