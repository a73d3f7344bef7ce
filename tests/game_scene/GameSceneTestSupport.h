#pragma once
// What the game scene tests share: one stage for the whole program driven through the game's scene
// director, the generated content of the build tree as the game finds it, the real store in a scratch
// folder, a set clock, a seeded random source, a recording platform side and a record of the sounds that
// start.
//
// Levels: the rules of the game scene depend on the level number (pages, bonuses, the thunderbolt button,
// the footer), not on the level's shape. A test therefore installs one of the content's compiled test maps
// (app_xml/test/t_*.xml, each with known routes) under the file name of the level number it needs
// (m_%03d.xml) in a folder of its own that is searched first. The tutorial plays the real m_000.xml.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ActorLarvaLegBody.h"
#include "AppData.h"
#include "GameLayer.h"
#include "GamePlayGuideLayer.h"
#include "MapLayer.h"
#include "PopupBlockInfo.h"
#include "RecordCodec.h"
#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/event/KeyCode.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/menu/MenuItem.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/Random.h"
#include "engine/platform/SystemClock.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework_platform/RecordingPlatform.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZLayer.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "support/NodeQuery.h"
#include "support/ScratchDir.h"
#include "support/SoundLog.h"
#include "support/Stage.h"

namespace gstest {

/// The design size of the stage.
constexpr float W = 568;
constexpr float H = 320;
constexpr int FPS = 60;
/// Frames of the fade between scenes (0.4 s) and of the default popup slide (0.5 s), with a frame to spare.
constexpr int FADE_FRAMES = 25;
constexpr int SLIDE_FRAMES = 31;
/// The key of the tests' own plain scene, from which levels are opened.
constexpr const char* TEST_SCENE = "GameSceneTestScene";
/// A point of the screen away from every button: a touch there is a step request.
constexpr eng::Vec2 PLAY_POINT{W / 2, H / 2 + 40};

/// The taps of the content's test maps (seconds of map clock after the level start) and what they lead to.
struct Route {
    const char* map;
    std::vector<double> taps;
};
/// A row of blocks to the finish: won at 6.4 s.
inline const Route ROW_WIN{"t_row", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}};
/// The head lands on an extended spike: failed at 1.3 s.
inline const Route SPIKE_FAIL{"t_spike", {1.0}};

/// The program's one stage (see wtest::sharedStage): the game's director does not hold its current scene,
/// so every test changes scenes through the director, and without an audio device a started sound stays
/// playing until it is read or stopped.
inline eng::Harness& stage() {
    return wtest::sharedStage();
}

using wtest::findAll;
using wtest::SoundLog;
using wtest::worldCentre;

/// A stage of the game's director with the game scene registered under its key, fresh application data
/// (5 lives, level 1 enabled) with the body definitions, the bomb debris and the effect frames loaded, the
/// real store in a scratch folder and the clock at START_SECOND.
class GameSceneTest : public ::testing::Test {
protected:
    static constexpr int32_t START_SECOND = 40000;

    void SetUp() override {
        stage();
        eng::seedRandomForTests(1);
        dir = wtest::scratchDir("game_scene");
        levelDir = dir + "levels/";
        std::filesystem::create_directories(levelDir);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
        files->setSearchPaths({levelDir, "app_skin/hd", "app_sound", "app_xml", "app_etc"});
        files->purgeCachedEntries();
        eng::UserDefault::resetForTests(dir + "store.sqlite");
        now = START_SECOND;
        eng::setUptimeOverride(now);
        MZAudio::getInstance()->setIsMuteFX(false);
        MZSystemUtils::_showAlertCallback = nullptr;
        AppData::destroyInstance();
        AppData* appData = AppData::getInstance();
        appData->loadBodyData();
        appData->loadAssembleData(AppData::BOMB_ASSEMBLE_FILE, AppData::BOMB_ASSEMBLE_KEY);
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("@frame_gameEffect.plist");
        // As after any start of the game, the store holds a settings record.
        appData->saveSettingData();

        director = SceneDirector::getInstance();
        director->addSceneMethod(&GameLayer::createScene, SceneDirector::GAME_SCENE);
        director->addSceneMethod([] { return plainScene(); }, TEST_SCENE);
        open(TEST_SCENE);
        sounds.clear();
    }

    void TearDown() override {
        // Let delays, slides and sound blocks of this test run out on a quiet scene before the next one.
        open(TEST_SCENE);
        step(60);
        AppData::destroyInstance();
        eng::setUptimeOverride(std::nullopt);
        eng::UserDefault::resetForTests();
        eng::AudioEngine::stopAll();
        eng::setRandomSource({});
        MZAudio::getInstance()->setIsMuteFX(false);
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

    /// Installs the content's test map `stem` as the map file of `level`.
    void installLevel(int level, const std::string& stem) {
        char name[32];
        std::snprintf(name, sizeof name, "m_%03d.xml", level);
        std::filesystem::copy_file(std::string(WRIMBLE_RESOURCE_ROOT) + "/app_xml/test/" + stem + ".xml",
                                   levelDir + name, std::filesystem::copy_options::overwrite_existing);
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    /// Opens the game scene on `level` (the test map `stem` installed as its file) from `from`, with
    /// `enabled` as the highest unlocked level; returns the game scene layer.
    GameLayer* playLevel(int level, const std::string& stem = "t_row", int enabled = -1,
                         const std::string& from = TEST_SCENE) {
        installLevel(level, stem);
        theme()->setEnableLevel(enabled < 0 ? level : enabled);
        data()->setCurrentLevel(level);
        if (director->getCurrentSceneKey() != from) open(from);
        open(SceneDirector::GAME_SCENE);
        return game();
    }

    /// Steps `frames` frames of 1/60 s; the clock moves on one second every 60 frames.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            stage().step();
            if (++frameCount % FPS == 0) eng::setUptimeOverride(++now);
        }
    }
    /// Steps `seconds` seconds.
    void stepSeconds(double seconds) { step(static_cast<int>(std::lround(seconds * FPS))); }

    /// A tap (touch down, one frame, touch up) at `point`.
    void tap(eng::Vec2 point, intptr_t id = 1) {
        stage().touchBegan(id, point);
        step();
        stage().touchEnded(id, point);
        step();
    }
    /// Runs until the level's map clock reaches `seconds` (at most 60 s of frames).
    void runToClock(double seconds) {
        for (int i = 0; i < 60 * FPS && map() && map()->getMapClock() + 1e-4 < seconds; ++i) step();
    }
    /// Taps the playing field at each of the route's times of map clock.
    void playRoute(const Route& route) {
        for (double t : route.taps) {
            runToClock(t);
            tap(PLAY_POINT);
        }
    }
    /// Runs until the level has ended (at most `seconds`); whether it did.
    bool runToEnd(double seconds = 10) {
        for (int i = 0; i < seconds * FPS; ++i) {
            if (map() && map()->getIsGameFinished()) return true;
            step();
        }
        return map() && map()->getIsGameFinished();
    }
    /// The back key.
    void pressBack() {
        stage().keyReleased(eng::KeyCode::KEY_ESCAPE);
        step();
    }

    /// The main layer of the current scene as a T, or null.
    template <class T>
    T* mainLayer() {
        MZScene* scene = director->getCurrentScene();
        return scene ? dynamic_cast<T*>(scene->getMainLayer()) : nullptr;
    }
    GameLayer* game() { return mainLayer<GameLayer>(); }
    MapLayer* map() {
        GameLayer* layer = game();
        return layer ? layer->getMapLayer() : nullptr;
    }
    /// The menu item with `tag` on the game scene layer (the last one found), or null.
    eng::MenuItem* item(int tag) {
        eng::MenuItem* found = nullptr;
        for (eng::MenuItem* candidate : findAll<eng::MenuItem>(game()))
            if (candidate->getTag() == tag) found = candidate;
        return found;
    }
    /// Taps the centre of the item with `tag`.
    void tapItem(int tag) {
        eng::MenuItem* target = item(tag);
        ASSERT_NE(target, nullptr) << "no item with tag " << tag;
        tap(worldCentre(target));
    }

    const std::string& sceneKey() const { return director->getCurrentSceneKey(); }
    AppData* data() const { return AppData::getInstance(); }
    SettingData* settings() const { return AppData::getInstance()->getSettingData(); }
    ThemeData* theme() const { return AppData::getInstance()->getCurrentThemeData(); }

    /// The popups over the current scene (z-order 9000, backgrounds left out), bottom to top.
    std::vector<MZLayer*> popups() {
        std::vector<MZLayer*> out;
        if (!director->getCurrentScene()) return out;
        for (eng::Node* child : director->getCurrentScene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER)
                if (auto* layer = dynamic_cast<MZLayer*>(child)) out.push_back(layer);
        return out;
    }
    /// The top popup as a T, or null.
    template <class T>
    T* topPopup() {
        std::vector<MZLayer*> all = popups();
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }
    /// Presses the check button of the information page on top (once its menu is on) and lets it slide out.
    void closePage() {
        auto* page = topPopup<PopupBlockInfo>();
        ASSERT_NE(page, nullptr);
        step(5);
        eng::MenuItem* check = nullptr;
        for (eng::MenuItem* candidate : findAll<eng::MenuItem>(page)) check = candidate;
        ASSERT_NE(check, nullptr);
        tap(worldCentre(check));
        step(SLIDE_FRAMES);
    }

    /// One value of the stored settings record as it was written (decoding the record as a start does
    /// would already charge the life of a game left running).
    int32_t storedSettingValue(std::size_t position) {
        const std::vector<int32_t> values = MZEncoder::getInstance()->getIntegerVectorFromCode(
            eng::UserDefault::getInstance()->getStringForKey("ssd0"), SettingData::RECORD_KEY);
        return position < values.size() ? record::unweigh(values[position], position) : -1;
    }
    /// The stored lives and running mark.
    int32_t storedLives() { return storedSettingValue(3); }
    bool storedRunning() {
        return MZEncoder::getInstance()->getBooleanFromFormInteger(storedSettingValue(5));
    }

    /// The records as the next start would read them from the store.
    eng::RefPtr<SettingData> storedSettings() {
        eng::RefPtr<SettingData> record(SettingData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd0"));
        return record;
    }
    eng::RefPtr<ThemeData> storedTheme() {
        eng::RefPtr<ThemeData> record(ThemeData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd1"));
        return record;
    }
    /// The calls of one platform method, with their arguments.
    std::vector<std::vector<std::string>> callsOf(const std::string& method) const {
        std::vector<std::vector<std::string>> out;
        for (const testutil::PlatformCall& call : platform.callsOf(method)) out.push_back(call.args);
        return out;
    }

    testutil::RecordingPlatform platform;
    SceneDirector* director = nullptr;
    SoundLog sounds;
    std::string dir;
    std::string levelDir;
    int32_t now = START_SECOND;
    int frameCount = 0;
};

}  // namespace gstest
