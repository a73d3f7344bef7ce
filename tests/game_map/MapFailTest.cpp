// Failing: every way the larva falls ends the level once, as a failure, and the fall itself runs once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ActorBlockBomb.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "MapLayer.h"
#include "game_map/MapTestSupport.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"

namespace {

using eng::Vec2;

struct FailCase {
    const char* name;
    std::string map;
    bool guideMode;
    std::vector<double> taps;
    std::vector<double> ticks;  // guide mode only
    const char* reason;
    double endsAt;  // seconds after the build, to the frame
    bool cut;       // a part was cut
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class MapFailing : public maptest::ReplayTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(MapFailing, LevelFailsOnceAndTheLarvaFalls) {
    const FailCase& c = GetParam();
    build(c.map, c.guideMode);
    tapAt(c.taps);
    replay->tickAt(maptest::frames(c.ticks));
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(12));
    ASSERT_EQ(result.outcome, LevelOutcome::Failed);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_NEAR(result.frame, LevelReplay::frameAt(c.endsAt), 1);
    EXPECT_TRUE(map()->getIsGameFinished());
    EXPECT_FALSE(map()->getIsCompletedLevel());
    EXPECT_TRUE(map()->getIsHoldLarva());
    EXPECT_TRUE(map()->getIsDroppedLarva());
    EXPECT_EQ(map()->getIsCutedBody(), c.cut);

    // The larva comes apart and both legs let go within 0.8 s; the float of the map calms to 0 in 1 s.
    const int before = map()->getLarvaMoveCount();
    tapAt({result.frame / 60.0 + 0.5});
    runTo(result.frame / 60.0 + 3.0);
    for (ActorBase* actor : map()->getLarvaBody()) {
        auto* part = dynamic_cast<ActorLarvaBody*>(actor);
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->getIsDisconnectedBody());
        EXPECT_FLOAT_EQ(part->getBody()->GetGravityScale(), 1.5f);
    }
    EXPECT_EQ(head()->getLegJoint(), nullptr);
    EXPECT_EQ(tail()->getLegJoint(), nullptr);
    EXPECT_EQ(head()->getStepBlock(), nullptr);
    EXPECT_FALSE(head()->getIsReadyStep());
    EXPECT_FLOAT_EQ(replay->getHost()->getWaveH(), 0);
    // Requests are ignored, and the host heard of the end exactly once.
    EXPECT_EQ(map()->getLarvaMoveCount(), before);
    EXPECT_EQ(replay->getResult().completeCount, 1);
    if (!c.guideMode) {
        // A failed level keeps its block tick.
        EXPECT_GT(map()->getLastBlockMoveTime(), result.mapClock);
    }
    int cutParts = 0;
    for (ActorBase* actor : map()->getLarvaBody())
        cutParts += dynamic_cast<ActorLarvaBody*>(actor)->getIsCuttingBody();
    EXPECT_EQ(cutParts, c.cut ? 1 : 0);
}

// Block ticks of the content's maps come at 0.6 s, 1.6 s, 2.6 s ...
INSTANTIATE_TEST_SUITE_P(
    Ways, MapFailing,
    ::testing::Values(
        // Guide mode: the ferry is ticked away (its fourth tick moves it a cell on) just after the head
        // starts to board it; when the step ends 0.3 s later there is no block under the head.
        FailCase{"stepOntoABlockThatLeft",
                 maptest::contentMap("t_ferry"),
                 true,
                 {2.9},
                 {0.5, 1.5, 2.5, 2.95},
                 "fell",
                 3.22,
                 false},
        // The elevator carries the head up and away from the tail.
        FailCase{"blockMovesAwayUpAndTears",
                 maptest::fixtureMap("f_tearUp"),
                 false,
                 {1.0},
                 {},
                 "torn",
                 2.03,
                 true},
        FailCase{"blockMovesTwoCellsAwayAndTears",
                 maptest::fixtureMap("f_tear"),
                 false,
                 {1.0},
                 {},
                 "torn",
                 1.92,
                 true},
        // The head climbs the elevator's face after its last tick at rest; it is lifted (or carried on)
        // before the tail can follow, the tail follows with the long step, and the head's step over the top
        // corner drags the middle of the larva through the block.
        FailCase{"overTheTopOfAnElevatorAfterTheLongStep",
                 maptest::fixtureMap("f_elevator"),
                 false,
                 {2.0, 3.0, 4.0},
                 {},
                 "torn",
                 4.47,
                 true},
        FailCase{"overTheTopOfACarrierAfterTheLongStep",
                 maptest::fixtureMap("f_carry"),
                 false,
                 {2.0, 3.0, 4.0},
                 {},
                 "torn",
                 4.47,
                 true},
        // The bomb counts 4, 3, 2, 1, 0 on the ticks that find a leg on it and bursts 0.4 s after the last.
        FailCase{"bombBurstsUnderALeg",
                 maptest::contentMap("t_bomb"),
                 false,
                 {1.0, 3.0, 5.0},
                 {},
                 "burst",
                 5.03,
                 true},
        // The spike on the second block is out from 0.8 s; the head lands on it at 1.3 s.
        FailCase{"legLandsOnAnExtendedSpike",
                 maptest::contentMap("t_spike"),
                 false,
                 {1.0},
                 {},
                 "spiked",
                 1.35,
                 false},
        // The spike under both legs comes out on tick 3 (2.6 s) and cuts once its body is active.
        FailCase{"spikeExtendsUnderTheLegs",
                 maptest::fixtureMap("f_spikeUnder"),
                 false,
                 {1.0, 2.0},
                 {},
                 "spiked",
                 2.98,
                 false},
        // The block comes down beside the start block on tick 2 while the tail steps after the head: the
        // larva is frozen and falls when the step ends.
        FailCase{"movingBlockRunsIntoASteppingLarva",
                 maptest::fixtureMap("f_ram"),
                 false,
                 {1.0, 1.62},
                 {},
                 "crushed",
                 1.93,
                 false},
        // A block that drops onto the larva standing on its face while blocks move.
        FailCase{"movingBlockCrushesAStandingLarva",
                 maptest::contentMap("t_crush"),
                 false,
                 {1, 2, 3, 4, 5, 6},
                 {},
                 "crushed",
                 4.93,
                 false},
        // The same block comes down into the larva's middle while the head steps off towards the finish:
        // the larva falls 0.1 s later with the head still in the air.
        FailCase{"movingBlockCrushesALarvaInMidStep",
                 maptest::contentMap("t_crush"),
                 false,
                 {1, 2, 3, 4, 4.75},
                 {},
                 "crushed",
                 4.87,
                 false}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

class MapFalling : public maptest::ReplayTest {};

TEST_F(MapFalling, HeadCatchingOnlyATrackWhileTheTickIsStoppedLandsOnNothing) {
    // The block moves into the head's next cell; the tick is stopped (the thunderbolt) at once, so the step
    // is not held back, and the head goes to the track body where no block is yet.
    build(maptest::fixtureMap("f_arrive"));
    while (map()->getLastBlockMoveTime() < 1.5f && replay->getFrame() < 200) replay->step();
    map()->stopAutoMovingBlock();
    const int tapFrame = replay->getFrame();
    replay->tapAt(tapFrame);
    replay->step();
    ASSERT_TRUE(head()->getIsStepMode());
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(4));
    EXPECT_EQ(result.outcome, LevelOutcome::Failed);
    EXPECT_EQ(result.reason, "fell");
    EXPECT_NEAR(result.frame, tapFrame + 18, 1);
    EXPECT_EQ(result.completeCount, 1);
    // The block had arrived under the head by then, but the step was given none: it cannot land.
    EXPECT_NEAR(map()->getActorMp().at("M2_0")->getActorSkin()->getPosition().x, 44, 0.01);
}

TEST_F(MapFalling, BombBurstFliesDebrisAndCutsOneOfTheFourthToTenthParts) {
    build(maptest::contentMap("t_bomb"));
    ActorBase* bomb = map()->getActorMp().at("B1_0");
    ASSERT_TRUE(dynamic_cast<ActorBlockBomb*>(bomb));
    const Vec2 burstCentre = bomb->getActorSkin()->getPosition() + Vec2(12, 12);
    tapAt({1.0, 3.0, 5.0});
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(8));
    ASSERT_EQ(result.reason, "burst");
    replay->step();

    // The bomb went after the next step; the debris took the next generated names.
    EXPECT_EQ(map()->getActorMp().at("B1_0"), nullptr);
    EXPECT_FALSE(map()->getDynamicBlockVec().contains(bomb));
    for (const char* name : {"N003", "N004", "N005", "N006"}) {
        ActorBase* piece = map()->getActorMp().at(name);
        ASSERT_TRUE(piece) << name;
        EXPECT_EQ(piece->getBodyID().rfind("blockBombPart", 0), 0u);
        const b2Filter filter = piece->getBody()->GetFixtureList()->GetFilterData();
        EXPECT_EQ(filter.categoryBits, CollisionCategory::Block);
        EXPECT_EQ(filter.maskBits, CollisionCategory::World | CollisionCategory::DebrisFloor);
        // Pushed away from the burst centre.
        const b2Vec2 v = piece->getBody()->GetLinearVelocity();
        const Vec2 out = piece->getActorSkin()->getPosition() - burstCentre;
        EXPECT_GT(v.x * out.x + v.y * out.y, 0) << name;
    }
    int cutOrder = 0;
    for (ActorBase* actor : map()->getLarvaBody()) {
        if (dynamic_cast<ActorLarvaBody*>(actor)->getIsCuttingBody()) cutOrder = actor->getJointOrder();
    }
    EXPECT_GE(cutOrder, 4);
    EXPECT_LE(cutOrder, 10);
    EXPECT_EQ(maptest::part(map(), cutOrder)->getJoint(), nullptr);

    // The debris lands on the debris floor (top at -56), above the larva's floor (top at -63).
    runTo(result.frame / 60.0 + 4);
    for (const char* name : {"N003", "N004", "N005", "N006"}) {
        ActorBase* piece = map()->getActorMp().at(name);
        const float y = piece->getActorSkin()->getPosition().y;
        EXPECT_GT(y, -56) << name;
        EXPECT_LT(y, -20) << name;
    }
}

TEST_F(MapFalling, ReplayWithTheSameInputsRepeatsExactly) {
    // The fall and the burst draw random numbers; a replay seeds them, so the same taps give the same run.
    struct Run {
        LevelReplayResult result;
        int cutOrder = 0;
        Vec2 head;
    };
    auto play = [this]() {
        fresh();
        build(maptest::contentMap("t_bomb"));
        tapAt({1.0, 3.0, 5.0});
        Run run;
        run.result = replay->run(LevelReplay::frameAt(8), 60);
        for (ActorBase* actor : map()->getLarvaBody()) {
            if (dynamic_cast<ActorLarvaBody*>(actor)->getIsCuttingBody())
                run.cutOrder = actor->getJointOrder();
        }
        run.head = head()->getActorSkin()->getPosition();
        return run;
    };
    const Run first = play();
    const Run second = play();
    EXPECT_EQ(first.result.reason, "burst");
    EXPECT_EQ(second.result.frame, first.result.frame);
    EXPECT_EQ(second.cutOrder, first.cutOrder);
    EXPECT_FLOAT_EQ(second.head.x, first.head.x);
    EXPECT_FLOAT_EQ(second.head.y, first.head.y);
}

TEST_F(MapFalling, BombBurstingWithNoLegOnItOnlyThrowsDebris) {
    build(maptest::contentMap("t_bomb"));
    eng::RefPtr<ActorBlockBomb> bomb(dynamic_cast<ActorBlockBomb*>(map()->getActorMp().at("B1_0")));
    ASSERT_TRUE(bomb);
    runTo(1.0);
    map()->applyBlockBomb(bomb.get());
    EXPECT_FALSE(bomb->getActorSkin()->isVisible());
    replay->step();
    EXPECT_TRUE(bomb->getIsDestroyed());
    EXPECT_EQ(map()->getActorMp().at("B1_0"), nullptr);
    EXPECT_TRUE(map()->getActorMp().at("N003"));
    runTo(3.0);
    EXPECT_FALSE(map()->getIsHoldLarva());
    EXPECT_FALSE(map()->getIsDroppedLarva());
    EXPECT_NE(head()->getLegJoint(), nullptr);
    EXPECT_EQ(replay->getResult().completeCount, 0);
}

TEST_F(MapFalling, SecondDropChangesNothing) {
    build(maptest::contentMap("t_row"));
    runTo(0.5);
    map()->holdLarva();
    map()->dropLarva();
    EXPECT_TRUE(maptest::isSoundBlocked("larva_scream.mp3"));
    map()->dropLarva();
    replay->step();
    map()->dropLarva();
    EXPECT_EQ(replay->getHost()->getCompleteCount(), 1);
    runTo(3.0);
    EXPECT_EQ(replay->getHost()->getCompleteCount(), 1);
    EXPECT_EQ(replay->getResult().reason, "fell");
}

TEST_F(MapFalling, FallenPartsLandOnTheFloorAndTheHeadShowsItsKilledLook) {
    build(maptest::contentMap("t_row"));
    runTo(0.5);
    map()->holdLarva();
    map()->dropLarva();
    runTo(5.0);
    for (ActorBase* actor : map()->getLarvaBody()) {
        auto* part = dynamic_cast<ActorLarvaBody*>(actor);
        // The bounds floor's top is at -63; the debris floor does not hold the larva.
        EXPECT_LT(part->getActorSkin()->getPosition().y, -45) << actor->getDisplayID();
        EXPECT_GT(part->getActorSkin()->getPosition().y, -64) << actor->getDisplayID();
    }
    EXPECT_TRUE(head()->getIsDropGround());
}

}  // namespace
