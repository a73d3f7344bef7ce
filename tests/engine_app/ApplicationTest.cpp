// The application hooks and the main loop.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/Scene.h"
#include "engine_app/Support.h"

using namespace eng;
using test::Log;

namespace {

/// A headless view that quits after a number of polls.
class CountingView : public View {
public:
    static CountingView* create(int polls, Log* log) {
        auto* view = createAutoreleased<CountingView>("counting", Size(1136, 640));
        if (view) {
            view->polls_ = polls;
            view->log_ = log;
        }
        return view;
    }
    bool pollEvents() override {
        log_->push_back("poll");
        // Counts down before comparing, so a view made with 3 answers true three times and false
        // on the fourth poll; one made with 0 quits on its first poll.
        return --polls_ >= 0;
    }
    void swapBuffers() override { log_->push_back("swap"); }

private:
    int polls_ = 0;
    // Borrowed from the fixture, whose TearDown takes the view off the director while the log
    // still exists.
    Log* log_ = nullptr;
};

class TestApp : public Application {
public:
    explicit TestApp(Log* log, int polls, bool launch = true) : log_(log), polls_(polls), launch_(launch) {}
    void initGLContextAttrs() override {
        log_->push_back("attrs");
        View::setContextAttrs(ContextAttrs{8, 8, 8, 8, 24, 8});
    }
    bool applicationDidFinishLaunching() override {
        log_->push_back("launch");
        // Gives up before touching the director, so a failed launch leaves neither a view nor a
        // scene behind.
        if (!launch_) return false;
        Director* d = Director::getInstance();
        // SetUp has cleared the view, so each launch makes its own CountingView with its own poll
        // count.
        if (!d->getOpenGLView()) d->setOpenGLView(CountingView::create(polls_, log_));
        d->getOpenGLView()->setDesignResolutionSize(568, 320, ResolutionPolicy::NO_BORDER);
        d->setAnimationInterval(1.0 / 500);
        d->runWithScene(test::RecScene::create("scene", log_));
        return true;
    }

private:
    Log* log_;
    int polls_;
    bool launch_;
};

// The director is one instance shared by all tests in the process, so its state and its view are
// cleared on both sides of each test.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        Director::getInstance()->setOpenGLView(nullptr);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Director::getInstance()->setOpenGLView(nullptr);
    }
    Log log;
};

}  // namespace

// The first three polls succeed and each is followed by a swap; the scene enters within the first
// of these frames. The fourth poll fails, yet one more frame runs to take the scene down, without
// a swap. That makes 4 frames in total but only 3 swaps.
TEST_F(ApplicationTest, RunLaunchesLoopsAndEndsCleanlyWhenTheViewQuits) {
    TestApp app(&log, 3);
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(log,
              (Log{"attrs", "launch", "poll", "scene:enter", "scene:finish", "swap", "poll", "swap", "poll",
                   "swap", "poll", "scene:exitStart", "scene:exit", "scene:cleanup", "scene:destroyed"}));
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 4u);
}

TEST_F(ApplicationTest, RunReturnsWhenTheDirectorEnds) {
    TestApp app(&log, 1000);
    // The scheduler itself is the target, so the timer belongs to no node and can be set before
    // run() creates the scene. With 1000 polls available, a total below 10 frames shows that end()
    // stopped the loop and not the view.
    Director::getInstance()->getScheduler()->schedule([](float) { Director::getInstance()->end(); },
                                                      Director::getInstance()->getScheduler(), 0, 2, 0, false,
                                                      "end");
    EXPECT_EQ(app.run(), 0);
    EXPECT_LT(Director::getInstance()->getTotalFrames(), 10u);
    EXPECT_EQ(log.back(), "scene:destroyed");
}

TEST_F(ApplicationTest, FailedLaunchStops) {
    TestApp app(&log, 3, false);
    // A refused launch shows as exit code 1, and the log has no poll because the loop is not
    // entered.
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(log, (Log{"attrs", "launch"}));
}

// The inner scope ends the application's life before the second check: its destructor has to clear
// the registration, or getInstance() would return a pointer to a dead object.
TEST_F(ApplicationTest, OnlyOneApplicationIsRegistered) {
    {
        TestApp app(&log, 0);
        EXPECT_EQ(Application::getInstance(), &app);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
