/*
 * Turns the frame's pixel size into a design size, a skin folder and a content scale, and passes
 * the application's life-cycle calls on to the engine's director and the game's scene director.
 * The sizing functions depend only on their arguments, so they can be called without a view. The
 * start runs them in order and keeps the design size in a file-level variable, which the getter
 * returns afterwards.
 */
#include "ApplicationHost.h"

#include <cmath>
#include <vector>

#include "SceneDirector.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace {

constexpr float BASE_HEIGHT = 320;
constexpr float NARROW_WIDTH = 512;
constexpr float MIN_WIDTH = 480;

// The skin folders by the largest frame width each serves (the last one serves every wider frame).
struct SkinRow {
    const char* folder;
    float maxFrameWidth;
    float contentScale;
};
// Rows must stay in ascending width order, because the first match wins. The 0 in the last row
// means no upper limit, so that row has to come last.
constexpr SkinRow SKINS[] = {
    {"app_skin/half", 480, 1},
    {"app_skin/hd", 1136, 2},
    {"app_skin/hd2", 0, 4},
};

eng::Size s_designSize(480, 320);

// Rounds to the nearest whole number, then takes an odd result down by one: 569 becomes 568.
float even(float value) {
    const long whole = std::lround(value);
    return static_cast<float>(whole % 2 == 0 ? whole : whole - 1);
}

}  // namespace

eng::Size ApplicationHost::computeDesignSize(eng::Size frame) {
    // An empty or negative frame gets the default size, which also keeps the divisions below from
    // dividing by zero.
    if (frame.width <= 0 || frame.height <= 0) return eng::Size(480, 320);
    float height = BASE_HEIGHT;
    float width = std::round(frame.width * BASE_HEIGHT / frame.height);
    // A 1136x640 frame gives 568x320 and skips this branch. A 1024x768 frame gives a width of 427,
    // so the width is fixed at 512 and the height becomes 384.
    if (width < MIN_WIDTH) {
        width = NARROW_WIDTH;
        height = std::round(frame.height * NARROW_WIDTH / frame.width);
    }
    return eng::Size(even(width), even(height));
}

ApplicationHost::Resource ApplicationHost::chooseResource(float frameWidth) {
    for (const SkinRow& row : SKINS) {
        // The limit is inclusive: 480 pixels still takes the first row, 481 the second and 1137
        // the last.
        if (row.maxFrameWidth == 0 || frameWidth <= row.maxFrameWidth) return {row.folder, row.contentScale};
    }
    // Reached only if the table loses its unlimited row.
    return {SKINS[0].folder, SKINS[0].contentScale};
}

std::vector<std::string> ApplicationHost::searchPathsFor(const std::string& skinFolder) {
    return {skinFolder, "app_sound", "app_xml", "app_etc"};
}

eng::Size ApplicationHost::getDesignSize() {
    return s_designSize;
}

void ApplicationHost::initGLContextAttrs() {
    eng::ContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    eng::View::setContextAttrs(attrs);
}

bool ApplicationHost::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(
            eng::View::create(VIEW_NAME, eng::Size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT)));
    }
    eng::View* view = director->getOpenGLView();
    if (!view) {
        eng::log("ApplicationHost: no view could be made");
        return false;
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    const eng::Size frame = view->getFrameSize();
    s_designSize = computeDesignSize(frame);
    view->setDesignResolutionSize(s_designSize.width, s_designSize.height, eng::ResolutionPolicy::NO_BORDER);

    const Resource skin = chooseResource(frame.width);
    director->setContentScaleFactor(skin.contentScale);
    // The search paths must be set before the intro opens below, so that its files are looked up
    // in the chosen skin.
    eng::FileUtils::getInstance()->setSearchPaths(searchPathsFor(skin.folder));
    eng::log("ApplicationHost: frame %.0fx%.0f, design %.0fx%.0f, skin %s at scale %.0f", frame.width,
             frame.height, s_designSize.width, s_designSize.height, skin.folder.c_str(), skin.contentScale);

    // The store is opened here, before the first frame: its open may wait a moment for a lock held
    // elsewhere, which must never happen inside a frame.
    eng::UserDefault::getInstance()->getAccess();
    SceneDirector::getInstance()->changeScene(SceneDirector::INTRO_SCENE);
    return true;
}

void ApplicationHost::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    SceneDirector::getInstance()->leave();
}

void ApplicationHost::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    SceneDirector::getInstance()->become();
}
