// The program sent to the background and brought back, as a phone does when the player takes a call: a
// level stands still meanwhile and goes on where it was; the lives catch up with the time spent away.
#include "FlowTestSupport.h"
#include "LifeUILayer.h"
#include "PopupLifeWarning.h"

namespace {

using namespace flowtest;

class BackgroundTest : public FlowTest {};

TEST_F(BackgroundTest, ALevelStandsStillInTheBackgroundAndIsWonAfterTheReturn) {
    runToTouchableMainMenu();
    playTutorialToLevelOne();
    const Solution win = findSolution(1, "win");
    ASSERT_GE(win.taps.size(), 4u);
    const size_t half = win.taps.size() / 2;
    Solution before = win;
    before.taps.resize(half);
    Solution after = win;
    after.taps.erase(after.taps.begin(), after.taps.begin() + static_cast<std::ptrdiff_t>(half));

    stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
    playSolution(before);
    ASSERT_TRUE(settings()->getIsPlayingGame());
    stepSeconds(0.5);  // the last step done
    const float clock = map()->getMapClock();
    const std::string block = map()->getLarvaTail()->getStepBlock()->getDisplayID();

    // A minute away: nothing moves, nothing is charged.
    app->applicationDidEnterBackground();
    stepSeconds(60);
    EXPECT_EQ(map()->getMapClock(), clock);
    app->applicationWillEnterForeground();
    step();
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_TRUE(settings()->getIsPlayingGame());
    EXPECT_EQ(map()->getLarvaTail()->getStepBlock()->getDisplayID(), block);

    // The rest of the solution wins the level.
    playSolution(after);
    ASSERT_TRUE(runToEnd(3));
    EXPECT_TRUE(map()->getIsCompletedLevel());
    EXPECT_EQ(storedTheme()->getEnableLevel(), 2);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
}

TEST_F(BackgroundTest, TheLivesCatchUpWithTheTimeSpentAway) {
    runToTouchableMainMenu();
    playTutorialToLevelOne();
    Solution firstStep = findSolution(1, "win");
    ASSERT_FALSE(firstStep.taps.empty());
    firstStep.taps.resize(1);
    stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
    playSolution(firstStep);

    // A life left on the level: the next one is due a minute later.
    pressBack();
    pressPopupButton();
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    ASSERT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE - 1);
    const int due = settings()->getLifeDelaySecond();
    EXPECT_GT(due, 55);

    // Away for longer than that: the life is back on the return, and so it is in the store.
    app->applicationDidEnterBackground();
    stepSeconds(due + 30);
    app->applicationWillEnterForeground();
    step();
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(settings()->getLifeDelaySecond(), 0);
    EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE);
    stepSeconds(0.5);
    saveFrame("level_strip_after_return.png");
}

// The life that came back on the return is saved then, not only by the clock that gave it: the device may
// restart before anything else is saved, and its clock then starts again at 0.
TEST_F(BackgroundTest, TheLifeThatCameBackOnTheReturnIsKeptWhenTheDeviceRestarts) {
    runToTouchableMainMenu();
    settings()->loseLife();
    app->applicationDidEnterBackground();
    AppData::getInstance()->saveSettingData();
    stepSeconds(90);
    app->applicationWillEnterForeground();
    ASSERT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);

    // The game ends at once; the device restarts, and the game starts 20 s later.
    restart();
    now = 20;
    eng::setUptimeOverride(now);
    runToTouchableMainMenu();
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
}

}  // namespace
