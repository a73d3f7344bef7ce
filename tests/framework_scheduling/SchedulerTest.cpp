/*
 * Checks MZScheduler by driving the engine frame by frame and counting what the callbacks receive.
 * A test picks a target through getInstance, registers callbacks under keys, advances the harness
 * and compares call counts, values or reference counts. The global scheduler is one shared object
 * whose current target changes with every getInstance call, so the target has to be chosen again
 * right before scheduling. Callbacks mostly capture locals of the test by reference, which is why
 * schedules must be cancelled before any further frame runs after the test body. Many tests repeat
 * the same steps for a node target and for the scheduler itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "support/LogCapture.h"

namespace {

// Length in seconds of one harness step, so 60 steps make one second; the expected call counts
// below rest on this.
constexpr float FRAME = 1 / 60.f;

// Gives each test a running scene with two sibling targets. The fixture keeps plain pointers and
// no reference of its own to the scene, layer and node, so they live only as long as the engine
// holds them.
class MZSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The global scheduler outlives a single test, so leftovers are cancelled before a new
        // harness starts to run frames.
        MZScheduler::getInstance()->unscheduleAll();
        harness = std::make_unique<eng::Harness>();
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        other = eng::Node::create();
        scene->addChild(layer);
        scene->addChild(other);
        eng::Director::getInstance()->runWithScene(scene);
        // Without this frame the nodes would not be on the running stage yet, and the frame counts
        // in the tests would be off from the start.
        harness->step();  // the scene enters
    }
    void TearDown() override {
        // Cancelled before the harness goes, and without another step: the test's locals are
        // already destroyed here, so a callback that still ran would write to dead variables.
        MZScheduler::getInstance()->unscheduleAll();
        harness.reset();
    }

    void step(int frames = 1) { harness->step(frames); }

    std::unique_ptr<eng::Harness> harness;
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
    eng::Node* other = nullptr;
};

// The schedule kinds, each registered under a key on the current target; `calls` counts the callback's calls.
enum class Kind { EveryFrame, Interval, Duration, Tween, PointTween, Count, Once };
const Kind ALL_KINDS[] = {Kind::EveryFrame, Kind::Interval, Kind::Duration, Kind::Tween,
                          Kind::PointTween, Kind::Count,    Kind::Once};

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::EveryFrame:
            return "every frame";
        case Kind::Interval:
            return "interval";
        case Kind::Duration:
            return "duration";
        case Kind::Tween:
            return "tween";
        case Kind::PointTween:
            return "point tween";
        case Kind::Count:
            return "count";
        case Kind::Once:
            return "once";
    }
    // Reached only for a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "?";
}

// Registers a counting callback of the given kind on the scheduler's current target and returns
// the key. The times are picked so that every kind calls at least once within 60 frames: the
// longest first wait is 0.25 s, about 15 frames. The callback keeps a reference to calls, so the
// counter must outlive the schedule.
std::string scheduleKind(MZScheduler* scheduler, Kind kind, const std::string& key, int& calls) {
    switch (kind) {
        case Kind::EveryFrame:
            return scheduler->schedule([&calls](float) { ++calls; }, key);
        case Kind::Interval:
            return scheduler->scheduleInterval([&calls](float) { ++calls; }, 0.25f, key);
        case Kind::Duration:
            return scheduler->scheduleDuration([&calls](float) { ++calls; }, 0.5f, key);
        case Kind::Tween:
            return scheduler->scheduleTween([&calls](float) { ++calls; }, 0.5f, 0, 1, TweenEase::QuadOut, 0,
                                            key);
        case Kind::PointTween:
            // The Vec2 end points and the Vec2 callback select the point overload; the tween of
            // plain numbers above shares the name.
            return scheduler->scheduleTween([&calls](eng::Vec2) { ++calls; }, 0.5f, eng::Vec2(0, 0),
                                            eng::Vec2(1, 1), 0, 0, key);
        case Kind::Count:
            // Three calls 0.25 s apart end after 0.75 s, within the 60 frames the callers step.
            return scheduler->scheduleCount([&calls](unsigned) { ++calls; }, 0.25f, 3, key);
        case Kind::Once:
            return scheduler->scheduleOnce([&calls]() { ++calls; }, 0.25f, key);
    }
    return key;
}

TEST_F(MZSchedulerTest, GeneratedKeysCountPerInstance) {
    MZScheduler* global = MZScheduler::getInstance();
    const std::string first = global->getNewKey();
    MZScheduler* own = MZScheduler::create();
    ASSERT_NE(own, nullptr);
    // Keys that are asked for and keys that are made for schedules without one come from the same
    // counter, so the numbers run 0, 1, 2, 3 across the different calls.
    EXPECT_EQ(own->getNewKey(), "__key_0__");
    EXPECT_EQ(own->scheduleOnce([] {}, 1), "__key_1__");
    EXPECT_EQ(own->schedule([](float) {}), "__key_2__");
    EXPECT_EQ(own->getNewKey(), "__key_3__");
    // The global instance counts on its own.
    const std::string second = global->getNewKey();
    // The prefix "__key_" has six characters, and stoi stops at the underscores after the digits:
    // "__key_12__" gives 12. Only the difference is compared, because earlier tests may have moved
    // the global counter.
    EXPECT_EQ(std::stoi(second.substr(6)), std::stoi(first.substr(6)) + 1);
    EXPECT_EQ(second.substr(0, 6), "__key_");
    EXPECT_EQ(MZScheduler::getInstance()->scheduleTween([](float) {}, 1, 0, 1).substr(0, 6), "__key_");
}

TEST_F(MZSchedulerTest, AccessSetsTheCurrentTarget) {
    MZScheduler* global = MZScheduler::getInstance(layer);
    EXPECT_EQ(global->getTarget(), layer);
    EXPECT_EQ(MZScheduler::getInstance(), global);
    // Calling getInstance without a target, as the line above does, resets the target to the
    // scheduler itself. Code that keeps the pointer therefore sees its target change under it.
    EXPECT_EQ(global->getTarget(), global);
    MZScheduler* own = MZScheduler::create();
    EXPECT_EQ(own->getTarget(), own);
    // Null means the scheduler itself, so there is always a target to schedule on.
    own->setTarget(nullptr);
    EXPECT_EQ(own->getTarget(), own);
}

TEST_F(MZSchedulerTest, EveryFrameAndIntervalCallbacks) {
    std::vector<float> frames, intervals;
    const std::string key =
        MZScheduler::getInstance()->schedule([&](float dt) { frames.push_back(dt); }, "frameTick");
    EXPECT_EQ(key, "frameTick");
    MZScheduler::getInstance(layer)->scheduleInterval([&](float dt) { intervals.push_back(dt); }, 0.5f,
                                                      "tick");
    step(60);
    ASSERT_EQ(frames.size(), 60u);
    for (float dt : frames) EXPECT_FLOAT_EQ(dt, FRAME);
    // One second holds two intervals of 0.5 s. The callback gets the time since its last call,
    // about 0.5, and not the length of one frame.
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_NEAR(intervals[0], 0.5f, 1e-4f);

    MZScheduler::getInstance()->unschedule("frameTick");
    // The layer's timer is named by key and target together; getInstance has just set the current
    // target back to the scheduler, so the layer must be passed.
    MZScheduler::getInstance()->unschedule("tick", layer);
    step(60);
    EXPECT_EQ(frames.size(), 60u);
    EXPECT_EQ(intervals.size(), 2u);
}

TEST_F(MZSchedulerTest, ACallbackMayCancelItsOwnKey) {
    int calls = 0;
    MZScheduler::getInstance(layer)->schedule(
        [&](float) {
            // The third call removes the timer that is running it. The remaining seven of the ten
            // frames must add nothing.
            if (++calls == 3) MZScheduler::getInstance(layer)->unschedule("self");
        },
        "self");
    step(10);
    EXPECT_EQ(calls, 3);
}

// Tries all 49 ordered pairs of kinds on both sorts of target, since a replacement must also work
// when the old and the new schedule are of different kinds.
TEST_F(MZSchedulerTest, SameKeyReplacesAnEarlierScheduleOfAnyKind) {
    for (bool onNode : {true, false}) {
        for (Kind first : ALL_KINDS) {
            for (Kind second : ALL_KINDS) {
                int firstCalls = 0, secondCalls = 0;
                MZScheduler* scheduler =
                    onNode ? MZScheduler::getInstance(layer) : MZScheduler::getInstance();
                scheduleKind(scheduler, first, "replaced", firstCalls);
                // The target is chosen anew, so that the second schedule lands on the same target
                // as the first and meets the same key.
                scheduler = onNode ? MZScheduler::getInstance(layer) : MZScheduler::getInstance();
                scheduleKind(scheduler, second, "replaced", secondCalls);
                step(60);
                // No frame runs between the two registrations, so a single call here means the
                // earlier schedule was not removed.
                EXPECT_EQ(firstCalls, 0)
                    << kindName(first) << " -> " << kindName(second) << " node " << onNode;
                EXPECT_GT(secondCalls, 0)
                    << kindName(first) << " -> " << kindName(second) << " node " << onNode;
                // The counters belong to this pass of the loop, so the callbacks must be gone
                // before the next pass.
                MZScheduler::getInstance()->unscheduleAll();
            }
        }
    }
}

TEST_F(MZSchedulerTest, OneKeyLivesOncePerTarget) {
    int first = 0, second = 0, onOther = 0, global = 0;
    MZScheduler::getInstance(layer)->schedule([&](float) { ++first; }, "tweenLevel");
    MZScheduler::getInstance(layer)->schedule([&](float) { ++second; }, "tweenLevel");
    MZScheduler::getInstance(other)->schedule([&](float) { ++onOther; }, "tweenLevel");
    MZScheduler::getInstance()->schedule([&](float) { ++global; }, "tweenLevel");
    step(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(onOther, 5);
    EXPECT_EQ(global, 5);
    // Only the pair of this key and this target is cancelled: onOther stays at 5, while the
    // layer's and the global schedule go on to 10.
    MZScheduler::getInstance()->unschedule("tweenLevel", other);
    step(5);
    EXPECT_EQ(second, 10);
    EXPECT_EQ(onOther, 5);
    EXPECT_EQ(global, 10);
}

TEST_F(MZSchedulerTest, DurationRisesToExactlyItsDuration) {
    for (bool onNode : {true, false}) {
        std::vector<float> values;
        MZScheduler* scheduler = onNode ? MZScheduler::getInstance(layer) : MZScheduler::getInstance();
        scheduler->scheduleDuration(
            [&](float elapsed) {
                values.push_back(elapsed);
                // Inside the last call the schedule has already ended: cancelling finds nothing.
                if (elapsed == 1.0f) {
                    // The cast gives both branches the common type eng::Ref*, because a Layer
                    // pointer and an MZScheduler pointer do not convert to each other.
                    MZScheduler::getInstance()->unschedule(
                        "grow", onNode ? static_cast<eng::Ref*>(layer) : MZScheduler::getInstance());
                }
            },
            1.0f, "grow");
        // The duration takes about 60 frames; the 30 extra ones would reveal a call after the end.
        // The bounds of 59 and 61 allow for rounding when the frame times are added up.
        step(90);
        ASSERT_GE(values.size(), 59u);
        EXPECT_LE(values.size(), 61u);
        EXPECT_GT(values.front(), 0.0f);
        EXPECT_NEAR(values.front(), FRAME, 1e-6f);
        for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
        // Compared for equality on purpose: the last call gets the duration itself, not the summed
        // frame times, so callbacks may detect the end with ==.
        EXPECT_EQ(values.back(), 1.0f);
    }
}

TEST_F(MZSchedulerTest, TweenDeliversExactlyTheEndValueLastAndNeverTheStart) {
    const int kinds[] = {TweenEase::Linear,
                         TweenEase::SineIn,
                         TweenEase::SineInOut,
                         TweenEase::QuintIn,
                         TweenEase::ExpoIn,
                         TweenEase::ExpoOut,
                         TweenEase::ElasticIn,
                         TweenEase::ElasticOut,
                         TweenEase::BackIn,
                         TweenEase::BounceIn,
                         TweenEase::BounceOut,
                         TweenEase::RateIn,
                         1001,
                         TweenEase::RateInOut,
                         -1,
                         77};
    // The list mixes named eases with bare numbers, and each must end on 255 exactly. Values in
    // between are not held to 0..255, as back and elastic curves overshoot.
    for (int ease : kinds) {
        std::vector<float> values;
        MZScheduler::getInstance(layer)->scheduleTween([&](float v) { values.push_back(v); }, 1.0f, 0, 255,
                                                       ease, 0, "fade");
        step(90);
        ASSERT_GE(values.size(), 59u) << ease;
        EXPECT_LE(values.size(), 61u) << ease;
        EXPECT_EQ(values.back(), 255.0f) << ease;
        for (float v : values) EXPECT_NE(v, 0.0f) << ease;
    }
    // Linear values follow the elapsed time.
    std::vector<float> values;
    // Without an ease or a key the tween is linear and gets a generated key. It still has most of
    // its 0.5 s to run when the test ends, so TearDown cancels it.
    MZScheduler::getInstance()->scheduleTween([&](float v) { values.push_back(v); }, 0.5f, 100, 200);
    step(3);
    ASSERT_EQ(values.size(), 3u);
    // One frame of 1/60 s is a thirtieth of 0.5 s, which gives about 103.33; after three frames
    // the value is 110.
    EXPECT_NEAR(values[0], 100 + 100 * FRAME / 0.5f, 1e-3f);
    EXPECT_NEAR(values[2], 100 + 100 * 3 * FRAME / 0.5f, 1e-3f);
}

TEST_F(MZSchedulerTest, PointTweenEndsOnTheEndPoint) {
    std::vector<eng::Vec2> points;
    MZScheduler::getInstance(layer)->scheduleTween([&](eng::Vec2 p) { points.push_back(p); }, 0.5f,
                                                   eng::Vec2(0, 320), eng::Vec2(0, 0), TweenEase::ExpoOut, 0,
                                                   "MZSceneDirector::showPopupTween");
    step(40);
    ASSERT_GE(points.size(), 29u);
    EXPECT_EQ(points.back(), eng::Vec2(0, 0));
    EXPECT_NE(points.front(), eng::Vec2(0, 320));
    // ExpoOut slows down towards its end without overshooting, so y may only fall or stay on its
    // way from 320 to 0.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i].y, points[i - 1].y);
}

TEST_F(MZSchedulerTest, ZeroDurationTweenCallsOnceWithTheEndValue) {
    for (bool onNode : {true, false}) {
        std::vector<float> values;
        MZScheduler* scheduler = onNode ? MZScheduler::getInstance(layer) : MZScheduler::getInstance();
        scheduler->scheduleTween([&](float v) { values.push_back(v); }, 0, 10, 20, TweenEase::BackOut);
        // Even with no duration the callback is not run inside scheduleTween; it comes with the
        // next frame, so a caller can finish its own work first.
        EXPECT_TRUE(values.empty());
        step(1);
        EXPECT_EQ(values, std::vector<float>{20.0f});
        step(5);
        EXPECT_EQ(values.size(), 1u);
    }
}

TEST_F(MZSchedulerTest, CountCallsNumbersOneToCountAtItsInterval) {
    for (bool onNode : {true, false}) {
        std::vector<std::pair<unsigned, int>> calls;  // call number, frame
        int frame = 0;
        MZScheduler* scheduler = onNode ? MZScheduler::getInstance(layer) : MZScheduler::getInstance();
        scheduler->scheduleCount([&](unsigned n) { calls.emplace_back(n, frame); }, 0.5f, 3, "three");
        // The callback reads frame by reference, so the loop variable must already hold the
        // current number when step runs.
        for (frame = 1; frame <= 150; ++frame) step();
        ASSERT_EQ(calls.size(), 3u) << onNode;
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(calls[i].first, i + 1);
            // The first call waits a full interval: 0.5 s is 30 frames, so the calls fall near
            // frames 30, 60 and 90. Running on to 150 shows that no fourth call follows.
            EXPECT_NEAR(calls[i].second, 30 * static_cast<int>(i + 1), 1) << onNode;
        }
    }
}

TEST_F(MZSchedulerTest, CountOfZeroSchedulesNothingAndKeepsTheEarlierSchedule) {
    int earlier = 0, zero = 0;
    MZScheduler::getInstance(layer)->schedule([&](float) { ++earlier; }, "levelSound");
    // A count of zero returns before the key is replaced, so the caller gets its key back but the
    // every-frame schedule under it stays alive.
    EXPECT_EQ(
        MZScheduler::getInstance(layer)->scheduleCount([&](unsigned) { ++zero; }, 0.1f, 0, "levelSound"),
        "levelSound");
    const std::string generated =
        MZScheduler::getInstance()->scheduleCount([&](unsigned) { ++zero; }, 0.1f, 0);
    // A key is generated and returned even though no schedule stands behind it.
    EXPECT_EQ(generated.substr(0, 6), "__key_");
    step(30);
    EXPECT_EQ(earlier, 30);
    EXPECT_EQ(zero, 0);
}

TEST_F(MZSchedulerTest, OneShotOnANodeWaitsWhileTheNodeIsPaused) {
    int frame = 0, nodeFired = -1, globalFired = -1;
    MZScheduler::getInstance(layer)->scheduleOnce([&] { nodeFired = frame; }, 1.0f, "once");
    layer->pause();
    // The global one-shot runs whatever the scene pauses.
    scene->pause();
    MZScheduler::getInstance()->scheduleOnce([&] { globalFired = frame; }, 1.0f, "once");
    for (frame = 1; frame <= 120; ++frame) step();
    EXPECT_EQ(nodeFired, -1);
    EXPECT_NEAR(globalFired, 60, 1);
    layer->resume();
    // The loop goes on from frame 121. None of the layer's one second passed during the pause, so
    // 60 more frames bring the call near frame 180.
    for (; frame <= 240; ++frame) step();
    EXPECT_NEAR(nodeFired, 180, 2);
}

TEST_F(MZSchedulerTest, NodeTimersPauseWithTheirNode) {
    int onLayer = 0, global = 0;
    MZScheduler::getInstance(layer)->schedule([&](float) { ++onLayer; }, "frame");
    MZScheduler::getInstance()->schedule([&](float) { ++global; }, "frame");
    layer->pause();
    step(10);
    EXPECT_EQ(onLayer, 0);
    EXPECT_EQ(global, 10);
    layer->resume();
    step(10);
    // The paused frames are not made up for: ten frames after the resume give ten calls, not
    // twenty.
    EXPECT_EQ(onLayer, 10);
}

// A schedule must be over before its last callback runs. If it were ended afterwards, that step
// would also remove the new schedule under the same key, and rounds would stay at 1.
TEST_F(MZSchedulerTest, SameKeyMayBeScheduledAgainInsideTheLastCall) {
    for (bool onNode : {true, false}) {
        for (Kind kind : {Kind::Duration, Kind::Tween, Kind::Count, Kind::Once}) {
            int rounds = 0;
            // Declared ahead of finish because the two call each other: finish starts a new round
            // through again, and again registers callbacks that call finish.
            std::function<void()> again;
            auto finish = [&] {
                if (++rounds < 3) again();
            };
            again = [&] {
                MZScheduler* s = onNode ? MZScheduler::getInstance(layer) : MZScheduler::getInstance();
                switch (kind) {
                    case Kind::Duration:
                        s->scheduleDuration(
                            [&](float e) {
                                // The exact end value marks the last call, so a round is counted
                                // once and not on every frame.
                                if (e == 0.25f) finish();
                            },
                            0.25f, "again");
                        break;
                    case Kind::Tween:
                        s->scheduleTween(
                            [&](float v) {
                                if (v == 9.0f) finish();
                            },
                            0.25f, 1, 9, 0, 0, "again");
                        break;
                    case Kind::Count:
                        s->scheduleCount(
                            [&](unsigned n) {
                                if (n == 2) finish();
                            },
                            0.1f, 2, "again");
                        break;
                    default:
                        s->scheduleOnce([&] { finish(); }, 0.1f, "again");
                        break;
                }
            };
            again();
            // Three rounds take at most 0.75 s, so two seconds also leave room for an unwanted
            // fourth.
            step(120);
            EXPECT_EQ(rounds, 3) << kindName(kind) << " node " << onNode;
        }
    }
}

TEST_F(MZSchedulerTest, UnscheduleTargetCancelsThatTargetOnly) {
    int layerCalls = 0, otherCalls = 0, globalCalls = 0;
    // No keys are given, so each schedule gets a generated one and none replaces another.
    MZScheduler::getInstance(layer)->schedule([&](float) { ++layerCalls; });
    MZScheduler::getInstance(layer)->scheduleInterval([&](float) { ++layerCalls; }, 0.1f);
    MZScheduler::getInstance(layer)->scheduleTween([&](float) { ++layerCalls; }, 1, 0, 1);
    MZScheduler::getInstance(layer)->scheduleOnce([&] { ++layerCalls; }, 0.2f);
    MZScheduler::getInstance(layer)->scheduleCount([&](unsigned) { ++layerCalls; }, 0.1f, 5);
    MZScheduler::getInstance(other)->schedule([&](float) { ++otherCalls; });
    MZScheduler::getInstance()->schedule([&](float) { ++globalCalls; });
    step(1);
    // After one frame only the every-frame schedule and the tween have called; the others wait at
    // least 0.1 s.
    EXPECT_EQ(layerCalls, 2);
    MZScheduler::getInstance()->unscheduleTarget(layer);
    step(60);
    EXPECT_EQ(layerCalls, 2);
    EXPECT_EQ(otherCalls, 61);
    EXPECT_EQ(globalCalls, 61);
}

TEST_F(MZSchedulerTest, BulkCancelSkipsKeysWithTheSeparator) {
    wtest::LogCapture logs;
    int calls = 0;
    MZScheduler::getInstance(layer)->schedule([&](float) { ++calls; }, "bad|key");
    // A key with the separator is reported in the log but still scheduled, so the capture has to
    // exist before the call.
    EXPECT_FALSE(logs.lines.empty());
    MZScheduler::getInstance()->unscheduleTarget(layer);
    step(2);
    EXPECT_EQ(calls, 2);
    // Bulk cancelling passes over this key, so it is cancelled by name. That must happen before
    // the test returns, because the callback refers to the local counter.
    MZScheduler::getInstance(layer)->unschedule("bad|key");
    step(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(MZSchedulerTest, ALiveScheduleHoldsItsTarget) {
    const unsigned base = other->getReferenceCount();
    MZScheduler::getInstance(other)->schedule([](float) {}, "held");
    MZScheduler::getInstance(other)->scheduleCount([](unsigned) {}, 0.1f, 1, "counted");
    // Each live schedule holds its target once, so two schedules add two references.
    EXPECT_EQ(other->getReferenceCount(), base + 2);
    step(10);  // the count ends; its hold goes with the frame's pool
    EXPECT_EQ(other->getReferenceCount(), base + 1);
    MZScheduler::getInstance()->unschedule("held", other);
    // Cancelling leaves the hold to the frame's pool, so the count is read only after another
    // frame.
    step(1);
    EXPECT_EQ(other->getReferenceCount(), base);

    // A node taken off the stage with clean-up has lost its timers and actions, and with them the holds of
    // its schedules: only the test's own reference is left.
    eng::Node* loose = eng::Node::create();
    loose->retain();
    layer->addChild(loose);
    MZScheduler::getInstance(loose)->scheduleOnce([] {}, 5, "later");
    MZScheduler::getInstance(loose)->schedule([](float) {}, "frames");
    loose->removeFromParent();
    step(1);  // the holds go with the frame's pool
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    loose->release();
}

TEST_F(MZSchedulerTest, CleanUpReleasesEveryKindOfSchedule) {
    for (Kind kind : ALL_KINDS) {
        SCOPED_TRACE(kindName(kind));
        eng::Node* node = eng::Node::create();
        node->retain();
        layer->addChild(node);
        // This frame drains the reference left from create, so base covers just the test's own
        // hold and the parent's.
        step(1);
        const unsigned base = node->getReferenceCount();
        int calls = 0;
        scheduleKind(MZScheduler::getInstance(node), kind, "work", calls);
        EXPECT_EQ(node->getReferenceCount(), base + 1);
        node->removeFromParentAndCleanup(true);
        step(1);
        EXPECT_EQ(node->getReferenceCount(), base - 1) << "the parent's and the schedule's holds are gone";
        // Back on the stage, nothing of the old schedule runs; the key is free for a new one.
        layer->addChild(node);
        step(60);
        // Enough frames for every kind to have called, so zero shows that the old schedule is
        // really gone and not merely paused.
        EXPECT_EQ(calls, 0);
        scheduleKind(MZScheduler::getInstance(node), kind, "work", calls);
        step(60);
        EXPECT_GT(calls, 0);
        node->removeFromParentAndCleanup(true);
        step(1);
        node->release();
    }
}

TEST_F(MZSchedulerTest, ANodeMovedWithoutCleanUpKeepsItsSchedules) {
    eng::Node* moved = eng::Node::create();
    layer->addChild(moved);
    int calls = 0;
    MZScheduler::getInstance(moved)->schedule([&](float) { ++calls; }, "frames");
    moved->retain();
    // Passing false skips the clean-up that would drop the timers. The retain and release around
    // it keep the node alive during the move.
    layer->removeChild(moved, false);
    moved->release();
    step(1);
    // Held by its schedule alone, it runs again once it is back on the stage.
    ASSERT_EQ(moved->getReferenceCount(), 1u);
    other->addChild(moved);
    step(3);
    // The frame spent off the stage added no call, so only the three frames under the new parent
    // count.
    EXPECT_EQ(calls, 3);
    // The callback refers to the local counter and the schedule holds the node, so both are let go
    // before the test ends.
    MZScheduler::getInstance()->unscheduleTarget(moved);
}

TEST_F(MZSchedulerTest, StoppingANodesActionsDropsItsPendingOneShot) {
    int calls = 0;
    const unsigned base = layer->getReferenceCount();
    // What the callback holds (an actor, say) goes with the dropped one-shot.
    auto captured = std::make_shared<int>(0);
    MZScheduler::getInstance(layer)->scheduleOnce([&calls, captured] { ++calls; }, 0.2f, "dropped");
    MZScheduler::getInstance(layer)->schedule([](float) {}, "frames");
    EXPECT_EQ(layer->getReferenceCount(), base + 2);
    // A one-shot on a node runs as one of its actions, so stopping them ends it without any call
    // to the scheduler.
    layer->stopAllActions();
    step(1);
    // One owner is left, the test's own pointer, so the dropped callback and its captures were
    // destroyed and not just kept from running.
    EXPECT_EQ(captured.use_count(), 1);
    // The one-shot's hold is released; the every-frame timer is no action and keeps its own.
    EXPECT_EQ(layer->getReferenceCount(), base + 1);
    MZScheduler::getInstance()->unschedule("frames", layer);
    step(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(layer->getReferenceCount(), base);
    // The key can be used again.
    MZScheduler::getInstance(layer)->scheduleOnce([&] { ++calls; }, 0.2f, "dropped");
    MZScheduler::getInstance()->unschedule("dropped", layer);
    MZScheduler::getInstance(layer)->scheduleOnce([&] { ++calls; }, 0.2f, "dropped");
    step(30);
    // Of the two one-shots made under this key, the first is cancelled before any frame, so only
    // the second calls.
    EXPECT_EQ(calls, 1);
}

TEST_F(MZSchedulerTest, APrivateInstanceEndsItsSchedulesWithIt) {
    MZScheduler* own = MZScheduler::create();
    // The scheduler from create would otherwise go with the frame's pool, and its schedules with
    // it.
    own->retain();
    int ownCalls = 0, globalCalls = 0;
    own->schedule([&](float) { ++ownCalls; }, "same");
    MZScheduler::getInstance()->schedule([&](float) { ++globalCalls; }, "same");
    own->scheduleOnce([&] { ++ownCalls; }, 0.05f);
    step(5);
    // Five calls from the every-frame schedule and one from the one-shot, which is due after 0.05
    // s or about three frames. The shared key "same" does not clash, as each instance is its own
    // target.
    EXPECT_EQ(ownCalls, 6);
    EXPECT_EQ(globalCalls, 5);
    own->unscheduleAll();
    step(5);
    EXPECT_EQ(ownCalls, 6);
    own->schedule([&](float) { ++ownCalls; }, "same");
    step(1);
    EXPECT_EQ(ownCalls, 7);
    // Unlike a node, the instance is not held by the schedules on itself; a hold there would keep
    // this release from destroying it.
    own->release();  // the destructor cancels what is left
    step(5);
    EXPECT_EQ(ownCalls, 7);
    // The global schedule ran through all 5 + 5 + 1 + 5 frames, untouched by the private
    // instance's cancelling and destruction.
    EXPECT_EQ(globalCalls, 16);
}

}  // namespace
