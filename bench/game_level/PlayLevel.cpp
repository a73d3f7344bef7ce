// A level being played, for scripts/measure-memory. By default the game from its start as a first-time
// player sees it: the intro, the main menu, a tap that opens the tutorial, and 30 seconds of the tutorial
// playing itself, on the game's own director, application host and desktop platform side, every frame
// drawn on a 1136 x 640 software surface. With --menu, the same run without the tap (the main menu for
// 30 seconds more), the figure to set it against. With --map-only, the tutorial's map alone played by its
// script (the map layer, the actors and Box2D without the game scene's other layers), drawn the same way.
// SDL's silent drivers; saves in a scratch folder. Peak memory is what is measured, so the program does
// nothing else.
//
//   play_level [--menu | --map-only]
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ApplicationHost.h"
#include "LevelScripts.h"
#include "SceneDirector.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "platform/desktop/services/DesktopPlatform.h"

namespace {

constexpr int FPS = 60;
constexpr float MENU_SECONDS = 3.0f;       // the intro (0.8 s) and the menu until it takes taps (1.3 s)
constexpr float TUTORIAL_SECONDS = 30.0f;  // the tutorial's first pass and the start of its second

// The game from its start to the tutorial (or the menu only). False when a scene did not come.
bool playTutorial(eng::SdlRenderer& renderer, bool tap) {
    const eng::Size frame(1136, 640);
    eng::Harness harness(frame, ApplicationHost::computeDesignSize(frame));
    harness.setRenderer(&renderer);
    desktop::PlatformOptions options;
    options.window = false;
    desktop::DesktopPlatform platform(options);
    platform.install();
    bool ok = false;
    {
        ApplicationHost app;
        auto frames = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * FPS); ++i) {
                harness.step(1, 1.0f / FPS);
                harness.drawFrame();
            }
        };
        if (app.applicationDidFinishLaunching()) {
            frames(MENU_SECONDS);
            const bool menu = SceneDirector::getInstance()->getCurrentSceneKey() == SceneDirector::MAIN_SCENE;
            const eng::Vec2 centre(harness.director()->getWinSize().width / 2,
                                   harness.director()->getWinSize().height / 2);
            if (tap) harness.touchBegan(1, centre);
            frames(0.1f);
            if (tap) harness.touchEnded(1, centre);
            frames(TUTORIAL_SECONDS);
            ok = menu && SceneDirector::getInstance()->getCurrentSceneKey() ==
                             (tap ? SceneDirector::GAME_SCENE : SceneDirector::MAIN_SCENE);
        }
        eng::Director::getInstance()->end();
        harness.step();
    }
    harness.setRenderer(nullptr);
    return ok;
}

bool playMap(eng::SdlRenderer& renderer) {
    std::unique_ptr<LevelReplay> replay = levelbench::makeLevel(levelbench::TUTORIAL);
    if (!replay) return false;
    eng::Director::getInstance()->setRenderer(&renderer);
    for (int32_t f = 0; f < levelbench::runLength(levelbench::TUTORIAL); ++f) {
        replay->step();
        eng::Director::getInstance()->drawScene();
    }
    eng::Director::getInstance()->setRenderer(nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool mapOnly = mode == "--map-only";
    const bool menuOnly = mode == "--menu";
    if (argc > 2 || (argc == 2 && !mapOnly && !menuOnly)) {
        std::fprintf(stderr, "usage: %s [--menu | --map-only]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string scratch = (std::filesystem::temp_directory_path() / "wrimble-play-XXXXXX").string();
    if (mkdtemp(scratch.data())) setenv("XDG_DATA_HOME", scratch.c_str(), 1);

    bool ok = false;
    if (std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(1136, 640)) {
        if (mapOnly) {
            LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT);
            ok = playMap(*renderer);
        } else {
            eng::FileUtils::getInstance()->setResourceRoot(WRIMBLE_RESOURCE_ROOT);
            ok = playTutorial(*renderer, !menuOnly);
        }
    }
    const char* played = mapOnly    ? "the tutorial's map played"
                         : menuOnly ? "the menu shown"
                                    : "the tutorial played";
    std::fprintf(stderr, "play_level: %s\n", ok ? played : "the scene did not come (content missing?)");
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return ok ? 0 : 1;
}
