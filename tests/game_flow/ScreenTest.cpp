// A first run on the screens of different phones and tablets: each picks its skin and design size at the
// start, and from the main menu through the tutorial to level 1 won and its footer everything a player
// must see or touch lies on the screen.
#include <ostream>

#include "FlowTestSupport.h"

namespace {

using namespace flowtest;

struct Screen {
    const char* name;
    eng::Size frame;
    const char* skin;
};

// Cases print by name.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

const Screen SCREENS[] = {
    {"small_3x2", {480, 320}, "app_skin/half"},
    {"tablet_4x3", {1024, 768}, "app_skin/hd"},
    {"phone_16x9", {2560, 1440}, "app_skin/hd2"},
    {"phone_20x9", {2400, 1080}, "app_skin/hd2"},
};

class ScreenTest : public FlowTest, public ::testing::WithParamInterface<Screen> {
protected:
    ScreenTest() : FlowTest(GetParam().frame) {}

    // The rectangle `rect` of `node`'s own space, in screen points.
    static eng::Rect worldRect(eng::Node* node, eng::Rect rect) {
        const eng::Vec2 a = node->convertToWorldSpace(rect.origin);
        const eng::Vec2 b =
            node->convertToWorldSpace(rect.origin + eng::Vec2(rect.size.width, rect.size.height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // Whether `rect` (screen points) lies on the screen; the corner buttons' transparent touch margins may
    // reach a point past the edge.
    ::testing::AssertionResult onScreen(const eng::Rect& rect) const {
        constexpr float SLACK = 1.5f;
        const eng::Size win = harness.director()->getWinSize();
        if (rect.getMinX() >= -SLACK && rect.getMinY() >= -SLACK && rect.getMaxX() <= win.width + SLACK &&
            rect.getMaxY() <= win.height + SLACK)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << rect.getMinX() << ", " << rect.getMinY() << ") to (" << rect.getMaxX() << ", "
               << rect.getMaxY() << ") on a screen of " << win.width << " x " << win.height;
    }
    ::testing::AssertionResult onScreen(eng::Node* node) const {
        if (!node) return ::testing::AssertionFailure() << "no node";
        const eng::Size size = node->getContentSize();
        return onScreen(worldRect(node, eng::Rect(0, 0, size.width, size.height)));
    }
    // The level's blocks on the screen.
    ::testing::AssertionResult mapOnScreen() const {
        if (!map()) return ::testing::AssertionFailure() << "no level";
        return onScreen(worldRect(map(), map()->getAreaShapeRect()));
    }
    std::string frameName(const std::string& what) const {
        return std::string(GetParam().name) + "_" + what + ".png";
    }
};

TEST_P(ScreenTest, AFirstRunFitsTheScreen) {
    const eng::Size design = ApplicationHost::computeDesignSize(GetParam().frame);
    runToTouchableMainMenu();
    EXPECT_EQ(ApplicationHost::getDesignSize(), design);
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().front(), GetParam().skin);
    saveFrame(frameName("1_main_menu"));

    // The tutorial with its check button.
    tapAt(centre());
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    auto* guide = mainLayerAs<GamePlayGuideLayer>();
    ASSERT_NE(guide, nullptr);
    stepSeconds(GamePlayGuideLayer::CHECK_POP_DELAY + 0.6);
    EXPECT_TRUE(mapOnScreen());
    EXPECT_TRUE(onScreen(guide->getHandSprite()));
    eng::MenuItem* check = itemWithTag(guide, GamePlayGuideLayer::CHECK_TAG);
    EXPECT_TRUE(onScreen(check));
    saveFrame(frameName("2_tutorial"));

    // Level 1 with its head-up display, won; the footer on the screen.
    tapItem(check);
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(data()->getCurrentLevel(), 1);
    EXPECT_TRUE(mapOnScreen());
    EXPECT_TRUE(onScreen(itemWithTag(game(), GameLayer::LEVEL_TAG)));
    ASSERT_TRUE(playLevel(findSolution(1, "win")));
    ASSERT_TRUE(map()->getIsCompletedLevel());
    stepSeconds(3);
    for (int tag : {GameLayer::RANK_TAG, GameLayer::GUIDE_SHARE_TAG, GameLayer::NEXT_REPLAY_TAG}) {
        SCOPED_TRACE("footer button " + std::to_string(tag));
        EXPECT_TRUE(onScreen(itemWithTag(game(), tag)));
    }
    saveFrame(frameName("3_level1_won"));

    // Next: level 2 starts from the level selection.
    nextLevel();
    EXPECT_EQ(data()->getCurrentLevel(), 2);
    EXPECT_TRUE(mapOnScreen());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
