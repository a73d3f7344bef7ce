// The larva on real levels: seated on its blocks when the level is built, then walking, climbing, turning
// round edges, walking upside down, mirrored, round a lone block for 200 steps, and riding a ferry, with
// every joint of the chain kept well inside its tearing limit.
#include <cmath>
#include <functional>

#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace actortest {
namespace {

// Joints tear from 1.8 points of stretch (with the larva stretched out); walking must stay clear of it.
constexpr float STRETCH_MARGIN = 1.6f;

struct Pose {
    eng::Vec2 head;
    float headRotation;
    eng::Vec2 tail;
    float tailRotation;
};

class WalkTest : public LevelTest {
protected:
    // One tap, then half a second: the step is done and the leg ready again.
    void tapAndWait() {
        map->moveLarva();
        for (int f = 0; f < FPS / 2; ++f) {
            frames(1);
            worstStretch = std::max(worstStretch, largestStretch());
        }
    }
    // Both legs stand on grid points, gripping their blocks.
    void expectSeated(const std::string& where) {
        for (ActorLarvaLegBody* leg : {head(), tail()}) {
            const eng::Vec2 p = leg->getActorSkin()->getPosition();
            EXPECT_LT(p.distance(map->getSnapGridPoint(p)), 0.2f) << where << " " << leg->getBodyID();
            EXPECT_NE(leg->getLegJoint(), nullptr) << where << " " << leg->getBodyID();
        }
    }
    void expectPose(const Pose& pose, float degrees = 1.0f) {
        EXPECT_LT(head()->getActorSkin()->getPosition().distance(pose.head), 0.2f);
        EXPECT_LT(tail()->getActorSkin()->getPosition().distance(pose.tail), 0.2f);
        EXPECT_NEAR(head()->getActorSkin()->getRotation(), pose.headRotation, degrees);
        EXPECT_NEAR(tail()->getActorSkin()->getRotation(), pose.tailRotation, degrees);
    }
    float worstStretch = 0;
};

TEST_F(WalkTest, LegsAreSeatedOnTheStartBlock) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).block("B", 2, 1).larva(1, 1)));
    ActorBlock* a = actorAs<ActorBlock>("A");
    for (ActorLarvaLegBody* leg : {head(), tail()}) {
        EXPECT_EQ(leg->getStepBlock(), a);
        EXPECT_NE(leg->getLegJoint(), nullptr);
        EXPECT_TRUE(leg->getIsReadyStep());
    }
    seconds(2);
    EXPECT_LT(largestStretch(), 1.0f);
    EXPECT_EQ(completions(), 0);
}

struct RouteCase {
    const char* name;
    std::function<LevelSketch()> level;
    int taps;
    Pose end;
    bool wins;
};

std::ostream& operator<<(std::ostream& out, const RouteCase& c) {
    return out << c.name;
}

class RouteTest : public WalkTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTest, WalksTheRouteWithAlternatingSteps) {
    const RouteCase& c = GetParam();
    ASSERT_TRUE(build(c.level()));
    seconds(0.5f);
    for (int tap = 1; tap <= c.taps; ++tap) {
        tapAndWait();
        ASSERT_FALSE(map->getIsHoldLarva()) << "tap " << tap;
        expectSeated("tap " + std::to_string(tap));
        EXPECT_EQ(completions(), c.wins && tap == c.taps ? 1 : 0) << "tap " << tap;
    }
    expectPose(c.end);
    EXPECT_LT(worstStretch, STRETCH_MARGIN);
    // Further taps change nothing once the level is won.
    if (c.wins) {
        tapAndWait();
        EXPECT_EQ(completions(), 1);
        expectPose(c.end);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RouteTest,
    ::testing::Values(
        RouteCase{"RowToTheFinish",
                  [] {
                      return LevelSketch()
                          .block("A", 0, 1)
                          .block("B", 1, 1)
                          .block("C", 2, 1)
                          .finish("F", 3, 1)
                          .larva(0, 1);
                  },
                  6, Pose{{159.5f, 93.5f}, 0, {137.5f, 93.5f}, 0}, true},
        RouteCase{"StepUp",
                  [] {
                      return LevelSketch()
                          .block("A", 0, 1)
                          .block("B", 1, 1)
                          .block("C", 2, 2)
                          .finish("F", 3, 2)
                          .larva(0, 1);
                  },
                  8, Pose{{159.5f, 137.5f}, 0, {137.5f, 137.5f}, 0}, true},
        // Round the right edge of C, then upside down under the row to the left.
        RouteCase{"OverTheEdgeAndUnderTheRow",
                  [] { return LevelSketch().block("A", 0, 2).block("B", 1, 2).block("C", 2, 2).larva(1, 2); },
                  10, Pose{{5.5f, 93.5f}, 180, {27.5f, 93.5f}, 180}, false},
        RouteCase{"MirroredWalksLeft",
                  [] {
                      return LevelSketch().finish("F", 0, 1).block("A", 1, 1).block("B", 2, 1).larva(2, 1,
                                                                                                     true);
                  },
                  4, Pose{{5.5f, 93.5f}, 0, {27.5f, 93.5f}, 0}, true}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(WalkTest, TwoHundredStepsRoundALoneBlockNeitherTearNorDropIt) {
    ASSERT_TRUE(build(LevelSketch().block("A", 2, 1).larva(2, 1)));
    seconds(0.5f);
    const Pose start{head()->getActorSkin()->getPosition(), 0, tail()->getActorSkin()->getPosition(), 0};
    for (int tap = 1; tap <= 200; ++tap) {
        tapAndWait();
        ASSERT_FALSE(map->getIsHoldLarva()) << "tap " << tap;
        expectSeated("tap " + std::to_string(tap));
    }
    // A hundred pairs: twenty-five times round the four faces, back where it started, and its angles kept
    // within one turn.
    EXPECT_LT(head()->getActorSkin()->getPosition().distance(start.head), 0.2f);
    EXPECT_LT(tail()->getActorSkin()->getPosition().distance(start.tail), 0.2f);
    const float turns = head()->getActorSkin()->getRotation() / 360.0f;
    EXPECT_NEAR(turns, std::round(turns), 0.01f);
    EXPECT_LE(std::fabs(head()->getActorSkin()->getRotation()), 360.0f);
    EXPECT_LT(worstStretch, STRETCH_MARGIN);
    EXPECT_EQ(completions(), 0);
}

TEST_F(WalkTest, BoardsRidesAndLeavesAFerry) {
    // The ferry M waits beside A for three ticks (0.6, 1.6, 2.6 s), carries the larva one cell right on the
    // fourth (3.6 s), then waits beside the finish.
    ASSERT_TRUE(build(LevelSketch()
                          .block("A", 0, 1)
                          .moving("M", 1, 1, "0,0|0,0|0,0|1,0|1,0|1,0")
                          .finish("F", 3, 1)
                          .larva(0, 1),
                      false));
    auto* ferry = actorAs<ActorBlockDynamic>("M");
    seconds(1.0f);
    tapAndWait();  // 1.0 s: the head boards
    EXPECT_EQ(head()->getStepBlock(), ferry);
    seconds(0.5f);
    tapAndWait();  // 2.0 s: the tail boards
    EXPECT_EQ(tail()->getStepBlock(), ferry);
    const Pose aboard{head()->getActorSkin()->getPosition(), 0, tail()->getActorSkin()->getPosition(), 0};
    seconds(1.45f);  // 3.95 s: the ride is over
    EXPECT_FALSE(map->getIsHoldLarva());
    // The grips drag the legs along a block that is moved, not pushed: they trail it by a few degrees.
    expectPose(Pose{aboard.head + eng::Vec2(44, 0), 0, aboard.tail + eng::Vec2(44, 0), 0}, 5.0f);
    expectSeated("after the ride");
    seconds(0.05f);
    tapAndWait();  // 4.0 s: the head leaves for the finish
    seconds(0.5f);
    tapAndWait();  // 5.0 s: the tail follows and wins
    EXPECT_EQ(tail()->getStepBlock(), actorAs<ActorBlock>("F"));
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(map->getIsCompletedLevel());
    EXPECT_LT(worstStretch, STRETCH_MARGIN);
}

class RideTest : public WalkTest, public ::testing::WithParamInterface<eng::Vec2> {};

TEST_P(RideTest, ABlockUnderBothLegsCarriesTheLarvaIntact) {
    const eng::Vec2 cells = GetParam();
    ASSERT_TRUE(
        build(LevelSketch()
                  .moving("M", 2, 1, std::to_string(int(cells.x)) + "," + std::to_string(int(cells.y)))
                  .larva(2, 1)));
    seconds(0.5f);
    const Pose before{head()->getActorSkin()->getPosition(), 0, tail()->getActorSkin()->getPosition(), 0};
    actorAs<ActorBlockDynamic>("M")->moveBlock();
    for (int f = 0; f < FPS / 2; ++f) {
        frames(1);
        worstStretch = std::max(worstStretch, largestStretch());
    }
    EXPECT_FALSE(map->getIsHoldLarva());
    expectPose(Pose{before.head + cells * 44, 0, before.tail + cells * 44, 0}, 5.0f);
    expectSeated("after the ride");
    EXPECT_LT(worstStretch, STRETCH_MARGIN);
}

// Along the larva, and up and down along its normal (the carried velocity is turned onto the move).
INSTANTIATE_TEST_SUITE_P(
    Moves, RideTest, ::testing::Values(eng::Vec2(1, 0), eng::Vec2(-1, 0), eng::Vec2(0, 1), eng::Vec2(0, -1)),
    [](const ::testing::TestParamInfo<eng::Vec2>& info) {
        const eng::Vec2 v = info.param;
        return std::string(v.x > 0 ? "Right" : v.x < 0 ? "Left" : v.y > 0 ? "Up" : "Down");
    });

TEST_F(WalkTest, AnElevatorLiftsTheHeadAndTheTailFollowsWithALongStep) {
    // W, up and to the right of A, dwells on the ticks at 0.6 and 1.6 s and lifts one cell at 2.6 s.
    ASSERT_TRUE(
        build(LevelSketch(6, 220).block("A", 0, 1).moving("W", 1, 2, "0,0|0,0|0,1|0,1|0,1|0,1").larva(0, 1),
              false));
    auto* lift = actorAs<ActorBlockDynamic>("W");
    seconds(1.0f);
    tapAndWait();  // the head climbs W's left face
    EXPECT_EQ(head()->getStepBlock(), lift);
    seconds(1.45f);  // 2.95 s: lifted with W
    EXPECT_LT(head()->getActorSkin()->getPosition().distance(eng::Vec2(38.5f, 170.5f)), 0.2f);
    EXPECT_FALSE(map->getIsHoldLarva());
    seconds(0.05f);
    map->moveLarva();  // 3.0 s: the tail can only follow with the long step up W's new face
    EXPECT_TRUE(tail()->getIsLongStepMode());
    EXPECT_TRUE(tail()->getIsStepMode());
    for (int f = 0; f < FPS / 2; ++f) {
        frames(1);
        worstStretch = std::max(worstStretch, largestStretch());
    }
    EXPECT_FALSE(map->getIsHoldLarva());
    EXPECT_FALSE(tail()->getIsLongStepMode());
    EXPECT_EQ(tail()->getStepBlock(), lift);
    expectPose(Pose{{38.5f, 170.5f}, -90, {38.5f, 148.5f}, -90}, 2.0f);
    expectSeated("after the long step");
    // The larva is far shorter than 90 points here, so only the 6-point tear applies. The landing jolts the
    // middle (the tail is set onto its place and the world-only collision ends with parts in the block) to
    // about 4 points.
    EXPECT_LT(worstStretch, 4.5f);
}

}  // namespace
}  // namespace actortest
