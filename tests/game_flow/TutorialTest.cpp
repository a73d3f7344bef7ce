// The tutorial opened from the settings: left in its first pass it returns to the settings; once it has
// started over its check button opens the level that was selected in the level selection, given that the
// player may play it, and otherwise the highest level unlocked, while the back key still returns to the
// settings.
#include "FlowTestSupport.h"
#include "SettingLayer.h"

namespace {

using namespace flowtest;

class TutorialTest : public FlowTest {
protected:
    // The tutorial's layer while it has not been rebuilt.
    void runToTheSecondPass() {
        const eng::RefPtr<GamePlayGuideLayer> first(mainLayerAs<GamePlayGuideLayer>());
        ASSERT_NE(first.get(), nullptr);
        for (int i = 0; i < 40 * FPS && mainLayerAs<GamePlayGuideLayer>() == first.get(); ++i) step();
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
        ASSERT_NE(mainLayerAs<GamePlayGuideLayer>(), nullptr);
        ASSERT_NE(mainLayerAs<GamePlayGuideLayer>(), first.get());
    }
};

TEST_F(TutorialTest, FromTheSettingsItReturnsThereOrOpensAPlayableLevel) {
    // Levels 1 and 2 won; the level button after the win leads to the level selection, at level 3.
    runToTouchableMainMenu();
    playTutorialToLevelOne();
    ASSERT_TRUE(playLevel(findSolution(1, "win")));
    nextLevel();
    ASSERT_TRUE(playLevel(findSolution(2, "win")));
    ASSERT_TRUE(map()->getIsCompletedLevel());
    stepSeconds(1);
    tapItem(itemWithTag(game(), GameLayer::LEVEL_TAG));
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    stepSeconds(LevelLayer::SLIDE_NEXT_DELAY + 0.5);
    ASSERT_NE(levelSelection(), nullptr) << sceneKey();
    ASSERT_EQ(levelSelection()->getSelectedLevel(), 3);
    const int lives = settings()->getLifeCount();

    struct Case {
        const char* name;
        int selected;
        // Left in the first pass (by the check button), or in the second by the check button or the back
        // key.
        bool firstPass;
        bool byBackKey;
        // Where it leads: the settings (0), else the level opened.
        int opened;
    };
    const Case cases[] = {
        {"first pass", 2, true, false, 0},
        {"an unlocked level", 2, false, false, 2},
        {"the levels to come", ThemeData::MAX_ENABLE_LEVEL, false, false, 3},
        {"a locked level", 9, false, false, 3},
        {"second pass, by the back key", 2, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
        LevelLayer* strip = levelSelection();
        ASSERT_NE(strip, nullptr);
        // A tap on the selected bubble would start its level: only another one is chosen.
        if (strip->getSelectedLevel() != c.selected) strip->applyLevelMenu(c.selected);
        stepSeconds(5);
        ASSERT_EQ(levelSelection(), strip);
        ASSERT_EQ(strip->getSelectedLevel(), c.selected);
        tapItem(itemWithTag(levelSelection(), LevelLayer::SETTING_BUTTON_TAG));
        ASSERT_TRUE(stepUntilShown(SceneDirector::SETTING_SCENE));
        tapItem(itemWithTag(mainLayerAs<SettingLayer>(), SettingLayer::TagPlayGuide));
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
        ASSERT_NE(mainLayerAs<GamePlayGuideLayer>(), nullptr);
        if (!c.firstPass) runToTheSecondPass();
        if (c.byBackKey) {
            pressBack();
        } else {
            tapItem(itemWithTag(mainLayerAs<GamePlayGuideLayer>(), GamePlayGuideLayer::CHECK_TAG));
        }

        if (c.opened == 0) {
            ASSERT_TRUE(stepUntilShown(SceneDirector::SETTING_SCENE));
            EXPECT_EQ(data()->getCurrentLevel(), c.selected);
            pressBack();
            continue;
        }
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
        ASSERT_NE(game(), nullptr) << "the level opens";
        EXPECT_EQ(mainLayerAs<GamePlayGuideLayer>(), nullptr);
        EXPECT_FALSE(data()->getIsPlayGuideMode());
        EXPECT_EQ(data()->getCurrentLevel(), c.opened);
        // Left before a touch: free, back to the level selection.
        stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.1);
        pressBack();
    }
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    EXPECT_EQ(settings()->getLifeCount(), lives);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 3);
}

}  // namespace
