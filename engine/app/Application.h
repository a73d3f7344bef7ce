#pragma once
// The application: the hooks the game implements and the main loop.
//
// run(): asks the surface attributes (initGLContextAttrs), calls applicationDidFinishLaunching (which
// makes the view when none exists and shows the first scene), then loops until the director ends or the
// view closes: poll the view's events, measure dt with a monotonic clock, Director::mainLoop(dt), show
// the frame, wait for the frame interval.
namespace eng {

class Application {
public:
    /// Registers the single application.
    Application();
    virtual ~Application();
    static Application* getInstance();

    /// Sets the drawing-surface attributes (View::setContextAttrs); asked before the view exists.
    virtual void initGLContextAttrs() {}
    /// The start of the program; false stops it.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The program went to the background.
    virtual void applicationDidEnterBackground() {}
    /// The program comes back to the foreground.
    virtual void applicationWillEnterForeground() {}

    /// Runs the program; returns the exit status.
    int run();
};

}  // namespace eng
