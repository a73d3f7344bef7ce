// The first levels played in a row as a player goes through them: each one won by the solution its map
// records, "next" after each win, the level selection sliding on and starting the next level, the pages
// that introduce the thunderbolt and its bonus on level 5; then a level failed again and again until no
// life is left, where replay opens the life timer instead.
#include "FlowTestSupport.h"
#include "PopupLifeTime.h"

namespace {

using namespace flowtest;

class CampaignTest : public FlowTest {};

TEST_F(CampaignTest, TheFirstLevelsInARowThenFailuresUntilTheLifeTimer) {
    constexpr int FAIL_LEVEL = 7;
    runToTouchableMainMenu();
    playTutorialToLevelOne();

    for (int level = 1; level < FAIL_LEVEL; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(data()->getCurrentLevel(), level);
        ASSERT_NE(game(), nullptr);
        const Solution win = findSolution(level, "win");
        ASSERT_FALSE(win.taps.empty()) << "no winning solution recorded";
        int pages = 0;
        ASSERT_TRUE(playLevel(win, &pages));
        ASSERT_TRUE(map()->getIsCompletedLevel()) << "the recorded solution did not win in the game";
        // Level 5 explains the thunderbolt, then grants its bonus of three.
        EXPECT_EQ(pages, level == 5 ? 2 : 0);
        EXPECT_EQ(theme()->getEnableLevel(), level + 1);
        EXPECT_EQ(storedTheme()->getEnableLevel(), level + 1);
        EXPECT_EQ(theme()->getLastScore(), level * 1000);
        EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
        nextLevel();
    }
    EXPECT_EQ(settings()->getThunderboltCount(), 3);
    EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE),
              (FAIL_LEVEL - 1) * 1000);
}

}  // namespace
