// The desktop's platform side behind the game's real bridges: the simulated rewarded video reports start,
// stop and reward in order; the local leaderboard connects shortly after start, keeps the best score and
// answers loads; headless alerts are answered from the setting or by the test; vibration, build version,
// document folder and kept shares. Every report reaches the game on the main loop, between frames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "mezarinCppLibs/display/MZSceneDirector.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "platform/desktop/services/DesktopPlatform.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using desktop::AlertAnswer;
using desktop::DesktopPlatform;
using desktop::LocalLeaderboard;
using desktop::RewardedVideo;

constexpr const char* BOARD = "wrimble_total_score";

int framesFor(float seconds) {
    return static_cast<int>(seconds * 60 + 0.999f);
}

// Each test gets a fresh desktop platform, a store in its own temporary folder and a harness that
// moves time on by hand. The game's bridges are singletons with static callbacks that outlive a
// test, so TearDown has to put them back by itself.
class PlatformServicesTest : public ::testing::Test {
protected:
    // The store is pointed into the temporary folder before the platform is made, so nothing the
    // platform stores comes from, or goes to, another test's file.
    void SetUp() override {
        eng::UserDefault::resetForTests(dir / "store.sqlite");
        // The framework's own director stands for the game's: the ads reports reach its processing flag.
        director = MZSceneDirector::getInstance();
        director->hideProcessing();
        install(AlertAnswer::Positive);
    }
    void TearDown() override {
        // Scores still archived by the bridge go out to a platform that drops them.
        eng::JniHelper::registerStaticMethod(DesktopPlatform::GAME_SERVICE_CLASS, "getIsConnected", "()Z",
                                             [](const eng::JniArgs&) { return eng::JniValue(true); });
        // Runs while the platform and its handlers are still there, with the connected answer
        // forced to true just before. Scores left in the bridge's archive would otherwise be sent
        // during a later test and change its best score.
        MZGameService::getInstance()->saveArchivedScore();
        platform.reset();
        eng::JniHelper::unregisterAll();
        // These static callbacks may still hold lambdas that captured a test's locals by
        // reference. Those locals are gone by now, so a late report must find no callback to run.
        MZSystemUtils::_showAlertCallback = nullptr;
        MZGameService::cb_loadScore = nullptr;
        MZAdsUnity::cb_show = nullptr;
        director->hideProcessing();
        // The store lets go of this test's path here because `dir` is still alive; as a member of
        // the fixture it is destroyed after TearDown.
        eng::UserDefault::resetForTests();
    }
    // Replaces the platform with a headless one. The old platform is destroyed before the new one
    // is built, so the two do not exist side by side. With std::nullopt as the answer, alerts stay
    // pending until the test answers them.
    void install(std::optional<AlertAnswer> answer) {
        platform.reset();
        desktop::PlatformOptions options;
        options.window = false;
        options.alertAnswer = answer;
        platform = std::make_unique<DesktopPlatform>(options);
        platform->install();
    }
    void step(int frames = 1) { harness.step(frames); }
    void stepSeconds(float seconds) { step(framesFor(seconds)); }

    // Members are destroyed in reverse order, so the platform, declared last, would go before the
    // folder and the harness even if TearDown had not released it.
    eng::Harness harness;
    wtest::TempDir dir;
    MZSceneDirector* director = nullptr;
    std::unique_ptr<DesktopPlatform> platform;
};

// The index of the first log line holding `part`; -1 when none does.
int lineOf(const wtest::LogCapture& log, const std::string& part) {
    // Takes the first match, so when a text is logged twice its earliest place counts. That lets a
    // test compare the indices of two texts to learn which was logged first.
    for (size_t i = 0; i < log.lines.size(); ++i)
        if (log.lines[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST_F(PlatformServicesTest, ASimulatedVideoReportsStartStopAndRewardInOrder) {
    wtest::LogCapture log;
    int rewards = 0;
    MZAdsUnity::getInstance()->setup("48213");
    EXPECT_EQ(platform->getAds().getGameIdentifier(), "48213");
    MZAdsUnity::getInstance()->showWithRewardCallback([&rewards] { ++rewards; });
    EXPECT_FALSE(director->getIsProcessing());  // nothing inside the game's own call
    step();
    EXPECT_TRUE(director->getIsProcessing());  // the start report: the overlay goes up at once
    EXPECT_TRUE(platform->getAds().getIsPlaying());

    // The times below count from the start report, with V for VIDEO_SECONDS. This step stops about
    // 0.1 s short of V, the next one reaches V + 0.1 and the last V + 0.45. The overlay goes down
    // at about V + 0.3 and the reward comes at about V + 0.31, so each check falls clearly on one
    // side of its event.
    stepSeconds(RewardedVideo::VIDEO_SECONDS - 0.1f);
    EXPECT_TRUE(director->getIsProcessing());
    EXPECT_EQ(rewards, 0);
    stepSeconds(0.2f);  // the stop report; the bridge hides the overlay 0.3 s after it
    EXPECT_NE(lineOf(log, "simulated video ends"), -1);
    EXPECT_TRUE(director->getIsProcessing());
    stepSeconds(0.35f);
    EXPECT_FALSE(director->getIsProcessing());
    EXPECT_EQ(rewards, 1);  // the reward report, 0.31 s on
    EXPECT_FALSE(platform->getAds().getIsPlaying());
    EXPECT_EQ(platform->getAds().getRewardCount(), 1);

    const int start = lineOf(log, "simulated video starts");
    const int stop = lineOf(log, "simulated video ends");
    const int reward = lineOf(log, "reward for the watched video");
    // Without this check a missing start line would give -1, which is less than any found index,
    // and the order check below would pass.
    ASSERT_NE(start, -1);
    EXPECT_LT(start, stop);
    EXPECT_LT(stop, reward);

    // A second video rewards again through the callback kept by the bridge.
    MZAdsUnity::getInstance()->showWithRewardCallback([&rewards] { rewards += 10; });
    stepSeconds(RewardedVideo::VIDEO_SECONDS + 0.7f);
    // The first video gave 1 and this one adds 10. A total of 12 would mean that the first
    // callback had run again beside the new one.
    EXPECT_EQ(rewards, 11);
}

TEST_F(PlatformServicesTest, VideosWaitForSetupPlayOneAtATimeAndAHiddenOneGivesNoReward) {
    int rewards = 0;
    MZAdsUnity::getInstance()->showWithRewardCallback([&rewards] { ++rewards; });
    // Waits longer than a whole video and its delayed reward, so a video that had started without
    // setup would show up in the checks.
    stepSeconds(RewardedVideo::VIDEO_SECONDS + 1);
    EXPECT_FALSE(director->getIsProcessing());
    EXPECT_EQ(rewards, 0);  // no setup, no video

    MZAdsUnity::getInstance()->setup("48213");
    MZAdsUnity::getInstance()->showWithRewardCallback([&rewards] { ++rewards; });
    step();
    // This request comes one frame into the first video. The counter stays at 0 to the end of the
    // test, so the request is neither queued to play later nor rewarded by itself.
    MZAdsUnity::getInstance()->showWithRewardCallback([&rewards] { ++rewards; });  // already playing
    stepSeconds(1);
    MZAdsUnity::getInstance()->hide();
    step();
    EXPECT_FALSE(platform->getAds().getIsPlaying());
    // A full video length passes after hiding. The reward of the hidden video, or a video started
    // by the second request, would have arrived by now.
    stepSeconds(RewardedVideo::VIDEO_SECONDS + 1);
    EXPECT_FALSE(director->getIsProcessing());  // the stop report took the overlay down
    EXPECT_EQ(rewards, 0);
}

TEST_F(PlatformServicesTest, TheLocalLeaderboardConnectsKeepsTheBestAndAnswersLoads) {
    MZGameService* service = MZGameService::getInstance();
    EXPECT_FALSE(service->getIsConnected());
    // Without a connection the bridge keeps scores in its archive, one entry for each board, and
    // nothing reaches the leaderboard yet. 500 followed by 700 leaves the single entry 700.
    service->saveScore(500, BOARD);
    service->saveScore(700, BOARD);
    EXPECT_EQ(service->getArchivedScoreMap().at(BOARD), 700);
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), std::nullopt);

    // The two steps bracket the connection: 0.1 s before CONNECT_DELAY it is still down, 0.1 s
    // after it is up. Connecting also sends the archived score and empties the archive, with no
    // further call from the game.
    stepSeconds(LocalLeaderboard::CONNECT_DELAY - 0.1f);
    EXPECT_FALSE(service->getIsConnected());
    stepSeconds(0.2f);
    EXPECT_TRUE(service->getIsConnected());
    EXPECT_TRUE(service->getArchivedScoreMap().empty());
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), 700);

    // Each row gives a score to save and the best expected after it. A lower score (600), an equal
    // one (700) and a negative one (-5) leave the best alone, and 900 raises it. The rows build on
    // each other, so their order matters.
    const struct { int32_t saved, best; } saves[] = {{600, 700}, {700, 700}, {900, 900}, {-5, 900}};
    for (const auto& s : saves) {
        service->saveScore(s.saved, BOARD);
        EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), s.best) << s.saved;
    }
    service->saveScore(40, "other_board");
    // Boards are listed in the order of their first save. Sorted by name, \"other_board\" would
    // come first.
    EXPECT_EQ(LocalLeaderboard::getLeaderboards(), (std::vector<std::string>{BOARD, "other_board"}));

    std::vector<int32_t> loaded;
    service->loadScore([&loaded](int32_t score) { loaded.push_back(score); }, BOARD);
    // The answer comes LOAD_DELAY after the request and the bridge adds 0.3 s. At 0.25 s past the
    // answer nothing may have arrived; the next 0.1 s brings it to 0.35 s, past the handover.
    stepSeconds(LocalLeaderboard::LOAD_DELAY + 0.25f);
    EXPECT_TRUE(loaded.empty());  // the bridge hands it on 0.3 s after the answer
    stepSeconds(0.1f);
    EXPECT_EQ(loaded, std::vector<int32_t>{900});
    // A board without scores still answers the game, with 0, whereas getBestScore returns
    // std::nullopt for such a board. The callback therefore runs in both cases, and the list grows
    // to two entries.
    service->loadScore([&loaded](int32_t score) { loaded.push_back(score); }, "never_saved");
    stepSeconds(0.7f);
    EXPECT_EQ(loaded, (std::vector<int32_t>{900, 0}));

    // The board lives in a file of its own beside the saves, and a new platform side finds it.
    eng::UserDefault* store = LocalLeaderboard::store();
    EXPECT_EQ(store->getFilePath(), dir / "leaderboard.sqlite");
    // The game's own keys must read as empty here, which shows that this store is not the save
    // file under another name.
    for (const char* gameKey : {"ssd0", "ssd1", "_inVer", "_raVer"})
        EXPECT_EQ(store->getStringForKey(gameKey), "");
    EXPECT_EQ(store->getStringForKey(std::string(LocalLeaderboard::SCORE_KEY_PREFIX) + BOARD), "900");
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(
                  std::string(LocalLeaderboard::SCORE_KEY_PREFIX) + BOARD),
              "")
        << "nothing of it among the saves";
    install(AlertAnswer::Positive);
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), 900);
    // rfind with position 0 finds the text only at the very start, so this is a prefix test. What
    // follows the three spaces after the score is left unchecked.
    EXPECT_EQ(LocalLeaderboard::describe().rfind("Total score\n1.  900   ", 0), 0u);
}

// The leaderboard an older build kept among the saves moves into its own file beside them; a lost save file
// then leaves the board, from which the progress can be restored.
TEST_F(PlatformServicesTest, AnOlderLeaderboardMovesIntoItsOwnFileAndOutlivesTheSaves) {
    // A folder of its own keeps this save file apart from the one SetUp opened, and the
    // leaderboard file is expected to follow it there. The folder has to exist before the store is
    // used.
    const std::string saves = dir / "older/userdefault.sqlite";
    std::filesystem::create_directory(dir / "older");
    eng::UserDefault::resetForTests(saves);
    // The pointer is used again after later resets, so resetForTests has to keep the same instance
    // alive and change only what is behind it.
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const std::string best = std::string(LocalLeaderboard::SCORE_KEY_PREFIX) + BOARD;
    const std::string list = std::string(LocalLeaderboard::SCORES_KEY_PREFIX) + BOARD;
    // Lays out the older form: the best score, a list with one \"score date\" pair on each line,
    // and the index of boards, all beside a key of the game. The rest of the test means nothing
    // without these entries, hence the ASSERT.
    ASSERT_TRUE(store->setStringsForKeys({{best, "2000"},
                                          {list, "2000 2026-12-30\n1000 2026-12-29"},
                                          {LocalLeaderboard::INDEX_KEY, BOARD},
                                          {"ssd0", "the game's own"}}));

    // No explicit call asks for the move; reading the board is enough. The checks that follow then
    // look at both sides, since the entries must arrive in the new file and also leave the old
    // one.
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), 2000);
    EXPECT_EQ(LocalLeaderboard::store()->getFilePath(), dir / "older/leaderboard.sqlite");
    EXPECT_EQ(LocalLeaderboard::getLeaderboards(), std::vector<std::string>{BOARD});
    EXPECT_EQ(LocalLeaderboard::getBestScores(BOARD).size(), 2u);
    for (const std::string& key : {best, list, std::string(LocalLeaderboard::INDEX_KEY)})
        EXPECT_EQ(store->getStringForKey(key), "") << key << " left the saves";
    EXPECT_EQ(store->getStringForKey("ssd0"), "the game's own");

    // The save file is lost; the board is not.
    eng::UserDefault::resetForTests(saves);
    // SQLite keeps a write-ahead log and its shared memory in files beside the database. They go
    // too, so that no saved entry is left on disk to be recovered. The store is reset again
    // afterwards, so the next read starts from a new file.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(saves + suffix);
    eng::UserDefault::resetForTests(saves);
    // Confirms that the saves really are lost before the board is checked; otherwise the score
    // below could have come from them.
    EXPECT_EQ(store->getStringForKey("ssd0"), "");
    LocalLeaderboard::store()->setFilePath(dir / "older/leaderboard.sqlite");  // a new run opens it again
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), 2000);
}

TEST_F(PlatformServicesTest, ADamagedStoredScoreCountsAsNone) {
    // The whole text must be a number. Reading just the leading digits would give 12, and the 3
    // saved below would then lose against it instead of becoming the best.
    LocalLeaderboard::store()->setStringForKey(std::string(LocalLeaderboard::SCORE_KEY_PREFIX) + BOARD,
                                               "12x");
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), std::nullopt);
    stepSeconds(LocalLeaderboard::CONNECT_DELAY + 0.1f);
    MZGameService::getInstance()->saveScore(3, BOARD);
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), 3);
}

TEST_F(PlatformServicesTest, ShowingTheLeaderboardLogsIt) {
    stepSeconds(LocalLeaderboard::CONNECT_DELAY + 0.1f);
    MZGameService::getInstance()->saveScore(12993, BOARD);
    // Capturing starts after the save, so the lines found below come from showing the board and
    // not from saving the score.
    wtest::LogCapture log;
    MZGameService::getInstance()->showLeaderboard();
    EXPECT_TRUE(log.contains("I/desktop: Total score"));
    EXPECT_TRUE(log.contains("I/desktop: 1.  12993   "));
}

TEST_F(PlatformServicesTest, HeadlessAlertsAreAnsweredFromTheSetting) {
    // The button named by the setting is pressed if it has a label; an empty label means that
    // there is no such button. Then the positive button stands in, and failing that the negative
    // one: Other with \"No\" and \"Yes\" gives Positive, while Positive with just \"Cancel\" gives
    // Negative.
    const struct {
        AlertAnswer setting;
        std::string negative, positive, neutral;
        MZAlertReturn result;
    } cases[] = {
        {AlertAnswer::Positive, "No", "Yes", "Later", MZAlertReturn::Positive},
        {AlertAnswer::Negative, "No", "Yes", "Later", MZAlertReturn::Negative},
        {AlertAnswer::Other, "No", "Yes", "Later", MZAlertReturn::Other},
        {AlertAnswer::Negative, "", "OK", "", MZAlertReturn::Positive},  // no such button: OK is pressed
        {AlertAnswer::Other, "No", "Yes", "", MZAlertReturn::Positive},
        {AlertAnswer::Positive, "Cancel", "", "", MZAlertReturn::Negative},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(desktop::alertAnswerName(c.setting) + std::string(" on [") + c.negative + "|" +
                     c.positive + "|" + c.neutral + "]");
        // A new platform for each row starts with an empty list of shown alerts, which is why the
        // count below is 1 every time.
        install(c.setting);
        std::vector<MZAlertReturn> results;
        MZSystemUtils::showAlert("Title", "Message", c.negative, c.positive, c.neutral,
                                 [&results](MZAlertReturn r) { results.push_back(r); });
        ASSERT_EQ(platform->getAlerts().getShownAlerts().size(), 1u);
        EXPECT_EQ(platform->getAlerts().getShownAlerts()[0].title, "Title");
        // One frame is about 0.017 s, well inside the bridge's 0.05 s delay, so the result must
        // still be out. The next 0.1 s passes that delay.
        step();  // answered in the next frame; the bridge hands it on 0.05 s later
        EXPECT_TRUE(results.empty());
        stepSeconds(0.1f);
        EXPECT_EQ(results, std::vector<MZAlertReturn>{c.result});
        stepSeconds(0.5f);
        EXPECT_EQ(results.size(), 1u);  // once
    }
}

TEST_F(PlatformServicesTest, WithoutASettingAlertsWaitForTheTest) {
    install(std::nullopt);
    std::vector<MZAlertReturn> results;
    MZSystemUtils::showAlert("Restore game progress", "Sure?", "No", "Yes",
                             [&results](MZAlertReturn r) { results.push_back(r); });
    // A second is far longer than the time an automatic answer needs, as the test above shows, so
    // an empty result means that the alert is really waiting.
    stepSeconds(1);
    EXPECT_TRUE(results.empty());
    ASSERT_EQ(platform->getAlerts().getPendingAlerts().size(), 1u);
    EXPECT_EQ(platform->getAlerts().getPendingAlerts()[0].negative, "No");

    EXPECT_TRUE(platform->getAlerts().answer(AlertAnswer::Negative));
    // The first answer takes the alert off the pending list at once, before any frame has run. A
    // second answer is refused and must not reach the game, so one result is expected below.
    EXPECT_FALSE(platform->getAlerts().answer(AlertAnswer::Negative));  // nothing left to answer
    stepSeconds(0.1f);
    EXPECT_EQ(results, std::vector<MZAlertReturn>{MZAlertReturn::Negative});
}

TEST_F(PlatformServicesTest, VibrationVersionAndDocumentFolder) {
    wtest::LogCapture log;
    MZSystemUtils::playDeviceVibrate();
    MZSystemUtils::playDeviceVibrate();
    // Read without a step in between: vibration is counted inside the call itself, unlike the
    // reports that wait for the main loop.
    EXPECT_EQ(platform->getDevice().getVibrationCount(), 2);
    EXPECT_TRUE(log.contains("vibrate"));
    EXPECT_EQ(MZSystemUtils::getBuildVersion(), WRIMBLE_VERSION);
    EXPECT_EQ(MZSystemUtils::getAppDocumentPath(), eng::FileUtils::getInstance()->getWritablePath());
}

TEST_F(PlatformServicesTest, SharesKeepThePictureAndTheText) {
    namespace fs = std::filesystem;
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    // The names checked below count from share_001, so shares left by an earlier run have to go
    // first. The writable path is not the fixture's temporary folder and is not emptied with it.
    fs::remove_all(fs::path(writable) / desktop::DeviceServices::SHARE_FOLDER);
    // The byte \x89 lies outside ASCII, so the comparison below holds only if the picture is
    // copied byte for byte.
    const std::string picture = "picture bytes\x89PNG";
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(picture, writable + "shareScreenshot.png"));

    wtest::LogCapture log;
    MZSystemUtils::sharePost("I'm on level 12! #Wrimble https://example", "shareScreenshot.png");
    // The same picture shared again gets the next number rather than replacing the first copy.
    MZSystemUtils::sharePost("again", "shareScreenshot.png");
    MZSystemUtils::sharePost("no picture", "missing.png");

    const auto& shares = platform->getDevice().getShares();
    ASSERT_EQ(shares.size(), 3u);
    const std::string folder = writable + desktop::DeviceServices::SHARE_FOLDER + "/";
    EXPECT_EQ(shares[0].keptImage, folder + "share_001.png");
    EXPECT_EQ(shares[1].keptImage, folder + "share_002.png");
    // Without a picture the share still counts and takes its number: the image path stays empty
    // and the text is kept as share_003.txt.
    EXPECT_EQ(shares[2].keptImage, "");
    EXPECT_EQ(shares[2].keptText, folder + "share_003.txt");
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile(folder + "share_001.png"), picture);
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile(folder + "share_001.txt"),
              "I'm on level 12! #Wrimble https://example\n");
    EXPECT_TRUE(log.contains("share: \"I'm on level 12!"));
    EXPECT_TRUE(log.contains("no picture at"));

    // The player is told where each share went: what was kept, by name, and what was not.
    const auto& notices = platform->getAlerts().getShownNotices();
    ASSERT_EQ(notices.size(), 3u);
    const std::string where = writable + desktop::DeviceServices::SHARE_FOLDER;
    EXPECT_EQ(notices[0].title, desktop::DeviceServices::KEPT_TITLE);
    EXPECT_EQ(notices[0].message, "Saved in " + where + ":\n- share_001.png\n- share_001.txt");
    EXPECT_EQ(notices[1].message, "Saved in " + where + ":\n- share_002.png\n- share_002.txt");
    EXPECT_EQ(notices[2].title, desktop::DeviceServices::NOT_KEPT_TITLE);
    // The notice names the path that was looked for, then lists what was kept all the same, so a
    // partial share reads differently from a lost one.
    EXPECT_EQ(notices[2].message, "Not saved in " + where + ":\n- the picture: no picture at \"" + writable +
                                      "missing.png\"\nSaved there:\n- share_003.txt");
}

// A share that cannot be kept in full says which part and why, to the player and in the log, rather than
// blaming a picture that is there; a part that could not be written leaves nothing half written behind.
// Each way of losing a part is a test of its own, skipped whole where this process cannot set it up.
struct UnkeptShare {
    // Also becomes the test's name once its spaces are removed, so it must consist of letters,
    // digits and spaces and differ from the other names.
    const char* name;
    std::function<bool(const std::string& folder)> prepare;  // in the child, before the share; false: the
                                                             // case cannot be set up here
    const char* expected;  // the notice's lines after its first one, then the files left
};

class ASharePartThatCannotBeKept : public PlatformServicesTest,
                                   public ::testing::WithParamInterface<UnkeptShare> {};

TEST_P(ASharePartThatCannotBeKept, IsNamedWithItsReason) {
    namespace fs = std::filesystem;
    const UnkeptShare& c = GetParam();
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    const std::string folder = writable + desktop::DeviceServices::SHARE_FOLDER;
    // Twice the 8 * 1024 given to the small disk below, so the picture could not fit there even if
    // that disk were empty.
    const std::string picture(16 * 1024, 'p');
    fs::remove_all(folder);
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(picture, writable + "shareScreenshot.png"));
    // The case is set up and shared in a child process, which hands its findings back as one
    // string for the parent to compare. Changes to files outlive the child, which is why the
    // parent sets the folder's mode back afterwards.
    const std::string report = wtest::runInChild([&] {
        // The parent compares against this exact text to decide on skipping, so the two strings
        // must stay the same.
        if (!c.prepare(folder)) return std::string("cannot be set up here");
        wtest::LogCapture log;
        MZSystemUtils::sharePost("level 3", "shareScreenshot.png");
        const auto& notices = platform->getAlerts().getShownNotices();
        if (notices.size() != 1) return "notices: " + std::to_string(notices.size());
        std::string r = notices[0].title + "|" + notices[0].message;
        // Each pass replaces one line break, so the loop ends when none is left. The report then
        // has the same '|' form as the expected text.
        for (size_t at; (at = r.find('\n')) != std::string::npos;) r[at] = '|';
        // Adds two digits, one for each log text. \"10\" means that the failure was logged as not
        // kept and that the existing picture was not reported as missing.
        r += "; logged " + std::to_string(log.contains("not kept: ")) +
             std::to_string(log.contains("no picture at"));
        r += "; left: ";
        std::error_code ec;
        if (!fs::is_directory(folder)) r += "-";
        // With an error code the iterator does not throw for a folder that cannot be opened; the
        // loop just has no entries. Names are joined without a separator and in no fixed order, so
        // an expected text can hold one file at most.
        for (const auto& entry : fs::directory_iterator(folder, ec)) r += entry.path().filename().string();
        return r;
    });
    ::chmod(folder.c_str(), 0755);
    if (report == "cannot be set up here") GTEST_SKIP() << "this process may not set up " << c.name;
    const std::string head =
        std::string(desktop::DeviceServices::NOT_KEPT_TITLE) + "|Not saved in " + folder + ":|";
    const std::string expected = c.expected;
    // The log digits belong between the notice and the list of files, so the expected text is cut
    // at the marker. \"A; left: filler\" becomes the head, then \"A; logged 10; left: filler\".
    // Without the marker the second substr would throw.
    const size_t split = expected.find("; left: ");
    EXPECT_EQ(report, head + expected.substr(0, split) + "; logged 10" + expected.substr(split));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ASharePartThatCannotBeKept,
    ::testing::Values(
        UnkeptShare{"a file where the folder goes",
                    [](const std::string& folder) {
                        // A plain file takes the folder's path, so neither part can be written and
                        // both share one reason. The remove_all at the start of the next run
                        // clears this file as well.
                        return eng::FileUtils::getInstance()->writeStringToFile("x", folder);
                    },
                    "- the picture and the text: the folder cannot be made (Not a directory); left: -"},
        UnkeptShare{"a folder that may only be read",
                    [](const std::string& folder) {
                        // Root may write into a folder whatever its mode says, so the mode alone
                        // does not set up this case; obeyFilePermissions() has to succeed too, or
                        // the test is skipped.
                        return std::filesystem::create_directory(folder) &&
                               ::chmod(folder.c_str(), 0555) == 0 && wtest::obeyFilePermissions();
                    },
                    "- the picture: Permission denied|- the text: Permission denied; left: "},
        UnkeptShare{"a full disk",
                    [](const std::string& folder) {
                        // The folder has to exist first because the small disk is mounted on it.
                        // If either step fails, the case is skipped rather than failed.
                        if (!std::filesystem::create_directory(folder) ||
                            !wtest::mountSmallDisk(folder, 8 * 1024))
                            return false;
                        // Uses up the space before the share. The filler must then be the one file
                        // left, so a picture or text begun and not finished has to be removed
                        // again.
                        wtest::fillDisk(folder + "/filler");
                        return true;
                    },
                    "- the picture: No space left on device|- the text: No space left on device; left: "
                    "filler"}),
    [](const ::testing::TestParamInfo<UnkeptShare>& info) {
        // Builds the test name by dropping the spaces and raising the first letter of each word:
        // \"a full disk\" becomes \"AFullDisk\". GoogleTest accepts no spaces in a parameter's
        // name.
        std::string name;
        bool upper = true;
        for (const char* p = info.param.name; *p; ++p) {
            if (*p == ' ') {
                upper = true;
                continue;
            }
            // toupper is undefined for negative values other than EOF, and a plain char may be
            // negative, hence the step through unsigned char.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        }
        return name;
    });

TEST_F(PlatformServicesTest, AfterUninstallTheGamesCallsDoNothing) {
    // Uninstalling takes the handlers away but keeps the object, so its counters can still be read
    // below.
    platform->uninstall();
    EXPECT_FALSE(platform->getIsInstalled());
    MZSystemUtils::playDeviceVibrate();
    EXPECT_EQ(platform->getDevice().getVibrationCount(), 0);
    // With no handler the bridge returns an empty string, not the last known version.
    EXPECT_EQ(MZSystemUtils::getBuildVersion(), "");
    // Waits past the usual connection time to show that no connection report arrives late.
    stepSeconds(LocalLeaderboard::CONNECT_DELAY + 0.1f);
    EXPECT_FALSE(MZGameService::getInstance()->getIsConnected());
}

}  // namespace
