// The application data on the real store: first run, loading and saving the records, the theme update
// after a level, the life tick, and the data-error flow from a damaged record to rebuilt defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "AppData.h"
#include "SceneDirector.h"
#include "engine/app/Harness.h"
#include "game_data/GameDataTestSupport.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZLayer.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSceneDirector.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "support/ChildProcess.h"
#include "support/FailingReads.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using gamedata::DataEnvironment;
using gamedata::encodeRecord;
using gamedata::flag;
using gamedata::settingValues;
using gamedata::themeValues;
using testutil::PlatformCall;

// Every stored stamp and expected countdown is written relative to this second, which is where
// each test's clock starts. Tests that move the clock inside a loop set it back to NOW before the
// next case, or that case's stamps would be off.
constexpr int32_t NOW = DataEnvironment::START_SECOND;
// stepSeconds turns seconds into frames with this, so it has to agree with the length of the
// harness's default frame.
constexpr int FRAMES_PER_SECOND = 60;

// A main layer that counts the life display refreshes it is asked for.
class CountingLayer : public MZLayer {
public:
    // The counter only grows; a test that compares it against a single case sets it to 0 first,
    // after the app data has started.
    void updateLiveSkin() override { ++redraws; }
    int redraws = 0;
};

// A director of each test's own: the harness ends every test's scenes, and a director does not hold its
// current scene. Initialising it makes it the final instance, which the life tick asks.
class TestDirector : public MZSceneDirector {};

// The application data, the audio switches and the alert callback are state of the whole process,
// so the fixture puts each back around a test. The store and the recorded platform calls belong to
// env, and a test that wants proof of durable data reopens the store file through
// UserDefault::resetForTests.
class AppDataTest : public ::testing::Test {
protected:
    // The order matters: the loop needs its first frame, then the director must exist and be held,
    // then the scene with the counting layer is built, and only then may a test start the
    // application data, whose tick looks for both.
    void SetUp() override {
        harness.step();  // the loop's first frame has no elapsed time
        director = eng::createAutoreleased<TestDirector>();
        // Kept for the rest of the process: it stays the final instance until the next test makes its own.
        static auto* kept = new eng::RefVector<MZSceneDirector>();
        // create hands back an autoreleased object, so without this reference the director would
        // be gone after a later frame. The vector is never freed and gains one director for each
        // test.
        kept->pushBack(director);
        // The factory also fills the fixture's layer pointer, which stays null until the director
        // builds the scene. The layer is added under MAIN_LAYER_NAME so that the life display
        // refresh can reach it.
        director->addSceneMethod(
            [this] {
                MZScene* scene = MZScene::create();
                layer = eng::createAutoreleased<CountingLayer>();
                scene->addChild(layer, -100, MZScene::MAIN_LAYER_NAME);
                return scene;
            },
            "DataTestScene");
        director->changeScene("DataTestScene");
        harness.step();
        // Both states change what the life tick does: with the overlay up it counts but does not
        // redraw, and in the background it does not count at all. Each test therefore starts with
        // no overlay and in the foreground.
        director->hideProcessing();
        director->become();
        env.platform.connected = true;
        // A callback left over from an earlier test would look like an alert still waiting for its
        // answer, and other notices are held back while one waits.
        MZSystemUtils::_showAlertCallback = nullptr;
    }
    // The instance goes first, while the director and the store it works with are still there. The
    // mute switches are reset because loading a stored record applies them to the shared audio
    // object: the sample settings mute the music, and the next test would inherit that.
    void TearDown() override {
        AppData::destroyInstance();
        MZSystemUtils::_showAlertCallback = nullptr;
        director->hideProcessing();
        director->become();
        MZAudio::getInstance()->setIsMuteFX(false);
        MZAudio::getInstance()->setIsMuteBGM(false);
    }

    // Takes the plain slot values, encodes them with the key the settings record is read with, and
    // stores the code together with its check value. A record made this way with a value out of
    // range still matches its check, so the record's own range checks are what must refuse it.
    void storeSettings(const std::vector<int32_t>& values) {
        gamedata::storeRecord("ssd0", encodeRecord(values, SettingData::RECORD_KEY));
    }
    void storeTheme(const std::vector<int32_t>& values) {
        gamedata::storeRecord("ssd1", encodeRecord(values, ThemeData::RECORD_KEY));
    }
    // The settings record in the store, decoded.
    eng::RefPtr<SettingData> storedSettings() {
        eng::RefPtr<SettingData> data = SettingData::create();
        data->setEncodeData(env.store()->getStringForKey("ssd0"));
        return data;
    }
    eng::RefPtr<ThemeData> storedTheme() {
        eng::RefPtr<ThemeData> data = ThemeData::create();
        data->setEncodeData(env.store()->getStringForKey("ssd1"));
        return data;
    }
    // One entry for each score sent since the platform's call list was last cleared, oldest first.
    // Starting the application data normally sends one itself, so tests of a later send clear the
    // list after the start.
    std::vector<std::vector<std::string>> sentScores() {
        std::vector<std::vector<std::string>> out;
        for (const PlatformCall& call : env.platform.callsOf("saveScore")) out.push_back(call.args);
        return out;
    }
    // The platform records arguments as text, so the expected score is turned into text as well,
    // followed by the leaderboard it must go to.
    static std::vector<std::string> scoreCall(int32_t score) {
        return {std::to_string(score), AppData::LEADERBOARD_TOTAL_SCORE};
    }
    // Runs frames only and leaves the clock where it is. The life tick reads the clock, so a test
    // that wants time to pass calls env.setNow first.
    void stepSeconds(int seconds) { harness.step(seconds * FRAMES_PER_SECOND); }
    // Calls the native entry point directly, as the Java side does when a button is pressed, and
    // then runs ten frames so that an answer handed over to the game loop has been dealt with on
    // return. Button -1 is the positive answer.
    void answerAlert(int32_t button) {
        Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, button);
        harness.step(10);
    }

    // Members are built in this order and destroyed in reverse, so the loop exists before the
    // environment and outlives it. The two pointers below own nothing.
    eng::Harness harness;
    DataEnvironment env;
    MZSceneDirector* director = nullptr;
    CountingLayer* layer = nullptr;
};

// With an empty store every value must come from the defaults, and no alert may appear: a missing
// record is a first run, not damage.
TEST_F(AppDataTest, AFirstRunStartsFromTheDefaults) {
    AppData* app = AppData::getInstance();
    EXPECT_EQ(AppData::getInstance(), app);
    EXPECT_EQ(app->getCurrentTheme(), 1);
    EXPECT_EQ(app->getCurrentLevel(), 1);
    EXPECT_EQ(app->getTempLevel(), 0);
    EXPECT_FALSE(app->getIsPlayGuideMode());
    EXPECT_EQ(app->getStoreAppURL(), AppData::STORE_APP_URL);
    EXPECT_EQ(app->getStoreHttpURL(), AppData::STORE_HTTP_URL);

    ASSERT_TRUE(app->getSettingData());
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 5);
    EXPECT_EQ(app->getSettingData()->getLifeDelaySecond(), 0);
    ASSERT_TRUE(app->getCurrentThemeData());
    EXPECT_EQ(app->getThemeDataVec().size(), 1u);
    EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 1);
    EXPECT_EQ(env.store()->getStringForKey("_inVer"), "1.2.0");
    EXPECT_EQ(env.store()->getStringForKey("ssd0"), "") << "the defaults reach the store with the next save";
    EXPECT_TRUE(env.platform.callsOf("showAlertWithNativeCallback").empty());

    // On a first run level 1 is open and nothing has been won, so the score is 0. It is sent all
    // the same.
    EXPECT_EQ(sentScores(), std::vector<std::vector<std::string>>{scoreCall(0)});
    // The reset sets the themes up again, the same work that sent the score at the start, which is
    // why the count is checked once more after it.
    app->resetAllThemeData();
    EXPECT_EQ(sentScores().size(), 1u) << "the score goes out once per run";
}

// The start itself calls out to the platform to send the score, and that call may come back for
// the instance. If the instance were published only after its initialisation, the inner call would
// begin a second one, and so on without end.
TEST_F(AppDataTest, CallsDuringTheInitialisationReachTheSameInstance) {
    AppData* seen = nullptr;
    int calls = 0;
    // This handler takes the place of the recording one, so scores are counted here and do not
    // show up in sentScores during this test. The signature is that of a Java method taking an int
    // and a String and returning nothing.
    eng::JniHelper::registerStaticMethod(testutil::RecordingPlatform::GAME_SERVICE, "saveScore",
                                         "(ILjava/lang/String;)V", [&](const eng::JniArgs&) {
                                             ++calls;
                                             seen = AppData::getInstance();
                                             return eng::JniValue();
                                         });
    AppData* app = AppData::getInstance();
    EXPECT_EQ(calls, 1) << "the initialisation ran once";
    EXPECT_EQ(seen, app);
}

TEST_F(AppDataTest, StoredRecordsAreLoaded) {
    // A life takes 60 s, so a countdown begun 30 s before NOW has 30 s left, which is the delay
    // expected below.
    storeSettings(settingValues(NOW - 30));  // sound on, music muted, 3 lives, 30 s into a countdown
    storeTheme(themeValues());
    AppData* app = AppData::getInstance();
    SettingData* settings = app->getSettingData();
    EXPECT_EQ(settings->getLifeCount(), 3);
    EXPECT_EQ(settings->getLifeDelaySecond(), 30);
    EXPECT_EQ(settings->getThunderboltCount(), 4);
    EXPECT_FALSE(MZAudio::getInstance()->getIsMuteFX());
    EXPECT_TRUE(MZAudio::getInstance()->getIsMuteBGM());
    ThemeData* theme = app->getCurrentThemeData();
    EXPECT_EQ(theme->getEnableLevel(), 12);
    EXPECT_EQ(theme->getRetryCount(), 7);
    // Level 12 is open, so 11 levels are won, and 7 retries are taken off: 11 * 1000 - 7 = 10993.
    // The score comes from the stored record and goes out at the start, without a level being
    // played.
    EXPECT_EQ(sentScores(), std::vector<std::vector<std::string>>{scoreCall(10993)});
}

TEST_F(AppDataTest, SavingWritesTheRecordAndTheVersionsDurably) {
    // The first version is written only when none is stored. With an older one already there, the
    // check after the reopening shows that neither the start nor the save replaces it with the
    // current 1.2.0.
    env.store()->setStringForKey("_inVer", "0.9.0");
    AppData* app = AppData::getInstance();
    app->getSettingData()->setThunderboltCount(9);
    app->getSettingData()->setIsMuteSound(true);
    // The rate version has a key of its own, outside the encoded settings record, but it is
    // written by the same saveSettingData call.
    app->getSettingData()->setRateVersion("1.1.0");
    app->saveSettingData();
    app->getCurrentThemeData()->setDropCount(33);
    app->saveCurrentThemeData();

    // Reopening the store file reads what was flushed.
    eng::UserDefault::resetForTests(env.storePath);
    EXPECT_EQ(storedSettings()->getThunderboltCount(), 9);
    EXPECT_TRUE(storedSettings()->getIsMuteSound());
    EXPECT_EQ(env.store()->getStringForKey("_inVer"), "0.9.0");
    EXPECT_EQ(env.store()->getStringForKey("_raVer"), "1.1.0");
    EXPECT_EQ(storedTheme()->getDropCount(), 33);
}

TEST_F(AppDataTest, ThemeNumbersOutsideTheListAreNotSaved) {
    AppData* app = AppData::getInstance();
    // The list holds a single theme, so 1 is the only number inside it. The others cover a
    // negative number, zero, the first number past the end and one far past it; each must be
    // ignored without touching a key.
    for (int number : {-1, 0, 2, 76}) app->saveThemeData(number);
    // Choosing a theme that is not in the list leaves no current theme data, and the calls that
    // save or update the current theme have to cope with that null.
    app->setCurrentTheme(3);
    EXPECT_EQ(app->getCurrentThemeData(), nullptr);
    app->saveCurrentThemeData();
    app->updateAndSaveCurrentThemeData();
    for (const char* key : {"ssd0", "ssd1", "ssd2", "ssd3", "ssd76", "ssd-1"}) {
        EXPECT_EQ(env.store()->getStringForKey(key), "") << key;
    }
    // Going back to theme 1 shows that the bad numbers did no lasting harm: the same list can
    // still be saved.
    app->setCurrentTheme(1);
    app->saveAllThemeData();
    EXPECT_NE(env.store()->getStringForKey("ssd1"), "");
}

TEST_F(AppDataTest, TheThemeIsUpdatedAfterEveryLevel) {
    // The frontier is the highest open level. A case sets the level played and the progress before
    // it, then names the progress after it; sent says whether the level opened a new one, which is
    // also when the score goes out and the bonus flag is cleared.
    struct Case {
        const char* what;
        bool won;
        int32_t level, enable, retry;
        int32_t wantEnable, wantRetry, wantDrop, wantScore;
        bool sent;
    };
    // A win on the frontier opens the next level and sets the score to level * 1000 - retries, so
    // 12 with 7 retries gives 11993. A loss always adds a drop, but adds a retry only on the
    // frontier: at level 12 of 12 retries go from 7 to 8, at level 3 of 12 they stay 7. Winning
    // level 75, the last, leaves 76 as the open level.
    const std::vector<Case> cases = {
        {"win on the frontier", true, 12, 12, 7, 13, 7, 5, 12 * 1000 - 7, true},
        {"win below it", true, 3, 12, 7, 12, 7, 5, 500, false},
        {"loss on the frontier", false, 12, 12, 7, 12, 8, 6, 500, false},
        {"loss below it", false, 3, 12, 7, 12, 7, 6, 500, false},
        {"win on the last level", true, 75, 75, 20, 76, 20, 5, 75 * 1000 - 20, true},
        {"loss after the last level", false, 75, 76, 20, 76, 20, 6, 500, false},
    };
    for (const Case& c : cases) {
        AppData* app = AppData::getInstance();
        // From the second case on, the instance starts from the record the case before saved, so
        // every field the update reads or writes is set anew here.
        ThemeData* theme = app->getCurrentThemeData();
        theme->setEnableLevel(c.enable);
        theme->setRetryCount(c.retry);
        theme->setDropCount(5);
        theme->setLastScore(500);
        theme->setIsRewardLevelBonus(true);
        app->setCurrentLevel(c.level);
        app->setIsPlayedGameSuccess(c.won);
        // Cleared after the start and right before the update, so that the score sent by the start
        // is not taken for one sent by the update.
        env.platform.calls.clear();

        app->updateAndSaveCurrentThemeData();
        EXPECT_EQ(theme->getEnableLevel(), c.wantEnable) << c.what;
        EXPECT_EQ(theme->getRetryCount(), c.wantRetry) << c.what;
        EXPECT_EQ(theme->getDropCount(), c.wantDrop) << c.what;
        EXPECT_EQ(theme->getLastScore(), c.wantScore) << c.what;
        EXPECT_EQ(theme->getIsRewardLevelBonus(), !c.sent) << c.what << ": an unlock clears the bonus flag";
        if (c.sent) {
            EXPECT_EQ(sentScores(), std::vector<std::vector<std::string>>{scoreCall(c.wantScore)}) << c.what;
        } else {
            EXPECT_TRUE(sentScores().empty()) << c.what;
        }
        // The live object has been checked above; this decodes what was stored, since the update
        // must also save when it neither opens a level nor sends a score.
        eng::RefPtr<ThemeData> stored = storedTheme();
        EXPECT_FALSE(stored->getIsDataError()) << c.what;
        EXPECT_EQ(stored->getEnableLevel(), c.wantEnable) << c.what << ": saved in every case";
        EXPECT_EQ(stored->getRetryCount(), c.wantRetry) << c.what;
        EXPECT_EQ(stored->getDropCount(), c.wantDrop) << c.what;
        AppData::destroyInstance();
    }
}

TEST_F(AppDataTest, AWinAfterMoreRetriesThanPointsStoresAScoreOfZeroThatReadsBackSound) {
    AppData* app = AppData::getInstance();
    ThemeData* theme = app->getCurrentThemeData();
    // Level 1 is worth 1000 points, so 1001 retries would give -1. The score is held at 0, and the
    // record written with it has to pass its own checks when it is read again.
    theme->setRetryCount(1001);
    app->setCurrentLevel(1);
    app->setIsPlayedGameSuccess(true);
    env.platform.calls.clear();
    app->updateAndSaveCurrentThemeData();
    EXPECT_EQ(theme->getLastScore(), 0);
    EXPECT_EQ(sentScores(), std::vector<std::vector<std::string>>{scoreCall(0)});
    EXPECT_FALSE(storedTheme()->getIsDataError());

    // The next start reads the record as it was written: no data-error alert, nothing reset.
    AppData::destroyInstance();
    // Reopening the file makes the second start read the record from disk rather than values still
    // held by the open store.
    eng::UserDefault::resetForTests(env.storePath);
    env.platform.calls.clear();
    app = AppData::getInstance();
    EXPECT_TRUE(env.platform.callsOf("showAlertWithNativeCallback").empty());
    ASSERT_TRUE(app->getCurrentThemeData());
    EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 2);
    EXPECT_EQ(app->getCurrentThemeData()->getRetryCount(), 1001);
}

// Each case starts with a countdown already under way, moves the clock by one second, runs one
// second of frames and looks at three separate effects of the tick: the count, the redraw and the
// save.
TEST_F(AppDataTest, TheLifeTick) {
    struct Case {
        const char* what;
        int32_t lives, lostAgo;
        bool processing, background;
        int32_t wantLives, wantDelay, wantRedraws;
        bool saved;
    };
    // A life lost 59 s ago comes back after one more second. With 4 lives that fills them, so the
    // delay becomes 0; with 3 the count becomes 4 and a new 60 s countdown begins. In the
    // background the same 59 s gives nothing: lives and delay stay as the start computed them, 4
    // and 1.
    const std::vector<Case> cases = {
        {"lives full", 5, 0, false, false, 5, 0, 0, false},
        {"last second of the last life", 4, 59, false, false, 5, 0, 1, true},
        {"last second of another life", 3, 59, false, false, 4, 60, 1, true},
        {"an ordinary second", 3, 30, false, false, 3, 29, 1, false},
        {"processing overlay up", 3, 30, true, false, 3, 29, 0, false},
        {"in the background", 4, 59, false, true, 4, 1, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values = settingValues(NOW - c.lostAgo);
        // Slot 3 of the settings record is the number of lives. The sample values carry 3, so each
        // case puts in its own.
        values[3] = c.lives;
        storeSettings(values);
        const std::string stored = env.store()->getStringForKey("ssd0");
        AppData* app = AppData::getInstance();
        // Checks the starting point before the tick: full lives have no countdown, and any other
        // count has 60 minus the seconds gone.
        ASSERT_EQ(app->getSettingData()->getLifeDelaySecond(), c.lives == 5 ? 0 : 60 - c.lostAgo) << c.what;
        if (c.processing) director->showProcessing();
        if (c.background) director->leave();
        // The overlay and background switches come after the start, and the counter is cleared
        // last, so that only redraws from the second below are counted.
        layer->redraws = 0;

        // The clock moves before the frames run, because the tick works from the time it reads and
        // not from the frames that have passed.
        env.setNow(NOW + 1);
        stepSeconds(1);
        SettingData* settings = app->getSettingData();
        EXPECT_EQ(settings->getLifeCount(), c.wantLives) << c.what;
        EXPECT_EQ(settings->getLifeDelaySecond(), c.wantDelay) << c.what;
        EXPECT_EQ(layer->redraws, c.wantRedraws) << c.what;
        // The code stored before the start is compared with the one now. An ordinary second
        // changes only the countdown on screen, which follows from the stamp already stored, so
        // nothing needs writing.
        EXPECT_EQ(env.store()->getStringForKey("ssd0") != stored, c.saved) << c.what;
        if (c.saved) {
            EXPECT_EQ(storedSettings()->getLifeCount(), c.wantLives) << c.what;
        }
        if (c.wantDelay == 60) {
            EXPECT_EQ(settings->getLifeLostSecond(), NOW + 1) << c.what << ": the next countdown starts now";
        }

        // Undoes both switches and drops the instance before the clock goes back, so the next case
        // starts in the foreground with its own record and at NOW.
        director->hideProcessing();
        director->become();
        AppData::destroyInstance();
        env.setNow(NOW);
    }
}

TEST_F(AppDataTest, TheLifeTickFillsTheLivesOneMinuteEachAndSavesEachLife) {
    std::vector<int32_t> values = settingValues(NOW);
    // Three lives are missing, so they come back at 60, 120 and 180 s after NOW and the loop ends
    // exactly on the last one.
    values[3] = 2;
    storeSettings(values);
    AppData* app = AppData::getInstance();
    eng::UserDefault* store = env.store();
    std::string stored = store->getStringForKey("ssd0");
    int saves = 0;
    for (int second = 1; second <= 180; ++second) {
        env.setNow(NOW + second);
        stepSeconds(1);
        const std::string now = store->getStringForKey("ssd0");
        // A save shows as a changed code, compared second by second with the code of the second
        // before, so two saves within one second would count as one.
        if (now != stored) ++saves;
        stored = now;
        if (second == 60) {
            EXPECT_EQ(app->getSettingData()->getLifeCount(), 3);
        }
        // The third countdown began at second 120, so at 179 there is 120 + 60 - 179 = 1 s left.
        if (second == 179) {
            EXPECT_EQ(app->getSettingData()->getLifeDelaySecond(), 1);
        }
    }
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 5);
    EXPECT_EQ(app->getSettingData()->getLifeDelaySecond(), 0);
    EXPECT_EQ(layer->redraws, 180);
    EXPECT_EQ(saves, 3) << "one save for each life that came back, none for the other seconds";
    // The clock is not moved here, and with full lives the tick has no countdown to show, so the
    // redraw count stays at the 180 of the loop.
    stepSeconds(5);
    EXPECT_EQ(layer->redraws, 180) << "full lives: the tick has nothing to count";
}

// The life tick reads the clock: whatever the frame rate, and after a stall of the loop that no background
// notice announced, the lives are those the clock gives.
TEST_F(AppDataTest, TheLifeTickFollowsTheClockAtAnyFrameRateAndAfterAStall) {
    struct Case {
        const char* what;
        float stallSeconds;  // a first frame this long, when not 0
        float frameSeconds;
        int frames;
        int32_t wantLives, wantDelay;
    };
    // In the first four cases frames times frame length is 150.5 s, for example 4300 * 0.035. That
    // is two whole minutes, so 2 lives become 4, and 150 s on the clock leaves 180 - 150 = 30 s.
    // The 600 s stall would bring ten lives but stops at 5. The 100 s stall plus 61 frames reaches
    // second 101: one life back, then 120 - 101 = 19 s to go.
    const std::vector<Case> cases = {
        {"60 frames a second for 150.5 s", 0, 1 / 60.f, 9030, 4, 30},
        {"a frame every 35 ms for 150.5 s", 0, 0.035f, 4300, 4, 30},
        {"a frame every 70 ms for 150.5 s", 0, 0.07f, 2150, 4, 30},
        {"a frame every 0.5 s for 150.5 s", 0, 0.5f, 301, 4, 30},
        {"a stall of 600 s, then a second of play", 600, 1 / 60.f, 61, 5, 0},
        {"a stall of 100 s, then a second of play", 100, 1 / 60.f, 61, 3, 19},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values = settingValues(NOW);
        values[3] = 2;
        storeSettings(values);
        AppData* app = AppData::getInstance();
        ASSERT_EQ(app->getSettingData()->getLifeDelaySecond(), 60) << c.what;
        double elapsed = 0;
        // One frame of any length. It first moves the clock to where the frame ends and then runs
        // the loop with that frame time, so the tick and the clock agree.
        auto frame = [&](float seconds) {
            elapsed += seconds;
            // The clock counts whole seconds. The small addition keeps rounding in the sum of
            // frame lengths from cutting a total that has reached a whole second, such as
            // 1.9999999, back to the second before.
            env.setNow(NOW + static_cast<int32_t>(elapsed + 1e-6));
            harness.step(1, seconds);
        };
        if (c.stallSeconds > 0) frame(c.stallSeconds);
        for (int i = 0; i < c.frames; ++i) frame(c.frameSeconds);
        SettingData* settings = app->getSettingData();
        EXPECT_EQ(settings->getLifeCount(), c.wantLives) << c.what;
        // The clock as the last tick read it: at most the one second since that tick behind.
        EXPECT_GE(settings->getLifeDelaySecond(), c.wantDelay) << c.what;
        // A tick can be due just after the last frame, so the delay may show one second more than
        // the clock gives, but never less.
        EXPECT_LE(settings->getLifeDelaySecond(), c.wantDelay + 1) << c.what;
        if (c.wantLives == 5) {
            EXPECT_EQ(storedSettings()->getLifeCount(), 5) << c.what << ": full lives are saved";
        }
        AppData::destroyInstance();
        env.setNow(NOW);
    }
}

// Lives that came back with time are saved as they come: the stored lives and start second give them again
// only while the clock goes on, and the clock (the seconds since the device started) starts again at 0 when
// the device restarts.
TEST_F(AppDataTest, LivesThatCameBackAreKeptWhenTheDeviceRestarts) {
    // Each case gets its lives back in another way: by ticks during play, by the catch-up on
    // returning to the foreground, or by the start itself. The second part of the test then starts
    // the clock over, so any life that was only counted and not saved would be missing.
    struct Case {
        const char* what;
        int32_t lostAgo;  // the stored record: 2 lives, the countdown started this long before the start
        std::function<void()> play;
        int32_t wantLives;  // before and after the restart
    };
    // From 2 lives, 130 s of play gives two more with 10 s left over, 300 s away would give five
    // but stops at the limit, and 150 s before the start gives two. The last case needs no play,
    // as the start counts and saves them.
    const std::vector<Case> cases = {
        {"the life tick over 130 s of play", 0,
         [&] {
             for (int second = 1; second <= 130; ++second) {
                 env.setNow(NOW + second);
                 stepSeconds(1);
             }
         },
         4},
        {"five minutes in the background", 0,
         [&] {
             director->leave();
             env.setNow(NOW + 300);
             stepSeconds(1);
             // What the game's director does on the return; the game may end before the next tick.
             AppData::getInstance()->catchUpLifeData();
             director->become();
         },
         5},
        {"150 s away before the start", 150, [] {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> values = settingValues(NOW - c.lostAgo);
        values[3] = 2;
        storeSettings(values);
        AppData* app = AppData::getInstance();
        c.play();
        EXPECT_EQ(app->getSettingData()->getLifeCount(), c.wantLives);

        // The device restarts, and the game starts 20 s later.
        AppData::destroyInstance();
        eng::UserDefault::resetForTests(env.storePath);
        // The stored stamp now lies ahead of the clock and can give nothing back, and 20 s is less
        // than a life takes. The count found here can therefore come only from the saved number of
        // lives.
        env.setNow(20);
        app = AppData::getInstance();
        EXPECT_EQ(app->getSettingData()->getLifeCount(), c.wantLives) << "no life that came back is lost";
        AppData::destroyInstance();
        env.setNow(NOW);
    }
}

// After a device restart the stored countdown stamp lies in the future; the start resets it and saves the
// reset, so that a later start, once the clock has passed the old stamp, does not count from it again.
TEST_F(AppDataTest, ACountdownStampFromBeforeADeviceRestartIsResetAndSaved) {
    std::vector<int32_t> values = settingValues(100000);  // 3 lives, a countdown started before the restart
    storeSettings(values);
    // Second 30 is before the stored stamp of 100000, which the start can only explain by a clock
    // that began again. It puts the stamp to 0, the beginning of the new clock, and keeps the 3
    // lives.
    env.setNow(30);
    AppData* app = AppData::getInstance();
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 3);
    EXPECT_EQ(storedSettings()->getLifeLostSecond(), 0) << "the reset is saved at once";
    AppData::destroyInstance();

    // 28 hours later, without the game running in between.
    env.setNow(100030);
    eng::UserDefault::resetForTests(env.storePath);
    app = AppData::getInstance();
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 5);
}

TEST_F(AppDataTest, AGameLeftRunningCostsItsLifeAtTheNextStart) {
    std::vector<int32_t> values = settingValues(0);
    values[3] = 5;
    // Slot 5 is the flag for a level in progress, set at the first touch and cleared when the
    // level ends. Found set at a start, it means the game ended in the middle of a level, and that
    // costs the life the level was played for.
    values[5] = flag(true);
    storeSettings(values);
    AppData* app = AppData::getInstance();
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 4);
    EXPECT_FALSE(app->getSettingData()->getIsPlayingGame());
    EXPECT_EQ(app->getSettingData()->getLifeDelaySecond(), 60);
    // Decodes the bare numbers instead of loading them into a settings object, so the stored slots
    // themselves are checked. Each number carries a weight that depends on its slot, hence the
    // slot given to unweigh.
    const std::vector<int32_t> stored = MZEncoder::getInstance()->getIntegerVectorFromCode(
        env.store()->getStringForKey("ssd0"), SettingData::RECORD_KEY);
    ASSERT_EQ(stored.size(), 16u);
    EXPECT_EQ(record::unweigh(stored[5], 5), flag(false)) << "the charged life is saved at once";
    EXPECT_EQ(record::unweigh(stored[3], 3), 4);
    // Slot 7 is the second the countdown began. The lives were full before the charge, so the
    // countdown starts at the second of this start.
    EXPECT_EQ(record::unweigh(stored[7], 7), NOW);
}

TEST_F(AppDataTest, TheLifeOfAGameLeftRunningIsChargedOnceAndItsCountdownGoesOnAtTheNextStart) {
    std::vector<int32_t> values = settingValues(0);
    values[3] = 5;
    values[5] = flag(true);
    storeSettings(values);
    AppData* app = AppData::getInstance();
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 4);
    EXPECT_EQ(app->getSettingData()->getLifeDelaySecond(), 60);

    // The player quits at once and starts again 3 s later.
    AppData::destroyInstance();
    eng::UserDefault::resetForTests(env.storePath);
    // Three seconds into the 60 s countdown there are 57 left. Had the first start not saved the
    // cleared flag, this one would charge again; had it not saved the stamp, the countdown would
    // begin anew at 60.
    env.setNow(NOW + 3);
    app = AppData::getInstance();
    SettingData* settings = app->getSettingData();
    EXPECT_FALSE(settings->getIsPlayingGame());
    EXPECT_EQ(settings->getLifeCount(), 4) << "the life is not charged a second time";
    EXPECT_EQ(settings->getLifeDelaySecond(), 57) << "the countdown goes on";
    EXPECT_EQ(settings->getLifeLostSecond(), NOW);
}

TEST_F(AppDataTest, ADamagedSettingsRecordIsResetOnlyAfterTheAlertIsClosed) {
    // Each button, the positive one, the other and a number that is neither, must lead to the same
    // reset, so that no way of closing the alert leaves the game with the damaged record.
    for (int32_t button : {-1, -2, 3}) {
        std::vector<int32_t> values = settingValues(NOW);
        values[3] = 6;  // more lives than there can be
        storeSettings(values);
        storeTheme(themeValues());
        // Theme 75 is not in the list, yet its key belongs to the records that are reset. The
        // stale value shows that the reset clears by key and not only for the themes that are
        // loaded.
        env.store()->setStringForKey("ssd75", "stale");
        env.store()->setStringForKey("_inVer", "0.9.0");
        env.store()->setStringForKey("_raVer", "1.0.0");
        // Both codes are kept as they stand before the start, to show that nothing is written over
        // them until the player has answered.
        const std::string damaged = env.store()->getStringForKey("ssd0");
        const std::string theme = env.store()->getStringForKey("ssd1");
        env.platform.calls.clear();

        AppData* app = AppData::getInstance();
        std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
        ASSERT_EQ(alerts.size(), 1u);
        // The empty strings leave the alert with a single OK button: the player is told, not
        // asked.
        EXPECT_EQ(alerts[0].args,
                  (std::vector<std::string>{
                      "Game data error!", "All the records are reset because of some problems on game data!",
                      "", "OK", ""}));
        EXPECT_TRUE(app->getThemeDataVec().empty())
            << "the theme is not loaded after a damaged settings record";
        EXPECT_EQ(app->getCurrentThemeData(), nullptr);
        EXPECT_TRUE(sentScores().empty());

        // While the alert is open nothing is written over the records.
        app->updateAndSaveCurrentThemeData();
        app->getSettingData()->setLifeCount(2);
        app->saveSettingData();
        app->saveAllThemeData();
        stepSeconds(2);
        EXPECT_EQ(env.store()->getStringForKey("ssd0"), damaged);
        EXPECT_EQ(env.store()->getStringForKey("ssd1"), theme);
        EXPECT_EQ(env.store()->getStringForKey("_inVer"), "0.9.0");

        answerAlert(button);
        // The settings are fetched again after the answer, as the reset may have replaced the
        // object.
        SettingData* settings = app->getSettingData();
        ASSERT_TRUE(settings);
        EXPECT_FALSE(settings->getIsDataError());
        EXPECT_EQ(settings->getLifeCount(), 5);
        EXPECT_EQ(settings->getThunderboltCount(), 0);
        ASSERT_TRUE(app->getCurrentThemeData());
        EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 1);
        // The reset removes the records and does not write the defaults in their place, so the
        // keys read as empty, just as after a first start, until the next save.
        for (const char* key : {"ssd0", "ssd1", "ssd75", "_raVer"}) {
            EXPECT_EQ(env.store()->getStringForKey(key), "") << key << " after button " << button;
        }
        EXPECT_EQ(env.store()->getStringForKey("_inVer"), "1.2.0") << "written again as on a first run";
        // The first start was stopped by the damage before it sent a score, so the score of the
        // rebuilt defaults is the first one of this run.
        EXPECT_EQ(sentScores(), std::vector<std::vector<std::string>>{scoreCall(0)});

        // The rebuilt settings run the life tick and save again.
        settings->loseLife();
        env.setNow(NOW + 1);
        stepSeconds(1);
        EXPECT_EQ(settings->getLifeDelaySecond(), 59);
        app->saveSettingData();
        EXPECT_EQ(storedSettings()->getLifeCount(), 4);
        AppData::destroyInstance();
        env.setNow(NOW);
    }
}

TEST_F(AppDataTest, TheResetKeepsTheDamagedCodesAsideUnderKeysOfTheirOwn) {
    wtest::LogCapture logs;
    for (int round = 1; round <= 2; ++round) {
        std::vector<int32_t> values = settingValues(NOW);
        // 7 lives in the first round and 8 in the second, so the two damaged codes differ. The
        // comparison at the end needs that: equal codes could not show whether the second copy had
        // overwritten the first.
        values[3] = 6 + round;  // more lives than there can be
        storeSettings(values);
        // The theme record is sound, but the reset clears it along with the settings, so its code
        // has to be set aside too.
        storeTheme(themeValues());
        const std::string settingsCode = env.store()->getStringForKey("ssd0");
        const std::string themeCode = env.store()->getStringForKey("ssd1");
        logs.lines.clear();
        AppData::getInstance();
        answerAlert(-1);

        // A copy takes the next free number. The copies of the first round are still there in the
        // second, so the second must use -2.
        const std::string suffix = ".damaged-" + std::to_string(round);
        EXPECT_EQ(env.store()->getStringForKey("ssd0" + suffix), settingsCode) << "round " << round;
        EXPECT_EQ(env.store()->getStringForKey("ssd1" + suffix), themeCode) << "round " << round;
        EXPECT_EQ(env.store()->getStringForKey("ssd0"), "");
        EXPECT_EQ(env.store()->getStringForKey("ssd1"), "");
        EXPECT_EQ(env.store()->getStringForKey("ssd2" + suffix), "") << "only records that were there";
        // The log names the keys the copies went to, which is how someone looking into a report
        // can find them. The lines are cleared before each start so that a round cannot pass on
        // the other's output.
        EXPECT_TRUE(logs.contains("ssd0" + suffix)) << testing::PrintToString(logs.lines);
        EXPECT_TRUE(logs.contains("ssd1" + suffix));
        AppData::destroyInstance();
    }
    // The first round's copies are still there, and they survive the store being reopened.
    eng::UserDefault::resetForTests(env.storePath);
    EXPECT_NE(env.store()->getStringForKey("ssd0.damaged-1"), "");
    EXPECT_NE(env.store()->getStringForKey("ssd0.damaged-1"), env.store()->getStringForKey("ssd0.damaged-2"));
    EXPECT_NE(env.store()->getStringForKey("ssd1.damaged-1"), "");
}

TEST_F(AppDataTest, ADamagedThemeRecordIsResetWithTheSettingsAfterTheAlert) {
    storeSettings(settingValues(NOW - 30));
    std::vector<int32_t> values = themeValues();
    // Slot 4 is the highest open level, and level 1 is open from the start, so 0 cannot have been
    // written by the game.
    values[4] = 0;  // no level 0
    storeTheme(values);
    const std::string damaged = env.store()->getStringForKey("ssd1");

    AppData* app = AppData::getInstance();
    EXPECT_EQ(env.platform.callsOf("showAlertWithNativeCallback").size(), 1u);
    // Unlike after a damaged settings record, the theme object exists here: it was loaded, failed
    // its checks and carries the error flag, which is what keeps it from being saved or its score
    // from being sent.
    ASSERT_TRUE(app->getCurrentThemeData());
    EXPECT_TRUE(app->getCurrentThemeData()->getIsDataError());
    EXPECT_TRUE(sentScores().empty()) << "a damaged theme's score is not sent";
    // The settings were sound: their life tick runs.
    env.setNow(NOW + 1);
    stepSeconds(1);
    // The countdown had 30 s left at the start, and one second has passed.
    EXPECT_EQ(app->getSettingData()->getLifeDelaySecond(), 29);

    app->setIsPlayedGameSuccess(false);
    // This update and this save both run while the alert is open; the damaged theme code must stay
    // as it was.
    app->updateAndSaveCurrentThemeData();
    app->saveSettingData();
    EXPECT_EQ(env.store()->getStringForKey("ssd1"), damaged);

    answerAlert(-1);
    EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 1);
    EXPECT_FALSE(app->getCurrentThemeData()->getIsDataError());
    // The stored settings held 3 lives and 4 thunderbolts and were sound. They go back to 5 and 0
    // as well, because the reset is for all the records together.
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 5) << "every record is rebuilt";
    EXPECT_EQ(app->getSettingData()->getThunderboltCount(), 0);
    EXPECT_EQ(env.store()->getStringForKey("ssd1"), "");
    EXPECT_EQ(sentScores(), std::vector<std::vector<std::string>>{scoreCall(0)});
}

// A store whose file cannot be opened is left alone; the game runs on defaults kept in memory and says so
// at the start, with the cause in plain words.
TEST_F(AppDataTest, AStoreThatCannotBeOpenedIsLeftAloneAndTheGameRunsOnDefaults) {
    // The name also serves as the file name of the blocked path, so it turns up in the paths
    // checked at the end.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"a folder in its place",
         [](const std::string& path) {
             std::filesystem::create_directory(path);
             // The file inside the folder is there to be found untouched afterwards, together with
             // the check that nothing was added beside it.
             wtest::writeFile(path + "/keep.txt", "keep");
         },
         "it is a folder"},
        {"a link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
         "it is a link, not the file itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string blocked = env.dir / c.name;
        c.make(blocked);
        eng::UserDefault::resetForTests(blocked);
        env.platform.calls.clear();

        AppData* app = AppData::getInstance();
        // Instead of failing, the store keeps its values in memory. Everything that follows, from
        // the defaults to the saves, works on that.
        EXPECT_TRUE(env.store()->isInMemory());
        EXPECT_EQ(app->getSettingData()->getLifeCount(), 5);
        EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 1);
        // The player is told at the start, once, that nothing reaches the file.
        std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].args[0], "Progress will not be saved");
        // The message names the path as it was given and not the target of the link.
        EXPECT_EQ(alerts[0].args[1], "The game cannot save your progress in \"" + blocked + "\": " + c.cause +
                                         ". This run keeps it only until the game ends.");
        app->getSettingData()->loseLife();
        app->saveSettingData();
        app->saveCurrentThemeData();
        EXPECT_EQ(storedSettings()->getLifeCount(), 4) << "this run's changes are kept in memory";
        // The two saves above succeed in memory, and they must not bring a second notice.
        EXPECT_EQ(env.platform.callsOf("showAlertWithNativeCallback").size(), 1u);
        AppData::destroyInstance();
    }
    EXPECT_EQ(wtest::readFile(env.dir / "a folder in its place/keep.txt"), "keep");
    // Exactly one entry means that no database or side file was created in the folder. The checks
    // below look for the log that SQLite would put next to the link or next to its target, named
    // after the file with -wal at the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.dir / "a folder in its place"), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(env.dir / "a link to a device-wal"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null-wal"));
}

// The page a store file holds its key index on, from 0.
size_t indexPageOf(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_data_1'", -1,
                       &stmt, nullptr);
    // SQLite numbers pages from 1, while callers multiply by the page size, so one is taken off:
    // page 3 becomes 2 and begins at byte 8192. Page 1 always holds the schema, so a result of 0
    // means that no index was found.
    const int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return static_cast<size_t>(page > 0 ? page - 1 : 0);
}

// A store file damaged on disk: what can still be read of it, and passes the records' own checks, is kept;
// the player is told once, at the start, what was kept, what was not, and where the damaged copy is.
TEST_F(AppDataTest, ADamagedStoreFileGivesBackWhatCanStillBeReadAndSaysWhatWasKept) {
    struct Case {
        const char* name;
        std::function<void(std::string& bytes, size_t indexPage)> damage;
        // When set, the theme record comes back from the file but does not match its check value,
        // so the data-error path runs first and resets all the records. The lives expected are
        // then the default 5, and the lives field is not used.
        bool themeCheckFails;  // the theme record itself was damaged before
        int32_t lives;
        int32_t level;
        const char* said;
    };
    // Zeroing or overwriting the index page leaves the table itself readable, so the records can
    // be collected without the index. The fill covers page * 4096 onward for one page of 4096
    // bytes. In the last case the whole file is replaced, nothing can be read, and the run starts
    // on defaults.
    const std::vector<Case> cases = {
        {"the index page zeroed",
         [](std::string& bytes, size_t page) { std::fill_n(bytes.begin() + page * 4096, 4096, '\0'); }, false,
         3, 12, "Kept: your settings and lives and your progress in the levels (up to level 12)."},
        {"random bytes over the index page",
         [](std::string& bytes, size_t page) {
             // The fixed seed gives the same bytes in every run, so a failure can be repeated.
             std::mt19937 rng(5);
             for (size_t i = 0; i < 4096; ++i) bytes[page * 4096 + i] = static_cast<char>(rng());
         },
         true, 3, 1,
         "Nothing of it could be kept. Not kept: your settings and lives and your progress in the levels "
         "(started again)."},
        {"garbage", [](std::string& bytes, size_t) { bytes.assign(4096, '\x5a'); }, false, 5, 1,
         "Nothing of it could be kept. Not kept: your settings and lives and your progress in the levels "
         "(started again)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::UserDefault::resetForTests(env.storePath);
        storeSettings(settingValues(NOW - 30));  // 3 lives
        storeTheme(themeValues());               // level 12
        // Written straight to the check key, so the record itself stays as it is and only its
        // check value no longer fits.
        if (c.themeCheckFails) env.store()->setStringForKey("ssd1.check", "v1:0000000000000000");
        ASSERT_TRUE(env.store()->flush());
        // Closes the connection that wrote the records and opens the file anew, so that what was
        // written is in the main file when its raw bytes are read below.
        eng::UserDefault::resetForTests(env.storePath);
        std::string bytes = wtest::readFile(env.storePath);
        // The index page is looked up while the file on disk is still whole; once the damage is
        // written, the lookup could fail.
        c.damage(bytes, indexPageOf(env.storePath));
        wtest::writeFile(env.storePath, bytes);
        // Opening the file again is what makes the store notice the damage and recover, so this
        // has to come after the damaged bytes are written.
        eng::UserDefault::resetForTests(env.storePath);
        env.platform.calls.clear();

        AppData* app = AppData::getInstance();
        const std::string notice = "The saved game in \"" + env.storePath + "\" was damaged. " + c.said +
                                   " The damaged copy is kept as \"" + env.storePath + ".damaged-1\".";
        std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
        if (c.themeCheckFails) {
            // The record's own data-error alert keeps its place; the store's notice follows its answer.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].args[0], "Game data error!");
            // The store's notice waits behind the open alert. Answering it and running another
            // second lets the notice appear as the second alert.
            answerAlert(-1);
            stepSeconds(1);
            alerts = env.platform.callsOf("showAlertWithNativeCallback");
            ASSERT_EQ(alerts.size(), 2u);
            // Drops the data-error alert, so that the check of the store's notice below is the
            // same for both kinds of case.
            alerts.erase(alerts.begin());
            EXPECT_EQ(app->getSettingData()->getLifeCount(), 5) << "every record is rebuilt";
        } else {
            EXPECT_EQ(app->getSettingData()->getLifeCount(), c.lives);
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].args, (std::vector<std::string>{"Saved game damaged", notice, "", "OK", ""}));
        ASSERT_TRUE(app->getCurrentThemeData());
        EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), c.level);
        // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
        EXPECT_TRUE(wtest::readFile(env.storePath + ".damaged-1") == bytes);

        // What was kept is in the file for good.
        app->saveSettingData();
        // Ending the instance and reopening the file shows that the recovered store is an ordinary
        // one again, with the values written to disk.
        AppData::destroyInstance();
        eng::UserDefault::resetForTests(env.storePath);
        EXPECT_EQ(storedSettings()->getLifeCount(), c.themeCheckFails ? 5 : c.lives);
        // Removes the store, its damaged copy and the side files SQLite may have left. The next
        // case then starts with a new file, and its copy is again numbered 1.
        for (const std::string& file : {env.storePath, env.storePath + ".damaged-1"}) {
            std::filesystem::remove(file);
            std::filesystem::remove(file + "-wal");
            std::filesystem::remove(file + "-shm");
        }
    }
}

// A record changed in place on disk (cut short, one character changed) no longer matches the check value
// saved with it: it takes the data-error path, and its code is kept aside. A record saved without a check
// value (by an older build) is read by its own checks alone.
TEST_F(AppDataTest, ARecordDamagedInPlaceTakesTheDataErrorPath) {
    struct Case {
        // An owned string, since the names of the generated cases are put together at run time.
        std::string name;
        const char* key;
        std::function<std::string(const std::string& code)> damage;
    };
    std::vector<Case> cases = {
        {"a theme record cut to 140 characters", "ssd1",
         [](const std::string& code) { return code.substr(0, 140); }},
        {"a settings record cut to half", "ssd0",
         [](const std::string& code) { return code.substr(0, code.size() / 2); }},
        {"a settings record missing its last character", "ssd0",
         [](const std::string& code) { return code.substr(0, code.size() - 1); }},
    };
    // A fixed seed picks the same 24 places and letters in every run. The place is a large random
    // number reduced to the length of the code inside the lambda, because the code does not exist
    // yet at this point.
    std::mt19937 rng(17);
    for (int i = 0; i < 24; ++i) {
        const size_t at = rng();
        const char with = static_cast<char>('A' + rng() % 26);
        cases.push_back({"one character changed in the theme record (" + std::to_string(i) + ")", "ssd1",
                         [at, with](const std::string& code) {
                             std::string changed = code;
                             size_t i = at % changed.size();
                             // If the character already is the chosen letter, another one is used,
                             // so the code really differs in each case and no case passes by
                             // accident.
                             changed[i] =
                                 changed[i] == with ? static_cast<char>(with == 'A' ? 'B' : 'A') : with;
                             return changed;
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeSettings(settingValues(NOW - 30));
        storeTheme(themeValues());
        const std::string damaged = c.damage(env.store()->getStringForKey(c.key));
        // Sets the code alone, unlike storeTheme and storeSettings, so the check value of the
        // undamaged code stays in the store and gives the change away.
        env.store()->setStringForKey(c.key, damaged);
        env.platform.calls.clear();

        AppData* app = AppData::getInstance();
        const std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].args[0], "Game data error!");
        answerAlert(-1);
        // The copy holds the damaged code exactly as it was found.
        EXPECT_EQ(env.store()->getStringForKey(std::string(c.key) + ".damaged-1"), damaged);
        EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 1);
        EXPECT_EQ(env.store()->getStringForKey("ssd0.check"), "") << "the reset takes the check values too";
        AppData::destroyInstance();
        // The copies are removed because a later case would otherwise find number 1 taken and
        // store its own copy under number 2.
        for (const char* key : {"ssd0.damaged-1", "ssd1.damaged-1"}) env.store()->deleteValueForKey(key);
    }

    // A record of an older build, without a check value, is read as before.
    env.store()->setStringForKey("ssd1", encodeRecord(themeValues(), ThemeData::RECORD_KEY));
    env.platform.calls.clear();
    AppData* app = AppData::getInstance();
    EXPECT_TRUE(env.platform.callsOf("showAlertWithNativeCallback").empty());
    EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 12);
    app->saveCurrentThemeData();
    EXPECT_EQ(env.store()->getStringForKey("ssd1.check"),
              record::checkOf(env.store()->getStringForKey("ssd1")))
        << "its next save adds one";
}

// A save that fails while an alert waits for its answer does not take that alert's place: the answer still
// reaches the game, and the save problem is told once the alert is closed.
TEST_F(AppDataTest, ASaveThatFailsWhileAnAlertWaitsLeavesThatAlertItsAnswer) {
    storeSettings(settingValues(NOW - 30));
    eng::UserDefault::resetForTests(env.storePath);  // nothing of the store is open across the fork
    // The lock is taken in another process, since the point is a second program using the file.
    // The connection is left open on purpose: the exclusive transaction lasts as long as it does.
    // The last argument makes the holder wait for start, so the game can still read its records
    // first.
    wtest::FileHolder otherProgram(
        [&] {
            sqlite3* db = nullptr;
            return sqlite3_open(env.storePath.c_str(), &db) == SQLITE_OK &&
                   sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO data VALUES ('holder', 'x');",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        },
        true);
    AppData* app = AppData::getInstance();
    std::vector<MZAlertReturn> answers;
    // A question of the game's own with a callback. If a save notice replaced it, the callback
    // would be lost or would get the answer meant for the notice.
    MZSystemUtils::showAlert("Restore", "Restore the progress?", "No", "Yes",
                             [&](MZAlertReturn answer) { answers.push_back(answer); });
    otherProgram.start();
    ASSERT_TRUE(otherProgram.isHolding());
    // 3 lives become 2, and this save fails because the other process holds the file.
    app->getSettingData()->loseLife();
    app->saveSettingData();
    EXPECT_EQ(env.platform.callsOf("showAlertWithNativeCallback").size(), 1u) << "the question stays alone";

    answerAlert(-1);
    EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Positive});
    // The notice that was held back comes up from the game loop after the answer, so it needs some
    // frames.
    stepSeconds(1);
    const std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].args[0], "Progress not saved");
    EXPECT_EQ(alerts[1].args[1], "The game could not save your progress in \"" + env.storePath +
                                     "\": another program is using it. It tries again at every save.");
    otherProgram.letGo();
    // Only the theme is saved by name, yet the settings arrive as well: what a failed save could
    // not write is kept and goes in with the next save that works.
    app->saveCurrentThemeData();
    EXPECT_EQ(storedSettings()->getLifeCount(), 2)
        << "the life lost while it failed is saved with the next save";
}

// A damaged record in a store that cannot be written: the data-error alert, then the run plays on the rebuilt
// defaults, and the file keeps every record it had.
TEST_F(AppDataTest, ADamagedRecordInAStoreThatCannotBeWrittenLosesNothingStored) {
    const std::string disk = env.dir / "read-only";
    std::filesystem::create_directory(disk);
    const std::string file = disk + "/userdefault.sqlite";
    // The store is created here while the folder and the file can still be written; the permission
    // is taken away afterwards.
    eng::UserDefault::resetForTests(file);
    std::vector<int32_t> values = settingValues(NOW);
    values[3] = 6;  // more lives than there can be
    storeSettings(values);
    storeTheme(themeValues());
    ASSERT_TRUE(env.store()->flush());
    const std::vector<std::pair<std::string, std::string>> before = env.store()->getAll();
    // Closes the file before its permission changes and before the child is forked, so the child
    // opens it for itself and meets the read-only file.
    eng::UserDefault::resetForTests();
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The child has its own copy of the application data and of gtest's results, so an expectation
    // failing there would go unnoticed. It returns what it saw as text, and the parent compares
    // that.
    const std::string report = wtest::runInChild([&]() -> std::string {
        // A process running as root can write a read-only file all the same. The child gives that
        // power up first, or reports that it may not.
        if (!wtest::obeyFilePermissions()) return "skip";
        eng::UserDefault::resetForTests(file);
        AppData* app = AppData::getInstance();
        auto alerts = [&] { return env.platform.callsOf("showAlertWithNativeCallback"); };
        std::string r = "alerts " + std::to_string(alerts().size()) + " \"" + alerts()[0].args[0] + "\"";
        answerAlert(-1);
        r += "; then " + std::to_string(app->getSettingData()->getLifeCount()) + " lives, level " +
             std::to_string(app->getCurrentThemeData()->getEnableLevel());
        // The first alert was the data error and has been answered. This save is the one whose
        // failure shows up as the second alert, after the second of frames below.
        app->getSettingData()->loseLife();
        app->saveSettingData();
        stepSeconds(1);
        r += "; alerts " + std::to_string(alerts().size()) + " \"" + alerts().back().args[0] + "\"";
        AppData::destroyInstance();
        eng::UserDefault::resetForTests();
        return r;
    });
    ::chmod(file.c_str(), 0644);
    if (report == "skip") GTEST_SKIP() << "this process may not give up its permission override";
    EXPECT_EQ(report,
              "alerts 1 \"Game data error!\"; then 5 lives, level 1; alerts 2 \"Progress not saved\"");
    eng::UserDefault::resetForTests(file);
    // Compares all keys and values with those from before, so neither the reset nor the failed
    // save may have changed, removed or added a single one.
    EXPECT_EQ(env.store()->getAll(), before) << "every record the file had is still there";
}

// A disk that keeps failing to read the store: the file is left as it is, never moved aside, and the player
// is told at the start that this run saves nothing, with the cause.
TEST_F(AppDataTest, AStoreTheDiskCannotReadIsLeftAloneAndToldAtTheStart) {
    storeSettings(settingValues(NOW - 30));
    storeTheme(themeValues());
    ASSERT_TRUE(env.store()->flush());
    eng::UserDefault::resetForTests(env.storePath);
    // The exact bytes of the file before the failing run, to compare with at the end.
    const std::string bytes = wtest::readFile(env.storePath);
    env.platform.calls.clear();
    {
        // While this object lives, reads of the store file fail; leaving the block makes them work
        // again. The instance is ended inside the block, so no save can slip through once the disk
        // reads.
        wtest::FailingReads disk(env.storePath, -1);
        AppData* app = AppData::getInstance();
        EXPECT_EQ(app->getSettingData()->getLifeCount(), 5);
        app->saveSettingData();
        AppData::destroyInstance();
    }
    const std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].args[0], "Progress will not be saved");
    EXPECT_EQ(alerts[0].args[1],
              "The game cannot read your saved progress in \"" + env.storePath +
                  "\": the disk reported an error: Input/output error. The file is left as it "
                  "is; this run saves nothing.");
    // A copy like this is made for a file whose content is damaged. A read error says nothing
    // about the content, so the file must not be renamed or replaced.
    EXPECT_FALSE(std::filesystem::exists(env.storePath + ".damaged-1"));
    EXPECT_TRUE(wtest::readFile(env.storePath) == bytes);
    eng::UserDefault::resetForTests(env.storePath);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 12) << "read again once the disk reads";
}

// A save that fails tells the player once in the run, with the reason, and the next save tries again; the
// records are read all the same. Each case runs in a process of its own, which can have a small disk, or
// obey file permissions even as root; a case the process may not set up skips its whole test.
class SaveFailureTest : public AppDataTest {
protected:
    // Two lambdas describe a failure: one takes away the room or the permission once the records
    // are stored, the other gives it back so that the retry can be seen to work.
    struct Case {
        const char* name;
        bool smallDisk;
        // Takes the room or the permission away from the store at `file`; false when the child may not.
        std::function<bool(const std::string& file)> takeAway;
        std::function<void(const std::string& file)> giveBack;
        const char* reason;
    };

    // What the child saw, or "skip" when it could not set the case up.
    std::string run(const Case& c, const std::string& file) {
        const std::string disk = std::filesystem::path(file).parent_path();
        std::filesystem::create_directory(disk);
        eng::UserDefault::resetForTests();
        return wtest::runInChild([&]() -> std::string {
            if (c.smallDisk && !wtest::mountSmallDisk(disk, 512 * 1024)) return "skip";
            eng::UserDefault::resetForTests(file);
            storeSettings(settingValues(NOW - 30));  // 3 lives, 4 thunderbolts
            storeTheme(themeValues());               // level 12, 9 drops
            // With a first version already stored, the start has none to write. No save can then
            // fail before the three that are counted, and the report has 0 alerts at the start.
            env.store()->setStringForKey("_inVer", "1.0.0");
            eng::UserDefault::resetForTests(file);
            if (!c.takeAway(file)) return "skip";

            AppData* app = AppData::getInstance();
            auto alerts = [&] { return env.platform.callsOf("showAlertWithNativeCallback"); };
            std::string r = "read " + std::to_string(app->getSettingData()->getLifeCount()) +
                            " lives and level " +
                            std::to_string(app->getCurrentThemeData()->getEnableLevel());
            r += "; alerts at the start " + std::to_string(alerts().size());
            // 4 thunderbolts and 3 more make the 7 that must be stored in the end.
            app->getSettingData()->applyThunderbolt(3);
            app->saveSettingData();
            app->getCurrentThemeData()->setDropCount(10);
            app->saveCurrentThemeData();
            // The third failing save. All three count as one problem of this run and bring a
            // single alert.
            app->saveSettingData();
            r += "; alerts after three failed saves " + std::to_string(alerts().size());
            if (!alerts().empty()) r += "; \"" + alerts()[0].args[0] + "\": " + alerts()[0].args[1];
            c.giveBack(file);
            // Only the settings are saved after the room or permission is back, but the report
            // also expects the 10 drops: the theme whose save failed is still pending and goes in
            // with this one.
            app->saveSettingData();
            r += "; alerts after the save that went through " + std::to_string(alerts().size());
            AppData::destroyInstance();
            // The store is opened again so that the numbers in the report come from the file.
            eng::UserDefault::resetForTests(file);
            r += "; stored " + std::to_string(storedSettings()->getThunderboltCount()) +
                 " thunderbolts and " + std::to_string(storedTheme()->getDropCount()) + " drops";
            eng::UserDefault::resetForTests();
            return r;
        });
    }
    // The numbers follow from run: 3 lives and level 12 as stored, 4 + 3 thunderbolts, and drops
    // raised from 9 to 10. Only the path and the reason differ between cases.
    static std::string expected(const Case& c, const std::string& file) {
        return "read 3 lives and level 12; alerts at the start 0; alerts after three failed saves 1; "
               "\"Progress not saved\": The game could not save your progress in \"" +
               file + "\": " + c.reason +
               ". It tries again at every save.; alerts after the save that went through 1; "
               "stored 7 thunderbolts and 10 drops";
    }
};

TEST_F(SaveFailureTest, OnAFullDisk) {
    // A filler file uses up what is left of the small disk, and deleting it gives the room back.
    // If nothing could be written to the filler, the case counts as not set up.
    const Case c = {
        "a full disk", true, [](const std::string& file) { return wtest::fillDisk(file + ".filler") > 0; },
        [](const std::string& file) { ::unlink((file + ".filler").c_str()); }, "the disk is full"};
    const std::string file = env.dir / "disk/userdefault.sqlite";
    const std::string report = run(c, file);
    if (report == "skip") GTEST_SKIP() << "this process may not mount a small disk of its own";
    EXPECT_EQ(report, expected(c, file));
}

TEST_F(SaveFailureTest, OnAReadOnlyFile) {
    const Case c = {"a read-only file", false,
                    [](const std::string& file) {
                        return wtest::obeyFilePermissions() && ::chmod(file.c_str(), 0444) == 0;
                    },
                    [](const std::string& file) { ::chmod(file.c_str(), 0644); },
                    "the file can only be read"};
    const std::string file = env.dir / "folder/userdefault.sqlite";
    const std::string report = run(c, file);
    if (report == "skip") GTEST_SKIP() << "this process may not give up its permission override";
    EXPECT_EQ(report, expected(c, file));
}

// A second copy of the game started while the first one runs reads the records, says at once that it saves
// nothing, and leaves the first copy's records as they are.
TEST_F(AppDataTest, ASecondCopyOfTheGameSaysSoAndPlaysWithoutSaving) {
    storeSettings(settingValues(NOW - 30));
    storeTheme(themeValues());
    const std::string settingsCode = env.store()->getStringForKey("ssd0");
    const std::string themeCode = env.store()->getStringForKey("ssd1");
    // The store is closed and reopened before the other process starts, so the first copy can open
    // the file and take hold of it.
    eng::UserDefault::resetForTests(env.storePath);
    // The first copy is a child that opens the same store and keeps it open until it is let go. It
    // reports success only after reading a record, so the test does not go on before the store is
    // really in use.
    wtest::FileHolder firstCopy([&] {
        eng::UserDefault::resetForTests(env.storePath);
        return !env.store()->getStringForKey("ssd0").empty();
    });
    ASSERT_TRUE(firstCopy.isHolding());

    AppData* app = AppData::getInstance();
    const std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].args,
              (std::vector<std::string>{
                  "Progress will not be saved",
                  "The saved progress in \"" + env.storePath +
                      "\" is in use: another copy of the game is using it. You can play here, "
                      "but this run saves nothing.",
                  "", "OK", ""}));
    EXPECT_EQ(app->getSettingData()->getLifeCount(), 3) << "the records are read";
    EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 12);

    // A lost life and a lost level both change values in memory and both try to save. Neither may
    // reach the file or bring another notice.
    app->getSettingData()->loseLife();
    app->saveSettingData();
    app->setIsPlayedGameSuccess(false);
    app->updateAndSaveCurrentThemeData();
    EXPECT_EQ(env.platform.callsOf("showAlertWithNativeCallback").size(), 1u) << "said once";
    AppData::destroyInstance();

    // The first copy has to let go before the file is opened again, or this process would read it
    // as a second copy once more.
    firstCopy.letGo();
    eng::UserDefault::resetForTests(env.storePath);
    EXPECT_EQ(env.store()->getStringForKey("ssd0"), settingsCode);
    EXPECT_EQ(env.store()->getStringForKey("ssd1"), themeCode);
}

// Once the first copy ends, the second copy's next save takes the store back: with the records as it read
// them, everything it holds goes in; when another copy saved meanwhile, those records are kept, read again,
// and the player is told.
TEST_F(AppDataTest, ASecondCopyTakesTheStoreBackOnceTheFirstEnds) {
    // The round with savedMeanwhile false keeps this run's changes; the round with true drops them
    // in favour of the other copy's.
    for (const bool savedMeanwhile : {false, true}) {
        SCOPED_TRACE(savedMeanwhile ? "another copy saved meanwhile" : "nobody saved meanwhile");
        storeSettings(settingValues(NOW - 30));  // 3 lives
        storeTheme(themeValues());               // level 12, 9 drops
        eng::UserDefault::resetForTests(env.storePath);
        wtest::FileHolder firstCopy([&] {
            eng::UserDefault::resetForTests(env.storePath);
            return !env.store()->getStringForKey("ssd0").empty();
        });
        ASSERT_TRUE(firstCopy.isHolding());
        env.platform.calls.clear();
        AppData* app = AppData::getInstance();
        app->setIsPlayedGameSuccess(false);
        // Level 12 is the frontier of the stored theme, so the loss raises the drops from 9 to 10.
        app->setCurrentLevel(12);
        app->updateAndSaveCurrentThemeData();  // 10 drops, not saved: the first copy has the store
        firstCopy.letGo();
        if (savedMeanwhile) {
            EXPECT_EQ(wtest::runInChild([&] {
                          eng::UserDefault::resetForTests(env.storePath);
                          std::vector<int32_t> theme = themeValues();
                          // Slot 4 is the open level. Level 13 with the sample's 9 drops is
                          // progress that this run does not have, so the result shows whose record
                          // was kept.
                          theme[4] = 13;
                          gamedata::storeRecord("ssd1", encodeRecord(theme, ThemeData::RECORD_KEY));
                          env.store()->flush();
                          eng::UserDefault::resetForTests();
                          return std::string("saved");
                      }),
                      "saved");
        }

        app->getSettingData()->loseLife();
        // The first save after the store is free. It finds out whether the records still are as
        // this run read them, and then either writes everything it holds or reads the other copy's
        // records.
        app->saveSettingData();
        AppData::destroyInstance();
        eng::UserDefault::resetForTests(env.storePath);
        const std::vector<PlatformCall> alerts = env.platform.callsOf("showAlertWithNativeCallback");
        if (savedMeanwhile) {
            ASSERT_EQ(alerts.size(), 2u);
            EXPECT_EQ(alerts[1].args[0], "Progress of another copy kept");
            EXPECT_EQ(alerts[1].args[1],
                      "Another copy of the game saved its progress in \"" + env.storePath +
                          "\" while this one ran: that progress was kept, and this run goes "
                          "on from it.");
            // The other copy's level 13 and 9 drops stand. This run's lost level and lost life are
            // both gone, so the lives are back at the stored 3.
            EXPECT_EQ(storedTheme()->getEnableLevel(), 13);
            EXPECT_EQ(storedTheme()->getDropCount(), 9);
            EXPECT_EQ(storedSettings()->getLifeCount(), 3);
        } else {
            EXPECT_EQ(alerts.size(), 1u) << "only the start's notice";
            EXPECT_EQ(storedTheme()->getDropCount(), 10) << "the theme saved while held goes in too";
            EXPECT_EQ(storedSettings()->getLifeCount(), 2);
        }
    }
}

// Random play on the real store, from random progress the game could have written: levels won and lost,
// levels left or killed while running, rewarded videos, level bonuses, thunderbolts, sound switches, time
// in play and in the background, restarts of the game and of the device. After every step what is stored
// reads back without the data-error path; progress never goes back; and a restart finds what the run had, bar
// the life a level killed while running costs.
class RandomPlay {
public:
    RandomPlay(unsigned seed, eng::Harness& harness, DataEnvironment& env, MZSceneDirector* director)
        : random(seed), harness(harness), env(env), director(director) {}

    // A stored theme record the game could have written: the enabled level, the retries that came with
    // it, and the score its last unlock sent.
    void storeStart() {
        // The start is drawn from all progress a player can reach. A quarter of the draws have no
        // retries at all; the others go up to 5000, enough to push the score of the early levels
        // down to 0.
        const int32_t enabled = pick(1, ThemeData::MAX_ENABLE_LEVEL);
        const int32_t retries = pick(0, 3) == 0 ? 0 : pick(0, 5000);
        // The same rule as in play: level 12 open with 7 retries gives 11000 - 7 = 10993, and 1
        // open with nothing won gives 0. A negative result is held at 0.
        const int32_t score = enabled == 1 ? 0 : std::max(0, (enabled - 1) * 1000 - retries);
        // Slot 1 is the retries, 2 the drops, 4 the open level and 6 the score. Drops are never
        // fewer than retries, since a loss on the frontier adds one to both and a loss below it
        // adds only a drop.
        const std::vector<int32_t> theme = {flag(true), retries, retries + pick(0, 300), flag(false), enabled,
                                            flag(true), score,   flag(pick(0, 1) == 1)};
        gamedata::storeRecord("ssd1", encodeRecord(theme, ThemeData::RECORD_KEY));
        // The countdown may have begun up to 400 s ago, longer than the 300 s five lives take, so
        // the start meets everything from no life gained to all of them.
        std::vector<int32_t> settings = settingValues(now - pick(0, 400));
        settings[3] = pick(0, SettingData::MAX_LIFE);
        settings[8] = pick(0, 6);
        gamedata::storeRecord("ssd0", encodeRecord(settings, SettingData::RECORD_KEY));
        eng::UserDefault::resetForTests(env.storePath);
    }

    void run(int steps) {
        // Called for its effect: it starts the instance, which loads the stored records and may
        // already bring lives back.
        app()->getSettingData();
        highestEnabled = theme()->getEnableLevel();
        // Stops at the first failing step. Later steps would go on from a state already known to
        // be wrong and bury the cause.
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            const int kind = pick(0, 11);
            // Set before the action runs, because a restart inside the action uses it in its
            // messages. The name of the action can be added only once act returns.
            trace = "step " + std::to_string(step);  // what a restart inside the step reports
            trace += ": " + act(kind);
            check();
        }
    }

private:
    // These fetch the instance on each call, as a restart destroys it. A pointer kept over an
    // action could point to an object that is gone.
    AppData* app() { return AppData::getInstance(); }
    SettingData* settings() { return app()->getSettingData(); }
    ThemeData* theme() { return app()->getCurrentThemeData(); }
    int32_t pick(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }
    // Moves the clock second by second with one frame of a second each, so the life tick gets a
    // turn at every second, as in play.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            env.setNow(++now);
            harness.step(1, 1.0f);
        }
    }

    std::string act(int kind) {
        // Twelve kinds are drawn with equal chance, and four of them play a level, so about a
        // third of the steps move the progress. Kind 11 falls to the default, the restart of the
        // device.
        switch (kind) {
            case 0:
            case 1:
            case 2:
            case 7:
                return playLevel();
            case 3:
                settings()->applyRewardAdsLife();
                app()->saveSettingData();
                return "a rewarded video";
            case 4: {
                // One of three gifts: full lives, three thunderbolts or one. The bonus flag goes
                // up in each case and stays up until a win opens the next level.
                const int grant = pick(0, 2);
                if (grant == 0) settings()->applyChargeLife(5);
                if (grant > 0) settings()->applyThunderbolt(grant == 1 ? 3 : 1);
                theme()->setIsRewardLevelBonus(true);
                app()->saveCurrentThemeData();
                app()->saveSettingData();
                return "a level bonus";
            }
            case 5:
                if (settings()->getThunderboltCount() < 1) return "no thunderbolt to use";
                settings()->setThunderboltCount(settings()->getThunderboltCount() - 1);
                settings()->setIsShowingThunderbolt(true);
                app()->saveSettingData();
                return "a thunderbolt used";
            case 6:
                if (pick(0, 1) == 0)
                    settings()->setIsMuteSound(!settings()->getIsMuteSound());
                else
                    settings()->setIsMuteMusic(!settings()->getIsMuteMusic());
                app()->saveSettingData();
                return "a sound switch";
            case 8:
                pass(pick(1, 200));
                return "time in play";
            case 9: {
                director->leave();
                // The clock jumps in one go, up to 900 s, with the director in the background. The
                // frame that follows therefore gives no life, and the catch-up has to count the
                // whole time away.
                now += pick(1, 900);
                env.setNow(now);
                harness.step(1, 1.0f);
                app()->catchUpLifeData();  // what the game's director does on the return
                director->become();
                pass(1);
                return "time in the background";
            }
            case 10:
                // The clock goes on over a restart of the game, so the stored countdown keeps
                // running while it is closed.
                restart(false, now + pick(0, 100));
                return "a restart of the game";
            default:
                // The clock begins again near 0, so the stored stamp usually lies in the future
                // and only saved lives can be relied on.
                restart(false, pick(0, 100));
                return "a restart of the device";
        }
    }

    std::string playLevel() {
        if (settings()->getLifeCount() == 0) return "no life to start a level";
        // The open level can be one past the last level once that one is won, so it is held to the
        // last level that can be played.
        const int32_t enabled = std::min(theme()->getEnableLevel(), ThemeData::MAX_ENABLE_LEVEL - 1);
        // Picks the frontier or one of the three levels below it, so with level 12 open it is one
        // of 9 to 12. Near the start the range is cut off at level 1.
        const int32_t level = pick(std::max(1, enabled - 3), enabled);
        app()->setCurrentLevel(level);
        // The flag is saved before any time passes. A kill during the level leaves it set in the
        // store, and the next start charges the life for it.
        settings()->setIsPlayingGame(true);  // the first touch
        app()->saveSettingData();
        pass(pick(0, 40));
        // Of ten equal draws, 0 kills the game, 1 leaves the level, 2 to 5 lose it and 6 to 9 win
        // it.
        const int end = pick(0, 9);
        if (end == 0) {
            restart(true, now + pick(0, 100));
            return "level " + std::to_string(level) + " killed while running";
        }
        if (end == 1) {
            settings()->loseLife();  // the life warning's exit
            settings()->setIsPlayingGame(false);
            app()->saveSettingData();
            return "level " + std::to_string(level) + " left";
        }
        const bool won = end >= 6;
        // The flag is cleared and the life taken before the one save that follows, so the store
        // never holds a charged life with the flag still set, which the next start would charge a
        // second time.
        settings()->setIsPlayingGame(false);
        if (!won) settings()->loseLife();
        app()->saveSettingData();
        app()->setIsPlayedGameSuccess(won);
        app()->updateAndSaveCurrentThemeData();
        return "level " + std::to_string(level) + (won ? " won" : " lost");
    }

    // Ends the instance, reopens the store file, sets the clock to the given second and starts
    // again, then compares the new state with the old. Pass running as true when a level was in
    // progress, because its life is then charged.
    void restart(bool running, int32_t at) {
        // The reference keeps the old settings object alive after the instance that held it is
        // destroyed. The theme is copied through its code instead.
        eng::RefPtr<SettingData> before = settings();
        eng::RefPtr<ThemeData> progress = ThemeData::create();
        progress->setEncodeData(theme()->getEncodeData());
        AppData::destroyInstance();
        eng::UserDefault::resetForTests(env.storePath);
        now = at;
        env.setNow(now);
        SettingData* after = settings();
        SCOPED_TRACE(trace);
        // Not an equality: time away may have brought lives back, so the count may rise. It may
        // fall by one at most, and only when a level was killed.
        EXPECT_GE(after->getLifeCount(), before->getLifeCount() - (running ? 1 : 0)) << "lives lost";
        EXPECT_EQ(after->getThunderboltCount(), before->getThunderboltCount());
        EXPECT_EQ(after->getAdCount(), before->getAdCount());
        EXPECT_EQ(after->getIsMuteSound(), before->getIsMuteSound());
        EXPECT_EQ(after->getIsMuteMusic(), before->getIsMuteMusic());
        EXPECT_EQ(after->getIsShowingThunderbolt(), before->getIsShowingThunderbolt());
        EXPECT_FALSE(after->getIsPlayingGame());
        EXPECT_EQ(theme()->getEnableLevel(), progress->getEnableLevel());
        EXPECT_EQ(theme()->getRetryCount(), progress->getRetryCount());
        EXPECT_EQ(theme()->getDropCount(), progress->getDropCount());
        EXPECT_EQ(theme()->getLastScore(), progress->getLastScore());
        EXPECT_EQ(theme()->getIsRewardLevelBonus(), progress->getIsRewardLevelBonus());
    }

    // Compares the live state with the store after each step. An ASSERT here leaves only this
    // function, but the failure it records ends the loop in run.
    void check() {
        SCOPED_TRACE(trace);
        for (const PlatformCall& call : env.platform.callsOf("showAlertWithNativeCallback"))
            ASSERT_NE(call.args[0], "Game data error!");
        ASSERT_TRUE(theme());
        eng::RefPtr<SettingData> storedSettings = SettingData::create();
        const std::string settingsCode = env.store()->getStringForKey("ssd0");
        // An empty code is a record not written yet, not a damaged one, so it is not decoded and
        // the fresh object stands.
        if (!settingsCode.empty()) storedSettings->setEncodeData(settingsCode);
        EXPECT_FALSE(storedSettings->getIsDataError());
        eng::RefPtr<ThemeData> storedTheme = ThemeData::create();
        storedTheme->setEncodeData(env.store()->getStringForKey("ssd1"));
        EXPECT_FALSE(storedTheme->getIsDataError());
        EXPECT_EQ(storedTheme->getEnableLevel(), theme()->getEnableLevel()) << "the progress is saved";
        EXPECT_GE(theme()->getEnableLevel(), highestEnabled) << "an unlocked level was taken back";
        // Raised with each unlock, so that the next step is held against the highest level reached
        // and not only the one before it.
        highestEnabled = std::max(highestEnabled, theme()->getEnableLevel());
        EXPECT_GE(settings()->getLifeCount(), 0);
        EXPECT_LE(settings()->getLifeCount(), SettingData::MAX_LIFE);
    }

    // Seeded once in the constructor and used for every choice, so a seed stands for one whole
    // course of play. An extra or moved draw changes all that follow it.
    std::mt19937 random;
    eng::Harness& harness;
    DataEnvironment& env;
    MZSceneDirector* director;
    // The player's own copy of the clock. Change it together with env.setNow, or the stamps and
    // the times drawn from it no longer match what the game reads.
    int32_t now = NOW;
    int32_t highestEnabled = 1;
    std::string trace;
};

TEST_F(AppDataTest, RandomPlayStoresOnlyWhatReadsBackAndNeverLosesProgress) {
    // The game's own form, given back at the end: the other tests write under the default one.
    eng::RefPtr<MZEncodeForm> defaultForm = MZEncoder::getInstance()->getForm();
    // The encoder is shared by the whole process. The form is replaced before anything is stored,
    // since a record has to be read with the form it was written with.
    SceneDirector::installEncoderForm();
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Both records go before each seed, so storeStart does not build on what the last course
        // of play left.
        env.store()->deleteValueForKey("ssd0");
        env.store()->deleteValueForKey("ssd1");
        env.platform.calls.clear();
        RandomPlay play(seed, harness, env, director);
        play.storeStart();
        play.run(120);
        AppData::destroyInstance();
        env.setNow(NOW);
    }
    // This line is reached even when a check has failed, because the ASSERTs sit in functions
    // called from here and do not leave the test itself.
    MZEncoder::getInstance()->setForm(defaultForm.get());
}

}  // namespace
