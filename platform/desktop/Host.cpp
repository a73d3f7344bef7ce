#include "platform/desktop/Host.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "platform/desktop/WindowView.h"

namespace desktop {
namespace {

constexpr const char* kTag = "desktop";
// The window's title: the game's name.
constexpr const char* kViewName = "Wrimble";
// SDL's video drivers that show nothing: it falls back on them when there is no display.
constexpr const char* kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};

// The video drivers SDL may try for a window, in its own order. Wayland is left out without a runtime
// folder to find a compositor in: its client library would only print an error.
std::string visibleVideoDrivers() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool waylandReachable = (runtime && *runtime) || (wayland && wayland[0] == '/');
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (std::find(std::begin(kInvisibleDrivers), std::end(kInvisibleDrivers), name) !=
            std::end(kInvisibleDrivers))
            continue;
        if (name == "wayland" && !waylandReachable) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// Starts SDL's video on a driver that shows a window, unless SDL_VIDEODRIVER names one. False when
// there is no display: the window would stay invisible and the program would never end.
bool startDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) {
        const std::string drivers = visibleVideoDrivers();
        if (drivers.empty()) return false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The director ends the running scene (exit and cleanup) at the frame boundary, so one more frame runs.
void endDirector() {
    eng::Director* director = eng::Director::getInstance();
    if (director->isEnded()) return;
    director->setDrawEachFrame(false);
    director->end();
    director->mainLoop(0);
}

// Devices go before SDL does; the engine's singletons stay and answer without them.
void shutDown() {
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(nullptr);
    if (eng::View* view = director->getOpenGLView()) view->end();
    eng::AudioEngine::end();
    SDL_Quit();
}

int runWindow(const HostOptions& options, eng::Application& app) {
    eng::Director* director = eng::Director::getInstance();
    app.initGLContextAttrs();  // asked before the window exists; run() asks again, harmlessly
    eng::RefPtr<WindowView> view(WindowView::create(kViewName, eng::Size(options.width, options.height)));
    if (!view) {
        eng::platformLog(eng::LogLevel::Error, kTag, "cannot open a window");
        return 1;
    }
    view->setFrameLimit(options.frames);
    director->setOpenGLView(view.get());
    director->setRenderer(view->getRenderer());
    return app.run();
}

int runHeadless(const HostOptions& options, eng::Application& app) {
    eng::Director* director = eng::Director::getInstance();
    app.initGLContextAttrs();
    std::unique_ptr<eng::SdlRenderer> renderer =
        eng::SdlRenderer::createHeadless(options.width, options.height);
    if (!renderer) return 1;
    director->setOpenGLView(eng::View::create(kViewName, eng::Size(options.width, options.height)));
    director->setRenderer(renderer.get());
    director->setDrawEachFrame(false);  // only the saved frame is drawn
    if (!app.applicationDidFinishLaunching()) {
        eng::platformLog(eng::LogLevel::Error, kTag, "the application did not start");
        director->setRenderer(nullptr);
        return 1;
    }
    const bool save = !options.saveFrame.empty();
    bool drawn = false;
    for (int frame = 1; frame <= options.frames && !director->isEnded(); ++frame) {
        director->getOpenGLView()->pollEvents();
        if (frame == options.frames && save) {
            director->setDrawEachFrame(true);
            drawn = true;
        }
        director->mainLoop(1 / 60.f);
    }
    int status = 0;
    if (save) {
        if (!drawn) director->drawScene();  // the program ended before its last frame
        if (renderer->saveFrame(options.saveFrame)) {
            eng::platformLog(eng::LogLevel::Info, kTag, "frame saved to %s", options.saveFrame.c_str());
        } else {
            status = 1;
        }
    }
    endDirector();
    director->setRenderer(nullptr);
    return status;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int badCommandLine(const std::string& program, const std::string& error) {
    eng::platformLog(eng::LogLevel::Error, kTag, "%s", error.c_str());
    std::fputs(hostUsage(program).c_str(), stderr);
    return 2;
}

}  // namespace

int readCommandLine(int argc, char** argv, HostOptions& options) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "wrimble";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string error;
    if (!parseHostOptions(args, options, error)) return badCommandLine(program, error);
    if (options.verbose) eng::setLogLevel(eng::LogLevel::Debug);
    if (options.help) {
        std::fputs(hostUsage(program).c_str(), stdout);
        return 0;
    }
    return -1;
}

int checkResources(const HostOptions& options, const std::vector<std::string>& folders) {
    const std::string root =
        options.resources.empty() ? eng::FileUtils::getInstance()->getResourceRoot() : options.resources;
    // One line, not the flood of files not found that the game would print on its way.
    if (!isFolder(root)) {
        eng::platformLog(eng::LogLevel::Error, kTag, "no game resources: there is no folder \"%s\"",
                         root.c_str());
        return 2;
    }
    std::string missing;
    for (const std::string& folder : folders) {
        if (!isFolder(root + "/" + folder)) missing += (missing.empty() ? "" : ", ") + folder;
    }
    if (missing.empty()) return -1;
    eng::platformLog(eng::LogLevel::Error, kTag,
                     "no game resources in \"%s\": missing %s (--resources wants a build folder, which holds "
                     "the generated content)",
                     root.c_str(), missing.c_str());
    return 2;
}

int runHost(const HostOptions& options, eng::Application& app) {
    if (!options.resources.empty()) eng::FileUtils::getInstance()->setResourceRoot(options.resources);
    if (!options.headless && !startDisplay()) {
        eng::platformLog(
            eng::LogLevel::Error, kTag,
            "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is unset or unreachable); "
            "to run without one: wrimble --headless --frames N");
        SDL_Quit();
        return 1;
    }
    if (options.headless) {
        // No window and no sound: the audio engine opens on SDL's silent driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    eng::platformLog(eng::LogLevel::Info, kTag, "%s %dx%d, resources in %s",
                     options.headless ? "headless" : "window", options.width, options.height,
                     eng::FileUtils::getInstance()->getResourceRoot().c_str());
    const int status = options.headless ? runHeadless(options, app) : runWindow(options, app);
    shutDown();
    return status;
}

}  // namespace desktop
