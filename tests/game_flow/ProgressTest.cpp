// Progress kept across runs of the program: what one run has won, the next finds in the store; a level the
// program ended in costs its life at the next start without taking any progress with it; and when the
// store has lost the records (a new install, a damaged record), the leaderboard gives the progress back.
#include "FlowTestSupport.h"
#include "LifeUILayer.h"
#include "SettingLayer.h"

namespace {

using namespace flowtest;

class ProgressTest : public FlowTest {
protected:
    // A first run with levels 1 and 2 won: the leaderboard holds 2000.
    void winTwoLevels() {
        firstRunToLevelOneWon();
        nextLevel();
        ASSERT_TRUE(playLevel(findSolution(2, "win")));
        ASSERT_TRUE(map()->getIsCompletedLevel());
        ASSERT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), 2000);
    }

    // On the main menu of a run that starts from nothing: the way to the settings (the tutorial, level 1,
    // left before a touch, the level selection) and the restore of the two levels from the leaderboard.
    void restoreTwoLevelsFromTheLeaderboard() {
        ASSERT_EQ(theme()->getEnableLevel(), 1);
        EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), 2000)
            << "the leaderboard keeps the best score";
        playTutorialToLevelOne();
        stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
        pressBack();
        ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
        ASSERT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);

        // The settings restore the progress from the leaderboard once the player says yes.
        tapItem(itemWithTag(levelSelection(), LevelLayer::SETTING_BUTTON_TAG));
        ASSERT_TRUE(stepUntilShown(SceneDirector::SETTING_SCENE));
        saveFrame("settings.png");
        const size_t alertsBefore = platform->getAlerts().getShownAlerts().size();
        tapItem(itemWithTag(mainLayerAs<SettingLayer>(), SettingLayer::TagSync));
        stepSeconds(0.1);
        ASSERT_EQ(platform->getAlerts().getShownAlerts().size(), alertsBefore + 1);
        EXPECT_EQ(platform->getAlerts().getShownAlerts().back().title, "Restore game progress");
        EXPECT_EQ(platform->getAlerts().getShownAlerts().back().positive, "Yes");
        EXPECT_TRUE(director()->getIsProcessing());
        stepSeconds(1.5);
        EXPECT_FALSE(director()->getIsProcessing());
        EXPECT_TRUE(popups().empty());
        EXPECT_EQ(theme()->getEnableLevel(), 3);
        EXPECT_EQ(theme()->getLastScore(), 2000);
        EXPECT_EQ(theme()->getRetryCount(), 0);
        EXPECT_EQ(storedTheme()->getEnableLevel(), 3);

        // Back at the level selection, the strip stands at the restored level, which starts.
        pressBack();
        ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
        EXPECT_EQ(levelSelection()->getSelectedLevel(), 3);
        tapBubble(3);
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
        EXPECT_EQ(data()->getCurrentLevel(), 3);
    }

    // A first run up to level 1 won, with its footer shown.
    void firstRunToLevelOneWon() {
        runToTouchableMainMenu();
        playTutorialToLevelOne();
        ASSERT_TRUE(playLevel(findSolution(1, "win")));
        ASSERT_TRUE(map()->getIsCompletedLevel());
        stepSeconds(2.5);
    }
};

TEST_F(ProgressTest, AWinIsKeptAcrossARestartAndTheNextStartGoesOnFromIt) {
    firstRunToLevelOneWon();

    // Two minutes later the program starts again.
    restartLater(120);
    runToTouchableMainMenu();
    ASSERT_FALSE(settings()->getIsDataError());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(theme()->getEnableLevel(), 2);
    EXPECT_EQ(theme()->getLastScore(), 1000);
    EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), 1000);
    EXPECT_TRUE(platform->getAlerts().getShownAlerts().empty());

    // The tap goes to the level selection now, at the highest level unlocked.
    tapAt(centre());
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    LevelLayer* strip = levelSelection();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->getIsAutoNextMode());
    EXPECT_EQ(strip->getSelectedLevel(), 2);
    EXPECT_NE(strip->getLifeUILayer(), nullptr);
    stepSeconds(0.5);
    saveFrame("level_strip_after_restart.png");

    // Level 3 is still locked: selected, its bubble starts nothing.
    tapBubble(3);
    stepSeconds(0.5);
    EXPECT_EQ(strip->getSelectedLevel(), 3);
    tapBubble(3);
    stepSeconds(0.5);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);

    // Back on level 2, the tap on the selected bubble starts it, and it is won in its turn.
    tapBubble(2);
    stepSeconds(0.5);
    ASSERT_EQ(strip->getSelectedLevel(), 2);
    tapBubble(2);
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    EXPECT_EQ(data()->getCurrentLevel(), 2);
    ASSERT_TRUE(playLevel(findSolution(2, "win")));
    ASSERT_TRUE(map()->getIsCompletedLevel());
    EXPECT_EQ(storedTheme()->getEnableLevel(), 3);
    EXPECT_EQ(storedTheme()->getLastScore(), 2000);
    EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), 2000);
}

TEST_F(ProgressTest, ALevelTheProgramEndedInCostsItsLifeAtTheNextStartAndKeepsTheProgress) {
    firstRunToLevelOneWon();
    nextLevel();
    ASSERT_EQ(data()->getCurrentLevel(), 2);

    // The program ends during level 2, after its first steps.
    Solution win = findSolution(2, "win");
    ASSERT_GE(win.taps.size(), 3u);
    win.taps.resize(3);
    stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.05);
    playSolution(win);
    ASSERT_TRUE(settings()->getIsPlayingGame());
    restartLater(10);

    // The next start charges that life; the progress is all there.
    runToTouchableMainMenu();
    EXPECT_FALSE(settings()->getIsDataError());
    EXPECT_FALSE(settings()->getIsPlayingGame());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE - 1);
    EXPECT_EQ(theme()->getEnableLevel(), 2);
    EXPECT_EQ(theme()->getLastScore(), 1000);
    EXPECT_EQ(theme()->getRetryCount(), 0);
    // Charged once: the record now stored no longer holds the running mark.
    EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE - 1);

    // The life comes back a minute after the start, while the player looks at the level selection.
    tapAt(centre());
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    const int delay = settings()->getLifeDelaySecond();
    EXPECT_GT(delay, 50);
    EXPECT_LE(delay, 60);
    saveFrame("level_strip_one_life_short.png");
    stepSeconds(delay + 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE);
}

TEST_F(ProgressTest, AfterTheStoreIsLostTheProgressComesBackFromTheLeaderboard) {
    winTwoLevels();
    // The game's own records go (a new install); the game service keeps its leaderboard.
    restartLater(600);
    for (const char* key : {"ssd0", "ssd1", "_inVer", "_raVer"})
        eng::UserDefault::getInstance()->deleteValueForKey(key);
    runToTouchableMainMenu();
    EXPECT_TRUE(platform->getAlerts().getShownAlerts().empty());
    restoreTwoLevelsFromTheLeaderboard();
}

TEST_F(ProgressTest, AfterADamagedRecordIsResetTheProgressComesBackFromTheLeaderboard) {
    winTwoLevels();
    // The settings record is damaged: the next start reports it and rebuilds every record.
    restartLater(600);
    eng::UserDefault::getInstance()->setStringForKey("ssd0", "NOT A RECORD");
    runToTouchableMainMenu();
    ASSERT_EQ(platform->getAlerts().getShownAlerts().size(), 1u);
    EXPECT_EQ(platform->getAlerts().getShownAlerts()[0].title, "Game data error!");
    ASSERT_FALSE(settings()->getIsDataError());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    restoreTwoLevelsFromTheLeaderboard();
}

TEST_F(ProgressTest, TheSoundAndMusicSwitchesAreKeptAcrossARestart) {
    runToTouchableMainMenu();
    stepSeconds(1);
    ASSERT_TRUE(MZAudio::getInstance()->getIsPlayedBGM()) << "the music plays from the start";
    playTutorialToLevelOne();
    stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
    pressBack();
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    tapItem(itemWithTag(levelSelection(), LevelLayer::SETTING_BUTTON_TAG));
    ASSERT_TRUE(stepUntilShown(SceneDirector::SETTING_SCENE));
    for (int tag : {SettingLayer::TagSound, SettingLayer::TagMusic}) {
        tapItem(itemWithTag(mainLayerAs<SettingLayer>(), tag));
        stepSeconds(SettingLayer::GRID_TOUCH_DELAY + 0.1);
    }
    EXPECT_TRUE(MZAudio::getInstance()->getIsMuteFX());
    EXPECT_TRUE(MZAudio::getInstance()->getIsMuteBGM());
    EXPECT_FALSE(MZAudio::getInstance()->getIsPlayedBGM());

    // The next start is silent from its first moment.
    restartLater(60);
    runToTouchableMainMenu();
    stepSeconds(1);
    EXPECT_TRUE(settings()->getIsMuteSound());
    EXPECT_TRUE(settings()->getIsMuteMusic());
    EXPECT_TRUE(MZAudio::getInstance()->getIsMuteFX());
    EXPECT_TRUE(MZAudio::getInstance()->getIsMuteBGM());
    EXPECT_FALSE(MZAudio::getInstance()->getIsPlayedBGM());
}

}  // namespace
