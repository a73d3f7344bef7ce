// Walking: the larva steps head and tail in turn along the contour of the blocks to the finish block, on
// the real Box2D with the real body definitions and the content's test maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ActorBlock.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "MapLayer.h"
#include "game_map/MapTestSupport.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZMapData.h"

namespace {

using eng::Vec2;
using maptest::position;
using maptest::rotation;

// Inner joints stretch to about 1.3 points in a normal walk; the tearing test cuts at 1.8.
constexpr float WALK_STRETCH_LIMIT = 1.5f;

std::vector<double> everySecond(int count) {
    std::vector<double> taps;
    for (int i = 1; i <= count; ++i) taps.push_back(i);
    return taps;
}

int quarterTurn(float degrees) {
    return static_cast<int>(std::lround(degrees / 90.0f)) * 90;
}

struct WalkCase {
    const char* name;
    const char* map;
    int taps;          // one a second from 1 s
    Vec2 firstHead;    // the head after the first step
    Vec2 head, tail;   // both legs at the end
    int endRotation;   // of both legs at the end
    int faceOnTheWay;  // a leg rotation the walk must pass through
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class MapWalkRoute : public maptest::ReplayTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(MapWalkRoute, ReachesTheFinishAlongTheContourAndCompletesOnce) {
    const WalkCase& c = GetParam();
    build(maptest::contentMap(c.map));
    const std::vector<double> taps = everySecond(c.taps);
    tapAt(taps);

    std::set<int> rotations;
    float stretch = 0;
    bool firstChecked = false;
    while (replay->getFrame() < LevelReplay::frameAt(c.taps + 2.0)) {
        replay->step();
        ASSERT_FALSE(map()->getIsHoldLarva()) << "frame " << replay->getFrame();
        rotations.insert(quarterTurn(rotation(head())));
        rotations.insert(quarterTurn(rotation(tail())));
        stretch = std::max(stretch, maptest::innerStretch(map()));
        if (!firstChecked && replay->getFrame() == LevelReplay::frameAt(1.5)) {
            firstChecked = true;
            EXPECT_NEAR(position(head()).x, c.firstHead.x, 0.1);
            EXPECT_NEAR(position(head()).y, c.firstHead.y, 0.1);
        }
    }

    const LevelReplayResult result = replay->getResult();
    EXPECT_EQ(result.outcome, LevelOutcome::Won);
    EXPECT_EQ(result.reason, "finish");
    EXPECT_EQ(result.completeCount, 1);
    // The tail's step is done 0.4 s after the last tap.
    EXPECT_NEAR(result.frame, LevelReplay::frameAt(c.taps + 0.4), 1);
    EXPECT_TRUE(map()->getIsGameFinished());
    EXPECT_TRUE(map()->getIsCompletedLevel());
    EXPECT_FALSE(map()->getIsCutedBody());
    EXPECT_NEAR(position(head()).x, c.head.x, 0.1);
    EXPECT_NEAR(position(head()).y, c.head.y, 0.1);
    EXPECT_NEAR(position(tail()).x, c.tail.x, 0.1);
    EXPECT_NEAR(position(tail()).y, c.tail.y, 0.1);
    EXPECT_EQ(quarterTurn(rotation(head())), c.endRotation);
    EXPECT_EQ(quarterTurn(rotation(tail())), c.endRotation);
    EXPECT_TRUE(rotations.count(c.faceOnTheWay)) << "never stood at " << c.faceOnTheWay << " degrees";
    EXPECT_LT(stretch, WALK_STRETCH_LIMIT);
}

// Blocks are 33-point boxes in 44-point cells; a leg stands 5.5 points off its face, the tail 22 points
// behind the head.
INSTANTIATE_TEST_SUITE_P(
    Maps, MapWalkRoute,
    ::testing::Values(
        WalkCase{"row", "t_row", 6, {71.5, 49.5}, {159.5, 49.5}, {137.5, 49.5}, 0, 0},
        WalkCase{"stepUp", "t_stepUp", 8, {71.5, 49.5}, {159.5, 93.5}, {137.5, 93.5}, 0, -90},
        WalkCase{"overAnEdge", "t_edge", 8, {71.5, 93.5}, {159.5, 49.5}, {137.5, 49.5}, 0, 90},
        WalkCase{"upsideDownUnderARow", "t_under", 10, {170.5, 60.5}, {5.5, 49.5}, {27.5, 49.5}, 180, 180},
        WalkCase{"mirroredWalkingLeft", "t_mirror", 6, {93.5, 49.5}, {5.5, 49.5}, {27.5, 49.5}, 0, 0}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

class MapWalking : public maptest::ReplayTest {};

TEST_F(MapWalking, RowIsWalkedCellByCell) {
    build(maptest::contentMap("t_row"));
    tapAt(everySecond(6));
    for (int k = 1; k <= 6; ++k) {
        runTo(k + 0.45);
        // A head step moves the head one cell on; the tail's catches up, 22 points behind.
        const int headCells = (k + 1) / 2;
        const int tailCells = k / 2;
        EXPECT_NEAR(position(head()).x, 27.5 + 44 * headCells, 0.1) << "after tap " << k;
        EXPECT_NEAR(position(tail()).x, 5.5 + 44 * tailCells, 0.1) << "after tap " << k;
        EXPECT_NEAR(position(head()).y, 49.5, 0.1);
        EXPECT_NEAR(position(tail()).y, 49.5, 0.1);
        EXPECT_EQ(map()->getLarvaMoveCount(), k);
    }
}

TEST_F(MapWalking, TwoHundredStepsRoundALoneBlockNeitherTearNorDropIt) {
    // A finish two cells right of the lone block, out of the larva's reach, makes it a level.
    ASSERT_TRUE(replay->build(maptest::contentMap("t_lone"), false, [](MZMapData* data) {
        if (std::any_of(data->getDisplayDataVec().begin(), data->getDisplayDataVec().end(),
                        [](MZDisplayData* d) { return d->getBodyID().rfind("blockFinish", 0) == 0; }))
            return;
        MZDisplayData* finish = MZDisplayData::create();
        finish->setDisplayID("FAR");
        finish->setBodyID("blockFinishA1");
        finish->setPosition(Vec2(176, 55));
        data->getDisplayDataVec().pushBack(finish);
    }));
    const Vec2 startHead = position(head());
    const Vec2 startTail = position(tail());
    std::vector<double> taps;
    for (int i = 0; i < 200; ++i) taps.push_back(1.0 + 0.5 * i);
    tapAt(taps);

    float stretch = 0;
    for (int round = 1; round <= 25; ++round) {
        // Eight steps take the larva once round the block's four faces.
        const double roundEnd = 1.0 + 0.5 * (8 * round - 1) + 0.45;
        while (replay->getFrame() < LevelReplay::frameAt(roundEnd)) {
            replay->step();
            stretch = std::max(stretch, maptest::innerStretch(map()));
            // The angles are kept within one turn either way.
            ASSERT_LE(std::fabs(rotation(head())), 360.5f);
            ASSERT_LE(std::fabs(rotation(tail())), 360.5f);
        }
        ASSERT_FALSE(map()->getIsHoldLarva()) << "round " << round;
        ASSERT_FALSE(map()->getIsDroppedLarva()) << "round " << round;
        ASSERT_FALSE(map()->getIsCutedBody()) << "round " << round;
        EXPECT_NEAR(position(head()).x, startHead.x, 0.1) << "round " << round;
        EXPECT_NEAR(position(head()).y, startHead.y, 0.1) << "round " << round;
        EXPECT_NEAR(position(tail()).x, startTail.x, 0.1) << "round " << round;
        EXPECT_NEAR(position(tail()).y, startTail.y, 0.1) << "round " << round;
        EXPECT_EQ(quarterTurn(rotation(head())) % 360, 0);
    }
    EXPECT_EQ(map()->getLarvaMoveCount(), 200);
    EXPECT_NE(head()->getLegJoint(), nullptr);
    EXPECT_NE(tail()->getLegJoint(), nullptr);
    EXPECT_LT(stretch, WALK_STRETCH_LIMIT);
    EXPECT_EQ(replay->getResult().completeCount, 0);
}

TEST_F(MapWalking, LarvaLeftStandingForAMinuteStaysOnItsBlock) {
    build(maptest::contentMap("t_row"));
    const Vec2 startHead = position(head());
    const Vec2 startTail = position(tail());
    float stretch = 0;
    while (replay->getFrame() < LevelReplay::frameAt(60)) {
        replay->step();
        stretch = std::max(stretch, maptest::innerStretch(map()));
    }
    EXPECT_NEAR(position(head()).x, startHead.x, 0.1);
    EXPECT_NEAR(position(head()).y, startHead.y, 0.1);
    EXPECT_NEAR(position(tail()).x, startTail.x, 0.1);
    EXPECT_NEAR(position(tail()).y, startTail.y, 0.1);
    // The chain keeps its arch: the middle part stays well above the block (its rest height is 43.7 pt over
    // the top face, which is at 44).
    EXPECT_GT(maptest::part(map(), 8)->getActorSkin()->getPosition().y, 44 + 35);
    EXPECT_LT(stretch, WALK_STRETCH_LIMIT);
    EXPECT_FALSE(map()->getIsHoldLarva());
    EXPECT_EQ(replay->getResult().completeCount, 0);
}

// Every recorded solution of the content's test maps and of the tutorial's map ends as its source says.
struct SolutionCase {
    const char* name;
    const char* map;
    std::vector<double> taps;
    LevelOutcome outcome;
};

void PrintTo(const SolutionCase& c, std::ostream* os) {
    *os << c.name;
}

class MapSolution : public maptest::ReplayTest, public ::testing::WithParamInterface<SolutionCase> {};

TEST_P(MapSolution, EndsAsRecorded) {
    const SolutionCase& c = GetParam();
    build(maptest::contentMap(c.map));
    tapAt(c.taps);
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(c.taps.back() + 3.0));
    EXPECT_EQ(result.outcome, c.outcome) << result.reason;
    EXPECT_EQ(result.completeCount, c.outcome == LevelOutcome::Running ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    ContentMaps, MapSolution,
    ::testing::Values(
        SolutionCase{"ferryRide", "t_ferry", {1.0, 2.0, 4.0, 5.0}, LevelOutcome::Won},
        SolutionCase{"bombCross", "t_bomb", {1, 2, 3, 4, 5, 6}, LevelOutcome::Won},
        SolutionCase{"bombDawdle", "t_bomb", {1.0, 3.0, 5.0}, LevelOutcome::Failed},
        SolutionCase{"spikeTimed", "t_spike", {2.0, 3.0, 4.0, 4.5, 5.5, 6.5}, LevelOutcome::Won},
        SolutionCase{"spikeEarly", "t_spike", {1.0}, LevelOutcome::Failed},
        SolutionCase{"gapDetour", "t_gap", {1, 2, 3, 4, 5, 6, 7, 8}, LevelOutcome::Running},
        SolutionCase{"crushCrushed", "t_crush", {1, 2, 3, 4, 5, 6}, LevelOutcome::Failed},
        SolutionCase{"crushWait", "t_crush", {1.0, 2.0, 6.0, 7.0, 8.0, 9.0}, LevelOutcome::Won}),
    [](const ::testing::TestParamInfo<SolutionCase>& info) { return std::string(info.param.name); });

TEST_F(MapWalking, ElevatorFaceClimbedWithATickToSpareIsLeftWhole) {
    // The head climbs the elevator's left face after its first tick at rest, the tail follows with a plain
    // step after the second, the lift carries both, and the head goes over the top corner.
    build(maptest::fixtureMap("f_elevator"));
    tapAt({1.0, 2.0, 3.0});
    float stretch = 0;
    while (replay->getFrame() < LevelReplay::frameAt(3.5)) {
        replay->step();
        stretch = std::max(stretch, maptest::innerStretch(map()));
        if (replay->getFrame() == LevelReplay::frameAt(2.5)) {
            EXPECT_FALSE(tail()->getIsLongStepMode());
            EXPECT_EQ(tail()->getStepBlock(), map()->getActorMp().at("M1_2"));
        }
    }
    EXPECT_FALSE(map()->getIsHoldLarva());
    EXPECT_EQ(map()->getLarvaMoveCount(), 3);
    EXPECT_NEAR(position(head()).x, 71.5, 0.1);
    EXPECT_NEAR(position(head()).y, 181.5, 0.1);
    EXPECT_NEAR(rotation(head()), 0, 0.5);
    EXPECT_LT(stretch, WALK_STRETCH_LIMIT);
}

// A stalled frame (a modal system dialog, a suspend) in the middle of a walk: the frame comes with seconds
// of time, and the walk goes on as if the frame had been short.
struct StallCase {
    const char* name;
    const char* map;
    std::vector<double> taps;
    double at;      // when the stall comes, seconds after the build
    float seconds;  // how long the stalled frame took
};

void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.name;
}

class MapStall : public maptest::ReplayTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(MapStall, LarvaStaysWholeAndTheWalkGoesOn) {
    const StallCase& c = GetParam();
    build(maptest::contentMap(c.map));
    tapAt(c.taps);
    runTo(c.at);
    replay->stall(c.seconds);
    EXPECT_LT(maptest::innerStretch(map()), WALK_STRETCH_LIMIT);
    EXPECT_FALSE(map()->getIsCutedBody());
    EXPECT_FALSE(map()->getIsHoldLarva());
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(c.taps.back() + 3.0));
    EXPECT_EQ(result.outcome, LevelOutcome::Won) << result.reason;
    EXPECT_EQ(result.completeCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, MapStall,
    ::testing::Values(StallCase{"standing2s", "t_row", {1, 2, 3, 4, 5, 6}, 0.5, 2.0f},
                      StallCase{"headStep2s", "t_row", {1, 2, 3, 4, 5, 6}, 1.1, 2.0f},
                      StallCase{"headStep30s", "t_row", {1, 2, 3, 4, 5, 6}, 1.1, 30.0f},
                      StallCase{"tailStep30s", "t_row", {1, 2, 3, 4, 5, 6}, 2.15, 30.0f},
                      StallCase{"overTheTopCorner30s", "t_stepUp", {1, 2, 3, 4, 5, 6, 7, 8}, 5.1, 30.0f},
                      StallCase{"onTheMovingFerry2s", "t_ferry", {1.0, 2.0, 4.0, 5.0}, 3.7, 2.0f}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

}  // namespace
