// Leaving as a player does: the back key in the tutorial returns to where it was opened from; on a level
// not yet touched it leaves freely for the level selection; on a running level it warns first, and the
// warning's exit takes the life.
#include "FlowTestSupport.h"
#include "LifeUILayer.h"
#include "PopupLifeWarning.h"

namespace {

using namespace flowtest;

class LeavingTest : public FlowTest {};

TEST_F(LeavingTest, TheBackKeyLeavesTheTutorialAndAnUntouchedLevelForFree) {
    runToTouchableMainMenu();

    // The tutorial from the main menu: back to the main menu, level 1 current again, nothing spent.
    tapAt(centre());
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    ASSERT_NE(mainLayerAs<GamePlayGuideLayer>(), nullptr);
    stepSeconds(2);
    pressBack();
    ASSERT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
    EXPECT_FALSE(data()->getIsPlayGuideMode());
    EXPECT_EQ(data()->getCurrentLevel(), 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);

    // The menu's tap opens the tutorial again (level 1 is not won yet); its check button opens level 1.
    stepSeconds(MainLayer::BUSY_SECONDS + MainLayer::BUSY_FADE_OUT + 0.1);
    playTutorialToLevelOne();

    // Before the first touch the back key leaves for the level selection without a warning or a cost.
    stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
    pressBack();
    EXPECT_TRUE(popups().empty());
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    EXPECT_EQ(levelSelection()->getSelectedLevel(), 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE);

    // The level selection's back key goes to the main menu.
    pressBack();
    EXPECT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
}

TEST_F(LeavingTest, TheBackKeyOnARunningLevelWarnsAndTheWarningsExitTakesALife) {
    runToTouchableMainMenu();
    playTutorialToLevelOne();
    Solution firstSteps = findSolution(1, "win");
    ASSERT_GE(firstSteps.taps.size(), 2u);
    firstSteps.taps.resize(2);
    stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
    playSolution(firstSteps);
    ASSERT_TRUE(settings()->getIsPlayingGame());

    // The warning holds the level; a second back key closes it and the level goes on.
    pressBack();
    stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
    ASSERT_NE(topPopup<PopupLifeWarning>(), nullptr);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_TRUE(map()->isPaused());
    saveFrame("life_warning.png");
    const float clock = map()->getMapClock();
    stepSeconds(1);
    EXPECT_EQ(map()->getMapClock(), clock) << "the level stands still under the warning";
    pressBack();
    stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(map()->isPaused());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_TRUE(settings()->getIsPlayingGame());

    // Asked again and confirmed: one life, the running mark cleared, the level selection.
    pressBack();
    pressPopupButton();
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE - 1);
    EXPECT_FALSE(settings()->getIsPlayingGame());
    EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE - 1);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 1);
    EXPECT_EQ(levelSelection()->getSelectedLevel(), 1);
    stepSeconds(0.5);
    saveFrame("level_strip_after_leaving.png");

    // Level 1 from the level selection opens the tutorial, given a life; its check button comes at once.
    tapBubble(1);
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    auto* guide = mainLayerAs<GamePlayGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(itemWithTag(guide, GamePlayGuideLayer::CHECK_TAG)->isVisible());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE - 1);
}

}  // namespace
