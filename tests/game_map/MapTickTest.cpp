// The block tick and the map clock: the first tick 0.6 s after the start and one every second, the 0.3 s
// move window, guide mode, stopping and restarting (the thunderbolt item), the freeze of the dangerous
// blocks, pausing, an alert drawn over the level; and the tutorial's map played by its script.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActorBlockDynamic.h"
#include "ActorLarvaLegBody.h"
#include "MapLayer.h"
#include "game_map/MapTestSupport.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "platform/desktop/services/DesktopPlatform.h"

namespace {

using eng::Vec2;
using maptest::position;

// A time on its own frame of the 1/60 s clock: off by less than half a frame either way.
constexpr double TO_THE_FRAME = 0.5 / 60;

class MapTicking : public maptest::ReplayTest {
protected:
    // Runs to `seconds`, collecting the map-clock times of the block ticks on the way.
    std::vector<float> ticksUntil(double seconds) {
        std::vector<float> ticks;
        float last = map()->getLastBlockMoveTime();
        while (replay->getFrame() < LevelReplay::frameAt(seconds)) {
            replay->step();
            if (map()->getLastBlockMoveTime() != last) {
                last = map()->getLastBlockMoveTime();
                ticks.push_back(last);
            }
        }
        return ticks;
    }
    float ferryX() const { return map()->getActorMp().at("M1_0")->getActorSkin()->getPosition().x; }
};

TEST_F(MapTicking, FirstTickComesAt0_6SecondsThenEverySecondWithItsMoveWindow) {
    build(maptest::contentMap("t_ferry"));
    const std::vector<float> ticks = ticksUntil(5.0);
    ASSERT_EQ(ticks.size(), 5u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.6 + i, TO_THE_FRAME) << i;
}

TEST_F(MapTicking, MoveWindowAndMoveModeFollowEachTick) {
    build(maptest::contentMap("t_ferry"));
    auto* ferry = dynamic_cast<ActorBlockDynamic*>(map()->getActorMp().at("M1_0"));
    ASSERT_TRUE(ferry);
    for (double tick : {0.6, 1.6}) {
        runTo(tick + 0.1);
        EXPECT_TRUE(map()->getIsBlockMoveTime()) << tick;
        EXPECT_TRUE(ferry->getIsMoveMode()) << tick;
        runTo(tick + 0.22);
        EXPECT_TRUE(map()->getIsBlockMoveTime()) << tick;
        EXPECT_FALSE(ferry->getIsMoveMode()) << tick;
        runTo(tick + 0.35);
        EXPECT_FALSE(map()->getIsBlockMoveTime()) << tick;
    }
    // Its track moves it one cell right on the fourth tick, in 0.3 s.
    runTo(3.5);
    EXPECT_NEAR(ferryX(), 44, 0.01);
    runTo(4.0);
    EXPECT_NEAR(ferryX(), 88, 0.01);
}

TEST_F(MapTicking, GuideModeLeavesTheTicksToTheScript) {
    build(maptest::contentMap("t_ferry"), true);
    EXPECT_TRUE(ticksUntil(5.0).empty());
    EXPECT_NEAR(ferryX(), 44, 0.01);
    // The script's ticks move the blocks along their tracks: the fourth one moves the ferry.
    for (double at : {5.0, 5.2, 5.4, 5.6}) replay->tickAt(LevelReplay::frameAt(at));
    runTo(5.5);
    EXPECT_NEAR(ferryX(), 44, 0.01);
    runTo(6.0);
    EXPECT_NEAR(ferryX(), 88, 0.01);
    EXPECT_NEAR(map()->getLastBlockMoveTime(), 5.6, TO_THE_FRAME);
}

TEST_F(MapTicking, StoppedTickLetsStepsGoAtOnceAndRestartsOneIntervalLater) {
    build(maptest::contentMap("t_ferry"));
    runTo(0.65);
    map()->stopAutoMovingBlock();
    EXPECT_TRUE(map()->getIsStoppedAutoMove());
    // A step onto the ferry 0.05 s after a tick is not held back while the tick is stopped.
    tapAt({0.7});
    runTo(0.72);
    EXPECT_TRUE(head()->getIsStepMode());
    EXPECT_TRUE(ticksUntil(3.0).empty());
    EXPECT_EQ(dynamic_cast<ActorBlockDynamic*>(head()->getStepBlock()), map()->getActorMp().at("M1_0"));

    map()->startAutoMovingBlock();
    EXPECT_FALSE(map()->getIsStoppedAutoMove());
    EXPECT_NEAR(map()->getLastBlockMoveTime(), 3.0, TO_THE_FRAME);
    const std::vector<float> ticks = ticksUntil(5.5);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0], 4.0, TO_THE_FRAME);
    EXPECT_NEAR(ticks[1], 5.0, TO_THE_FRAME);
}

TEST_F(MapTicking, TickRestartedFromAnActionComesOneIntervalAfterTheRestart) {
    // The thunderbolt restarts the tick from an action of the game scene, before the frame's physics step.
    build(maptest::contentMap("t_ferry"));
    runTo(1.0);
    map()->stopAutoMovingBlock();
    MZScheduler::getInstance(map())->scheduleOnce([this] { map()->startAutoMovingBlock(); }, 1.5f);
    while (map()->getIsStoppedAutoMove() && replay->getFrame() < LevelReplay::frameAt(3)) replay->step();
    const float restart = map()->getLastBlockMoveTime();
    EXPECT_NEAR(restart, 2.5, 1.5 / 60);
    const std::vector<float> ticks = ticksUntil(4.8);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0] - restart, 1.0, TO_THE_FRAME);
    EXPECT_NEAR(ticks[1] - restart, 2.0, TO_THE_FRAME);
}

TEST_F(MapTicking, WonLevelStopsTheTickForGood) {
    build(maptest::contentMap("t_row"));
    tapAt({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(replay->run(LevelReplay::frameAt(8)).outcome, LevelOutcome::Won);
    EXPECT_TRUE(map()->getIsStoppedAutoMove());
    map()->startAutoMovingBlock();
    EXPECT_TRUE(ticksUntil(replay->getFrame() / 60.0 + 3).empty());
}

TEST_F(MapTicking, FreezeRetractsExtendedSpikesAndRestoreBringsThemBack) {
    build(maptest::contentMap("t_spike"));
    ActorBase* spike = map()->getActorMp().at("K1_0T");
    ASSERT_TRUE(spike);
    runTo(1.0);
    ASSERT_TRUE(spike->getBody()->IsEnabled());  // out from tick 1
    map()->stopAutoMovingBlock();
    map()->holdRiskBlock();
    runTo(1.35);
    EXPECT_TRUE(spike->getBody()->IsEnabled());
    runTo(1.45);
    EXPECT_FALSE(spike->getBody()->IsEnabled());
    map()->restoreRiskBlock();
    map()->startAutoMovingBlock();
    runTo(1.8);
    EXPECT_FALSE(spike->getBody()->IsEnabled());
    runTo(1.9);
    EXPECT_TRUE(spike->getBody()->IsEnabled());
}

TEST_F(MapTicking, PausedLayerStopsTheClockTheTicksAndTheSteps) {
    build(maptest::contentMap("t_ferry"));
    tapAt({1.0});
    runTo(1.1);
    ASSERT_TRUE(head()->getIsStepMode());
    const float clock = map()->getMapClock();
    // The game scene layer pauses itself (the tick runs on it) and then the map layer.
    replay->getHost()->pause();
    map()->pause();
    EXPECT_TRUE(ticksUntil(3.1).empty());
    EXPECT_FLOAT_EQ(map()->getMapClock(), clock);
    EXPECT_TRUE(head()->getIsStepMode());
    replay->getHost()->resume();
    map()->resume();
    runTo(3.5);
    // The step went on where it stopped and landed on the ferry.
    EXPECT_FALSE(head()->getIsStepMode());
    EXPECT_NEAR(position(head()).x, 71.5, 0.1);
    EXPECT_FALSE(map()->getIsHoldLarva());
    EXPECT_NEAR(map()->getMapClock(), clock + 0.4, TO_THE_FRAME);
}

// The tutorial: guide mode, the block moves and taps of its script (a move every second from 0.5 s; taps
// 0.33 s after a move), and the larva reaches the finish on the first pass: the twentieth tap lands the tail
// on the finish block's underside at 20.83 s and the level completes 0.4 s later.
TEST_F(MapTicking, TutorialReachesTheFinishOnTheFirstPass) {
    build("m_000.xml", true);
    const std::vector<double> taps = {0.83,  1.83,  2.83,  4.83,  5.83,  6.83,  7.83,  8.33,  8.83,  9.33,
                                      12.83, 13.83, 14.83, 16.83, 17.83, 18.83, 19.33, 19.83, 20.33, 20.83};
    tapAt(taps);
    for (int m = 0; m < 24; ++m) replay->tickAt(LevelReplay::frameAt(0.5 + m));
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(24), 60);
    EXPECT_EQ(result.outcome, LevelOutcome::Won);
    EXPECT_EQ(result.completeCount, 1);
    EXPECT_NEAR(result.frame, LevelReplay::frameAt(21.23), 2);
    EXPECT_EQ(map()->getLarvaMoveCount(), 20);
    EXPECT_EQ(map()->getLastBlockMoveTime() > 21, true);
    EXPECT_EQ(tail()->getStepBlock(), map()->getActorMp().at("F0_2"));
    EXPECT_NEAR(std::fabs(maptest::rotation(tail())), 180, 0.5);
}

// An alert drawn in the window (the desktop's, when the system shows no message box) holds the level
// under it as the system's box holds the whole loop: with a leg on the bomb, a long wait for the answer
// neither counts the bomb down nor moves the clock or the ticks; once answered the level goes on where it
// stood, and the bomb bursts on the same tick of the map clock as in a level that was never held.
TEST_F(MapTicking, ADrawnAlertHoldsTheLevelUntilItIsAnswered) {
    desktop::PlatformOptions options;
    options.window = true;
    options.systemMessageBox = false;
    desktop::DesktopPlatform platform(options);
    platform.install();
    build(maptest::contentMap("t_bomb"));
    tapAt({1.0, 3.0});
    runTo(3.5);
    ASSERT_NE(map()->getActorMp().at("B1_0"), nullptr);
    std::vector<MZAlertReturn> answers;
    MZSystemUtils::showAlert("Progress not saved", "The game could not save your progress.",
                             [&answers](MZAlertReturn answer) { answers.push_back(answer); });
    replay->step();
    ASSERT_NE(platform.getAlerts().getPanel(), nullptr);
    const float clock = map()->getMapClock();
    const float tick = map()->getLastBlockMoveTime();
    const eng::Vec2 head = position(this->head());

    replay->step(10 * LevelReplay::FPS);
    EXPECT_FLOAT_EQ(map()->getMapClock(), clock);
    EXPECT_FLOAT_EQ(map()->getLastBlockMoveTime(), tick);
    EXPECT_EQ(position(this->head()), head);
    EXPECT_NE(map()->getActorMp().at("B1_0"), nullptr);
    EXPECT_EQ(replay->getResult().outcome, LevelOutcome::Running);

    ASSERT_TRUE(platform.getAlerts().answer(desktop::AlertAnswer::Positive));
    replay->step(5);
    EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Positive});
    EXPECT_GT(map()->getMapClock(), clock);
    // The level's own time lags the replay's by the held frames; the last tap comes at 5 s of its clock.
    const int32_t lag = replay->getFrame() - LevelReplay::frameAt(map()->getMapClock());
    replay->tapAt(LevelReplay::frameAt(5.0) + lag);
    const LevelReplayResult result = replay->run(LevelReplay::frameAt(4));
    EXPECT_EQ(result.reason, "burst");
    EXPECT_NEAR(result.mapClock, 5.03, 0.02);
    MZSystemUtils::_showAlertCallback = nullptr;
}

}  // namespace
