// A content folder that lacks a level's map: the level cannot be started, the game says which file it
// missed, and the player is never left on a screen that takes no touch, nor loses progress or a life.
#include <filesystem>

#include "FlowTestSupport.h"
#include "support/LogCapture.h"

namespace {

using namespace flowtest;
namespace fs = std::filesystem;

class ContentFolderTest : public FlowTest {
protected:
    // The build tree's content, in a folder of the test's own, without the map of `missingLevel`.
    void useContentWithout(int missingLevel) {
        const fs::path source(WRIMBLE_RESOURCE_ROOT);
        const fs::path root = fs::path(wtest::scratchDir("game_flow")) / "content";
        fs::create_directories(root / "app_xml");
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() != "app_xml")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        const std::string missing = fs::path(levelMapPath(missingLevel)).filename().string();
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "app_xml")) {
            if (entry.path().filename() == missing) continue;
            fs::create_symlink(entry.path(), root / "app_xml" / entry.path().filename());
        }
        eng::FileUtils::getInstance()->setResourceRoot(root.string());
    }
};

TEST_F(ContentFolderTest, ANextLevelWithoutItsMapLeavesTheSelectionTouchable) {
    useContentWithout(2);
    runToTouchableMainMenu();
    playTutorialToLevelOne();
    ASSERT_TRUE(playLevel(findSolution(1, "win")));
    stepSeconds(2.5);

    wtest::LogCapture logs;
    pressNext();
    ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
    stepSeconds(LevelLayer::AUTO_START_DELAY + 1);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    EXPECT_TRUE(logs.contains("m_002.xml")) << "the missing file is named";

    // The progress and the lives are as the win left them.
    EXPECT_EQ(storedTheme()->getEnableLevel(), 2);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_FALSE(storedSettings()->getIsPlayingGame());

    // The selection takes touches: level 1 is selected and its tutorial starts.
    LevelLayer* strip = levelSelection();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->getIsAutoNextMode());
    EXPECT_EQ(strip->getSelectedLevel(), 2);
    EXPECT_NE(strip->getLifeUILayer(), nullptr);
    // A tap on it is refused the same way, and costs nothing.
    tapBubble(2);
    stepSeconds(1);
    EXPECT_EQ(levelSelection(), strip);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    tapBubble(1);
    stepSeconds(0.5);
    EXPECT_EQ(strip->getSelectedLevel(), 1);
    tapBubble(1);
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    EXPECT_NE(mainLayerAs<GamePlayGuideLayer>(), nullptr);
}

TEST_F(ContentFolderTest, ATutorialWithoutItsMapLeavesNoTutorialModeBehind) {
    useContentWithout(0);
    runToTouchableMainMenu();
    wtest::LogCapture logs;
    tapAt(centre());
    stepSeconds(1);
    EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE);
    EXPECT_TRUE(logs.contains("m_000.xml")) << "the missing file is named";
    // The next level started is that level, not the tutorial.
    EXPECT_FALSE(data()->getIsPlayGuideMode());
    EXPECT_EQ(data()->getCurrentLevel(), 1);
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
}

}  // namespace
