#pragma once
// What the menu scene tests share: one stage for the whole program driven through the game's scene
// director, the generated skin, sounds and levels of the build tree as the game finds them, the real store
// in a scratch folder, a set clock, a recording platform side and a record of the sounds that start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppData.h"
#include "LevelLayer.h"
#include "SceneDirector.h"
#include "SettingLayer.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/TextureCache.h"
#include "framework_platform/RecordingPlatform.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZLayer.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "support/NodeQuery.h"
#include "support/ScratchDir.h"
#include "support/SoundLog.h"
#include "support/Stage.h"

namespace menutest {

/// The design size of the stage.
constexpr float W = 568;
constexpr float H = 320;
constexpr int FRAMES_PER_SECOND = 60;
/// Frames of the fade between scenes (0.4 s), with a frame to spare.
constexpr int FADE_FRAMES = 25;
/// The key of the tests' own plain scene.
constexpr const char* TEST_SCENE = "MenusTestScene";

/// The program's one stage (see wtest::sharedStage): no audio device, so a started sound stays playing
/// until it is read or stopped, and a slow build can't let a short sound end before a test looks for it.
inline eng::Harness& stage() {
    return wtest::sharedStage();
}

/// Points the file utilities at the build tree's generated content, with the game's search paths on a
/// 1136-pixel-wide frame.
inline void useGameContent() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
    files->setSearchPaths({"app_skin/hd", "app_sound", "app_xml", "app_etc"});
}

using wtest::findAll;
using wtest::SoundLog;
using wtest::worldCentre;

/// A stage of the game's director: the content found as the game finds it, the real store in a scratch
/// folder of the test's own, the clock at START_SECOND, a recording platform side and fresh application
/// data (5 lives, level 1 enabled). The level selection and the settings are registered under their keys,
/// and a plain scene stands in for the game scene, so that a test sees the change to it without playing.
class MenuTest : public ::testing::Test {
protected:
    static constexpr int32_t START_SECOND = 30000;

    void SetUp() override {
        stage();
        useGameContent();
        dir = wtest::scratchDir("game_menus");
        eng::UserDefault::resetForTests(dir + "store.sqlite");
        now = START_SECOND;
        eng::setUptimeOverride(now);
        MZAudio::getInstance()->setIsMuteFX(false);
        MZAudio::getInstance()->setIsMuteBGM(false);
        MZSystemUtils::_showAlertCallback = nullptr;
        MZGameService::cb_loadScore = nullptr;
        AppData::destroyInstance();
        AppData::getInstance();

        director = SceneDirector::getInstance();
        director->addSceneMethod(&LevelLayer::createScene, SceneDirector::LEVEL_SCENE);
        director->addSceneMethod(&SettingLayer::createScene, SceneDirector::SETTING_SCENE);
        director->addSceneMethod([] { return plainScene(); }, SceneDirector::GAME_SCENE);
        director->addSceneMethod(
            [this] {
                MZScene* scene = plainScene();
                host = scene->getMainLayer();
                return scene;
            },
            TEST_SCENE);
        open(TEST_SCENE);
        sounds.clear();
    }

    void TearDown() override {
        // Let slides, delays and sound blocks of this test run out on a quiet scene before the next one.
        open(TEST_SCENE);
        step(60);
        eng::setUrlOpenerProgram("");
        MZSystemUtils::_showAlertCallback = nullptr;
        MZGameService::cb_loadScore = nullptr;
        AppData::destroyInstance();
        eng::setUptimeOverride(std::nullopt);
        eng::UserDefault::resetForTests();
        eng::AudioEngine::stopAll();
        MZAudio::getInstance()->setIsMuteFX(false);
        MZAudio::getInstance()->setIsMuteBGM(false);
    }

    /// A scene holding a plain main layer.
    static MZScene* plainScene() {
        MZScene* scene = MZScene::create();
        scene->addChild(MZLayer::create(), -100, MZScene::MAIN_LAYER_NAME);
        return scene;
    }

    /// Changes to the scene of `key` through the director and lets the fade end.
    void open(const std::string& key) {
        director->changeScene(key);
        step(FADE_FRAMES);
    }

    /// Steps `frames` frames of 1/60 s; the clock moves on one second every 60 frames.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            stage().step();
            if (++frameCount % FRAMES_PER_SECOND == 0) eng::setUptimeOverride(++now);
        }
    }
    /// Steps `seconds` seconds.
    void stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND))); }

    void tap(eng::Vec2 point, intptr_t id = 1) {
        stage().touchBegan(id, point);
        step();
        stage().touchEnded(id, point);
        step();
    }

    /// The main layer of the current scene as a T, or null.
    template <class T>
    T* mainLayer() {
        MZScene* scene = director->getCurrentScene();
        return scene ? dynamic_cast<T*>(scene->getMainLayer()) : nullptr;
    }
    const std::string& sceneKey() const { return director->getCurrentSceneKey(); }
    AppData* data() const { return AppData::getInstance(); }
    SettingData* settings() const { return AppData::getInstance()->getSettingData(); }
    ThemeData* theme() const { return AppData::getInstance()->getCurrentThemeData(); }
    /// The popups over the current scene (z-order 9000, backgrounds left out), bottom to top.
    std::vector<MZLayer*> popups() {
        std::vector<MZLayer*> out;
        for (eng::Node* child : director->getCurrentScene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER)
                if (auto* layer = dynamic_cast<MZLayer*>(child)) out.push_back(layer);
        return out;
    }
    /// The calls of one platform method, with their arguments.
    std::vector<std::vector<std::string>> callsOf(const std::string& method) const {
        std::vector<std::vector<std::string>> out;
        for (const testutil::PlatformCall& call : platform.callsOf(method)) out.push_back(call.args);
        return out;
    }

    testutil::RecordingPlatform platform;
    SceneDirector* director = nullptr;
    MZLayer* host = nullptr;
    SoundLog sounds;
    std::string dir;
    int32_t now = START_SECOND;
    int frameCount = 0;
};

}  // namespace menutest
