// The levels played in a row as a player goes through them: each one won by the solution its map records,
// "next" after each win, the level selection sliding on and starting the next level, the pages that
// introduce the thunderbolt, the bonuses, the bomb and the spike on the way; a level failed again and again
// until no life is left, where replay opens the life timer; an early failure's way through the tutorial.
#include <filesystem>

#include "FlowTestSupport.h"
#include "PopupLifeTime.h"

namespace {

using namespace flowtest;

// The level-start pages a player meets on the first visit of `level` as the highest unlocked one, with
// every life left: the thunderbolt's explanation and its bonus on level 5, the bonus of every tenth level,
// the page of the bomb and of the spike where they come in.
int pagesOnTheWay(int level) {
    if (level == 5) return 2;
    if (level % 10 == 0 || level == GameLayer::BOMB_PAGE_LEVEL || level == GameLayer::SPIKE_PAGE_LEVEL)
        return 1;
    return 0;
}

class CampaignTest : public FlowTest {
protected:
    // From a first run's main menu: the tutorial, then levels 1 to `last` won one after the other by their
    // recorded solutions, "next" after each but the last; the theme record, the lives, the thunderbolts
    // and the leaderboard checked on the way.
    void winInARow(int last) {
        runToTouchableMainMenu();
        playTutorialToLevelOne();
        int thunderbolts = 0;
        for (int level = 1; level <= last; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            ASSERT_EQ(data()->getCurrentLevel(), level);
            ASSERT_NE(game(), nullptr);
            const Solution win = findSolution(level, "win");
            ASSERT_FALSE(win.taps.empty()) << "no winning solution recorded";
            int pages = 0;
            // Frames of the levels that bring something new.
            const bool frames = level == 5 || level == GameLayer::BOMB_PAGE_LEVEL ||
                                level == GameLayer::SPIKE_PAGE_LEVEL || level == last;
            ASSERT_TRUE(playLevel(win, &pages, frames ? "level" + std::to_string(level) : ""));
            ASSERT_TRUE(map()->getIsCompletedLevel()) << "the recorded solution did not win in the game";
            EXPECT_EQ(pages, pagesOnTheWay(level));
            thunderbolts += level == 5 ? 3 : level % 10 == 0 ? 1 : 0;
            EXPECT_EQ(settings()->getThunderboltCount(), thunderbolts);
            EXPECT_EQ(theme()->getEnableLevel(), level + 1);
            EXPECT_EQ(storedTheme()->getEnableLevel(), level + 1);
            EXPECT_EQ(theme()->getLastScore(), level * 1000);
            EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
            if (level < last) nextLevel();
        }
        EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), last * 1000);
    }
};

TEST_F(CampaignTest, EveryLevelOfTheContentIsWonInARowByItsRecordedSolution) {
    int last = 0;
    while (last < ThemeData::MAX_ENABLE_LEVEL - 1 && std::filesystem::exists(levelMapPath(last + 1))) ++last;
    ASSERT_GE(last, 1);
    winInARow(last);
    if (HasFatalFailure() || last < ThemeData::MAX_ENABLE_LEVEL - 1) return;

    // After the last level the strip slides on to the bubble of the levels still to come, which says so.
    pressNext();
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    EXPECT_TRUE(levelSelection()->getIsSlideNextMode());
    stepSeconds(LevelLayer::SLIDE_NEXT_DELAY + 0.5);
    ASSERT_EQ(levelSelection()->getSelectedLevel(), ThemeData::MAX_ENABLE_LEVEL);
    saveFrame("level_strip_all_won.png");
    tapBubble(ThemeData::MAX_ENABLE_LEVEL);
    stepSeconds(0.2);
    ASSERT_FALSE(platform->getAlerts().getShownAlerts().empty());
    EXPECT_EQ(platform->getAlerts().getShownAlerts().back().message, "New levels coming soon!");
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
}

TEST_F(CampaignTest, FailuresCostALifeEachUntilReplayOpensTheLifeTimer) {
    constexpr int FAIL_LEVEL = 7;
    winInARow(FAIL_LEVEL - 1);
    ASSERT_FALSE(HasFatalFailure());
    nextLevel();

    // Level 7 failed by its hasty solution: each failure takes a life and counts as a retry of the highest
    // level; replay reopens the level while a life is left.
    ASSERT_EQ(data()->getCurrentLevel(), FAIL_LEVEL);
    const Solution fail = findSolution(FAIL_LEVEL, "fail");
    ASSERT_FALSE(fail.taps.empty()) << "level 7 records no failing solution";
    for (int lives = SettingData::MAX_LIFE - 1; lives >= 0; --lives) {
        SCOPED_TRACE(std::to_string(lives) + " lives left");
        ASSERT_TRUE(playLevel(fail));
        ASSERT_FALSE(map()->getIsCompletedLevel());
        EXPECT_FALSE(settings()->getIsPlayingGame());
        EXPECT_EQ(settings()->getLifeCount(), lives);
        EXPECT_EQ(storedSettings()->getLifeCount(), lives);
        EXPECT_EQ(theme()->getEnableLevel(), FAIL_LEVEL);
        EXPECT_EQ(storedTheme()->getRetryCount(), SettingData::MAX_LIFE - lives);

        // The footer comes later after a failure and offers replay and sharing (no tutorial on level 7).
        stepSeconds(GameLayer::FOOTER_DELAY_FAIL - 0.1);
        EXPECT_EQ(itemWithTag(game(), GameLayer::NEXT_REPLAY_TAG), nullptr);
        stepSeconds(0.2 + GameLayer::FOOTER_LOCK_SECONDS);
        EXPECT_FALSE(game()->getIsGuideFooter());
        if (lives == SettingData::MAX_LIFE - 1) {
            saveFrame("failure_footer.png");
            // The first failure is shared: the picture and the text reach the platform's share sheet.
            tapItem(itemWithTag(game(), GameLayer::GUIDE_SHARE_TAG));
            stepSeconds(GameLayer::SHARE_DELAY + 0.1);
            const auto& shares = platform->getDevice().getShares();
            ASSERT_EQ(shares.size(), 1u);
            EXPECT_EQ(shares[0].text, "I'm on level 7! #Wrimble " + data()->getStoreHttpURL());
            EXPECT_FALSE(shares[0].keptImage.empty());
            if (!shares[0].keptImage.empty())
                std::filesystem::copy_file(shares[0].keptImage, framesDir + "shared_picture.png",
                                           std::filesystem::copy_options::overwrite_existing);
        }
        GameLayer* failed = game();
        tapItem(itemWithTag(failed, GameLayer::NEXT_REPLAY_TAG));
        if (lives > 0) {
            ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
            EXPECT_NE(game(), failed) << "a replay builds the level anew";
            EXPECT_TRUE(popups().empty());
        }
    }

    // No life left: replay opens the life timer over the failed level, with the rewarded video offered.
    stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
    auto* timer = topPopup<PopupLifeTime>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    eng::MenuItem* video = itemWithTag(timer, LifeRewardKind::Video5);
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isVisible());
    saveFrame("life_timer.png");

    // The simulated video gives the lives back; the level is replayed and won this time.
    tapItem(video);
    stepSeconds(desktop::RewardedVideo::VIDEO_SECONDS + 1);
    EXPECT_EQ(platform->getAds().getRewardCount(), 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(storedSettings()->getLifeCount(), SettingData::MAX_LIFE);
    ASSERT_EQ(topPopup<PopupLifeTime>(), timer);
    tapItem(findAll<eng::MenuItem>(timer).front());  // the close button
    stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
    EXPECT_TRUE(popups().empty());
    tapItem(itemWithTag(game(), GameLayer::NEXT_REPLAY_TAG));
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    ASSERT_TRUE(playLevel(findSolution(FAIL_LEVEL, "win")));
    EXPECT_TRUE(map()->getIsCompletedLevel());
    EXPECT_EQ(storedTheme()->getEnableLevel(), FAIL_LEVEL + 1);
    // Won levels count 1000 each, less the retries of the theme.
    EXPECT_EQ(storedTheme()->getLastScore(), FAIL_LEVEL * 1000 - SettingData::MAX_LIFE);
}

TEST_F(CampaignTest, AnEarlyFailureOffersTheTutorialWhichLeadsBackToTheLevel) {
    constexpr int LEVEL = 3;
    winInARow(LEVEL - 1);
    ASSERT_FALSE(HasFatalFailure());
    nextLevel();
    ASSERT_EQ(data()->getCurrentLevel(), LEVEL);

    // A hasty player falls: the failing way the map records, or else a tap on every whole second without
    // waiting for the ferry.
    const Solution win = findSolution(LEVEL, "win");
    ASSERT_FALSE(win.taps.empty());
    Solution hasty = findSolution(LEVEL, "fail");
    if (hasty.taps.empty())
        for (double t = 1; t <= win.taps.back(); t += 1) hasty.taps.push_back(t);
    ASSERT_TRUE(playLevel(hasty));
    ASSERT_FALSE(map()->getIsCompletedLevel()) << "level 3 is no longer lost by not waiting for its ferry";
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE - 1);
    EXPECT_EQ(storedTheme()->getRetryCount(), 1);

    // The footer offers the tutorial instead of sharing; it returns to level 3.
    stepSeconds(GameLayer::FOOTER_DELAY_FAIL + GameLayer::FOOTER_LOCK_SECONDS + 0.2);
    ASSERT_TRUE(game()->getIsGuideFooter());
    saveFrame("guide_footer.png");
    tapItem(itemWithTag(game(), GameLayer::GUIDE_SHARE_TAG));
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    auto* guide = mainLayerAs<GamePlayGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(data()->getTempLevel(), LEVEL);
    eng::MenuItem* check = itemWithTag(guide, GamePlayGuideLayer::CHECK_TAG);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    stepSeconds(3);
    tapItem(check);
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    ASSERT_EQ(data()->getCurrentLevel(), LEVEL);
    ASSERT_EQ(mainLayerAs<GamePlayGuideLayer>(), nullptr);

    // Now it is won, waiting for the ferry as its recorded solution does.
    ASSERT_TRUE(playLevel(win));
    EXPECT_TRUE(map()->getIsCompletedLevel());
    EXPECT_EQ(storedTheme()->getEnableLevel(), LEVEL + 1);
    EXPECT_EQ(storedTheme()->getLastScore(), LEVEL * 1000 - 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE - 1);
}

}  // namespace
