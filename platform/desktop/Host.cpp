#include "platform/desktop/Host.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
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
constexpr const char* kViewName = "wrimble";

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
    if (options.help) {
        std::fputs(hostUsage(program).c_str(), stdout);
        return 0;
    }
    struct stat info {};
    if (!options.resources.empty() &&
        (::stat(options.resources.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        return badCommandLine(program, "--resources: no folder \"" + options.resources + "\"");
    }
    return -1;
}

int runHost(const HostOptions& options, eng::Application& app) {
    if (!options.resources.empty()) eng::FileUtils::getInstance()->setResourceRoot(options.resources);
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
