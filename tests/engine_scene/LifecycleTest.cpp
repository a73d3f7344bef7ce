// Lifecycle hooks with and without transitions, per-node pause, work held until a node enters, cleanup.
#include <gtest/gtest.h>

#include "engine/action/ActionInterval.h"
#include "engine/action/ActionMove.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/app/TransitionFade.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine_scene/Recorder.h"

using namespace eng;
using test::Log;

namespace {

// Checks the order of lifecycle hooks and what happens to timers and actions as nodes enter, pause
// and leave. Recording scenes, layers and nodes append "name:hook" entries to one shared log,
// which tests compare with an exact list, often after clearing it to look at a single step. Scene
// changes wait for the next frame boundary, so each takes a harness step before its hooks appear.
// The timing tests count frames of 1/60 s and rely on an action's first step counting 0 s, while a
// timer counts that frame in full.
class LifecycleTest : public ::testing::Test {
protected:
    /// Shows `scene` (without transition) and runs the frame that applies it.
    void show(Scene* scene) {
        Director::getInstance()->replaceScene(scene);
        harness.step();
    }
    // Members are destroyed in reverse order, so declaring the log first is what lets it live
    // longer.
    Log log;  // outlives the harness, whose reset still records exits
    Harness harness;
};

}  // namespace

TEST_F(LifecycleTest, SceneShownWithoutTransitionEntersThenFinishes) {
    auto* scene = test::RecScene::create("scene", &log);
    auto* layer = test::RecLayer::create("layer", &log);
    layer->addChild(test::RecNode::create("leaf", &log));
    scene->addChild(layer);
    EXPECT_TRUE(log.empty());

    Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(log.empty()) << "the scene enters at the frame boundary";
    harness.step();
    // Two separate passes, parents before children: the leaf has entered before the scene gets its
    // finish.
    EXPECT_EQ(log, (Log{"scene:enter", "layer:enter", "leaf:enter", "scene:finish", "layer:finish",
                        "leaf:finish"}));
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(layer->getChildren().at(0)->isRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
}

TEST_F(LifecycleTest, ChildAddedToARunningParentEntersAtOnce) {
    auto* scene = test::RecScene::create("scene", &log);
    show(scene);
    log.clear();
    auto* child = test::RecNode::create("child", &log);
    child->addChild(test::RecNode::create("grand", &log));
    scene->addChild(child);
    // The parent has already finished entering, so the new subtree gets both passes within
    // addChild, with no frame step between.
    EXPECT_EQ(log, (Log{"child:enter", "grand:enter", "child:finish", "grand:finish"}));
}

TEST_F(LifecycleTest, ChildAddedBeforeTheParentsEnterTransitionFinishesWaitsForIt) {
    auto* first = test::RecScene::create("first", &log);
    show(first);
    auto* second = test::RecScene::create("second", &log);
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, second, Color3B(87, 213, 201)));
    // Starts the fade: the second scene is running from here on but has not had its finish hook.
    harness.step();
    ASSERT_TRUE(second->isRunning());
    log.clear();

    second->addChild(test::RecNode::create("early", &log));
    EXPECT_EQ(log, (Log{"early:enter"}));
    log.clear();
    // The fade lasts 0.4 s, or 24 frames, so 30 go past its end. The waiting child then gets its
    // finish along with its scene, after the old scene has been cleaned up.
    harness.step(30);
    EXPECT_EQ(log, (Log{"first:exit", "first:cleanup", "second:finish", "early:finish"}));

    log.clear();
    second->addChild(test::RecNode::create("late", &log));
    EXPECT_EQ(log, (Log{"late:enter", "late:finish"}));
}

TEST_F(LifecycleTest, RemovingARunningChildExitsThenCleansUpWhenAsked) {
    auto* scene = test::RecScene::create("scene", &log);
    RefPtr<Node> a = test::RecNode::create("a", &log);  // held: removal releases the parent's reference
    auto* b = test::RecNode::create("b", &log);
    a->addChild(test::RecNode::create("a1", &log));
    scene->addChild(a);
    scene->addChild(b);
    show(scene);

    log.clear();
    a->removeFromParent();
    // Without an argument, removal also cleans up. Each of the three passes covers the whole
    // subtree before the next begins, so a1 starts to exit before a has exited.
    EXPECT_EQ(log, (Log{"a:exitStart", "a1:exitStart", "a:exit", "a1:exit", "a:cleanup", "a1:cleanup"}));
    EXPECT_FALSE(a->isRunning());

    log.clear();
    // The parent's reference goes with the removal, so this one keeps b valid until the release
    // below.
    b->retain();
    scene->removeChild(b, false);
    EXPECT_EQ(log, (Log{"b:exitStart", "b:exit"}));
    b->release();
}

TEST_F(LifecycleTest, CleanupStopsActionsAndTimersOfAllDescendants) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    show(scene);
    int calls = 0;
    parent->schedule([&](float) { ++calls; }, "p");
    child->schedule([&](float) { ++calls; }, "c");
    // Both actions last 1 s, so they are still running when the parent is removed one frame later;
    // finished ones would make the zero counts below prove nothing.
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    parent->runAction(DelayTime::create(1));
    harness.step();
    // One tick from each of the two timers.
    EXPECT_EQ(calls, 2);

    // Keeps the parent, and through it the child, alive to be questioned after leaving the scene.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(child->isScheduled("c"));
    EXPECT_FALSE(parent->isScheduled("p"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    parent->release();
}

TEST_F(LifecycleTest, PausedNodeTimerAndActionHoldAndResumeWhereTheyWere) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    show(scene);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick", 0.5f);
    // 60 units in 1 s is one unit per frame, so positions below read as frames counted by the
    // action.
    node->runAction(MoveTo::create(1, Vec2(60, 0)));

    harness.step(16);  // the move's first step counts 0, then 15 frames of 1/60 s
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    node->pause();
    EXPECT_TRUE(node->isPaused());
    // Long enough for the timer to fire and the move to end if the pause held back neither.
    harness.step(60);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_EQ(calls, 0);
    node->resume();
    // The move goes on from 15 to 15 + 14 = 29, one behind the timer's 30 frames because of its
    // first step of 0 s.
    harness.step(14);  // 16 + 14 frames of timer time = 0.5 s
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 29, 1e-3);
    // 29 + 31 = 60 frames bring the move to its end, where the action is taken off the node.
    harness.step(31);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(LifecycleTest, PauseIsNotRecursiveAndChildrenOfPausedParentsRun) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    scene->addChild(parent);
    show(scene);
    // Paused before the child is added, so the child enters under a parent that is already paused.
    parent->pause();
    Node* child = Node::create();
    parent->addChild(child);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "tick");
    harness.step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(child->isPaused());
}

TEST_F(LifecycleTest, WorkScheduledBeforeANodeEntersStartsWhenItEnters) {
    Scene* scene = Scene::create();
    show(scene);
    RefPtr<Node> node = Node::create();  // held: nothing else keeps it before it joins the scene
    int calls = 0;
    float firstDt = -1;
    node->schedule(
        [&](float dt) {
            if (calls++ == 0) firstDt = dt;
        },
        "tick", 0.05f);
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // A full second, longer than both the timer's 0.05 s and the move's 0.5 s: had either run off
    // stage, it would show here.
    harness.step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getPositionX(), 0);

    scene->addChild(node);
    // Three frames make 0.05 s, just one timer call, and its dt leaves out the second spent
    // waiting. The move covers one unit per frame and its first step counts 0, so it stands at 2.
    harness.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(firstDt, 0.05f, 1e-4);
    EXPECT_NEAR(node->getPositionX(), 2 * 30.0f / 30, 1e-3);

    // Off stage it stops again.
    node->removeFromParentAndCleanup(false);
    const float x = node->getPositionX();
    // Ten frames would bring three more timer calls and further movement if the removed node still
    // ran.
    harness.step(10);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, ReplacementWithoutTransitionOrder) {
    auto* first = test::RecScene::create("first", &log);
    first->addChild(test::RecNode::create("f1", &log));
    show(first);
    log.clear();
    auto* second = test::RecScene::create("second", &log);
    Director::getInstance()->replaceScene(second);
    // The request alone touches neither scene; the hooks run in the step that follows.
    EXPECT_TRUE(log.empty());
    harness.step();
    // The old scene is left and cleaned up entirely before the new one enters, so the two never
    // run together here.
    EXPECT_EQ(log, (Log{"first:exitStart", "f1:exitStart", "first:exit", "f1:exit", "first:cleanup",
                        "f1:cleanup", "second:enter", "second:finish"}));
}

TEST_F(LifecycleTest, ReplacementWithTransitionOrder) {
    auto* first = test::RecScene::create("first", &log);
    show(first);
    log.clear();
    auto* second = test::RecScene::create("second", &log);
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, second));
    harness.step();
    EXPECT_EQ(log, (Log{"first:exitStart", "second:enter"}));
    // Unlike a plain replacement, both scenes run during the fade; the old one has only begun to
    // exit.
    EXPECT_TRUE(first->isRunning());
    log.clear();
    // After the step that started it, 0.4 s takes 24 more frames. The first 23 call no hook, and
    // the 24th ends the old scene and finishes the new one.
    harness.step(23);
    EXPECT_TRUE(log.empty());
    harness.step();
    EXPECT_EQ(log, (Log{"first:exit", "first:cleanup", "second:finish"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
}

TEST_F(LifecycleTest, ResetEndsTheRunningScene) {
    auto* scene = test::RecScene::create("scene", &log);
    show(scene);
    log.clear();
    Director::getInstance()->reset();
    // No frame is stepped: reset runs the exit and cleanup hooks before it returns.
    EXPECT_EQ(log, (Log{"scene:exitStart", "scene:exit", "scene:cleanup"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}
