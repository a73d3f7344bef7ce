// Global and node timers: intervals, repeats, delays, identity, changes from inside callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

using namespace eng;

namespace {

/// A plain reference-counted target, like the game's own scheduler objects.
class Target : public Ref {};

// The callbacks below capture locals by reference, so frames are stepped only inside the test
// body, while those locals exist.
class SchedulerTest : public ::testing::Test {
protected:
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    Harness harness;
    Target target;
};

}  // namespace

TEST_F(SchedulerTest, RepeatForeverIsUnsignedMax) {
    EXPECT_EQ(REPEAT_FOREVER, 0xffffffffu);
}

TEST_F(SchedulerTest, IntervalZeroCallsEveryFrameWithTheFrameDt) {
    std::vector<float> dts;
    scheduler()->schedule([&](float dt) { dts.push_back(dt); }, &target, 0, false, "tick");
    harness.step(1, 0.02f);
    harness.step(1, 0.03f);
    ASSERT_EQ(dts.size(), 2u);
    // Only the second value is compared, because the first frame after the start reports dt 0
    // whatever step length is asked for.
    EXPECT_FLOAT_EQ(dts[1], 0.03f);
}

TEST_F(SchedulerTest, IntervalTimerFirstCallsWhenTheIntervalIsReached) {
    std::vector<float> args;
    scheduler()->schedule([&](float dt) { args.push_back(dt); }, &target, 0.5f, false, "half");
    // Thirty frames add up to 29/60 s, just short of the interval; the next one brings 30/60 = 0.5
    // s.
    harness.step(30);  // the first frame after the start has dt 0
    EXPECT_TRUE(args.empty());
    harness.step();
    ASSERT_EQ(args.size(), 1u);
    // An interval timer receives the time accumulated since its last call, not the dt of the
    // current frame.
    EXPECT_NEAR(args[0], 0.5f, 1e-4);
    harness.step(30);
    EXPECT_EQ(args.size(), 2u);
}

TEST_F(SchedulerTest, OvershootIsDroppedAndOneCallPerFrame) {
    std::vector<float> args;
    scheduler()->schedule([&](float dt) { args.push_back(dt); }, &target, 0.05f, false, "short");
    harness.step(1, 0.03f);  // first frame after start has dt 0
    harness.step(1, 0.03f);
    harness.step(1, 0.03f);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_NEAR(args[0], 0.06f, 1e-5);
    harness.step(1, 0.03f);  // 0.03 since the reset: no call
    EXPECT_EQ(args.size(), 1u);
    harness.step(1, 0.1f);  // a long frame (two intervals) still gives one call
    EXPECT_EQ(args.size(), 2u);
    // The sum restarted from zero after the first call: 0.03 + 0.1 = 0.13. Had the overshoot of
    // 0.01 been carried over, this would be 0.14.
    EXPECT_NEAR(args[1], 0.13f, 1e-5);
}

TEST_F(SchedulerTest, RepeatRGivesRPlusOneCalls) {
    const unsigned repeats[] = {0, 1, 4};
    for (unsigned r : repeats) {
        SCOPED_TRACE(r);
        int calls = 0;
        // This overload takes the repeat count and the delay between the interval and the paused
        // flag. The repeats come on top of the first call, so 0 means one call.
        scheduler()->schedule([&](float) { ++calls; }, &target, 0.1f, r, 0, false, "count");
        // 200 frames are over 3 s, while the longest case needs 5 * 0.1 s, so a surplus call would
        // be counted too. The finished timer removes itself, which frees the key for the next
        // round.
        harness.step(200);
        EXPECT_EQ(calls, int(r) + 1);
        EXPECT_FALSE(scheduler()->isScheduled("count", &target));
    }
}

// Delay and interval add up before the first call, and later calls wait for the interval alone.
// The frame numbers are recorded because they show both waits exactly; the repeat count of 1 gives
// two calls.
TEST_F(SchedulerTest, DelayComesBeforeTheFirstInterval) {
    std::vector<uint64_t> frames;
    scheduler()->schedule([&](float) { frames.push_back(Director::getInstance()->getTotalFrames()); },
                          &target, 0.25f, 1, 0.5f, false, "delayed");
    harness.step(120);
    // dt 0 on frame 1, then 1/60 s per frame: 0.75 s at frame 46, then 0.25 s later.
    EXPECT_EQ(frames, (std::vector<uint64_t>{46, 61}));
}

TEST_F(SchedulerTest, TimersRegisteredDuringAFrameStartNextFrame) {
    std::vector<std::string> order;
    scheduler()->schedule(
        [&](float) {
            order.push_back("outer");
            // The new timer waits for the next frame, so a callback that registers timers cannot
            // prolong the frame it runs in.
            scheduler()->schedule([&](float) { order.push_back("inner"); }, &target, 0, 0, 0, false, "inner");
        },
        &target, 0, 0, 0, false, "outer");
    harness.step();
    EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
    harness.step();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback) {
    int calls = 0;
    scheduler()->schedule(
        [&](float) {
            ++calls;
            // The timer is removed while its own callback is still running, and the scheduler has
            // to finish that call and then forget it.
            scheduler()->unschedule("self", &target);
        },
        &target, 0, false, "self");
    harness.step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, RescheduleTheSameKeyInsideTheLastCallSurvives) {
    std::vector<std::string> calls;
    scheduler()->schedule(
        [&](float) {
            calls.push_back("first");
            // The running timer has no repeats left and is about to be dropped. That clean-up must
            // hit the spent timer and not the new one, which is registered under the same key and
            // target.
            scheduler()->schedule([&](float) { calls.push_back("second"); }, &target, 0, 0, 0, false, "key");
        },
        &target, 0, 0, 0, false, "key");
    harness.step();
    EXPECT_TRUE(scheduler()->isScheduled("key", &target));
    // Three more frames give the replacement its single call and two chances to fire wrongly
    // again.
    harness.step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(scheduler()->isScheduled("key", &target));
}

TEST_F(SchedulerTest, UnscheduleThenScheduleAgainInsideTheCallback) {
    int first = 0, second = 0;
    scheduler()->schedule(
        [&](float) {
            ++first;
            scheduler()->unschedule("key", &target);
            scheduler()->schedule([&](float) { ++second; }, &target, 0, false, "key");
        },
        &target, 0, false, "key");
    harness.step(4);
    EXPECT_EQ(first, 1);
    // The first timer takes frame 1 and its replacement starts a frame later, so four frames leave
    // it three calls.
    EXPECT_EQ(second, 3);
}

// The same key under two targets makes two timers, while the same key and target replaces. Frame 1
// calls a and b, then c takes the place of a for frames 2 and 3, and b runs through all three.
TEST_F(SchedulerTest, KeyAndTargetIdentifyATimer) {
    Target other;
    int a = 0, b = 0, c = 0;
    scheduler()->schedule([&](float) { ++a; }, &target, 0, false, "k");
    scheduler()->schedule([&](float) { ++b; }, &other, 0, false, "k");
    harness.step();
    scheduler()->schedule([&](float) { ++c; }, &target, 0, false, "k");  // replaces the first
    harness.step(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 2) << "a replacement is a fresh timer";
    scheduler()->unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler()->isScheduled("k", &target));
    EXPECT_TRUE(scheduler()->isScheduled("k", &other));
    scheduler()->unscheduleAll();
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, TimersFireInRegistrationOrderAcrossTargets) {
    Target other;
    std::vector<std::string> order;
    scheduler()->schedule([&](float) { order.push_back("t1"); }, &target, 0, false, "1");
    scheduler()->schedule([&](float) { order.push_back("o1"); }, &other, 0, false, "1");
    scheduler()->schedule([&](float) { order.push_back("t2"); }, &target, 0, false, "2");
    harness.step();
    // The order is global: grouping by target would give t1, t2, o1 instead.
    EXPECT_EQ(order, (std::vector<std::string>{"t1", "o1", "t2"}));
}

TEST_F(SchedulerTest, PausedTargetHoldsItsAccumulatedTime) {
    int calls = 0;
    scheduler()->schedule([&](float) { ++calls; }, &target, 0.5f, false, "k");
    harness.step(20);
    scheduler()->pauseTarget(&target);
    EXPECT_TRUE(scheduler()->isTargetPaused(&target));
    // Time spent paused is not added, and what was gathered before is kept. If the pause reset the
    // sum, the call would need 30 frames after resuming instead of 11.
    harness.step(100);
    EXPECT_EQ(calls, 0);
    scheduler()->resumeTarget(&target);
    harness.step(10);
    EXPECT_EQ(calls, 0);
    harness.step();  // 19 + 11 frames of 1/60 s
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, GlobalTimersRunWhateverTheSceneDoesButStopWithTheLoop) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    harness.step();
    // Pausing the scene affects timers whose target is the scene; this timer belongs to another
    // target and goes on.
    scene->pause();
    int calls = 0;
    scheduler()->schedule([&](float) { ++calls; }, &target, 0, false, "g");
    harness.step(3);
    EXPECT_EQ(calls, 3);
    Director::getInstance()->stopAnimation();
    // With the animation stopped, stepping the harness reaches no timers, so the count stands
    // still.
    harness.step(3);
    EXPECT_EQ(calls, 3);
    Director::getInstance()->startAnimation();
    float dt = -1;
    scheduler()->schedule([&](float d) { dt = d; }, &target, 0, false, "dt");
    harness.step();
    // The first frame after a restart has dt 0, as at the start, but it still calls the timers
    // with interval 0.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Director::getInstance()->getDeltaTime(), 0);
    harness.step();
    EXPECT_FLOAT_EQ(dt, 1 / 60.f);
}

TEST_F(SchedulerTest, NodeTimersWithTheNodeApi) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Uses up the first frame with its dt of 0, so the 60 frames below make a full second.
    harness.step();
    Node* node = Node::create();
    scene->addChild(node);
    int every = 0, counted = 0, once = 0;
    node->schedule([&](float) { ++every; }, "every");
    // The node form takes the key before the interval and the repeat count: 2 repeats give 3
    // calls, at about 0.1, 0.2 and 0.3 s.
    node->schedule([&](float) { ++counted; }, "counted", 0.1f, 2);
    node->scheduleOnce([&](float) { ++once; }, 0.2f, "once");
    EXPECT_TRUE(node->isScheduled("every"));
    harness.step(60);
    EXPECT_EQ(every, 60);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    node->unschedule("every");
    harness.step();
    EXPECT_EQ(every, 60);
    node->schedule([&](float) { ++every; }, "every");
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isScheduled("every"));
}
