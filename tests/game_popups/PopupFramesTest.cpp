// Frames of the life display and of every popup over a scene, drawn with the generated "hd" art and
// saved as PNG files in the build tree (test-tmp/game_popups/PopupFramesTest.*/) for a look by eye; and
// every image the popups name is found in the content.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PopupBlockInfo.h"
#include "PopupLifeTime.h"
#include "PopupLifeWarning.h"
#include "PopupTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "support/LogCapture.h"

namespace {

class PopupFramesTest : public ptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        renderer = eng::SdlRenderer::createHeadless(1136, 640);
        ASSERT_NE(renderer, nullptr);
        ptest::stage().setRenderer(renderer.get());
    }
    void TearDown() override {
        ptest::stage().setRenderer(nullptr);
        PopupTest::TearDown();
    }
    void save(const std::string& name) {
        ptest::stage().drawFrame();
        ASSERT_TRUE(renderer->saveFrame(dir + name));
    }
    // Shows `popup`, saves it half-way in and in place, then closes it.
    void showAndSave(MZLayer* popup, const std::string& name) {
        director->showPopupTween(popup);
        step(6);
        save(name + "_sliding.png");
        step(ptest::SLIDE_FRAMES);
        save(name + ".png");
        director->hidePopupTween();
        step(ptest::SLIDE_FRAMES);
        ASSERT_TRUE(popups().empty());
    }

    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_F(PopupFramesTest, EveryPopupOverTheScene) {
    settings()->setLifeCount(3);
    settings()->setLifeDelaySecond(47);
    scene()->updateLiveSkin();
    save("0_scene_lifeDisplay.png");

    showAndSave(PopupBlockInfo::createWithContentFile("popup_contentBomb.png"), "1_page_bomb");
    showAndSave(PopupBlockInfo::createWithContentFile("popup_contentBonus_thunderbolt3.png"), "2_page_bonus");
    showAndSave(PopupLifeWarning::create(), "3_lifeWarning");
    showAndSave(PopupLifeTime::create(), "4_lifeTimer_3lives");
    settings()->setLifeCount(0);
    scene()->updateLiveSkin();
    showAndSave(PopupLifeTime::create(), "5_lifeTimer_noLife_reward");
    settings()->setLifeCount(5);
    scene()->updateLiveSkin();
    showAndSave(PopupLifeTime::create(), "6_lifeTimer_full");

    // The game scene's display has no countdown.
    host->lifeUI->hideLifeTime();
    save("7_scene_lifeDisplay_noCountdown.png");
}

TEST_F(PopupFramesTest, EveryImageThePopupsNameIsInTheContent) {
    wtest::LogCapture log;
    const std::function<MZLayer*()> makers[] = {
        [] { return PopupBlockInfo::createWithContentFile("popup_contentBomb.png"); },
        [] { return PopupBlockInfo::createWithContentFile("popup_contentSpike.png"); },
        [] { return PopupBlockInfo::createWithContentFile("popup_contentThunderbolt.png"); },
        [] { return PopupBlockInfo::createWithContentFile("popup_contentBonus_life5.png"); },
        [] { return PopupBlockInfo::createWithContentFile("popup_contentBonus_thunderbolt3.png"); },
        [] { return PopupBlockInfo::createWithContentFile("popup_contentBonus_thunderbolt1.png"); },
        [] { return PopupLifeWarning::create(); },
        [] { return LifeUILayer::create(); },
    };
    for (const auto& make : makers) ASSERT_NE(make(), nullptr);
    // The life timer in each of its states, and the display with every countdown glyph.
    for (int lives = 0; lives <= 5; ++lives) {
        settings()->setLifeCount(lives);
        settings()->setLifeDelaySecond(lives == 5 ? 0 : 10 * lives + 1);
        PopupLifeTime* popup = PopupLifeTime::create();
        ASSERT_NE(popup, nullptr);
        for (int delay : {1, 23, 45, 59, 60, 6789}) {
            settings()->setLifeDelaySecond(delay);
            popup->updateLiveSkin();
            host->lifeUI->updateLiveSkin();
        }
    }
    std::string logged;
    for (const std::string& line : log.lines) logged += line + "\n";
    EXPECT_EQ(logged, "");
}

}  // namespace
