// The application host's start: the design resolution and skin folder by frame size, the search paths,
// the surface attributes, the view made when there is none, the intro opened without a fade, and the
// background and foreground hooks.
#include <gtest/gtest.h>

#include "IntroLayer.h"
#include "ShellTestSupport.h"
#include "engine/app/TransitionFade.h"
#include "engine/app/View.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::Size;
using shelltest::ShellTest;

struct FrameCase {
    Size frame;
    Size design;
    const char* skin;
    float contentScale;
};

// Wide frames keep a design height of 320; frames narrower than 3:2 keep a width of 512; both even.
const FrameCase FRAME_CASES[] = {
    {{1920, 1080}, {568, 320}, "app_skin/hd2", 4},  // 568.9 rounds to 569, made even
    {{1024, 768}, {512, 384}, "app_skin/hd", 2},    // 426.7 is below 480: the narrow rule
    {{480, 320}, {480, 320}, "app_skin/half", 1},
    {{1136, 640}, {568, 320}, "app_skin/hd", 2},   // exactly 1136 wide: still hd
    {{1137, 640}, {568, 320}, "app_skin/hd2", 4},  // 568.5 rounds to 569, made even
    {{481, 320}, {480, 320}, "app_skin/hd", 2},    // one pixel above 480: hd; 481 made even
    {{960, 640}, {480, 320}, "app_skin/hd", 2},
    {{2048, 1536}, {512, 384}, "app_skin/hd2", 4},
    {{2436, 1125}, {692, 320}, "app_skin/hd2", 4},  // 692.9 rounds to 693, made even
    {{800, 480}, {532, 320}, "app_skin/hd", 2},     // 533.3 rounds to 533, made even
    {{320, 480}, {512, 768}, "app_skin/half", 1},   // a tall frame: 512 wide, 768 high
    {{1280, 1000}, {512, 400}, "app_skin/hd2", 4},  // 409.6 is below 480; 1000 x 512 / 1280 = 400
};

TEST(ApplicationHostTest, DesignSizeAndSkinFollowTheFrame) {
    for (const FrameCase& c : FRAME_CASES) {
        const Size design = ApplicationHost::computeDesignSize(c.frame);
        EXPECT_EQ(design.width, c.design.width) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(design.height, c.design.height) << c.frame.width << "x" << c.frame.height;
        const ApplicationHost::Resource skin = ApplicationHost::chooseResource(c.frame.width);
        EXPECT_EQ(skin.folder, c.skin) << c.frame.width;
        EXPECT_EQ(skin.contentScale, c.contentScale) << c.frame.width;
    }
}

TEST(ApplicationHostTest, TheStartSetsResolutionScaleAndSearchPathsOnTheEnginesView) {
    for (const FrameCase& c : FRAME_CASES) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        eng::Harness harness(c.frame, {480, 320}, 1);
        eng::FileUtils::getInstance()->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
        {
            ApplicationHost app;
            eng::Director* director = eng::Director::getInstance();
            director->setDisplayStats(true);
            director->setAnimationInterval(0.5);
            ASSERT_TRUE(app.applicationDidFinishLaunching());

            EXPECT_EQ(director->getOpenGLView(), harness.view());  // the engine's view is kept
            EXPECT_EQ(director->getWinSize().width, c.design.width);
            EXPECT_EQ(director->getWinSize().height, c.design.height);
            EXPECT_EQ(ApplicationHost::getDesignSize().width, c.design.width);
            EXPECT_EQ(ApplicationHost::getDesignSize().height, c.design.height);
            EXPECT_EQ(director->getContentScaleFactor(), c.contentScale);
            EXPECT_FALSE(director->isDisplayStats());
            EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
            const std::vector<std::string> paths = {c.skin, "app_sound", "app_xml", "app_etc"};
            EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths(), paths);
            // The chosen skin folder answers the intro's picture.
            EXPECT_NE(eng::FileUtils::getInstance()->fullPathForFilename(IntroLayer::LOGO_IMAGE).find(c.skin),
                      std::string::npos);
            EXPECT_EQ(SceneDirector::getInstance()->getCurrentSceneKey(), SceneDirector::INTRO_SCENE);
        }
        shelltest::resetGameSingletons();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::FileUtils::getInstance()->setResourceRoot("");
    }
}

TEST(ApplicationHostTest, SearchPathsPutTheSkinFirst) {
    const std::vector<std::string> expected = {"app_skin/hd", "app_sound", "app_xml", "app_etc"};
    EXPECT_EQ(ApplicationHost::searchPathsFor("app_skin/hd"), expected);
}

TEST(ApplicationHostTest, FramesWithoutAreaKeepTheFirstDesignSize) {
    for (const Size frame : {Size(0, 640), Size(1136, 0), Size(-5, 10)}) {
        const Size design = ApplicationHost::computeDesignSize(frame);
        EXPECT_EQ(design.width, 480);
        EXPECT_EQ(design.height, 320);
    }
}

TEST_F(ShellTest, TheSurfaceAttributesAreAskedFor) {
    eng::ContextAttrs other;
    other.red = other.green = other.blue = other.alpha = 5;
    other.depth = other.stencil = 0;
    eng::View::setContextAttrs(other);
    app->initGLContextAttrs();
    const eng::ContextAttrs attrs = eng::View::getContextAttrs();
    EXPECT_EQ(attrs.red, 8);
    EXPECT_EQ(attrs.green, 8);
    EXPECT_EQ(attrs.blue, 8);
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
}

TEST_F(ShellTest, WithoutAViewTheStartMakesOne) {
    eng::Director* d = harness.director();
    d->setOpenGLView(nullptr);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getOpenGLView()->getViewName(), ApplicationHost::VIEW_NAME);
    EXPECT_EQ(d->getOpenGLView()->getFrameSize().width, 1136);
    EXPECT_EQ(d->getOpenGLView()->getFrameSize().height, 640);
    EXPECT_EQ(d->getWinSize().width, 568);
    EXPECT_EQ(d->getWinSize().height, 320);
}

TEST_F(ShellTest, TheStartOpensTheIntroWithoutAFade) {
    launch();
    EXPECT_EQ(sceneKey(), SceneDirector::INTRO_SCENE);
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(harness.director()->getRunningScene(), scene());  // no transition around it
    auto* intro = dynamic_cast<IntroLayer*>(scene()->getMainLayer());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getLocalZOrder(), -100);
    EXPECT_EQ(intro->getListenerBackSceneKey(), nullptr);  // the intro never switches the back key on
    EXPECT_EQ(intro->getListenerSingleTouch(), nullptr);

    // White behind, the logo at the middle (6 points low), still transparent.
    eng::LayerColor* white = nullptr;
    eng::Sprite* logo = nullptr;
    for (eng::Node* child : intro->getChildren()) {
        if (auto* colour = dynamic_cast<eng::LayerColor*>(child)) white = colour;
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) logo = sprite;
    }
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getLocalZOrder(), -100);
    EXPECT_EQ(white->getColor(), eng::Color3B(255, 255, 255));
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(logo->getPosition().x, 284, 0.5f);
    EXPECT_NEAR(logo->getPosition().y, 154, 0.5f);
    EXPECT_LT(logo->getOpacity(), 20);
}

TEST_F(ShellTest, BackgroundStopsTheLoopAndLeavesForegroundComesBack) {
    runToMainMenu();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(harness.director()->isAnimating());
    EXPECT_TRUE(director()->getIsLeave());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(harness.director()->isAnimating());
    EXPECT_FALSE(director()->getIsLeave());
}

}  // namespace
