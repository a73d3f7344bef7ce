/*
 * Owns the process-wide application pointer and runs the frame loop. After launch, each pass polls
 * the view, steps the director by the measured time, presents the frame and sleeps until the next
 * deadline. The loop ends when the director has ended or the window is gone. run returns 1 when
 * launch fails or leaves no view, otherwise 0.
 */
#include "engine/app/Application.h"

#include <chrono>
#include <thread>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
Application* instance = nullptr;
}  // namespace

Application::Application() {
    ENG_ASSERT(instance == nullptr, "Application: only one application may exist");
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

int Application::run() {
    // Context attributes must be set before launch makes the view, because they apply when a
    // context is created.
    initGLContextAttrs();
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) return 1;
    if (!director->getOpenGLView()) {
        log("Application::run: no view was made at launch");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    while (!director->isEnded()) {
        View* view = director->getOpenGLView();
        if (!view || !view->pollEvents() || !view->isOpen()) {
            // The window went away: end cleanly (exit and cleanup of the running scene).
            director->end();
            director->mainLoop(0);
            break;
        }
        const Clock::time_point now = Clock::now();
        // Measured between loop passes, so it covers the previous frame's work and its sleep.
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        director->mainLoop(dt);
        if (director->isAnimating() && !director->isEnded()) view->swapBuffers();
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        // Deadlines advance from the previous deadline, so small oversleeps do not add up: with a
        // 16 ms interval and 5 ms of work, the sleep is about 11 ms.
        next += interval;
        const Clock::time_point after = Clock::now();
        if (next < after) next = after;  // running late: do not try to catch up
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace eng
