// Director: scene changes at the frame boundary, the fade transition, the loop, the overlay, end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/ActionMove.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/app/TransitionFade.h"
#include "engine/app/View.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Node.h"
#include "engine_app/Support.h"

using namespace eng;
using test::Log;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    Director* director() { return Director::getInstance(); }
    // replaceScene only records the request, and the change happens at the end of a frame, so one
    // step is needed before the scene is running.
    void show(Scene* scene) {
        director()->replaceScene(scene);
        harness.step();
    }
    Log log;
    // Declared after the log so that it is destroyed first: the recording scenes hold a pointer to
    // the log.
    Harness harness;
};

}  // namespace

// The frame is 1136x640 pixels and the design 568x320 points, which gives the scale factor 1136 /
// 568 = 2.
TEST_F(DirectorTest, WindowSizeIsTheDesignSize) {
    EXPECT_EQ(director()->getWinSize(), Size(568, 320));
    EXPECT_EQ(director()->getWinSizeInPixels(), Size(1136, 640));
    EXPECT_EQ(director()->getContentScaleFactor(), 2);
    EXPECT_EQ(director()->getVisibleSize(), Size(568, 320));
    director()->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
    director()->setDisplayStats(false);
    EXPECT_FALSE(director()->isDisplayStats());
}

// Until the step the old scene stays the running one, whatever has been requested. Scene "a" is
// displaced while still pending, so it gets no enter or exit and logs only its destruction, after
// "b" has taken over.
TEST_F(DirectorTest, TheLastReplacementBeforeTheBoundaryWins) {
    auto* first = test::RecScene::create("first", &log);
    show(first);
    log.clear();
    director()->replaceScene(test::RecScene::create("a", &log));
    director()->replaceScene(test::RecScene::create("b", &log));
    EXPECT_EQ(director()->getRunningScene(), first);
    harness.step();
    EXPECT_EQ(log, (Log{"first:exitStart", "first:exit", "first:cleanup", "first:destroyed", "b:enter",
                        "b:finish", "a:destroyed"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
}

TEST_F(DirectorTest, RunningScenesIsHeldAndReleasedAfterItsExit) {
    auto* scene = test::RecScene::create("scene", &log);
    show(scene);
    // The reference from creation is gone once the frame has ended, so the one left is the
    // director's. Dropping it after the cleanup is what destroys the scene.
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    log.clear();
    show(Scene::create());
    EXPECT_EQ(log, (Log{"scene:exitStart", "scene:exit", "scene:cleanup", "scene:destroyed"}));
}

// A step is 1/60 s, so a fade of 0.4 s lasts 24 frames. The old scene gets exitStart and the new
// one enter when the fade begins; exit, cleanup and finish wait until it ends.
TEST_F(DirectorTest, FadeTransitionTimingAndLifecycle) {
    auto* first = test::RecScene::create("first", &log);
    show(first);
    auto* second = test::RecScene::create("second", &log);
    int firstTicks = 0, secondTicks = 0;
    first->schedule([&](float) { ++firstTicks; }, "tick");
    second->schedule([&](float) { ++secondTicks; }, "tick");
    log.clear();
    auto* fade = TransitionFade::create(0.4f, second, Color3B(87, 213, 201));
    director()->replaceScene(fade);
    harness.step();
    EXPECT_EQ(log, (Log{"first:exitStart", "second:enter"}));
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(fade->getOutScene(), first);
    EXPECT_EQ(fade->getInScene(), second);

    log.clear();
    // One frame short of the end, so nothing may be logged yet. The old scene has 1 + 23 ticks
    // because its timer had already run in the frame that began the fade; the new one entered at
    // the end of that frame and has 23.
    harness.step(23);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(firstTicks, 24) << "the old scene keeps running";
    EXPECT_EQ(secondTicks, 23) << "the new scene counts from its enter";
    harness.step();
    EXPECT_EQ(log, (Log{"first:exit", "first:cleanup", "first:destroyed", "second:finish"}));
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_FALSE(director()->isInTransition());
    harness.step();
    // 23 ticks, one in the frame that ended the fade and one now: the new scene's timer misses no
    // frame when it takes over from the transition.
    EXPECT_EQ(secondTicks, 25);
}

TEST_F(DirectorTest, FadeDrawsTheOldSceneThenTheNewUnderAColourQuad) {
    test::RecRenderer renderer;
    harness.setRenderer(&renderer);
    show(test::RecScene::create("old", nullptr));
    auto* fade = TransitionFade::create(0.4f, test::RecScene::create("new", nullptr), Color3B(87, 213, 201));
    director()->replaceScene(fade);
    harness.step();

    struct Frame {
        int steps;  // frames to run before drawing
        const char* scene;
        int alpha;  // -1: no quad
    };
    // Steps are counted from the row before, and 6 of 24 frames is a quarter of the fade. Alpha
    // climbs to 255 at the midpoint, where the scenes are swapped behind the opaque quad, then
    // falls again. At 0.25 it is 127.5, hence the tolerance of 1 below.
    const Frame frames[] = {
        {0, "scene old", 0},   {6, "scene old", 128},  // progress 0.25
        {6, "scene new", 255},                         // 0.5
        {6, "scene new", 128},                         // 0.75
        {6, "scene new", -1},                          // done: the new scene alone
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.steps);
        harness.step(f.steps);
        renderer.lines.clear();
        harness.drawFrame();
        // The lines are begin, scene, quad and end, or three without the quad. This is an ASSERT
        // because the checks below index into the list.
        ASSERT_EQ(renderer.lines.size(), f.alpha < 0 ? 3u : 4u);
        EXPECT_EQ(renderer.lines[1], f.scene);
        if (f.alpha >= 0) {
            EXPECT_EQ(renderer.lines[2].rfind("quad 87 213 201 ", 0), 0u) << renderer.lines[2];
            // The prefix "quad 87 213 201 " is 16 characters long, so the rest of the line starts
            // with the alpha.
            EXPECT_NEAR(std::stoi(renderer.lines[2].substr(16)), f.alpha, 1);
        }
    }
    // The harness is a fixture member and outlives this local renderer, so it has to let go of it
    // first.
    harness.setRenderer(nullptr);
}

TEST_F(DirectorTest, FadeQuadCoversTheWindowInDesignPoints) {
    test::RecRenderer renderer;
    harness.setRenderer(&renderer);
    show(Scene::create());
    director()->replaceScene(TransitionFade::create(0.4f, Scene::create()));
    harness.step(3);
    harness.drawFrame();
    EXPECT_EQ(renderer.lastQuad, Rect(0, 0, 568, 320));
    // The view transform maps design points to frame pixels, y down.
    EXPECT_EQ(renderer.view.apply(Vec2(0, 0)), Vec2(0, 640));
    // The far corner gives x = 568 * 2 = 1136 and y = 640 - 320 * 2 = 0. Together with the origin
    // this pins both the scale and the flip of the y axis.
    EXPECT_EQ(renderer.view.apply(Vec2(568, 320)), Vec2(1136, 0));
}

// Five frames into a fade of 24, both scenes are still alive. The first got its exitStart when the
// fade began and is not sent it again; the second has entered but never gets its finish. Both
// exits come before either cleanup, and the third scene enters only when both are destroyed.
TEST_F(DirectorTest, ReplacingDuringATransitionEndsBothScenes) {
    show(test::RecScene::create("first", &log));
    director()->replaceScene(TransitionFade::create(0.4f, test::RecScene::create("second", &log)));
    harness.step(5);
    log.clear();
    director()->replaceScene(test::RecScene::create("third", &log));
    harness.step();
    EXPECT_EQ(log, (Log{"second:exitStart", "first:exit", "second:exit", "first:cleanup", "first:destroyed",
                        "second:cleanup", "second:destroyed", "third:enter", "third:finish"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "third");
}

// A plain scene draws nothing of its own, so each drawn frame leaves just a begin and an end, and
// two steps leave two pairs.
TEST_F(DirectorTest, HarnessDrawsOnlyWhenAskedWhileTheRealLoopDrawsEveryFrame) {
    test::RecRenderer renderer;
    harness.setRenderer(&renderer);
    show(Scene::create());
    harness.step(3);
    EXPECT_TRUE(renderer.lines.empty());
    director()->setDrawEachFrame(true);
    harness.step(2);
    EXPECT_EQ(renderer.lines, (Log{"begin", "end", "begin", "end"}));
    harness.setRenderer(nullptr);
}

// Entries 0 and 1 of dts come from before the stop, 2 and 3 from after the restart. The zero in
// entry 2 keeps the time spent stopped from reaching actions and timers as one big jump; entry 3
// is an ordinary frame again.
TEST_F(DirectorTest, StoppedLoopFreezesActionsAndTimersAndRestartsWithDtZero) {
    show(Scene::create());
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    int ticks = 0;
    std::vector<float> dts;
    node->schedule(
        [&](float dt) {
            ++ticks;
            dts.push_back(dt);
        },
        "tick");
    harness.step(2);
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    harness.step(5);
    EXPECT_EQ(ticks, 2);
    director()->startAnimation();
    harness.step(2);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(dts[2], 0);
    EXPECT_FLOAT_EQ(dts[3], 1 / 60.f);
}

TEST_F(DirectorTest, StalledFrameIsPassedOnAsTheLongestFrame) {
    show(Scene::create());
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, "tick");
    harness.step();
    // The list covers values above the limit, the limit itself, which passes unchanged, and a
    // value below it, which must not be raised. Both the director's own delta and the one handed
    // to timers are checked.
    for (float stall : {2.0f, 30.0f, Director::MAX_DELTA_TIME, 0.05f}) {
        harness.step(1, stall);
        EXPECT_FLOAT_EQ(director()->getDeltaTime(), std::min(stall, Director::MAX_DELTA_TIME)) << stall;
        EXPECT_FLOAT_EQ(dts.back(), std::min(stall, Director::MAX_DELTA_TIME)) << stall;
    }
    // A move of a second needs ten such frames, however long each of them really took.
    node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    harness.step();  // the first step of an action counts no time
    // Nine frames of 30 s each count as 0.1 s, so the move is 0.9 done and stands at 90; the tenth
    // completes it.
    harness.step(9, 30.0f);
    EXPECT_NEAR(node->getPositionX(), 90, 1e-3);
    harness.step(1, 30.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(DirectorTest, EndExitsAndCleansUpTheSceneAndClosesTheView) {
    auto* scene = test::RecScene::create("scene", &log);
    show(scene);
    log.clear();
    // end() is only a request: the director is not ended until the next frame, which takes the
    // scene down and closes the view. Code that calls it from within a frame therefore still has
    // its scene.
    director()->end();
    EXPECT_FALSE(director()->isEnded());
    harness.step();
    EXPECT_EQ(log, (Log{"scene:exitStart", "scene:exit", "scene:cleanup", "scene:destroyed"}));
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(harness.view()->isOpen());
    harness.step();  // frames after the end do nothing
}

TEST_F(DirectorTest, SceneChangeAppliesAfterActionsAndTimersOfTheFrame) {
    auto* first = test::RecScene::create("first", &log);
    show(first);
    log.clear();
    // The timer fires once, and its callback replaces the very scene that owns it. That scene's
    // exit is logged only after the timer, in the same step, so the callback does not lose its
    // owner while running.
    first->schedule(
        [&](float) {
            log.push_back("timer");
            director()->replaceScene(test::RecScene::create("next", &log));
        },
        "change", 0, 0);
    harness.step();
    EXPECT_EQ(log, (Log{"timer", "first:exitStart", "first:exit", "first:cleanup", "first:destroyed",
                        "next:enter", "next:finish"}));
}

// Leaves behind one of each kind of state: a running scene, a pending one, a node timer and a
// stopped loop. The running scene gets its full exit sequence, while the pending one, never
// entered, is just destroyed.
TEST_F(DirectorTest, ResetMakesTestCasesIndependent) {
    show(test::RecScene::create("scene", &log));
    director()->replaceScene(test::RecScene::create("pending", &log));
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    node->schedule([](float) {}, "tick");
    director()->stopAnimation();
    log.clear();
    director()->reset();
    // The pending scene was made this frame: the pool frees it when reset drains it.
    EXPECT_EQ(
        log, (Log{"scene:exitStart", "scene:exit", "scene:cleanup", "scene:destroyed", "pending:destroyed"}));
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

namespace {

// Counts the keys and touch beginnings that reach `node`; claims the touches.
struct InputCount {
    // The callbacks capture this, so the listeners keep counting into the object that registered
    // them and a copy would stay unchanged.
    explicit InputCount(Node* node) {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode, Event*) { ++keys_; };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
        auto* touches = EventListenerTouchOneByOne::create();
        // The comma expression counts first and then returns true. Claiming the touch is what
        // later brings its cancellation to this same listener.
        touches->onTouchBegan = [this](Touch*, Event*) { return ++began, true; };
        touches->onTouchCancelled = [this](Touch*, Event*) { ++cancelled; };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, node);
    }
    int keys_ = 0, began = 0, cancelled = 0;
};

}  // namespace

// The platform's modal dialog: drawn over whatever scene runs, through a scene change and a transition,
// and the only one to get input while it is up.
TEST_F(DirectorTest, TheOverlayIsDrawnOnTopTakesTheInputAndOutlivesSceneChanges) {
    test::RecRenderer renderer;
    harness.setRenderer(&renderer);
    auto* game = test::RecScene::create("game", &log);
    show(game);
    InputCount gameInput(game);
    harness.touchBegan(1, Vec2(10, 10));  // held while the overlay goes up
    harness.step();

    // Held here as well as by the director, so the overlay survives its removal at the end of the
    // test, where the log shows exit and cleanup but no destruction.
    RefPtr<test::RecScene> overlay(test::RecScene::create("overlay", &log));
    InputCount overlayInput(overlay.get());
    log.clear();
    // Unlike replaceScene this acts at once: the enter and the cancelled touch are checked without
    // a step in between.
    director()->setOverlay(overlay.get());
    EXPECT_EQ(log, Log{"overlay:enter"});
    EXPECT_EQ(gameInput.cancelled, 1);  // cancelled where it began
    // Touch 1 has already been cancelled for the game. Touch 2 and the key go to the overlay
    // alone, so the game's count of begun touches stays at the 1 it had from touch 1.
    harness.touchEnded(1, Vec2(10, 10));
    harness.keyReleased(KeyCode::KEY_ESCAPE);
    harness.touchBegan(2, Vec2(10, 10));
    harness.step();
    EXPECT_EQ(overlayInput.keys_, 1);
    EXPECT_EQ(overlayInput.began, 1);
    EXPECT_EQ(gameInput.keys_, 0);
    EXPECT_EQ(gameInput.began, 1);

    director()->replaceScene(
        TransitionFade::create(0.4f, test::RecScene::create("next", nullptr), Color3B(0, 0, 0)));
    harness.step(3);
    harness.keyReleased(KeyCode::KEY_ESCAPE);  // a transition drops the scenes' input, not the overlay's
    harness.step();
    EXPECT_EQ(overlayInput.keys_, 2);
    renderer.lines.clear();
    harness.drawFrame();
    EXPECT_EQ(renderer.lines.back(), "end");
    // The last line before "end" is the last thing drawn, so the overlay lies above both the scene
    // and the fade's quad.
    EXPECT_EQ(renderer.lines[renderer.lines.size() - 2], "scene overlay");

    log.clear();
    director()->setOverlay(nullptr);
    EXPECT_EQ(log, (Log{"overlay:exit", "overlay:cleanup"}));
    EXPECT_EQ(overlayInput.cancelled, 1);  // touch 2 was still down on it
    harness.setRenderer(nullptr);
}

// While the overlay is up the scenes stand still under it (their nodes' actions and timers wait), as a
// platform dialog that blocks the loop would hold them; the overlay's own nodes and the timers of other
// targets (the platform's deferred calls, the global ones) run on; once it is down the scene goes on from
// where it stood.
TEST_F(DirectorTest, TheOverlayHoldsTheScenesWhileItsOwnNodesAndOtherTimersRunOn) {
    // A timer target that is not a node, so it belongs neither to the scene nor to the overlay.
    struct Target : Ref {};
    auto* game = test::RecScene::create("game", &log);
    show(game);
    Node* mover = Node::create();
    game->addChild(mover);
    mover->runAction(MoveBy::create(1, Vec2(60, 0)));
    int sceneTicks = 0, otherTicks = 0;
    mover->schedule([&sceneTicks](float) { ++sceneTicks; }, "tick");
    Target other;
    director()->getScheduler()->schedule([&otherTicks](float) { ++otherTicks; }, &other, 0, false, "tick");
    harness.step(6);
    const float x = mover->getPosition().x;
    const int ticks = sceneTicks;
    // Without this, the check that the mover stands still would also pass for one that had never
    // started.
    ASSERT_GT(x, 0);

    RefPtr<Node> overlay(Node::create());
    Node* spinner = Node::create();
    overlay->addChild(spinner);
    spinner->runAction(MoveBy::create(1, Vec2(0, 60)));
    director()->setOverlay(overlay.get());
    const int othersBefore = otherTicks;
    // 120 frames are 2 s, twice the length of either move: the spinner reaches its full 60, and a
    // mover that was not held would have finished as well.
    harness.step(120);
    EXPECT_FLOAT_EQ(mover->getPosition().x, x);
    EXPECT_EQ(sceneTicks, ticks);
    EXPECT_EQ(otherTicks, othersBefore + 120);
    EXPECT_FLOAT_EQ(spinner->getPosition().y, 60);

    director()->setOverlay(nullptr);
    harness.step(6);
    // Six frames give six points: the 120 held frames are not caught up, and no frame is lost to
    // restarting the action.
    EXPECT_NEAR(mover->getPosition().x, x + 6, 0.01);  // one point a frame, as before the hold
    EXPECT_EQ(sceneTicks, ticks + 6);
    // The target and the counter are locals while the scheduler belongs to the director and lives
    // on, so the timer has to go before they do.
    director()->getScheduler()->unscheduleAllForTarget(&other);
}
