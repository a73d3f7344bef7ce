// A walk through the display layer with the game's own art: a scene with a wriggle menu and a counting
// image font, two popups slid in one over the other and hidden again. Frames are saved as PNG files in
// the build tree (test-tmp/framework_display/showcase_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <memory>

#include "DisplayTestSupport.h"
#include "display/MZAlignmentImageFont.h"
#include "display/MZAlignmentWriggleMenu.h"
#include "display/MZSprite.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/io/FileUtils.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/sprite/LayerColor.h"
#include "utils/MZDisplayUtils.h"

namespace {

using eng::Size;
using eng::Vec2;

// The screen in points, half the renderer's 1136 x 640 pixels. Positions in the test are worked
// out from these.
constexpr float W = 568, H = 320;

// A sprite button: the picture with a touch margin, pressed image "<name>_over.png" when there is one.
eng::MenuItemSprite* button(const std::string& name, std::function<void()> pressed) {
    MZSprite* normal = MZSprite::create(name + ".png", Size(8, 20), Vec2(0, 0));
    // A picture without an "_over" file leaves this null, and the menu item is then created with
    // its normal image only.
    MZSprite* over = eng::FileUtils::getInstance()->isFileExist(name + "_over.png")
                         ? MZSprite::create(name + "_over.png", Size(8, 20), Vec2(0, 0))
                         : nullptr;
    // The lambda holds its own copy of the callback, since the parameter is gone once this
    // function returns. The sender that the menu item passes is dropped.
    return eng::MenuItemSprite::create(normal, over, [pressed](eng::Ref*) { pressed(); });
}

// Sets up the resource paths, an off-screen renderer and a director for the walk, and puts the
// shared state back afterwards.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = eng::FileUtils::getInstance();
        files->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
        files->setSearchPaths({"app_skin/hd"});
        renderer = eng::SdlRenderer::createHeadless(1136, 640);
        ASSERT_NE(renderer, nullptr);
        // The harness gets a bare pointer; the fixture stays the owner of the renderer.
        harness.setRenderer(renderer.get());
        outDir = std::string(WRIMBLE_BINARY_DIR) + "/test-tmp/framework_display/";
        std::filesystem::create_directories(outDir);
        director = dtest::CountingDirector::make();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the renderer goes before the harness.
        // Detaching it first keeps the harness from holding a pointer to a destroyed renderer.
        harness.setRenderer(nullptr);
        director->release();
        // FileUtils is a singleton, so the root and search paths would otherwise carry over into
        // later tests.
        eng::FileUtils::getInstance()->setResourceRoot("");
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
    // Draws a fresh frame before writing it. A failed assertion here leaves only this helper: the
    // test is marked as failed but goes on.
    void save(const std::string& name) {
        harness.drawFrame();
        ASSERT_TRUE(renderer->saveFrame(outDir + name));
    }

    eng::Harness harness;  // 1136 x 640 pixels, 568 x 320 points, the "hd" skin
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::string outDir;
    dtest::CountingDirector* director = nullptr;
};

TEST_F(ShowcaseTest, PopupsStackedOverAScene_AWriggleMenuFiring_AFontCounting) {
    MZAlignmentImageFont* score = nullptr;
    MZAlignmentWriggleMenu* menu = nullptr;
    // The button callbacks reach this local by reference through two nested lambdas, so no button
    // may fire after the test body has ended.
    int presses = 0;
    // The builder runs only once the scene is asked for. It fills in score and menu, which is why
    // they are checked after changeScene and a step.
    director->addSceneMethod(
        [&] {
            MZLayer* main = MZLayer::create();
            main->addChild(eng::LayerColor::create(eng::Color4B(87, 213, 201, 255)), -100);

            score = MZAlignmentImageFont::create("common_scoreCount_", ".png");
            score->alignBounding(MZAlignBounding::LeftMiddle);
            score->setFontSpacing(0.5f);
            score->writeInt(0);
            score->setPosition(Vec2(6, H - 22));
            main->addChild(score, 100);

            menu = MZAlignmentWriggleMenu::create();
            for (const char* name :
                 {"common_btnSetting", "common_btnRank", "common_btnRate", "common_btnReplay"})
                menu->addChild(button(name, [&] { ++presses; }));
            // Has to follow the loop, as it lays out the children that the menu already holds.
            menu->alignChildrenToHorizon(10, MZAlignHeight::Middle, true);
            menu->setPosition(Vec2(W / 2, 60));
            main->addChild(menu);
            // The menu goes into the layer's menu list as well as among its children; the close
            // menu of the upper popup is entered in the same way.
            main->getMenuChildVec().pushBack(menu);
            return dtest::sceneWith(main);
        },
        "Showcase");
    director->changeScene("Showcase");
    harness.step();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 4u);

    // The score counts up while a button is pressed: it wriggles on touch-down and fires on release.
    score->writeIntTween(0, 1234, 1.5f, TweenEase::QuadOut);
    // Index 1 is the second name in the list above, common_btnRank.
    eng::Node* rank = menu->getChildren().at(1);
    const Vec2 rankCentre =
        rank->convertToWorldSpace(Vec2(rank->getContentSize().width / 2, rank->getContentSize().height / 2));
    harness.touchBegan(1, rankCentre);
    // Few enough steps that the wriggle is still running when the action is looked up and the
    // frame is saved.
    harness.step(4);
    EXPECT_NE(rank->getActionByTag(MZDisplayUtils::WRIGGLE_ACTION_TAG), nullptr);
    save("showcase_1_wriggle.png");
    harness.touchEnded(1, rankCentre);
    harness.step();
    EXPECT_EQ(presses, 1);

    // Two popups, one over the other.
    MZLayer* lower = MZLayer::create();
    MZSprite* lowerBg = MZSprite::create("popup_bgA.png");
    ASSERT_NE(lowerBg, nullptr);
    lowerBg->setPosition(Vec2(W / 2, H / 2));
    lower->addChild(lowerBg);
    director->showPopupTween(lower);
    harness.step(40);

    MZLayer* upper = MZLayer::create();
    MZSprite* upperBg = MZSprite::create("popup_bgB.png");
    ASSERT_NE(upperBg, nullptr);
    upperBg->setScale(0.7f);
    upperBg->setPosition(Vec2(W / 2 + 90, H / 2 - 25));
    upper->addChild(upperBg);
    MZAlignmentImageFont* timer = MZAlignmentImageFont::create("popup_timeCountA_", ".png");
    timer->setFontSpacing(1.5f);
    timer->writeString("01 : 00");
    timer->setPosition(Vec2(W / 2 + 90, H / 2 - 5));
    upper->addChild(timer);
    MZAlignmentWriggleMenu* close = MZAlignmentWriggleMenu::create();
    close->addChild(button("popup_btnClose", [&] { director->hidePopupTween(); }));
    close->setPosition(Vec2(W / 2 + 90, H / 2 - 60));
    upper->addChild(close);
    upper->getMenuChildVec().pushBack(close);
    // Hiding the popup takes it out of the scene. This reference keeps the layer alive so that its
    // parent can still be checked afterwards.
    eng::RefPtr<MZLayer> keepUpper(upper);
    director->showPopupTween(upper);
    // Four steps catch the slide on its way; the 46 that follow bring the layer to rest at (0, 0).
    harness.step(4);
    save("showcase_2_sliding.png");
    harness.step(46);
    EXPECT_EQ(upper->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(lower->isPaused());
    // By now 4 + 1 + 40 + 4 + 46 = 95 steps have run since the count began. They must cover its
    // 1.5 seconds, so shorter waits above could break this check.
    EXPECT_EQ(score->getTextBody(), "1234") << "the font itself is not paused: its count ran on";
    save("showcase_3_stacked.png");

    // The close button hides the upper popup; the lower one comes back to life, then goes as well.
    harness.touchBegan(2, Vec2(W / 2 + 90, H / 2 - 60));
    harness.step();
    harness.touchEnded(2, Vec2(W / 2 + 90, H / 2 - 60));
    harness.step(4);
    save("showcase_4_hiding.png");
    harness.step(36);
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_FALSE(lower->isPaused());
    int hidden = 0;
    // The test holds no reference of its own to the lower popup, so lower must not be used after
    // this call. The counter shows that the callback runs exactly once.
    director->hidePopupTween([&] { ++hidden; });
    harness.step(40);
    EXPECT_EQ(hidden, 1);
    // The main layer runs again once the last popup is gone.
    EXPECT_FALSE(director->getCurrentScene()->getMainLayer()->isPaused());
    score->writeInt(42);
    save("showcase_5_after.png");
}

}  // namespace
