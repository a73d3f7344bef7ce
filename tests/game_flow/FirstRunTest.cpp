// A first run as a new player meets it: the intro and the start sequence open the main menu; the first tap
// opens the tutorial, whose demonstration reaches the finish and starts over, and whose check button (late
// on this first visit) opens level 1; level 1 is won by tapping its recorded solution, the score counts up,
// and "next" returns to the level selection, which slides on to level 2 and starts it.
#include <algorithm>

#include "FlowTestSupport.h"
#include "LifeUILayer.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace {

using namespace flowtest;

class FirstRunTest : public FlowTest {};

TEST_F(FirstRunTest, FromTheIntroThroughTheTutorialToTheFirstWinAndOnToLevelTwo) {
    // The main menu of a first run: no progress, full lives.
    runToTouchableMainMenu();
    ASSERT_NE(mainLayer(), nullptr);
    EXPECT_EQ(theme()->getEnableLevel(), 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    saveFrame("01_main_menu.png");

    // The first tap opens the tutorial on its own map, to come back to level 1.
    tapAt(centre());
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    auto* guide = mainLayerAs<GamePlayGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(data()->getIsPlayGuideMode());
    EXPECT_EQ(data()->getCurrentLevel(), 0);
    EXPECT_EQ(data()->getTempLevel(), 1);
    EXPECT_EQ(guide->getLifeUILayer(), nullptr);
    eng::MenuItem* check = itemWithTag(guide, GamePlayGuideLayer::CHECK_TAG);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isVisible()) << "the first tutorial is watched a while before it can be left";

    // The demonstration: the hand taps and the larva steps on, block by block.
    const std::string startBlock = map()->getLarvaHead()->getStepBlock()->getDisplayID();
    bool handDown = false;
    for (int i = 0; i < 4 * FPS && !handDown; ++i) {
        step();
        handDown = guide->getHandTapSprite()->isVisible();
    }
    ASSERT_TRUE(handDown);
    saveFrame("02_tutorial_hand_down.png");
    stepSeconds(2.0);
    EXPECT_TRUE(map()->getIsGameStarted());
    EXPECT_NE(map()->getLarvaHead()->getStepBlock()->getDisplayID(), startBlock);
    // A player's touch marks no game as running.
    tapAt(playPoint());
    EXPECT_FALSE(settings()->getIsPlayingGame());
    EXPECT_FALSE(check->isVisible());

    // The check button pops in 5 s after the tutorial was built.
    stepSeconds(3.0);
    ASSERT_TRUE(check->isVisible());
    saveFrame("03_tutorial_check.png");

    // The demonstration's twenty taps bring the tail onto the finish within one pass of the script; a
    // second later the tutorial starts over, its check button shown at once. None of it costs anything.
    const int passFrames = static_cast<int>(guide->getMovieTrack().size()) * FPS / 2;
    for (int i = 0; i < passFrames && !map()->getIsGameFinished(); ++i) step();
    ASSERT_TRUE(map()->getIsGameFinished());
    EXPECT_TRUE(map()->getIsCompletedLevel()) << "the demonstration reaches the finish";
    saveFrame("04_tutorial_finished.png");
    const eng::RefPtr<GamePlayGuideLayer> firstPass(guide);  // held, so no new layer can take its place
    for (int i = 0; i < 3 * FPS && mainLayerAs<GamePlayGuideLayer>() == guide; ++i) step();
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    guide = mainLayerAs<GamePlayGuideLayer>();
    ASSERT_NE(guide, firstPass.get()) << "the tutorial starts over in a scene of its own";
    ASSERT_NE(guide, nullptr);
    check = itemWithTag(guide, GamePlayGuideLayer::CHECK_TAG);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_FALSE(settings()->getIsPlayingGame());
    EXPECT_EQ(theme()->getEnableLevel(), 1);
    EXPECT_EQ(theme()->getRetryCount(), 0);

    // The check button opens level 1.
    tapItem(check);
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    GameLayer* level = game();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(dynamic_cast<GamePlayGuideLayer*>(level), nullptr);
    EXPECT_FALSE(data()->getIsPlayGuideMode());
    EXPECT_EQ(data()->getCurrentLevel(), 1);
    ASSERT_NE(level->getLifeUILayer(), nullptr);

    // Level 1, won by its recorded solution; the first tap marks the game as running.
    const Solution win = findSolution(1, "win");
    ASSERT_FALSE(win.taps.empty()) << "level 1 records no winning solution";
    playSolution(win, [&](size_t i) {
        if (i == 0) {
            EXPECT_TRUE(settings()->getIsPlayingGame());
            // Stored at once: a start after the program ended here would charge this level's life.
            EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE - 1);
        }
        if (i == win.taps.size() / 2) saveFrame("05_level1_mid_walk.png");
    });
    ASSERT_TRUE(runToEnd(3));
    ASSERT_TRUE(map()->getIsCompletedLevel());

    // Won: level 2 unlocked and stored, the leaderboard's score raised, no life spent.
    EXPECT_FALSE(settings()->getIsPlayingGame());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(theme()->getEnableLevel(), 2);
    EXPECT_EQ(theme()->getLastScore(), 1000);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 2);
    EXPECT_EQ(storedTheme()->getLastScore(), 1000);
    EXPECT_FALSE(storedSettings()->getIsPlayingGame());
    EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), 1000);

    // The score panel replaces the life display and counts up from 0 to 1000.
    stepSeconds(0.4);
    ASSERT_NE(level->getScoreFont(), nullptr);
    EXPECT_FALSE(level->getLifeUILayer()->isVisible());
    std::vector<int> counted;
    for (int i = 0; i < 2 * FPS; ++i) {
        step();
        counted.push_back(level->getTotalScore());
    }
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_EQ(counted.back(), 1000);
    EXPECT_GT(std::count_if(counted.begin(), counted.end(), [](int s) { return s > 0 && s < 1000; }), 10);

    // The footer offers next.
    eng::MenuItem* next = itemWithTag(level, GameLayer::NEXT_REPLAY_TAG);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
    saveFrame("06_score_and_footer.png");

    // Next: the level selection slides on to level 2 by itself and starts it.
    tapItem(next);
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    LevelLayer* strip = levelSelection();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->getIsAutoNextMode());
    EXPECT_EQ(strip->getSelectedLevel(), 1);
    stepSeconds(LevelLayer::AUTO_SLIDE_DELAY);
    EXPECT_EQ(strip->getSelectedLevel(), 2);
    stepSeconds(0.3);
    saveFrame("07_level_strip_after_win.png");
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(data()->getCurrentLevel(), 2);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
}

}  // namespace
