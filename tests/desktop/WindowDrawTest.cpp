// The window view on a real X server (a private Xvfb started by the test): the window's renderer draws
// the scene into the window, and closing it ends the program. Skipped, saying so, when no X server can
// be started. Runs in a process of its own: SDL's video must not have started on another driver first.
#include <gtest/gtest.h>

#include <cstdlib>

#include "IgnoreDriverLeaks.h"
#include "desktop/Process.h"
#include "engine/app/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/LayerColor.h"
#include "platform/desktop/WindowView.h"

namespace {

using desktop::WindowView;
using eng::Director;
using hosttest::IgnoreDriverLeaks;

TEST(WindowDrawTest, TheWindowShowsTheSceneAndClosesCleanly) {
    hosttest::XServer x;
    if (!x.running()) GTEST_SKIP() << "no X server could be started (" << x.failure() << ")";
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    [[maybe_unused]] IgnoreDriverLeaks ignoreDriverLeaks;

    Director* director = Director::getInstance();
    director->reset();
    WindowView* view = WindowView::create("draw test", eng::Size(640, 360));
    ASSERT_NE(view, nullptr);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(320, 180, eng::ResolutionPolicy::NO_BORDER);
    eng::SdlRenderer* renderer = view->getRenderer();
    ASSERT_NE(renderer, nullptr);
    director->setRenderer(renderer);

    eng::RefPtr<eng::Scene> scene(eng::Scene::create());  // held: the end releases the director's
    scene->addChild(eng::LayerColor::create(eng::Color4B(87, 213, 201, 255)));
    eng::LayerColor* corner = eng::LayerColor::create(eng::Color4B(200, 40, 40, 255), 40, 20);
    scene->addChild(corner);  // the lower-left 40 x 20 points
    director->runWithScene(scene.get());
    director->mainLoop(1 / 60.f);

    // One frame by hand, to read it back before it is shown.
    renderer->setViewTransform(view->getDesignToFrameTransform());
    renderer->beginFrame(eng::Color4F(0, 0, 0, 1));
    scene->visit(*renderer, eng::AffineTransform::identity());
    const eng::Color4B middle = renderer->readPixel(320, 100);
    const eng::Color4B lowerLeft = renderer->readPixel(10, 350);  // row 0 is the top
    renderer->endFrame();
    EXPECT_EQ(middle, eng::Color4B(87, 213, 201, 255));
    EXPECT_EQ(lowerLeft, eng::Color4B(200, 40, 40, 255));

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(view->getWindow());
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    view->pollEvents();
    director->mainLoop(1 / 60.f);
    EXPECT_TRUE(director->isEnded());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(view->getWindow(), nullptr);
    director->reset();
    director->setOpenGLView(nullptr);
    SDL_Quit();  // as the host does at its end
}

}  // namespace
