// Frames of the level selection and of the settings drawn with the game's own art, saved as PNG files in
// the build tree (test-tmp/game_menus/<test>/) for a look by eye, with a few pixels checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelLayer.h"
#include "MenusTestSupport.h"
#include "SettingLayer.h"
#include "engine/render/SdlRenderer.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using menutest::MenuTest;
using menutest::stage;

const Color4B BACKGROUND(87, 213, 201, 255);

class MenuFramesTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        renderer = eng::SdlRenderer::createHeadless(1136, 640);
        ASSERT_NE(renderer, nullptr);
        stage().setRenderer(renderer.get());
    }
    void TearDown() override {
        stage().setRenderer(nullptr);
        renderer.reset();
        MenuTest::TearDown();
    }
    // Draws the running scene and saves it as `name` in the test's folder.
    void save(const std::string& name) {
        stage().drawFrame();
        ASSERT_TRUE(renderer->saveFrame(dir + name)) << dir + name;
    }

    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(MenuFramesTest, TheLevelSelection) {
    theme()->setEnableLevel(30);
    data()->setCurrentLevel(30);
    settings()->setLifeCount(4);
    settings()->setLifeDelaySecond(47);
    open(SceneDirector::LEVEL_SCENE);
    LevelLayer* layer = mainLayer<LevelLayer>();
    ASSERT_NE(layer, nullptr);
    layer->updateLiveSkin();
    save("level_strip_30.png");
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(560, 10)), BACKGROUND);

    // The bomb's level selected: its preview has grown into the bomb.
    layer->applyLevelMenu(26);
    stepSeconds(1.0f);
    ASSERT_EQ(layer->getSelectedLevel(), 26);
    save("level_strip_26_bomb.png");

    // The markers of the highest level spread when its bubble is selected and they are tapped.
    layer->applyLevelMenu(30);
    stepSeconds(1.0f);
    layer->getLevelContainer(30)->flowtingToggle(true);
    stepSeconds(0.2f);
    save("level_strip_30_spread.png");

    // Halfway through a slide from 30 to 31.
    layer->applyLevelMenu(31);
    step(6);
    save("level_strip_sliding.png");
}

TEST_F(MenuFramesTest, TheSettings) {
    settings()->setIsMuteSound(true);
    open(SceneDirector::SETTING_SCENE);
    ASSERT_NE(mainLayer<SettingLayer>(), nullptr);
    save("settings_sound_off.png");
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(560, 310)), BACKGROUND);
    EXPECT_NE(renderer->readPixelAtPoint(Vec2(menutest::W / 2 - 99, menutest::H / 2 + 33)), BACKGROUND)
        << "the first button of the grid";
}

}  // namespace
