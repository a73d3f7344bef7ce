// The main menu on the real content: its layout and animations, the busy image giving way to the blinking
// label after a second, taps measured from press to release, and where a tap leads: the tutorial on the
// first play, the level selection otherwise, which logs and changes nothing while its scene is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ShellTestSupport.h"
#include "ThemeData.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "support/LogCapture.h"

namespace {

using eng::Vec2;
using shelltest::framesFor;
using shelltest::ShellTest;

constexpr float W = 568, H = 320;  // the design size of the fixture's 1136 x 640 frame

// A screen that is not built yet: a scene with a plain main layer.
MZScene* standInScene() {
    MZScene* scene = MZScene::create();
    scene->addChild(MZLayer::create(), -100, MZScene::MAIN_LAYER_NAME);
    return scene;
}

class MainMenuTest : public ShellTest {
protected:
    // The sprites of the main layer at a height of `y` points (the busy image and the label sit at 20).
    std::vector<eng::Sprite*> spritesAt(float y) const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* child : mainLayer()->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                if (std::abs(sprite->getPosition().y - y) < 6) out.push_back(sprite);
        return out;
    }
    // The label, once it is shown.
    eng::Sprite* label() const {
        for (eng::Sprite* sprite : spritesAt(20))
            if (sprite != mainLayer()->getProcessingSprite()) return sprite;
        return nullptr;
    }
    void setEnableLevel(int level) { AppData::getInstance()->getCurrentThemeData()->setEnableLevel(level); }
};

TEST_F(MainMenuTest, TheMenuShowsTheTitleOverItsShadowAndATurningBusyImage) {
    runToMainMenu();
    step();
    MainLayer* menu = mainLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->getListenerBackSceneKey(), nullptr);
    EXPECT_TRUE(menu->getIsEnabledBackScene());  // armed after the fade
    EXPECT_EQ(menu->getListenerSingleTouch(), nullptr);

    eng::LayerColor* background = nullptr;
    eng::Sprite* shadow = nullptr;
    MZSprite* title = nullptr;
    for (eng::Node* child : menu->getChildren()) {
        if (auto* colour = dynamic_cast<eng::LayerColor*>(child)) background = colour;
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (!sprite || sprite == menu->getProcessingSprite()) continue;
        if (dynamic_cast<MZSprite*>(sprite)) {
            title = static_cast<MZSprite*>(sprite);
        } else {
            shadow = sprite;
        }
    }
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), eng::Color3B(87, 213, 201));
    EXPECT_EQ(background->getLocalZOrder(), -100);
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(shadow->getPosition().x, W / 2, 0.5f);
    EXPECT_NEAR(shadow->getPosition().y, H / 2 - 97, 0.5f);

    MZSprite* busy = menu->getProcessingSprite();
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->getPosition(), Vec2(W / 2, 20));
    EXPECT_FLOAT_EQ(busy->getScaleX(), 0.5f);
    EXPECT_EQ(busy->getColor(), eng::Color3B(160, 253, 245));
    EXPECT_TRUE(busy->isFlippedX());
    const float turned = busy->getRotation();
    step(3);
    EXPECT_NE(busy->getRotation(), turned);

    // The title bobs 5 points above and below its base (W / 2 + 2, H / 2 + 3), 1.6 s each way.
    ASSERT_NE(title, nullptr);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < framesFor(3.3f); ++i) {
        step();
        EXPECT_NEAR(title->getPosition().x, W / 2 + 2, 0.5f);
        low = std::min(low, title->getPosition().y);
        high = std::max(high, title->getPosition().y);
    }
    EXPECT_NEAR(low, H / 2 + 3 - 5, 0.2f);
    EXPECT_NEAR(high, H / 2 + 3 + 5, 0.2f);
}

TEST_F(MainMenuTest, AfterASecondTheBusyImageFadesAndTheLabelBlinks) {
    runToMainMenu();
    MainLayer* menu = mainLayer();
    // The second counts from the menu's entry, at the start of its 0.4 s fade.
    stepSeconds(0.5f);
    EXPECT_EQ(menu->getProcessingSprite()->getOpacity(), 255);
    EXPECT_EQ(label(), nullptr);
    EXPECT_EQ(menu->getListenerSingleTouch(), nullptr);
    stepSeconds(0.25f);
    EXPECT_LT(menu->getProcessingSprite()->getOpacity(), 255);  // fading out over 0.3 s
    EXPECT_EQ(label(), nullptr);
    stepSeconds(0.25f);
    EXPECT_EQ(menu->getProcessingSprite()->getOpacity(), 0);
    eng::Sprite* shown = label();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(menu->getListenerSingleTouch(), nullptr);
    EXPECT_NEAR(shown->getPosition().x, W / 2, 0.5f);

    // Blinking: in over 0.5 s, held 0.5 s, out over 0.5 s, again.
    std::vector<int> opacities;
    for (int i = 0; i < framesFor(3.0f); ++i) {
        step();
        opacities.push_back(shown->getOpacity());
    }
    EXPECT_EQ(*std::max_element(opacities.begin(), opacities.end()), 255);
    EXPECT_EQ(*std::min_element(opacities.begin() + 60, opacities.end()), 0);
    EXPECT_EQ(spritesAt(20).size(), 2u);  // one label, however long it blinks
}

TEST_F(MainMenuTest, ATapBeforeTheLabelDoesNothing) {
    runToMainMenu();
    wtest::LogCapture log;
    tap({W / 2, H / 2}, {W / 2, H / 2});
    step(framesFor(0.2f));
    EXPECT_FALSE(AppData::getInstance()->getIsPlayGuideMode());
    EXPECT_EQ(AppData::getInstance()->getCurrentLevel(), 1);
    EXPECT_FALSE(log.contains("no scene registered"));
}

TEST_F(MainMenuTest, OnTheFirstPlayATapOpensTheTutorialWhenItIsATap) {
    struct Case {
        const char* name;
        std::function<void(eng::Harness&)> gesture;
        bool counts;
    };
    const Case cases[] = {
        {"a still tap",
         [](eng::Harness& h) {
             h.touchBegan(1, {200, 150});
             h.touchEnded(1, {200, 150});
         },
         true},
        {"100 points along",
         [](eng::Harness& h) {
             h.touchBegan(1, {100, 150});
             h.touchEnded(1, {200, 150});
         },
         true},
        {"101 points along",
         [](eng::Harness& h) {
             h.touchBegan(1, {100, 150});
             h.touchEnded(1, {201, 150});
         },
         false},
        {"100 points on a slant",
         [](eng::Harness& h) {
             h.touchBegan(1, {100, 50});
             h.touchEnded(1, {160, 130});
         },
         true},
        {"far away and back",
         [](eng::Harness& h) {
             h.touchBegan(1, {100, 150});
             h.touchMoved(1, {500, 300});
             h.touchEnded(1, {150, 160});
         },
         true},
        {"cancelled",
         [](eng::Harness& h) {
             h.touchBegan(1, {100, 150});
             h.touchCancelled(1, {100, 150});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runToTouchableMainMenu();
        director()->addSceneMethod(nullptr, SceneDirector::GAME_SCENE);  // as long as it is missing
        ASSERT_EQ(AppData::getInstance()->getCurrentThemeData()->getEnableLevel(), 1);
        wtest::LogCapture log;
        c.gesture(harness);
        step(2);
        AppData* data = AppData::getInstance();
        if (c.counts) {
            EXPECT_EQ(data->getTempLevel(), 1);
            // The tutorial's map, read for the game scene.
            ASSERT_EQ(data->getMapDataVec().size(), 1u);
            EXPECT_EQ(data->getCurrentMapData()->getSourceName(), "m_000.xml");
            // The game scene is not registered yet: the change is logged and the menu stays. The refused
            // start takes the tutorial mode back, so that the next start is level 1's own.
            EXPECT_TRUE(log.contains("no scene registered under \"GameScene\""));
            EXPECT_FALSE(data->getIsPlayGuideMode());
            EXPECT_EQ(data->getCurrentLevel(), 1);
        } else {
            EXPECT_FALSE(data->getIsPlayGuideMode());
            EXPECT_EQ(data->getCurrentLevel(), 1);
            EXPECT_FALSE(log.contains("no scene registered"));
        }
        EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE);
        restart();
    }
}

TEST_F(MainMenuTest, LaterATapOpensTheLevelSelectionAtTheHighestLevel) {
    for (const int level : {2, 37, 76}) {
        SCOPED_TRACE(level);
        runToTouchableMainMenu();
        setEnableLevel(level);
        tap({W / 2, H / 2}, {W / 2, H / 2});
        EXPECT_EQ(AppData::getInstance()->getCurrentLevel(), level);
        EXPECT_FALSE(AppData::getInstance()->getIsPlayGuideMode());
        ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
        EXPECT_EQ(director()->getPrevSceneKey(), SceneDirector::MAIN_SCENE);

        // Its back key returns to the main menu.
        step(2);
        backKey();
        EXPECT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
        restart();
    }
}

TEST_F(MainMenuTest, AMissingLevelSelectionIsLoggedAndChangesNothing) {
    runToTouchableMainMenu();
    setEnableLevel(5);
    director()->addSceneMethod(nullptr, SceneDirector::LEVEL_SCENE);
    wtest::LogCapture log;
    tap({W / 2, H / 2}, {W / 2, H / 2});
    EXPECT_EQ(AppData::getInstance()->getCurrentLevel(), 5);
    EXPECT_TRUE(log.contains("no scene registered under \"LevelScene\""));
    step(framesFor(0.5f));
    EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE);

    // The menu goes on taking taps; once the scene is there, the same tap opens it.
    director()->addSceneMethod(&standInScene, SceneDirector::LEVEL_SCENE);
    tap({W / 2, H / 2}, {W / 2, H / 2});
    EXPECT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
}

TEST_F(MainMenuTest, WithTheTutorialRegisteredTheFirstTapOpensIt) {
    runToTouchableMainMenu();
    director()->addSceneMethod(&standInScene, SceneDirector::GAME_SCENE);
    tap({W / 2, H / 2}, {W / 2, H / 2});
    EXPECT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
    EXPECT_EQ(director()->getPrevSceneKey(), SceneDirector::MAIN_SCENE);
    EXPECT_TRUE(AppData::getInstance()->getIsPlayGuideMode());
}

}  // namespace
