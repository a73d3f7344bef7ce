// The life warning: its warning sound shortly after it appears, the exit button that takes the life,
// clears the running mark and stores the settings before the level selection opens 0.3 s later, and the
// ways out that cost nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupLifeWarning.h"
#include "PopupTestSupport.h"
#include "engine/menu/MenuItemSprite.h"

namespace {

using eng::Vec2;
using ptest::stage;

class PopupLifeWarningTest : public ptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The level selection of these tests: a plain scene, so that the change can be seen.
        director->addSceneMethod(
            [this] {
                // Counted where the scene is built, so a second change to the same scene would
                // show even though the scene key stays equal.
                ++levelScenes;
                MZScene* scene = MZScene::create();
                scene->addChild(MZLayer::create(), -100, MZScene::MAIN_LAYER_NAME);
                return scene;
            },
            SceneDirector::LEVEL_SCENE);
    }
    // Relies on the popup holding exactly one menu item. Another count fails the test but does not
    // stop it, and null comes back only when there is none.
    eng::MenuItemSprite* exitButton(PopupLifeWarning* popup) {
        auto items = ptest::findAll<eng::MenuItemSprite>(popup);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : items.front();
    }

    int levelScenes = 0;
};

TEST_F(PopupLifeWarningTest, IsBuiltOnThePanelWithTheWarningOverTheExitButton) {
    PopupLifeWarning* popup = PopupLifeWarning::create();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getIsEnableBackgroundTouch());
    const auto& children = popup->getChildren();
    // The checks below go by child position: 0 is the panel and 2 the warning picture, so a child
    // added before them shifts the indexes. The tap outside in the last test also takes child 0 as
    // the panel.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(ptest::shows(dynamic_cast<MZSprite*>(children.at(0)), "popup_bgB.png"));
    EXPECT_TRUE(ptest::shows(dynamic_cast<MZSprite*>(children.at(2)), "popup_contentLifeWanning.png"));
    eng::MenuItemSprite* button = exitButton(popup);
    ASSERT_NE(button, nullptr);
    eng::Texture* plain = eng::TextureCache::getInstance()->addImage("popup_btnExitGame.png");
    ASSERT_NE(plain, nullptr);
    // The item is larger than its picture by 60 in width and 20 in height, measured against the
    // texture so that new art of another size still passes.
    EXPECT_EQ(button->getContentSize().width, plain->getContentSize().width + 60);
    EXPECT_EQ(button->getContentSize().height, plain->getContentSize().height + 20);
    EXPECT_NEAR(ptest::worldCentre(button).x, ptest::W / 2, 0.5f);
    EXPECT_NEAR(ptest::worldCentre(button).y, ptest::H / 2 - 82, 0.5f);
}

TEST_F(PopupLifeWarningTest, TheWarningSoundComesShortlyAfterThePopupIsShown) {
    // The reference keeps the popup alive through the ten frames in which no parent holds it.
    eng::RefPtr<PopupLifeWarning> popup(PopupLifeWarning::create());
    step(10);
    EXPECT_TRUE(sounds.takeNames().empty()) << "a popup off the stage keeps quiet";

    director->showPopupTween(popup.get());
    step(2);  // 0.033 s
    EXPECT_TRUE(sounds.takeNames().empty());
    step(2);  // 0.067 s
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"life_warning.mp3"});
    step(60);
    EXPECT_TRUE(sounds.takeNames().empty()) << "once";
}

struct ExitCase {
    const char* name;
    int lives;
    int livesAfter;
    int delayAfter;  // seconds to the next life
};

class PopupLifeWarningExitTest : public PopupLifeWarningTest,
                                 public ::testing::WithParamInterface<ExitCase> {};

// One press must do everything in order: sound, life, running mark and store at once, the scene
// only later.
TEST_P(PopupLifeWarningExitTest, TheExitTakesTheLifeStoresItAndLeavesForTheLevelSelection) {
    const ExitCase& c = GetParam();
    PopupLifeWarning* popup = show(PopupLifeWarning::create());
    SettingData* s = settings();
    // The full case keeps the fixture's five lives, with no countdown running.
    if (c.lives < 5) {
        // A countdown that started 35 s ago.
        s->setLifeCount(c.lives);
        s->setLifeLostSecond(now - 35);
        s->resetLifeData();
    }
    // The mark is stored as set first, so finding it cleared in the store later proves that the
    // exit wrote it.
    s->setIsPlayingGame(true);
    AppData::getInstance()->saveSettingData();
    sounds.clear();

    tap(ptest::worldCentre(exitButton(popup)));  // 2 frames
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"life_drop.mp3"});
    EXPECT_EQ(s->getLifeCount(), c.livesAfter);
    EXPECT_EQ(s->getLifeDelaySecond(), c.delayAfter);
    EXPECT_FALSE(s->getIsPlayingGame());
    // Only a loss from full lives starts the countdown at the present time; with fewer lives the
    // running one goes on.
    if (c.lives == 5) {
        EXPECT_EQ(s->getLifeLostSecond(), now);
    }

    // Stored before the scene changes, as the next start reads it.
    eng::RefPtr<SettingData> stored = storedSettings();
    EXPECT_EQ(stored->getLifeCount(), c.livesAfter);
    EXPECT_FALSE(stored->getIsPlayingGame());
    EXPECT_EQ(stored->getLifeLostSecond(), s->getLifeLostSecond());

    // Until here less than a second has passed since the fixture started its life tick: no tick yet.
    step(14);  // 0.27 s after the press
    EXPECT_EQ(levelScenes, 0);
    EXPECT_EQ(director->getCurrentSceneKey(), ptest::TEST_SCENE);
    step(4);  // 0.33 s
    EXPECT_EQ(levelScenes, 1);
    EXPECT_EQ(director->getCurrentSceneKey(), SceneDirector::LEVEL_SCENE);
    // Waits out the popup's slide and the scene's fade, to catch a late second life loss or scene
    // change.
    step(ptest::SLIDE_FRAMES + ptest::FADE_FRAMES);
    EXPECT_EQ(levelScenes, 1);
    EXPECT_EQ(s->getLifeCount(), c.livesAfter) << "one life only";
}

// From five lives a fresh countdown gives 60 s. In the other cases 35 of the 60 s have passed,
// leaving 25, and zero lives stay at zero instead of going negative.
INSTANTIATE_TEST_SUITE_P(Lives, PopupLifeWarningExitTest,
                         ::testing::Values(ExitCase{"FullLives", 5, 4, 60}, ExitCase{"ThreeLives", 3, 2, 25},
                                           ExitCase{"NoLife", 0, 0, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupLifeWarningTest, ClosingItByATapOutsideOrTheBackKeyCostsNothing) {
    settings()->setIsPlayingGame(true);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "tap outside" : "back key");
        PopupLifeWarning* popup = show(PopupLifeWarning::create());
        if (way == 0) {
            // The point lies 10 left of the panel's edge at its middle height, so it misses the
            // panel.
            const eng::Rect box = popup->getChildren().at(0)->getBoundingBox();
            tap(Vec2(box.getMinX() - 10, box.getMidY()));
        } else {
            stage().keyReleased(eng::KeyCode::KEY_ESCAPE);
        }
        step(ptest::SLIDE_FRAMES * 2);
        EXPECT_TRUE(popups().empty());
        EXPECT_EQ(settings()->getLifeCount(), 5);
        EXPECT_TRUE(settings()->getIsPlayingGame());
        EXPECT_EQ(levelScenes, 0);
        EXPECT_EQ(director->getCurrentSceneKey(), ptest::TEST_SCENE);
    }
}

}  // namespace
