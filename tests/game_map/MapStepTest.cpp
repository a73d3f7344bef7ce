// The rules of a step request: which leg, which candidate cell, the shape test of the tail, the timing gate
// of moving blocks, the queue of one waiting request.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ActorBlock.h"
#include "ActorBlockDynamic.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "MapLayer.h"
#include "game_map/MapTestSupport.h"

namespace {

using eng::Vec2;
using maptest::position;
using maptest::rotation;

// A time on its own frame of the 1/60 s clock: off by less than half a frame either way.
constexpr double TO_THE_FRAME = 0.5 / 60;

class MapStepping : public maptest::ReplayTest {
protected:
    // Runs until the first block tick has come and returns its map-clock time.
    float runToFirstTick() {
        while (map()->getLastBlockMoveTime() == 0 && replay->getFrame() < 120) replay->step();
        return map()->getLastBlockMoveTime();
    }
    // Taps `seconds` after the map-clock time `tick` (the next frame boundary at or after it).
    void tapAfter(float tick, double seconds) {
        replay->tapAt(static_cast<int32_t>(std::ceil((tick + seconds) * 60 - 1e-4)));
    }
};

TEST_F(MapStepping, HeadClimbsAConcaveCornerBeforeTheNextTopFace) {
    build(maptest::fixtureMap("f_corner"));
    tapAt({1.0});
    runTo(1.5);
    // (1, 3) with a quarter turn comes before (4, 0): the left face of the upper block.
    EXPECT_NEAR(position(head()).x, 38.5, 0.1);
    EXPECT_NEAR(position(head()).y, 82.5, 0.1);
    EXPECT_NEAR(rotation(head()), -90, 0.5);
    EXPECT_EQ(head()->getStepBlock(), map()->getActorMp().at("S1_1"));
}

TEST_F(MapStepping, HeadRequestWhileTheLegsStandAtRightAnglesMovesTheTail) {
    build(maptest::fixtureMap("f_lift"));
    // The head boards the elevator, which lifts it; the tail climbs the elevator's left face.
    tapAt({1.0, 2.0});
    runTo(2.9);
    ASSERT_EQ(map()->getLarvaMoveCount(), 2);
    // The gripped tail gives a degree or so either way under the larva's pull while the elevator's dwell
    // ticks carry both legs; the sensors take the quarter turn nearest to it.
    ASSERT_NEAR(rotation(tail()), -90, 2);
    ASSERT_NEAR(rotation(head()), 0, 0.5);
    const Vec2 headBefore = position(head());

    // The third request is odd, a head request, but the tail's rotation differs: the tail steps.
    tapAt({3.0});
    runTo(3.5);
    EXPECT_EQ(map()->getLarvaMoveCount(), 4);
    EXPECT_NEAR(position(head()).x, headBefore.x, 0.1);
    EXPECT_NEAR(position(head()).y, headBefore.y, 0.1);
    EXPECT_NEAR(position(tail()).x, 49.5, 0.1);
    EXPECT_NEAR(position(tail()).y, 93.5, 0.1);
    EXPECT_NEAR(rotation(tail()), 0, 0.5);

    // And the next one is the head's again.
    tapAt({4.0});
    runTo(4.5);
    EXPECT_EQ(map()->getLarvaMoveCount(), 5);
    EXPECT_NEAR(position(tail()).x, 49.5, 0.1);
    EXPECT_GT(std::fabs(position(head()).x - headBefore.x) + std::fabs(position(head()).y - headBefore.y),
              20);
}

// A tail that finds no candidate keeping the larva's shape at a safe moment: the warning, nothing moves, the
// tail is asked again next time.
struct NoShapeCase {
    const char* name;
    const char* map;
    int span;     // head to tail in grid units along the axes when the tail is asked
    float drift;  // how far the standing legs may give under the larva's pull, points
};

void PrintTo(const NoShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MapNoShape : public MapStepping, public ::testing::WithParamInterface<NoShapeCase> {};

TEST_P(MapNoShape, TailRequestPlaysTheWarningAndMovesNothing) {
    const NoShapeCase& c = GetParam();
    build(maptest::fixtureMap(c.map));
    tapAt({1.0});
    runTo(1.99);
    ASSERT_EQ(map()->getLarvaMoveCount(), 1);
    const Vec2 h = map()->getSnapGridPoint(position(head()));
    const Vec2 t = map()->getSnapGridPoint(position(tail()));
    ASSERT_EQ(std::lround((std::fabs(h.x - t.x) + std::fabs(h.y - t.y)) / 11), c.span);
    ASSERT_FALSE(maptest::isSoundBlocked("life_warning.mp3"));
    runTo(1.99 + 1.1);  // out of that sound's own replay block

    for (double at : {3.2, 4.2}) {
        tapAt({at});
        runTo(at);
        replay->step();
        EXPECT_TRUE(maptest::isSoundBlocked("life_warning.mp3")) << "tap at " << at;
        EXPECT_EQ(map()->getLarvaMoveCount(), 1) << "the number is given back";
        EXPECT_FALSE(map()->getIsQueuedMove());
        EXPECT_FALSE(tail()->getIsStepMode());
        runTo(at + 0.5);
        EXPECT_NEAR(position(tail()).x, t.x, c.drift);
        EXPECT_NEAR(position(tail()).y, t.y, c.drift);
        EXPECT_NEAR(position(head()).x, h.x, c.drift);
        EXPECT_NEAR(position(head()).y, h.y, c.drift);
        runTo(at + 1.0);
    }
    EXPECT_FALSE(map()->getIsHoldLarva());
    EXPECT_EQ(replay->getResult().completeCount, 0);
}

// f_warn: the head's elevator moves down and to the right, 8 grid units from the tail. f_stretch: it moves
// one cell on along the row; the larva stretches from 66 to 110 points between the feet, holds, and is left
// with a span of 10 that no tail candidate closes.
INSTANTIATE_TEST_SUITE_P(Maps, MapNoShape,
                         ::testing::Values(NoShapeCase{"carriedDiagonally", "f_warn", 8, 0.2f},
                                           NoShapeCase{"stretchedAlongTheRow", "f_stretch", 10, 0.6f}),
                         [](const ::testing::TestParamInfo<NoShapeCase>& info) {
                             return std::string(info.param.name);
                         });

// The timing gate: a step that involves a moving block starts only 0.35 s to 0.65 s after a block tick.
struct GateCase {
    const char* name;
    double after;  // the tap, seconds after the first tick
    double start;  // when the step starts, seconds after the first tick
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class MapGate : public MapStepping, public ::testing::WithParamInterface<GateCase> {};

TEST_P(MapGate, StepOntoAFerryStartsInsideTheWindow) {
    const GateCase& c = GetParam();
    build(maptest::contentMap("t_ferry"));
    const float tick = runToFirstTick();
    ASSERT_NEAR(tick, 0.6, TO_THE_FRAME);
    tapAfter(tick, c.after);
    replay->runTo(static_cast<int32_t>(std::ceil((tick + c.after) * 60 - 1e-4)) + 1);
    if (c.start > c.after) {
        // Put back: the request waits and the head keeps its number.
        EXPECT_TRUE(map()->getIsQueuedMove());
        EXPECT_EQ(map()->getLarvaMoveCount(), 0);
        EXPECT_FALSE(head()->getIsStepMode());
    }
    while (!head()->getIsStepMode() && replay->getFrame() < LevelReplay::frameAt(4)) replay->step();
    ASSERT_TRUE(head()->getIsStepMode());
    EXPECT_NEAR(map()->getLastMoveTime() - tick, c.start, TO_THE_FRAME);
    EXPECT_EQ(map()->getLarvaMoveCount(), 1);
    // The step lands on the ferry and the level goes on.
    runTo(tick + c.start + 0.5);
    EXPECT_TRUE(dynamic_cast<ActorBlockDynamic*>(head()->getStepBlock()));
    EXPECT_FALSE(map()->getIsHoldLarva());
}

INSTANTIATE_TEST_SUITE_P(Times, MapGate,
                         ::testing::Values(GateCase{"tooEarlyWaitsFor0_15s", 0.2, 0.35},
                                           GateCase{"tooLateWaitsForTheNextTick", 0.8, 1.35},
                                           GateCase{"insideStartsAtOnce", 0.5, 0.5}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MapStepping, StepBetweenStaticBlocksIsNotGated) {
    build(maptest::contentMap("t_row"));
    const float tick = runToFirstTick();
    tapAfter(tick, 0.05);
    replay->runTo(static_cast<int32_t>(std::ceil((tick + 0.05) * 60 - 1e-4)) + 1);
    EXPECT_TRUE(head()->getIsStepMode());
    EXPECT_NEAR(map()->getLastMoveTime() - tick, 0.05, TO_THE_FRAME);
}

TEST_F(MapStepping, HeadCatchingOnlyATrackIsGatedUntilTheBlockHasArrived) {
    // The moving block travels into the head's (4, 0) cell on the second tick; its track body is there
    // from the start of the move.
    build(maptest::fixtureMap("f_arrive"));
    while (map()->getLastBlockMoveTime() < 1.5f && replay->getFrame() < 200) replay->step();
    const float tick = map()->getLastBlockMoveTime();
    replay->tapAt(replay->getFrame());
    replay->step();
    EXPECT_TRUE(map()->getIsQueuedMove());
    EXPECT_FALSE(head()->getIsStepMode());
    while (!head()->getIsStepMode() && replay->getFrame() < 300) replay->step();
    EXPECT_NEAR(map()->getLastMoveTime() - tick, 0.35, TO_THE_FRAME);
    runTo(tick + 0.35 + 0.5);
    EXPECT_EQ(head()->getStepBlock(), map()->getActorMp().at("M2_0"));
    EXPECT_FALSE(map()->getIsHoldLarva());
}

// The queue: a request while a leg steps waits for the step's end when it comes 0.25 s or more after the
// step began, and is dropped before that; while one waits, every other is ignored.
struct QueueCase {
    const char* name;
    std::vector<double> taps;
    int countAt2s;     // requests performed by 2 s
    double tailStart;  // when the tail's step began, or 0 when it did not
};

void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class MapQueue : public MapStepping, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(MapQueue, RequestsDuringAStep) {
    const QueueCase& c = GetParam();
    build(maptest::contentMap("t_row"));
    tapAt(c.taps);
    float tailStart = 0;
    while (replay->getFrame() < LevelReplay::frameAt(2.0)) {
        replay->step();
        if (tail()->getIsStepMode() && tailStart == 0) tailStart = map()->getLastMoveTime();
    }
    EXPECT_EQ(map()->getLarvaMoveCount(), c.countAt2s);
    EXPECT_NEAR(tailStart, c.tailStart, TO_THE_FRAME);
    EXPECT_FALSE(map()->getIsQueuedMove());
}

INSTANTIATE_TEST_SUITE_P(Taps, MapQueue,
                         ::testing::Values(QueueCase{"doubleTapIsDropped", {1.0, 1.1}, 1, 0},
                                           // The head's step is done 0.4 s after it began.
                                           QueueCase{"laterTapWaitsForTheStep", {1.0, 1.3}, 2, 1.4},
                                           QueueCase{"onlyOneWaits", {1.0, 1.3, 1.35}, 2, 1.4}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MapStepping, MoveSensorsAreSeatedOnTheLegsAndReportTheirBlocks) {
    build(maptest::contentMap("t_row"));
    ActorMoveSensor* headSensor = map()->getHeadSensor();
    ActorMoveSensor* tailSensor = map()->getTailSensor();
    ASSERT_TRUE(headSensor && tailSensor);
    EXPECT_EQ(headSensor->getDisplayID(), "N001");
    EXPECT_EQ(tailSensor->getDisplayID(), "N002");
    EXPECT_FALSE(headSensor->getActorSkin()->isVisible());
    EXPECT_EQ(headSensor->getCatchBlock(), map()->getActorMp().at("S0_0"));
    EXPECT_EQ(tailSensor->getCatchBlock(), map()->getActorMp().at("S0_0"));
    EXPECT_TRUE(head()->getIsReadyStep());
    EXPECT_TRUE(tail()->getIsReadyStep());
    EXPECT_EQ(head()->getStepBlock(), map()->getActorMp().at("S0_0"));
    EXPECT_NE(head()->getLegJoint(), nullptr);
    EXPECT_NE(tail()->getLegJoint(), nullptr);

    // After a step the head's sensor names the block it went to.
    tapAt({1.0});
    runTo(1.5);
    EXPECT_EQ(headSensor->getCatchBlock(), map()->getActorMp().at("S1_0"));
    EXPECT_EQ(head()->getStepBlock(), map()->getActorMp().at("S1_0"));
    EXPECT_TRUE(map()->getIsGameStarted());
}

TEST_F(MapStepping, HeadStepSwitchesTheLarvaToWorldOnlyCollisionForItsDuration) {
    build(maptest::contentMap("t_row"));
    auto maskOf = [](ActorBase* actor) {
        return actor->getBody()->GetFixtureList()->GetFilterData().maskBits;
    };
    ActorBase* middle = maptest::part(map(), 8);
    EXPECT_EQ(maskOf(middle), CollisionCategory::World | CollisionCategory::Block);
    tapAt({1.0});
    runTo(1.1);
    EXPECT_EQ(maskOf(middle), CollisionCategory::World);
    runTo(1.35);
    EXPECT_EQ(maskOf(middle), CollisionCategory::World | CollisionCategory::Block);
    // A normal tail step keeps the collisions.
    tapAt({2.0});
    runTo(2.1);
    EXPECT_TRUE(tail()->getIsStepMode());
    EXPECT_EQ(maskOf(middle), CollisionCategory::World | CollisionCategory::Block);
}

TEST_F(MapStepping, RequestsAreIgnoredOnceTheLevelHasEnded) {
    build(maptest::contentMap("t_row"));
    tapAt({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(replay->run(LevelReplay::frameAt(8)).outcome, LevelOutcome::Won);
    const int count = map()->getLarvaMoveCount();
    tapAt({replay->getFrame() / 60.0 + 0.1});
    runTo(replay->getFrame() / 60.0 + 1.0);
    EXPECT_EQ(map()->getLarvaMoveCount(), count);
    EXPECT_FALSE(head()->getIsStepMode());
}

}  // namespace
