#pragma once
// The game shell on the real engine, the real content and the desktop's platform side: a store file of the
// test's own, a set clock and seeded random numbers, the application host ready to start, and the game's
// singletons put back to their first state at the end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "AppData.h"
#include "ApplicationHost.h"
#include "MainLayer.h"
#include "SceneDirector.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/core/Types.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Random.h"
#include "engine/platform/SystemClock.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/encoding/MZEncodeForm.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "platform/desktop/services/DesktopPlatform.h"
#include "support/TempDir.h"

namespace shelltest {

constexpr int32_t START_SECOND = 10000;
constexpr float FRAME = 1 / 60.f;

/// Frames in `seconds` (rounded up, so the time has surely passed).
inline int framesFor(float seconds) {
    return static_cast<int>(seconds * 60 + 0.999f);
}

/// Sends the scores the game service bridge still archives, so that none reaches the next test.
inline void drainGameServiceArchive() {
    const char* cls = desktop::DesktopPlatform::GAME_SERVICE_CLASS;
    eng::JniHelper::registerStaticMethod(cls, "getIsConnected", "()Z",
                                         [](const eng::JniArgs&) { return eng::JniValue(true); });
    eng::JniHelper::registerStaticMethod(cls, "saveScore", "(ILjava/lang/String;)V",
                                         [](const eng::JniArgs&) { return eng::JniValue(); });
    MZGameService::getInstance()->saveArchivedScore();
    eng::JniHelper::unregisterStaticMethod(cls, "getIsConnected", "()Z");
    eng::JniHelper::unregisterStaticMethod(cls, "saveScore", "(ILjava/lang/String;)V");
}

/// Puts the game's process-wide objects back to how a fresh process finds them.
inline void resetGameSingletons() {
    eng::Director* d = eng::Director::getInstance();
    const bool drawEachFrame = d->isDrawEachFrame();
    d->reset();  // the running scene exits first, and no timer of the old run is left
    d->setDrawEachFrame(drawEachFrame);
    SceneDirector::destroyInstance();
    AppData::destroyInstance();
    MZEncoder::getInstance()->setForm(MZEncodeForm::create());
    MZAudio* audio = MZAudio::getInstance();
    if (audio->getIsMuteBGM()) audio->setIsMuteBGM(false);
    audio->stopBGM();
    audio->setIsMuteFX(false);
    drainGameServiceArchive();
    MZSystemUtils::_showAlertCallback = nullptr;
    MZGameService::cb_loadScore = nullptr;
    MZAdsUnity::cb_show = nullptr;
}

/// The start-up fixture: the harness on a frame of `frame` pixels, the desktop platform (headless alerts
/// answered with `alertAnswer`) and the application host, not started yet.
class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(eng::Size frame = {1136, 640},
                       std::optional<desktop::AlertAnswer> alertAnswer = desktop::AlertAnswer::Positive)
        : harness(frame, ApplicationHost::computeDesignSize(frame)), alertAnswer_(alertAnswer) {}

    void SetUp() override {
        eng::UserDefault::resetForTests(dir / "store.sqlite");
        eng::setUptimeOverride(START_SECOND);
        eng::seedRandomForTests(20240607);
        eng::FileUtils::getInstance()->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
        desktop::PlatformOptions options;
        options.window = false;
        options.alertAnswer = alertAnswer_;
        platform = std::make_unique<desktop::DesktopPlatform>(options);
        platform->install();
        app = std::make_unique<ApplicationHost>();
    }

    void TearDown() override {
        resetGameSingletons();
        app.reset();
        platform.reset();
        eng::JniHelper::unregisterAll();
        eng::UserDefault::resetForTests();
        eng::setUptimeOverride(std::nullopt);
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::FileUtils::getInstance()->setResourceRoot("");
    }

    /// Ends this run and starts a fresh one on the same harness (for tables of cases in one test).
    void restart() {
        TearDown();
        SetUp();
    }

    void step(int frames = 1) { harness.step(frames, FRAME); }
    void stepSeconds(float seconds) { step(framesFor(seconds)); }

    SceneDirector* director() const { return SceneDirector::getInstance(); }
    const std::string& sceneKey() const { return director()->getCurrentSceneKey(); }
    MZScene* scene() const { return director()->getCurrentScene(); }

    /// The host's start, then the frame in which the intro enters.
    void launch() {
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        step();
    }

    /// Steps until the scene under `key` is shown and its fade is over (at most `limit` frames).
    bool stepUntilShown(const std::string& key, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (sceneKey() == key && !harness.director()->isInTransition() &&
                harness.director()->getRunningScene() == scene())
                return true;
            step();
        }
        return false;
    }

    /// Launches and steps through the intro and the start sequence to the shown main menu.
    void runToMainMenu() {
        launch();
        ASSERT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
    }

    /// The main menu's layer, when it is the current scene.
    MainLayer* mainLayer() const {
        return scene() ? dynamic_cast<MainLayer*>(scene()->getMainLayer()) : nullptr;
    }

    /// Runs on to the blinking label (touch switched on).
    void runToTouchableMainMenu() {
        runToMainMenu();
        stepSeconds(MainLayer::BUSY_SECONDS + MainLayer::BUSY_FADE_OUT + 0.1f);
    }

    /// A tap from `from` to `to` (design points), each in a frame of its own.
    void tap(eng::Vec2 from, eng::Vec2 to, intptr_t id = 1) {
        harness.touchBegan(id, from);
        step();
        harness.touchEnded(id, to);
        step();
    }

    /// A back-key release, delivered in the next frame.
    void backKey() {
        harness.keyReleased(eng::KeyCode::KEY_ESCAPE);
        step();
    }

    eng::Harness harness;
    wtest::TempDir dir;
    std::unique_ptr<desktop::DesktopPlatform> platform;
    std::unique_ptr<ApplicationHost> app;

private:
    std::optional<desktop::AlertAnswer> alertAnswer_;
};

}  // namespace shelltest
