#pragma once
// What the popup tests share: one stage for the whole program, a scene of the game's director with a
// main layer that holds a life display, the real store in a scratch folder, a set clock, a recording
// platform side, and a record of the sounds that started.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "AppData.h"
#include "LifeUILayer.h"
#include "SceneDirector.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/SystemClock.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/LayerColor.h"
#include "framework_platform/RecordingPlatform.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZLayer.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"
#include "support/NodeQuery.h"
#include "support/ScratchDir.h"
#include "support/SoundLog.h"
#include "support/Stage.h"

namespace ptest {

/// The design size of the stage.
constexpr float W = 568, H = 320;
/// Frames of the default popup slide (0.5 s) and of the fade between scenes (0.4 s), with a frame to spare.
constexpr int SLIDE_FRAMES = 31;
constexpr int FADE_FRAMES = 25;
/// The key of the tests' own scene.
constexpr const char* TEST_SCENE = "PopupTestScene";

/// The program's one stage (tests/support/Stage.h): the audio device is off, so every sound started stays
/// "playing" until it is read.
inline eng::Harness& stage() {
    return wtest::sharedStage();
}

using wtest::findAll;
using wtest::Sound;
using wtest::SoundLog;
using wtest::worldBox;
using wtest::worldCentre;

/// The main layer of the tests' scene: a plain background and a life display (with its countdown, as in
/// the level selection), to which it passes the refreshes, the menu switch and pause and resume as the
/// game's screens do. It writes every refresh it is asked for and counts the touches that reach it.
class HostLayer : public MZLayer {
public:
    static HostLayer* create() { return eng::createAutoreleased<HostLayer>(); }

    bool init() override {
        if (!MZLayer::init()) return false;
        addChild(eng::LayerColor::create(eng::Color4B(87, 213, 201, 255)), -100);
        lifeUI = LifeUILayer::create();
        addChild(lifeUI, 100);
        setTouchPointCallback([this](eng::Vec2) { ++touches; });
        return true;
    }
    void updateProduct() override {
        journal.push_back("product");
        lifeUI->updateProduct();
    }
    void updateLiveSkin() override {
        journal.push_back("live");
        lifeUI->updateLiveSkin();
    }
    void setEnableAllMenu(bool on) override {
        MZLayer::setEnableAllMenu(on);
        lifeUI->setEnableAllMenu(on);
    }
    void pause() override {
        MZLayer::pause();
        lifeUI->pause();
    }
    void resume() override {
        MZLayer::resume();
        lifeUI->resume();
    }

    LifeUILayer* lifeUI = nullptr;
    std::vector<std::string> journal;
    int touches = 0;

protected:
    HostLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

/// Whether `sprite` shows the image file `file` (its texture is the cached texture of that file).
inline bool shows(eng::Sprite* sprite, const std::string& file) {
    return sprite && sprite->getTexture() &&
           sprite->getTexture() == eng::TextureCache::getInstance()->getTextureForKey(file);
}

/// The direct child of `parent` that is a sprite showing `file`, or null.
inline MZSprite* childShowing(eng::Node* parent, const std::string& file) {
    for (eng::Node* child : parent->getChildren())
        if (auto* sprite = dynamic_cast<MZSprite*>(child); sprite && shows(sprite, file)) return sprite;
    return nullptr;
}

/// A scene of the game's director with a HostLayer, the real store in a scratch folder, the clock at
/// START_SECOND and a recording platform side. The application data starts afresh in every test, from
/// the store of its own (5 lives, nothing stored yet).
class PopupTest : public ::testing::Test {
protected:
    static constexpr int32_t START_SECOND = 20000;

    void SetUp() override {
        stage();
        auto* files = eng::FileUtils::getInstance();
        files->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
        files->setSearchPaths({"app_skin/hd", "app_sound", "app_xml", "app_etc"});
        dir = wtest::scratchDir("game_popups");
        eng::UserDefault::resetForTests(dir + "store.sqlite");
        now = START_SECOND;
        eng::setUptimeOverride(now);
        MZAudio::getInstance()->setIsMuteFX(false);
        AppData::destroyInstance();
        AppData::getInstance();

        director = SceneDirector::getInstance();
        director->addSceneMethod(
            [this] {
                MZScene* scene = MZScene::create();
                host = HostLayer::create();
                scene->addChild(host, -100, MZScene::MAIN_LAYER_NAME);
                return scene;
            },
            TEST_SCENE);
        director->changeScene(TEST_SCENE);
        step(FADE_FRAMES);
        ASSERT_NE(host, nullptr);
        restartLifeTick();
        sounds.clear();
    }

    /// Starts the application data afresh from the store, so that its once-a-second life tick comes 60,
    /// 120, ... frames from now, in step with the clock's seconds.
    void restartLifeTick() {
        AppData::destroyInstance();
        AppData::getInstance();
        frameCount = 0;
    }

    void TearDown() override {
        // Let slides, delays and sound blocks of this test run out before the next one; the life tick
        // goes first, so that no refresh of a popup still open blocks a sound of the next test.
        AppData::destroyInstance();
        step(120);
        MZAdsUnity::cb_show = nullptr;
        AppData::destroyInstance();
        eng::setUptimeOverride(std::nullopt);
        eng::UserDefault::resetForTests();
        eng::AudioEngine::stopAll();
    }

    /// Steps `frames` frames of 1/60 s; the clock moves on one second every 60 frames, as the life tick does.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Frame k runs from (k - 1) / 60 s to k / 60 s: the clock reads the new second in frame 60.
            if (++frameCount % 60 == 0) eng::setUptimeOverride(++now);
            stage().step();
        }
    }
    /// Steps `seconds` seconds.
    void stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60))); }

    void tap(eng::Vec2 point) { drag(point, point); }
    void drag(eng::Vec2 from, eng::Vec2 to, intptr_t id = 1) {
        stage().touchBegan(id, from);
        step();
        if (from != to) {
            stage().touchMoved(id, to);
            step();
        }
        stage().touchEnded(id, to);
        step();
    }

    SettingData* settings() { return AppData::getInstance()->getSettingData(); }
    /// Takes lives from the full 5 as the game does: the countdown starts now with the first one.
    void loseLivesTo(int lives) {
        while (settings()->getLifeCount() > lives) settings()->loseLife();
    }
    MZScene* scene() { return director->getCurrentScene(); }
    /// The popups over the scene (z-order 9000, backgrounds left out), bottom to top.
    std::vector<MZLayer*> popups() {
        std::vector<MZLayer*> out;
        for (eng::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER)
                if (auto* layer = dynamic_cast<MZLayer*>(child)) out.push_back(layer);
        return out;
    }
    /// Shows `popup` with the default slide and lets it arrive.
    template <class P>
    P* show(P* popup) {
        EXPECT_NE(popup, nullptr);
        director->showPopupTween(popup);
        step(SLIDE_FRAMES);
        return popup;
    }
    /// The stored settings record as the next start would read it.
    eng::RefPtr<SettingData> storedSettings() {
        eng::RefPtr<SettingData> record(SettingData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd0"));
        return record;
    }

    testutil::RecordingPlatform platform;
    SceneDirector* director = nullptr;
    HostLayer* host = nullptr;
    SoundLog sounds;
    std::string dir;
    int32_t now = START_SECOND;
    int frameCount = 0;
};

}  // namespace ptest
