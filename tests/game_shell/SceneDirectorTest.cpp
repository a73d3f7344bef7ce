// The game's scene director on the real engine and content: its popup colour and builders, the fade
// between scenes, the level map read before the game scene, the back-key rules per scene, the processing
// overlay with its half-second guard, and the return from the background with the lives caught up.
//
// The settings, level selection and game scenes are stood in for by plain scenes whose main layer switches
// the back key on, registered under the real keys, so the director's rules for them run as they will.
#include <gtest/gtest.h>

#include <functional>

#include "PopupLifeWarning.h"
#include "ShellTestSupport.h"
#include "engine/action/ActionInterval.h"
#include "engine/app/TransitionFade.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "support/LogCapture.h"

namespace {

using shelltest::framesFor;
using shelltest::ShellTest;

// A screen that is not built yet: a scene whose main layer switches the back key on.
MZScene* standInScene() {
    MZScene* scene = MZScene::create();
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    scene->addChild(layer, -100, MZScene::MAIN_LAYER_NAME);
    return scene;
}

// A layer that counts the refresh requests it gets.
class ProbeLayer : public MZLayer {
public:
    static ProbeLayer* create() { return eng::createAutoreleased<ProbeLayer>(); }
    ProbeLayer() = default;
    void updateProduct() override { ++products; }
    void updateLiveSkin() override { ++liveSkins; }
    int products = 0;
    int liveSkins = 0;
};

class SceneDirectorTest : public ShellTest {
protected:
    void registerStandIns() {
        for (const char* key :
             {SceneDirector::SETTING_SCENE, SceneDirector::LEVEL_SCENE, SceneDirector::GAME_SCENE})
            director()->addSceneMethod(&standInScene, key);
    }

    // Changes to `key` and steps until it is shown with its back key armed.
    void open(const std::string& key) {
        director()->changeScene(key);
        ASSERT_TRUE(stepUntilShown(key)) << key;
        step();
        ASSERT_TRUE(scene()->getMainLayer()->getIsEnabledBackScene()) << key;
    }

    // The popups and popup backgrounds in the current scene.
    int popupCount() const {
        int count = 0;
        for (eng::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER && dynamic_cast<MZLayer*>(child))
                ++count;
        return count;
    }
    eng::LayerColor* popupBackground() const {
        for (eng::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER)
                if (auto* colour = dynamic_cast<eng::LayerColor*>(child)) return colour;
        return nullptr;
    }
    MZLayer* topPopup() const {
        MZLayer* top = nullptr;
        for (eng::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER)
                if (auto* layer = dynamic_cast<MZLayer*>(child)) top = layer;
        return top;
    }
    bool ended() const { return harness.director()->isEnded(); }
};

TEST_F(SceneDirectorTest, TheDirectorIsTheFinalInstanceWithTheGamesPopupColour) {
    SceneDirector* d = SceneDirector::getInstance();
    EXPECT_EQ(SceneDirector::getInstance(), d);
    EXPECT_EQ(MZSceneDirector::getFinalInstance(), d);
    EXPECT_EQ(d->getPopupBgColor(), eng::Color4B(29, 179, 173, 153));
    EXPECT_FALSE(d->getIsStarted());
}

TEST_F(SceneDirectorTest, OnlyTheIntroOpensWithoutAFade) {
    runToMainMenu();
    registerStandIns();
    const struct {
        const char* key;
        bool fades;
    } cases[] = {
        {SceneDirector::INTRO_SCENE, false},  {SceneDirector::MAIN_SCENE, true},
        {SceneDirector::SETTING_SCENE, true}, {SceneDirector::LEVEL_SCENE, true},
        {SceneDirector::GAME_SCENE, true},    {SceneDirector::INTRO_SCENE, false},
    };
    for (const auto& c : cases) {
        director()->changeScene(c.key);
        step();  // the replacement takes effect at the frame's end
        eng::Scene* running = harness.director()->getRunningScene();
        auto* fade = dynamic_cast<eng::TransitionFade*>(running);
        if (c.fades) {
            ASSERT_NE(fade, nullptr) << c.key;
            EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
            EXPECT_EQ(fade->getFadeColor(), eng::Color3B(87, 213, 201));
            EXPECT_EQ(fade->getInScene(), scene());
        } else {
            EXPECT_EQ(running, scene()) << c.key;
        }
        ASSERT_TRUE(stepUntilShown(c.key)) << c.key;
    }
}

TEST_F(SceneDirectorTest, AKeyWithoutABuilderChangesNothing) {
    runToMainMenu();
    wtest::LogCapture log;
    MZScene* before = scene();
    director()->changeScene("NoSuchScene");
    step(framesFor(0.5f));
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE);
    EXPECT_TRUE(log.contains("no scene registered under \"NoSuchScene\""));
}

TEST_F(SceneDirectorTest, TheGameSceneReadsTheCurrentLevelsMapEveryTime) {
    runToMainMenu();
    registerStandIns();
    AppData* data = AppData::getInstance();
    data->setCurrentLevel(0);
    director()->changeScene(SceneDirector::GAME_SCENE);
    ASSERT_EQ(data->getMapDataVec().size(), 1u);
    eng::RefPtr<MZMapData> first(data->getCurrentMapData());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getDisplayDataVec().empty());
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));

    director()->changeScene(SceneDirector::GAME_SCENE);
    ASSERT_EQ(data->getMapDataVec().size(), 1u);  // only the last read
    EXPECT_NE(data->getCurrentMapData(), first.get());
    EXPECT_EQ(data->getCurrentMapData()->getDisplayDataVec().size(), first->getDisplayDataVec().size());
    ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
}

TEST_F(SceneDirectorTest, TheBackKeyFollowsTheRulesOfEachScene) {
    struct Case {
        const char* name;
        std::vector<const char*> path;  // the scenes opened after the main menu, in order
        std::function<void(AppData*)> state;
        const char* lands;  // the scene shown after the back key
        std::function<void(AppData*)> check;
    };
    const Case cases[] = {
        {"settings go to the level selection",
         {SceneDirector::SETTING_SCENE},
         nullptr,
         SceneDirector::LEVEL_SCENE,
         nullptr},
        {"the level selection goes to the main menu",
         {SceneDirector::LEVEL_SCENE},
         nullptr,
         SceneDirector::MAIN_SCENE,
         nullptr},
        {"the tutorial from the main menu goes back there",
         {SceneDirector::GAME_SCENE},
         [](AppData* d) {
             d->setIsPlayGuideMode(true);
             d->setTempLevel(1);
             d->setCurrentLevel(0);
         },
         SceneDirector::MAIN_SCENE,
         [](AppData* d) {
             EXPECT_FALSE(d->getIsPlayGuideMode());
             EXPECT_EQ(d->getCurrentLevel(), 1);
         }},
        {"the tutorial from the settings goes back there",
         {SceneDirector::SETTING_SCENE, SceneDirector::GAME_SCENE},
         [](AppData* d) {
             d->setIsPlayGuideMode(true);
             d->setTempLevel(14);
             d->setCurrentLevel(0);
         },
         SceneDirector::SETTING_SCENE,
         [](AppData* d) {
             EXPECT_FALSE(d->getIsPlayGuideMode());
             EXPECT_EQ(d->getCurrentLevel(), 14);
         }},
        {"a won level goes to the level selection, which slides on",
         {SceneDirector::LEVEL_SCENE, SceneDirector::GAME_SCENE},
         [](AppData* d) { d->setIsPlayedGameSuccess(true); },
         SceneDirector::LEVEL_SCENE,
         [](AppData* d) { EXPECT_TRUE(d->getIsSldeNextLevel()); }},
        {"a lost level goes to the level selection",
         {SceneDirector::LEVEL_SCENE, SceneDirector::GAME_SCENE},
         [](AppData* d) { d->setIsPlayedGameSuccess(false); },
         SceneDirector::LEVEL_SCENE,
         [](AppData* d) { EXPECT_FALSE(d->getIsSldeNextLevel()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runToMainMenu();
        registerStandIns();
        AppData* data = AppData::getInstance();
        for (const char* key : c.path) {
            if (c.state && std::string(key) == SceneDirector::GAME_SCENE) c.state(data);
            open(key);
        }
        MZLayer* leaving = scene()->getMainLayer();
        backKey();
        if (std::string(c.path.back()) == SceneDirector::GAME_SCENE) {
            EXPECT_TRUE(leaving->isPaused());  // the game scene's layer stops before the fade
        }
        EXPECT_TRUE(stepUntilShown(c.lands)) << sceneKey() << " after " << director()->getPrevSceneKey();
        if (c.check) c.check(data);
        EXPECT_FALSE(ended());
        restart();
    }
}

TEST_F(SceneDirectorTest, TheBackKeyDuringARunningLevelWarnsAboutTheLife) {
    runToMainMenu();
    registerStandIns();
    open(SceneDirector::LEVEL_SCENE);
    open(SceneDirector::GAME_SCENE);
    AppData::getInstance()->getSettingData()->setIsPlayingGame(true);
    MZScene* game = scene();
    const int lives = AppData::getInstance()->getSettingData()->getLifeCount();

    backKey();  // the warning slides in; the level stays
    EXPECT_EQ(popupCount(), 1);
    EXPECT_NE(dynamic_cast<PopupLifeWarning*>(topPopup()), nullptr);
    EXPECT_TRUE(game->getMainLayer()->getIsEnabledBackScene());  // armed again at once
    step(framesFor(0.6f));

    backKey();  // the popup's own key: it slides out
    step(framesFor(0.6f));
    EXPECT_EQ(popupCount(), 0);

    backKey();  // the level still runs: the warning again
    EXPECT_EQ(popupCount(), 1);
    EXPECT_NE(dynamic_cast<PopupLifeWarning*>(topPopup()), nullptr);
    step(framesFor(0.6f));
    EXPECT_EQ(scene(), game);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_EQ(AppData::getInstance()->getSettingData()->getLifeCount(), lives);  // only its exit takes one
}

TEST_F(SceneDirectorTest, TheBackKeyEndsTheProgramOnTheMainMenuAndDoesNothingOnTheIntro) {
    launch();
    backKey();
    director()->backScene();  // as if some layer had handed it over
    step();
    EXPECT_FALSE(ended());
    EXPECT_EQ(sceneKey(), SceneDirector::INTRO_SCENE);

    ASSERT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
    step();
    eng::RefPtr<MainLayer> menu(mainLayer());
    backKey();
    EXPECT_TRUE(ended());
    EXPECT_FALSE(menu->isRunning());  // the menu exited and was cleaned up
}

TEST_F(SceneDirectorTest, TheBackKeyClosesTheTopPopupFirst) {
    runToMainMenu();
    step();
    MZLayer* popup = MZLayer::create();
    popup->setEnableBackScene(true);
    director()->showPopupTween(popup);
    step(framesFor(0.6f));
    ASSERT_EQ(popupCount(), 1);
    EXPECT_TRUE(mainLayer()->isPaused());

    backKey();
    step(framesFor(0.3f));
    EXPECT_EQ(popupCount(), 1);  // sliding out
    EXPECT_LT(popup->getPosition().y, 0);
    step(framesFor(0.3f));
    EXPECT_EQ(popupCount(), 0);
    EXPECT_FALSE(ended());
    EXPECT_FALSE(mainLayer()->isPaused());

    backKey();  // now the main menu's own rule
    EXPECT_TRUE(ended());
}

TEST_F(SceneDirectorTest, TheProcessingOverlayTurnsOverTheSceneAndHoldsTheBackKey) {
    runToMainMenu();
    step(framesFor(0.6f));  // the music has started
    MZAudio* audio = MZAudio::getInstance();
    ASSERT_TRUE(audio->getIsPlayedBGM());

    director()->showProcessing();
    director()->showProcessing();  // already processing: nothing more
    EXPECT_TRUE(director()->getIsProcessing());
    EXPECT_FALSE(audio->getIsPlayedBGM());
    ASSERT_EQ(popupCount(), 1);
    MZLayer* overlay = topPopup();
    EXPECT_EQ(overlay->getPosition(), eng::Vec2(0, 0));  // no slide
    MZSprite* busy = nullptr;
    for (eng::Node* child : overlay->getChildren())
        if (auto* sprite = dynamic_cast<MZSprite*>(child)) busy = sprite;
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->getPosition(), eng::Vec2(284, 160));
    EXPECT_TRUE(busy->isFlippedX());
    EXPECT_EQ(busy->getOpacity(), 0);
    eng::LayerColor* background = popupBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), eng::Color3B(29, 179, 173));

    step(framesFor(0.3f) + 1);                 // an action starts counting in the frame after it was run
    EXPECT_EQ(background->getOpacity(), 153);  // faded in over 0.3 s
    step(framesFor(0.3f));
    EXPECT_EQ(busy->getOpacity(), 255);  // faded in over 0.5 s
    EXPECT_NE(busy->getRotation(), 0);   // turning

    backKey();
    director()->backScene();
    step();
    EXPECT_FALSE(ended());
    EXPECT_EQ(popupCount(), 1);

    director()->hideProcessing();
    EXPECT_EQ(popupCount(), 0);  // at once
    EXPECT_TRUE(director()->getIsProcessing());
    step(framesFor(0.2f));
    backKey();  // inside the guard: ignored
    EXPECT_FALSE(ended());
    EXPECT_FALSE(audio->getIsPlayedBGM());

    step(framesFor(0.35f));
    EXPECT_FALSE(director()->getIsProcessing());
    EXPECT_TRUE(audio->getIsPlayedBGM());
    backKey();  // the menu's back key still works after the ignored one
    EXPECT_TRUE(ended());
}

TEST_F(SceneDirectorTest, HidingTheOverlayLeavesAPopupShownOverItAlone) {
    runToMainMenu();
    director()->showProcessing();
    MZLayer* other = MZLayer::create();
    director()->showPopup(other);
    ASSERT_EQ(popupCount(), 2);

    wtest::LogCapture log;
    director()->hideProcessing();
    EXPECT_EQ(popupCount(), 2);
    EXPECT_EQ(topPopup(), other);
    EXPECT_TRUE(log.contains("not on top"));
    step(framesFor(0.55f));
    EXPECT_FALSE(director()->getIsProcessing());  // the flag still clears
    director()->hideProcessing();                 // not processing: nothing
    EXPECT_EQ(popupCount(), 2);
}

TEST_F(SceneDirectorTest, ReturningFromTheBackgroundCatchesTheLivesUpAndRefreshes) {
    const struct {
        const char* name;
        bool processing;
        int waited;  // seconds in the background
        int lives;   // after the return (3 before)
        int refreshes;
    } cases[] = {
        {"two countdowns away", false, 125, 5, 1},
        {"one countdown away", false, 61, 4, 1},
        {"under the processing overlay", true, 125, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runToMainMenu();
        SettingData* setting = AppData::getInstance()->getSettingData();
        setting->loseLife();
        setting->loseLife();
        ASSERT_EQ(setting->getLifeCount(), 3);
        ProbeLayer* probe = ProbeLayer::create();
        director()->showPopup(probe);
        if (c.processing) director()->showProcessing();

        app->applicationDidEnterBackground();
        EXPECT_TRUE(director()->getIsLeave());
        step(framesFor(2));  // the loop is stopped: no life tick either
        eng::setUptimeOverride(shelltest::START_SECOND + c.waited);
        app->applicationWillEnterForeground();
        EXPECT_FALSE(director()->getIsLeave());
        EXPECT_EQ(setting->getLifeCount(), c.lives);
        EXPECT_EQ(probe->products, c.refreshes);

        app->applicationWillEnterForeground();  // without a leave: nothing
        EXPECT_EQ(probe->products, c.refreshes);
        restart();
    }
}

TEST_F(SceneDirectorTest, LeavingAfterTheSecondSceneChangeAddsTheTouchToResumeLayer) {
    runToMainMenu();  // the intro, then the main menu: two changes
    app->applicationDidEnterBackground();
    bool found = false;
    for (eng::Node* child : scene()->getChildren())
        found = found || child->getLocalZOrder() == MZSceneDirector::LEAVE_LAYER_Z_ORDER;
    EXPECT_TRUE(found);
    // A touch on it brings the game back, the loop included.
    harness.touchBegan(1, {100, 100});
    step();
    EXPECT_FALSE(director()->getIsLeave());
    EXPECT_TRUE(harness.director()->isAnimating());
}

}  // namespace
