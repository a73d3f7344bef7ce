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
#include "support/ScratchDir.h"

namespace menutest {

/// The design size of the stage.
constexpr float W = 568;
constexpr float H = 320;
constexpr int FRAMES_PER_SECOND = 60;
/// Frames of the fade between scenes (0.4 s), with a frame to spare.
constexpr int FADE_FRAMES = 25;
/// The key of the tests' own plain scene.
constexpr const char* TEST_SCENE = "MenusTestScene";

/// One harness for the whole program (1136 x 640 pixels, 568 x 320 points, the "hd" skin). The game's
/// director is a process-wide singleton that does not hold its current scene; a harness of each test's
/// own would end that scene under it, so every test changes scenes through the director instead.
inline eng::Harness& stage() {
    // No audio device: a started sound stays playing until it is read or stopped, so a slow build can't let
    // a short sound end before a test looks for it.
    static eng::Harness* harness = [] {
        eng::AudioEngine::end();
        return new eng::Harness();
    }();
    return *harness;
}

/// Points the file utilities at the build tree's generated content, with the game's search paths on a
/// 1136-pixel-wide frame.
inline void useGameContent() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
    files->setSearchPaths({"app_skin/hd", "app_sound", "app_xml", "app_etc"});
}

/// Records the sounds that start from its last clear on.
///
/// Playback ids are handed out in order, so the sounds started since are the ids between a first probe
/// and a second one. Which file an id plays is found by dropping the sound files one by one from the
/// audio engine's cache: that stops exactly the playbacks of the file dropped.
class SoundLog {
public:
    /// Forgets everything started so far.
    void clear() { first = probe(); }

    /// The names of the sounds started since and still playing, in the order they started. Reading
    /// stops them and clears the log.
    std::vector<std::string> take() {
        const int end = probe();
        std::vector<int> playing;
        for (int id = first; id < end - 1; ++id)
            if (eng::AudioEngine::getState(id) == eng::AudioState::PLAYING) playing.push_back(id);
        std::vector<std::string> names(playing.size());
        for (const std::string& file : soundFiles()) {
            eng::AudioEngine::uncache(file);
            for (size_t i = 0; i < playing.size(); ++i)
                if (names[i].empty() && eng::AudioEngine::getState(playing[i]) == eng::AudioState::STOPPED)
                    names[i] = file;
        }
        first = probe();
        return names;
    }

    /// How many playbacks started since, finished or not; clears the log. For sounds that may have ended
    /// before the test can look (a scene built in the same frame takes its time in slow builds).
    int takeCount() {
        const int end = probe();
        const int count = end - first - 1;
        first = probe();
        return count;
    }

private:
    // The id the next playback will get.
    static int probe() {
        const int id = eng::AudioEngine::play2d("menu_touch.mp3");
        EXPECT_NE(id, eng::AudioEngine::INVALID_AUDIO_ID) << "the generated sounds must be there";
        eng::AudioEngine::stop(id);
        return id + 1;
    }
    static std::vector<std::string> soundFiles() {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(WRIMBLE_RESOURCE_ROOT) + "/app_sound"))
            if (entry.path().extension() == ".mp3") files.push_back(entry.path().filename().string());
        return files;
    }

    int first = 0;
};

/// Every node of type T below `root`, depth first in child order.
template <class T>
std::vector<T*> findAll(eng::Node* root) {
    std::vector<T*> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* match = dynamic_cast<T*>(child)) out.push_back(match);
            walk(child);
        }
    };
    walk(root);
    return out;
}

/// The centre of `node`'s content in screen points.
inline eng::Vec2 worldCentre(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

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
