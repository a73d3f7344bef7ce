/*
 * Checks the bridge between the game's C++ platform classes and the Java side by playing both
 * ends. Calls going out are recorded by the fixture's platform object and compared by method name
 * and arguments, while reports coming in are made by calling the exported JNI functions directly.
 * Alert, score and reward reports are deferred, so the tests step the main loop and count frames
 * until the stored callback runs. Callback slots, the score archive and the scene director are
 * process-wide state, which is why the fixture resets what it can around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/platform/SystemClock.h"
#include "engine/scene/Scene.h"
#include "framework_platform/RecordingPlatform.h"
#include "mezarinCppLibs/display/MZSceneDirector.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"

namespace {

using testutil::PlatformCall;
using testutil::RecordingPlatform;

// The frame (of 1/60 s, counted from the report) in which a deferred report first runs.
int frameOfDelay(float seconds) {
    // The small subtraction absorbs float rounding, so a product just above a whole number does
    // not cost an extra frame. For 0.05 s the product is 3 and the result 3; for 0.3 s it is 18;
    // for 0.31 s it is 18.6, which rounds up to 19.
    return static_cast<int>(std::ceil(seconds * 60 - 1e-3));
}

// GoogleTest builds a new fixture for each test, but the static callbacks and the singletons live
// on between tests. They are therefore reset both before and after a test, so that its result does
// not depend on what ran earlier.
class PlatformBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        MZSystemUtils::_showAlertCallback = nullptr;
        MZGameService::cb_loadScore = nullptr;
        MZAdsUnity::cb_show = nullptr;
        drainArchive();
        // The loop's first frame has no elapsed time; the reports come while the loop runs.
        harness.step();
    }
    // Callbacks left in the slots can hold references to a finished test's local variables. The
    // reward test, for instance, ends with a lambda still stored that refers to its own vector, so
    // the slots must be emptied before another test can trigger them.
    void TearDown() override {
        MZSystemUtils::_showAlertCallback = nullptr;
        MZGameService::cb_loadScore = nullptr;
        MZAdsUnity::cb_show = nullptr;
        drainArchive();
    }

    // Steps frame by frame until `happened` holds; returns the number of frames stepped, or nullopt when it
    // did not happen within `limit` frames.
    std::optional<int> framesUntil(const std::function<bool()>& happened, int limit = 120) {
        // The condition is looked at only after a step, so the smallest result is 1, even if it
        // already held on entry. The default limit of 120 frames is two seconds of loop time, well
        // past the longest delay tested here.
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step();
            if (happened()) return frame;
        }
        return std::nullopt;
    }

    // Empties the game service's archive (it is a process-wide singleton).
    void drainArchive() {
        // The platform has to report a connection while the archive is sent. Afterwards the flag
        // goes back to false and the recording is cleared, so a test starts disconnected and does
        // not find these sends among its own calls.
        platform.connected = true;
        MZGameService::getInstance()->saveArchivedScore();
        platform.connected = false;
        platform.calls.clear();
    }

    // Members are constructed in this order and destroyed in reverse, so the harness exists before
    // the platform object and outlives it.
    eng::Harness harness;
    RecordingPlatform platform;
};

TEST_F(PlatformBridgeTest, AlertPassesItsLabelsInOrderForEveryForm) {
    struct Case {
        std::function<void()> show;
        std::vector<std::string> labels;  // title, message, negative, positive, neutral
    };
    // The order matters for the check after the loop. No alert is answered here, so the first
    // three forms each leave a callback stored; the last form has none and leaves the slot empty.
    // With a callback form at the end, that check would fail.
    const std::vector<Case> cases = {
        {[] { MZSystemUtils::showAlert("T", "M", "No", "Yes", "Later", [](MZAlertReturn) {}); },
         {"T", "M", "No", "Yes", "Later"}},
        {[] { MZSystemUtils::showAlert("T", "M", "No", "Yes", [](MZAlertReturn) {}); },
         {"T", "M", "No", "Yes", ""}},
        {[] { MZSystemUtils::showAlert("T", "M", [](MZAlertReturn) {}); }, {"T", "M", "", "OK", ""}},
        {[] { MZSystemUtils::showAlert("T", "M"); }, {"T", "M", "", "OK", ""}},
    };
    for (const Case& c : cases) {
        // Clearing the recording for each form lets the count of exactly one call refer to this
        // form alone.
        platform.calls.clear();
        c.show();
        std::vector<PlatformCall> calls = platform.callsOf("showAlertWithNativeCallback");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.labels);
    }
    // Only the forms with a callback leave one pending.
    EXPECT_FALSE(MZSystemUtils::_showAlertCallback);
}

TEST_F(PlatformBridgeTest, AlertAnswerMapsTheButtonAndArrivesAfterFiftyMilliseconds) {
    // Only -1 and -2 have a meaning of their own; -3, zero and the positive numbers are reported
    // as Other.
    const std::vector<std::pair<int32_t, MZAlertReturn>> cases = {
        {-1, MZAlertReturn::Positive}, {-2, MZAlertReturn::Negative}, {-3, MZAlertReturn::Other},
        {0, MZAlertReturn::Other},     {1, MZAlertReturn::Other},     {2, MZAlertReturn::Other},
    };
    for (const auto& [button, expected] : cases) {
        std::vector<MZAlertReturn> results;
        MZSystemUtils::showAlert("T", "M", [&](MZAlertReturn r) { results.push_back(r); });
        // The test stands in for Java here, so there is no JNI environment or class to pass and
        // both arguments are null.
        Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, button);
        EXPECT_TRUE(results.empty()) << "the answer waits for the main loop's timers";
        std::optional<int> frames = framesUntil([&] { return !results.empty(); });
        ASSERT_TRUE(frames) << "button " << button;
        EXPECT_EQ(*frames, frameOfDelay(0.05f)) << "button " << button;
        EXPECT_EQ(results, std::vector<MZAlertReturn>{expected}) << "button " << button;
        EXPECT_FALSE(MZSystemUtils::_showAlertCallback) << "the slot is emptied";
        // Thirty more frames are ten times the three-frame delay, enough to reveal a second
        // delivery of the same answer.
        harness.step(30);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(PlatformBridgeTest, AlertReportsWithoutAPendingCallbackAreDropped) {
    // No alert at all.
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    harness.step(30);

    // A second report of the same alert, before and after the first one was delivered.
    int calls = 0;
    MZSystemUtils::showAlert("T", "M", [&](MZAlertReturn) { ++calls; });
    // Both reports arrive before the delay has passed. The first delivery empties the slot, so the
    // second finds nothing to run, and the count stays at 1. The callback ignores its argument, so
    // only the number of runs is checked, not which button won.
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -2);
    harness.step(30);
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    harness.step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlatformBridgeTest, ASecondAlertReplacesThePendingCallback) {
    std::vector<std::string> answered;
    MZSystemUtils::showAlert("first", "M", [&](MZAlertReturn) { answered.push_back("first"); });
    MZSystemUtils::showAlert("second", "M", [&](MZAlertReturn) { answered.push_back("second"); });
    // There is one slot, not a queue: the second alert has overwritten the first callback, so a
    // single report answers only the second.
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    harness.step(30);
    EXPECT_EQ(answered, std::vector<std::string>{"second"});

    // A callback given while an answer is on its way is the one that runs.
    answered.clear();
    MZSystemUtils::showAlert("third", "M", [&](MZAlertReturn) { answered.push_back("third"); });
    // The slot is read when the delay ends, not when the report arrives. The fourth callback
    // replaces the third in between and receives the answer to the third alert.
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    MZSystemUtils::showAlert("fourth", "M", [&](MZAlertReturn) { answered.push_back("fourth"); });
    harness.step(30);
    EXPECT_EQ(answered, std::vector<std::string>{"fourth"});
}

TEST_F(PlatformBridgeTest, ACallbackThatShowsANewAlertKeepsThatAlertPending) {
    std::vector<std::string> answered;
    // The slot has to be emptied before the callback is run. If it were emptied afterwards, the
    // alert shown from inside the callback would lose its own callback, and the second report
    // would answer nobody.
    MZSystemUtils::showAlert("first", "M", [&](MZAlertReturn) {
        answered.push_back("first");
        MZSystemUtils::showAlert("again", "M", [&](MZAlertReturn) { answered.push_back("again"); });
    });
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    // Ten frames cover the three-frame delay, so the first callback has run and the slot now holds
    // the one it stored itself.
    harness.step(10);
    ASSERT_TRUE(MZSystemUtils::_showAlertCallback);
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -2);
    harness.step(10);
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "again"}));
}

TEST_F(PlatformBridgeTest, SystemServicesReachThePlatform) {
    MZSystemUtils::playDeviceVibrate();
    MZSystemUtils::sharePost("I'm on level 3!", "shareScreenshot.png");
    platform.buildVersion = "2.4.1";
    EXPECT_EQ(MZSystemUtils::getBuildVersion(), "2.4.1");
    EXPECT_EQ(MZSystemUtils::getAppDocumentPath(), "/documents");
    ASSERT_EQ(platform.callsOf("playDeviceVibrate").size(), 1u);
    ASSERT_EQ(platform.callsOf("sharePost").size(), 1u);
    EXPECT_EQ(platform.callsOf("sharePost")[0].args,
              (std::vector<std::string>{"I'm on level 3!", "shareScreenshot.png"}));
}

TEST_F(PlatformBridgeTest, WithoutAPlatformSideEveryCallDoesNothing) {
    // With the handlers gone, calls that return a value fall back to a default: an empty string
    // for the version and the path, false for the connection. The recording must stay empty to the
    // end.
    eng::JniHelper::unregisterAll();
    MZSystemUtils::playDeviceVibrate();
    MZSystemUtils::sharePost("text", "image.png");
    MZSystemUtils::showAlert("T", "M", [](MZAlertReturn) {});
    EXPECT_EQ(MZSystemUtils::getBuildVersion(), "");
    EXPECT_EQ(MZSystemUtils::getAppDocumentPath(), "");
    MZAdsUnity::getInstance()->setup("12345");
    MZAdsUnity::getInstance()->showWithRewardCallback([] {});
    MZAdsUnity::getInstance()->hide();
    EXPECT_FALSE(MZGameService::getInstance()->getIsConnected());
    MZGameService::getInstance()->showLeaderboard();
    MZGameService::getInstance()->showAchievment();
    MZGameService::getInstance()->loadScore([](int32_t) {}, "board");
    // Not connected: the score waits in the archive.
    MZGameService::getInstance()->saveScore(10, "board");
    EXPECT_EQ(MZGameService::getInstance()->getArchivedScoreMap().at("board"), 10);
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(PlatformBridgeTest, ClockIsTheUptimeWhateverTheWallClockSays) {
    // Zero is included because it is a real override, distinct from the empty optional that
    // removes it. The largest value, 400 days, is 34,560,000 seconds and fits in 32 bits.
    for (int32_t seconds : {900, 0, 86400 * 400}) {
        eng::setUptimeOverride(seconds);
        EXPECT_EQ(MZSystemUtils::getSystemAbsoluteTime(), seconds);
    }
    // The override is global and must not leak into later tests. A failed EXPECT does not leave
    // the function, so this line is reached even when a comparison above fails.
    eng::setUptimeOverride(std::nullopt);
    EXPECT_EQ(MZSystemUtils::getSystemAbsoluteTime(), eng::uptimeSeconds());
}

TEST_F(PlatformBridgeTest, ScoresSavedWhileDisconnectedWaitLastPerLeaderboardAndGoOutOnConnect) {
    MZGameService* service = MZGameService::getInstance();
    platform.connected = false;
    // The archive holds one value per leaderboard: 500 and then 700 for the same board leave only
    // 700.
    service->saveScore(500, "total");
    service->saveScore(700, "total");
    service->saveScore(30, "another");
    EXPECT_TRUE(platform.callsOf("saveScore").empty());
    EXPECT_EQ(service->getArchivedScoreMap(),
              (std::map<std::string, int32_t>{{"another", 30}, {"total", 700}}));

    // The flag must be set before the report, since a report that arrives while the platform still
    // says it is disconnected leaves the archive untouched.
    platform.connected = true;
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(nullptr, nullptr);
    std::vector<PlatformCall> sent = platform.callsOf("saveScore");
    ASSERT_EQ(sent.size(), 2u) << "sent at once, without waiting for a frame";
    EXPECT_EQ(sent[0].args, (std::vector<std::string>{"30", "another"})) << "in the order of the identifiers";
    EXPECT_EQ(sent[1].args, (std::vector<std::string>{"700", "total"}));
    EXPECT_TRUE(service->getArchivedScoreMap().empty());

    // Connected: a score goes out directly; a second connect report sends nothing more.
    service->saveScore(900, "total");
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(nullptr, nullptr);
    // The earlier result is a copy and has to be fetched again. The recording was not cleared, so
    // the expected three are the two archived scores plus the direct one.
    sent = platform.callsOf("saveScore");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].args, (std::vector<std::string>{"900", "total"}));
}

TEST_F(PlatformBridgeTest, AConnectReportWhileStillDisconnectedKeepsTheArchive) {
    MZGameService* service = MZGameService::getInstance();
    // SetUp has left the platform disconnected, so this score goes to the archive instead of the
    // platform.
    service->saveScore(700, "total");
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(nullptr, nullptr);
    EXPECT_TRUE(platform.callsOf("saveScore").empty());
    EXPECT_EQ(service->getArchivedScoreMap().at("total"), 700);
}

TEST_F(PlatformBridgeTest, LoadedScoreArrivesThreeTenthsLaterExactlyOnce) {
    std::vector<int32_t> scores;
    MZGameService::getInstance()->loadScore([&](int32_t score) { scores.push_back(score); }, "total");
    std::vector<PlatformCall> asked = platform.callsOf("loadScore");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, std::vector<std::string>{"total"});

    // The score comes from the report itself. It is held for 0.3 s, which is 18 frames, before the
    // callback receives it.
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, 12345);
    std::optional<int> frames = framesUntil([&] { return !scores.empty(); });
    ASSERT_TRUE(frames);
    EXPECT_EQ(*frames, frameOfDelay(0.3f));
    EXPECT_EQ(scores, std::vector<int32_t>{12345});

    // A report nobody waits for is dropped.
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, 1);
    harness.step(60);
    EXPECT_EQ(scores, std::vector<int32_t>{12345});

    // A load asked while an answer is on its way gets that answer.
    std::vector<int32_t> later;
    MZGameService::getInstance()->loadScore([&](int32_t score) { scores.push_back(score); }, "total");
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, 2);
    // The second load overwrites the waiting callback before the delay ends. The value 2 therefore
    // goes to the later request, and the earlier one gets no answer.
    MZGameService::getInstance()->loadScore([&](int32_t score) { later.push_back(score); }, "total");
    harness.step(60);
    EXPECT_EQ(scores, std::vector<int32_t>{12345});
    EXPECT_EQ(later, std::vector<int32_t>{2});
}

TEST_F(PlatformBridgeTest, LeaderboardAndAdsCallsReachThePlatform) {
    MZGameService::getInstance()->showLeaderboard();
    MZGameService::getInstance()->showAchievment();
    MZAdsUnity::getInstance()->setup("48213");
    MZAdsUnity::getInstance()->showWithRewardCallback([] {});
    MZAdsUnity::getInstance()->hide();
    std::vector<std::string> methods;
    // The whole recording is compared, so an unexpected extra call or a changed order fails as
    // well as a missing call.
    for (const PlatformCall& call : platform.calls) methods.push_back(call.method);
    EXPECT_EQ(methods,
              (std::vector<std::string>{"showLeaderboard", "showAchievment", "setup", "show", "hide"}));
    EXPECT_EQ(platform.callsOf("setup")[0].args, std::vector<std::string>{"48213"});
}

TEST_F(PlatformBridgeTest, RewardRunsTheLastShowsCallbackAfterThirtyOneHundredthsEveryTime) {
    // Before any show a reward report does nothing.
    Java_mezarinJavaLibs_data_MZJAdsUnity_rewardCallback(nullptr, nullptr);
    // The early report must have run out before a callback is stored. Since the slot is read late,
    // a show within the delay could otherwise receive that reward; 30 frames exceed the 19 it
    // needs.
    harness.step(30);

    std::vector<std::string> rewards;
    MZAdsUnity::getInstance()->showWithRewardCallback([&] { rewards.push_back("old"); });
    MZAdsUnity::getInstance()->showWithRewardCallback([&] { rewards.push_back("new"); });
    // Unlike the alert and score slots, this one is not emptied on delivery, so two reports after
    // a single show run the same callback twice.
    for (int report = 1; report <= 2; ++report) {
        Java_mezarinJavaLibs_data_MZJAdsUnity_rewardCallback(nullptr, nullptr);
        std::optional<int> frames =
            framesUntil([&] { return rewards.size() == static_cast<size_t>(report); });
        ASSERT_TRUE(frames);
        EXPECT_EQ(*frames, frameOfDelay(0.31f)) << "report " << report;
    }
    EXPECT_EQ(rewards, (std::vector<std::string>{"new", "new"}));
    EXPECT_TRUE(MZAdsUnity::cb_show) << "the callback stays stored";
}

TEST_F(PlatformBridgeTest, StartShowsProcessingAtOnceAndStopHidesItThreeTenthsLater) {
    // The director is a singleton that may already exist from earlier in the process, so the case
    // without one can be tried only if none has been created yet.
    if (!MZSceneDirector::getFinalInstance()) {
        // Without any director the reports do nothing.
        Java_mezarinJavaLibs_data_MZJAdsUnity_startProcess(nullptr, nullptr);
        Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(nullptr, nullptr);
        harness.step(30);
    }

    MZSceneDirector* director = MZSceneDirector::getInstance();
    ASSERT_EQ(MZSceneDirector::getFinalInstance(), director);
    // The director may carry a processing state over from earlier use, so it is put into a known
    // state before the start report.
    director->hideProcessing();
    Java_mezarinJavaLibs_data_MZJAdsUnity_startProcess(nullptr, nullptr);
    EXPECT_TRUE(director->getIsProcessing());
    Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(nullptr, nullptr);
    EXPECT_TRUE(director->getIsProcessing());
    std::optional<int> frames = framesUntil([&] { return !director->getIsProcessing(); });
    ASSERT_TRUE(frames);
    EXPECT_EQ(*frames, frameOfDelay(0.3f));
}

TEST_F(PlatformBridgeTest, DelaysRunOnTheGlobalSchedulerWhateverTheSceneDoes) {
    // A paused scene does not hold the reports back: they run on the global timers.
    auto* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    harness.step();
    scene->pause();
    int calls = 0;
    MZSystemUtils::showAlert("T", "M", [&](MZAlertReturn) { ++calls; });
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, -1);
    // Exactly three frames are stepped, the length of the delay, so the callback must run on time
    // despite the paused scene; one frame late would leave the count at 0.
    harness.step(frameOfDelay(0.05f));
    EXPECT_EQ(calls, 1);
}

}  // namespace
