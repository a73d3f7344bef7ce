// Touch and key dispatch: claiming, swallowing, priority by scene graph, changes during dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/app/TransitionFade.h"
#include "engine/app/View.h"
#include "engine/core/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

using namespace eng;
using Calls = std::vector<std::string>;

namespace {

// Gives each test a running scene and a record of listener calls. Input goes in through the
// harness and reaches the listeners when a frame is stepped, so a test queues input, steps, then
// reads `calls`.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    /// A one-by-one listener on `node` recording its calls as "name:phase".
    EventListenerTouchOneByOne* touchListener(Node* node, const std::string& name, bool claim = true,
                                              bool swallow = true) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // Captures by copy: `name` and `claim` are gone by the time a touch arrives. `this` gives
        // access to `calls`, so the listener must not be called after the fixture is destroyed.
        listener->onTouchBegan = [=, this](Touch*, Event*) {
            calls.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [=, this](Touch*, Event*) { calls.push_back(name + ":moved"); };
        listener->onTouchEnded = [=, this](Touch*, Event*) { calls.push_back(name + ":ended"); };
        listener->onTouchCancelled = [=, this](Touch*, Event*) { calls.push_back(name + ":cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    /// A layer added to the scene at `z`.
    Layer* layer(int z) {
        Layer* l = Layer::create();
        scene->addChild(l, z);
        return l;
    }
    // Both phases are queued before the one step, so a tap begins and ends within a single frame.
    void tap(Vec2 p = {100, 100}, intptr_t id = 1) {
        harness.touchBegan(id, p);
        harness.touchEnded(id, p);
        harness.step();
    }

    Calls calls;
    Harness harness;
    Scene* scene = nullptr;
};

}  // namespace

// The layer with the higher z is asked first. It claims and swallows, so "bottom" is never asked,
// and the three phases queued in one frame arrive in their order.
TEST_F(EventTest, TopmostListenerClaimsAndSwallows) {
    touchListener(layer(0), "bottom");
    touchListener(layer(1), "top");
    harness.touchBegan(1, {10, 10});
    harness.touchMoved(1, {20, 10});
    harness.touchEnded(1, {30, 10});
    EXPECT_TRUE(calls.empty()) << "input waits for the next frame";
    harness.step();
    EXPECT_EQ(calls, (Calls{"top:began", "top:moved", "top:ended"}));
}

// "top" has swallowing on, but returning false from onTouchBegan makes it count for nothing: the
// touch goes on to "bottom", and only the claimer hears the end.
TEST_F(EventTest, RefusedTouchGoesOnAndMovesGoOnlyToTheClaimer) {
    touchListener(layer(0), "bottom");
    touchListener(layer(1), "top", false);
    tap();
    EXPECT_EQ(calls, (Calls{"top:began", "bottom:began", "bottom:ended"}));
}

// "top" claims but lets the touch through, so both become claimers. Each later phase then goes to
// both, again from the top down.
TEST_F(EventTest, WithoutSwallowingEveryClaimerGetsTheTouch) {
    touchListener(layer(0), "bottom");
    touchListener(layer(1), "top", true, false);
    tap();
    EXPECT_EQ(calls, (Calls{"top:began", "bottom:began", "top:ended", "bottom:ended"}));
}

// Every listener refuses, so one tap asks them all and shows the whole order. Drawing goes scene,
// back (z -1), parent, front, front2, above: a child with a negative z comes before its parent,
// and equal z keeps the order of adding. The calls are that list read backwards.
TEST_F(EventTest, PriorityIsTheReverseOfTheDrawingOrder) {
    Layer* parent = layer(0);
    Node* front = Node::create();
    Node* back = Node::create();
    Node* front2 = Node::create();
    parent->addChild(front, 1);
    parent->addChild(back, -1);
    parent->addChild(front2, 1);
    Layer* above = layer(0);  // added later at the same z: drawn after the parent's subtree
    touchListener(parent, "parent", false);
    touchListener(front, "front", false);
    touchListener(back, "back", false);
    touchListener(front2, "front2", false);
    touchListener(above, "above", false);
    touchListener(scene, "scene", false);
    tap();
    EXPECT_EQ(calls, (Calls{"above:began", "front2:began", "front:began", "parent:began", "back:began",
                            "scene:began"}));

    // A reorder changes the priority at the next dispatch.
    calls.clear();
    // At z 5 the parent's whole subtree moves over "above", so its last drawn child, front2, is
    // now asked first.
    scene->reorderChild(parent, 5);
    tap();
    EXPECT_EQ(calls[0], "front2:began");
}

// The top listener changes the list while the dispatcher is walking it. The removed listener must
// be skipped though its turn had not come, and the added one, despite its higher z, must not join
// the touch under way.
TEST_F(EventTest, ListenerRemovedDuringDispatchGetsNoFurtherCallsAndNewOnesWait) {
    Layer* bottom = layer(0);
    Layer* top = layer(1);
    EventListenerTouchOneByOne* bottomListener = touchListener(bottom, "bottom", true, false);
    auto* topListener = EventListenerTouchOneByOne::create();
    topListener->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("top:began");
        dispatcher()->removeEventListener(bottomListener);
        touchListener(layer(2), "added");
        // Refused on purpose: the touch would go on to "bottom" if that were still registered.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(topListener, top);
    tap();
    EXPECT_EQ(calls, (Calls{"top:began"}));
    calls.clear();
    tap();
    // The listener added at z 2 now claims and swallows, so the top one at z 1 is not asked and
    // does not add another.
    EXPECT_EQ(calls, (Calls{"added:began", "added:ended"}));
}

// The callback goes on running after its own listener is removed, so the listener and the function
// stored in it must outlive the call. The claim it returns afterwards has no effect: "ended" is
// not recorded.
TEST_F(EventTest, ListenerRemovingItselfWhileHandlingIsSafe) {
    Layer* l = layer(0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&, listener](Touch*, Event*) {
        calls.push_back("began");
        dispatcher()->removeEventListener(listener);
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { calls.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    tap();
    EXPECT_EQ(calls, (Calls{"began"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

// The paused and disabled listeners lie above "live" and would swallow the tap if they were
// active, so "live" getting it shows that they are passed over.
TEST_F(EventTest, ListenersOfNodesNotRunningPausedOrDisabledAreInactive) {
    Layer* offStage = Layer::create();
    // No parent holds this layer until it is added to the scene below, so the test keeps a
    // reference across the frames stepped before that.
    offStage->retain();
    touchListener(offStage, "off");
    Layer* paused = layer(3);
    touchListener(paused, "paused");
    paused->pause();
    Layer* disabled = layer(2);
    touchListener(disabled, "disabled")->setEnabled(false);
    touchListener(layer(0), "live");
    tap();
    EXPECT_EQ(calls, (Calls{"live:began", "live:ended"}));

    calls.clear();
    scene->addChild(offStage, 4);
    paused->resume();
    tap();
    // Both layers are active again, but "off" at z 4 lies over "paused" at z 3 and swallows the
    // tap.
    EXPECT_EQ(calls, (Calls{"off:began", "off:ended"}));
    offStage->release();
}

// The move and the end that come during the pause are lost, not kept for later: after the resume
// only a new touch is delivered. The first "began" therefore has no "ended" of its own.
TEST_F(EventTest, ClaimerPausedAfterClaimingGetsNoFurtherCallsForThatTouch) {
    Layer* l = layer(0);
    touchListener(l, "layer");
    harness.touchBegan(1, {5, 5});
    harness.step();
    l->pause();
    harness.touchMoved(1, {6, 5});
    harness.touchEnded(1, {7, 5});
    harness.step();
    l->resume();
    tap();
    EXPECT_EQ(calls, (Calls{"layer:began", "layer:began", "layer:ended"}));
}

// One Touch object serves a finger from began to ended, so a listener may recognise it by its
// pointer. Each phase is stepped in its own frame to show that the object also lasts between
// frames.
TEST_F(EventTest, TouchKeepsItsIdentityAndLocationsFromBeganToEnded) {
    Layer* l = layer(0);
    std::vector<Touch*> seen;
    std::vector<Vec2> locations;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event* e) {
        seen.push_back(t);
        locations.push_back(t->getLocation());
        EXPECT_EQ(e->getCurrentTarget(), l);
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t);
        // The touch is at (120, 60) by now; the previous location is the one of the phase before.
        EXPECT_EQ(t->getPreviousLocation(), Vec2(100, 50));
    };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        seen.push_back(t);
        locations.push_back(t->getLocation());
        // The start stays where the touch began, whatever moves came between.
        EXPECT_EQ(t->getStartLocation(), Vec2(100, 50));
        EXPECT_EQ(t->getID(), 42);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    harness.touchBegan(42, {100, 50});
    harness.step();
    harness.touchMoved(42, {120, 60});
    harness.step();
    harness.touchEnded(42, {130.5f, 70.25f});
    harness.step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);
    EXPECT_EQ(locations[0], Vec2(100, 50));
    EXPECT_EQ(locations[1], Vec2(130.5f, 70.25f));
    // The view forgets a touch once it has ended, which frees its place for a new one.
    EXPECT_EQ(harness.view()->getTouchCount(), 0u);
}

// One listener holds two touches at a time, told apart by ID. Touch 1 is cancelled, which does not
// count as an end, so `ended` holds touch 2 alone.
TEST_F(EventTest, SeveralTouchesAtOnceAreClaimedSeparately) {
    Layer* l = layer(0);
    std::vector<intptr_t> began, ended;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getID());
        return true;
    };
    listener->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->getID()); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    harness.touchBegan(1, {10, 10});
    harness.touchBegan(2, {50, 50});
    harness.step();
    EXPECT_EQ(harness.view()->getTouchCount(), 2u);
    harness.touchEnded(2, {50, 50});
    harness.step();
    harness.touchCancelled(1, {10, 10});
    harness.touchEnded(3, {0, 0});  // never began: ignored
    harness.step();
    EXPECT_EQ(began, (std::vector<intptr_t>{1, 2}));
    EXPECT_EQ(ended, (std::vector<intptr_t>{2}));
}

// Listeners of the one-by-one kind go first, and only what they leave reaches the all-at-once
// kind. Of the three touches the one at x = 100 is claimed and swallowed, so `multi` gets two.
TEST_F(EventTest, AllAtOnceListenersGetTheTouchesNotSwallowed) {
    Layer* l = layer(0);
    std::vector<std::size_t> sizes;
    auto* multi = EventListenerTouchAllAtOnce::create();
    multi->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        sizes.push_back(touches.size());
    };
    multi->onTouchesEnded = [&](const std::vector<Touch*>& touches, Event*) {
        sizes.push_back(touches.size());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(multi, l);
    // A higher swallowing listener that claims only touches on the left half.
    auto* single = EventListenerTouchOneByOne::create();
    single->setSwallowTouches(true);
    single->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 284; };
    dispatcher()->addEventListenerWithSceneGraphPriority(single, layer(1));
    const intptr_t ids[] = {1, 2, 3};
    const float xs[] = {100, 900, 1000}, ys[] = {100, 100, 100};
    // Handed to the view in one call, so that the touches form one batch. The sizes {2, 2} mean
    // one call with two touches for each phase, not a call for each touch.
    harness.view()->handleTouchesBegin(3, ids, xs, ys);
    harness.view()->handleTouchesEnd(3, ids, xs, ys);
    harness.step();
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2}));
}

// Keys are not claimed: each event goes to both listeners, the higher z first. Escape and back
// share the value 6, so a listener cannot tell them apart.
TEST_F(EventTest, KeyReleasesReachEveryKeyboardListener) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_ESCAPE), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACKSPACE), 7);
    std::vector<std::string> keys;
    for (int z : {0, 1}) {
        auto* listener = EventListenerKeyboard::create();
        // z is captured by copy because the loop variable is gone when the key arrives.
        listener->onKeyPressed = [&, z](KeyCode k, Event*) {
            keys.push_back("down" + std::to_string(z) + ":" + std::to_string(int(k)));
        };
        listener->onKeyReleased = [&, z](KeyCode k, Event*) {
            keys.push_back("up" + std::to_string(z) + ":" + std::to_string(int(k)));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer(z));
    }
    harness.keyPressed(KeyCode::KEY_ESCAPE);
    harness.keyReleased(KeyCode::KEY_ESCAPE);
    harness.keyReleased(KeyCode::KEY_BACKSPACE);
    harness.step();
    EXPECT_EQ(keys, (std::vector<std::string>{"down1:6", "down0:6", "up1:6", "up0:6", "up1:7", "up0:7"}));
}

// Both listeners of the parent go in one call. The child's is bound to its own node and still gets
// the tap.
TEST_F(EventTest, RemoveListenersOfATargetLeavesItsChildren) {
    Layer* parent = layer(0);
    Node* child = Node::create();
    parent->addChild(child);
    touchListener(parent, "parent", false);
    touchListener(parent, "parent2", false);
    touchListener(child, "child", false);
    dispatcher()->removeEventListenersForTarget(parent);
    tap();
    EXPECT_EQ(calls, (Calls{"child:began"}));
}

// While the fade runs, neither the old scene nor the new one gets touches or keys. What came in
// meanwhile is dropped, not delivered afterwards: `calls` is still empty when the fade is over.
TEST_F(EventTest, NoDispatchDuringATransition) {
    touchListener(layer(0), "old");
    auto* keys = EventListenerKeyboard::create();
    int released = 0;
    keys->onKeyReleased = [&](KeyCode, Event*) { ++released; };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    Scene* next = Scene::create();
    touchListener(next, "new");
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, next));
    harness.step();
    harness.touchBegan(1, {10, 10});
    harness.keyReleased(KeyCode::KEY_ESCAPE);
    harness.step();
    harness.touchEnded(1, {10, 10});
    // Enough frames for the 0.4 s fade to finish, so that the tap below finds the new scene
    // running.
    harness.step(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(released, 0);
    tap();
    EXPECT_EQ(calls, (Calls{"new:began", "new:ended"}));
}

// A stopped loop holds back the timers, as the three frames without a tick show, but not the
// input. Otherwise a touch could never start the loop again, which is what this listener does.
TEST_F(EventTest, InputIsStillDispatchedWhileTheLoopIsStopped) {
    Layer* l = layer(0);
    int timerCalls = 0;
    l->schedule([&](float) { ++timerCalls; }, "tick");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("began");
        Director::getInstance()->startAnimation();
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    Director::getInstance()->stopAnimation();
    harness.step(3);
    EXPECT_EQ(timerCalls, 0);
    harness.touchBegan(1, {1, 1});
    harness.step();
    EXPECT_EQ(calls, (Calls{"began"}));
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(Director::getInstance()->getDeltaTime(), 0) << "the first frame after a restart has dt 0";
    // The tick falls in the same step as the touch that restarted the loop, so input is dispatched
    // ahead of the timers.
    EXPECT_EQ(timerCalls, 1);
}

TEST_F(EventTest, DisabledDispatcherDeliversNothing) {
    touchListener(layer(0), "layer");
    dispatcher()->setEnabled(false);
    tap();
    EXPECT_TRUE(calls.empty());
    // The dispatcher belongs to the shared Director, not to this fixture, so the test puts back
    // what it switched off.
    dispatcher()->setEnabled(true);
}

TEST_F(EventTest, RegisteringTwiceOrWithoutANodeIsRefused) {
    wtest::LogCapture logs;
    auto* listener = EventListenerKeyboard::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), nullptr);
    // Only the first call registers. The repeated listener and the missing node are each refused
    // with one log line, which makes the two lines below.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_EQ(logs.lines.size(), 2u);
}

// The touch is claimed before the transition and ends during it, when listeners get no calls. The
// claim must be dropped all the same: claims are asked for by pointer, and a later Touch at the
// same address could pass for this one.
TEST_F(EventTest, TouchEndingDuringATransitionLeavesNoClaimBehind) {
    Layer* l = layer(0);
    RefPtr<Touch> touch;  // keeps the object (and its address) alive for the check
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        touch = t;
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    harness.touchBegan(1, {10, 10});
    harness.step();
    // Set by onTouchBegan, so this also shows that the touch was delivered before the scene is
    // replaced.
    ASSERT_TRUE(touch);
    EXPECT_TRUE(listener->hasClaimed(touch));
    l->retain();  // stays in the old scene, which ends with the transition
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, Scene::create()));
    harness.step();
    harness.touchEnded(1, {10, 10});
    harness.step();
    EXPECT_FALSE(listener->hasClaimed(touch));
    EXPECT_EQ(harness.view()->getTouchCount(), 0u);
    l->release();
}
