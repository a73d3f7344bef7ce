// A record written by one process is read by the next one, on the real store file: this test runs its own
// binary again as the writing process, which ends abruptly in the middle of a level.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "AppData.h"
#include "game_data/GameDataTestSupport.h"

extern char** environ;

namespace {

using gamedata::DataEnvironment;

constexpr const char* CHILD_STORE_VARIABLE = "WRIMBLE_DATA_TEST_CHILD_STORE";
constexpr const char* CHILD_REPORT_VARIABLE = "WRIMBLE_DATA_TEST_CHILD_REPORT";
constexpr int32_t NOW = DataEnvironment::START_SECOND;

// The writing process: plays into a level on the store at `storePath` and ends without any clean-up,
// as a process that is killed does. Exit code 0 when every step did what it should.
[[noreturn]] void runWriter(const std::string& storePath) {
    eng::UserDefault::resetForTests(storePath);
    eng::setUptimeOverride(NOW);
    testutil::RecordingPlatform platform;
    platform.buildVersion = "1.2.0";
    AppData* app = AppData::getInstance();
    bool ok = app->getSettingData()->getLifeCount() == 5 && app->getCurrentThemeData();

    // Win level 1, then start level 2, which takes a life once the player has touched it.
    app->setCurrentLevel(1);
    app->setIsPlayedGameSuccess(true);
    app->updateAndSaveCurrentThemeData();
    app->getSettingData()->applyThunderbolt(6);
    app->getSettingData()->setIsPlayingGame(true);
    app->saveSettingData();
    ok = ok && app->getCurrentThemeData()->getEnableLevel() == 2;
    std::_Exit(ok ? 0 : 1);
}

// The saving process: saves ever newer records until it is killed, and reports on `reportFd` the number of
// each round once both its records are saved.
[[noreturn]] void runSaver(const std::string& storePath, int reportFd) {
    eng::UserDefault::resetForTests(storePath);
    eng::setUptimeOverride(NOW);
    testutil::RecordingPlatform platform;
    platform.buildVersion = "1.2.0";
    AppData* app = AppData::getInstance();
    for (int32_t round = 1;; ++round) {
        app->getCurrentThemeData()->setDropCount(round);
        app->getCurrentThemeData()->setEnableLevel(1 + round % 75);
        app->saveCurrentThemeData();
        app->getSettingData()->setThunderboltCount(round);
        app->saveSettingData();
        if (::write(reportFd, &round, sizeof round) != sizeof round) std::_Exit(1);
    }
}

// Runs this test again in a new process as the writer; returns its pid (0 when it could not start).
pid_t startChild(const std::string& variable) {
    const std::string self = "/proc/self/exe";
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) return 0;
    return pid;
}

// Runs this test again in a new process as the writer; returns its exit status.
int spawnWriter(const std::string& storePath) {
    const pid_t pid = startChild(std::string(CHILD_STORE_VARIABLE) + "=" + storePath);
    if (pid == 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppDataProcessesTest, ARecordWrittenByOneProcessIsReadByTheNext) {
    if (const char* storePath = std::getenv(CHILD_STORE_VARIABLE)) runWriter(storePath);

    DataEnvironment env(NOW + 30);
    eng::UserDefault::resetForTests();  // the writer must find the file closed
    ASSERT_EQ(spawnWriter(env.storePath), 0);

    eng::UserDefault::resetForTests(env.storePath);
    AppData* app = AppData::getInstance();
    SettingData* settings = app->getSettingData();
    // The level left running costs its life; the countdown started by the earlier loss goes on.
    EXPECT_FALSE(settings->getIsDataError());
    EXPECT_FALSE(settings->getIsPlayingGame());
    EXPECT_EQ(settings->getLifeCount(), 4);
    EXPECT_EQ(settings->getLifeLostSecond(), NOW + 30);
    EXPECT_EQ(settings->getLifeDelaySecond(), 60);
    EXPECT_EQ(settings->getThunderboltCount(), 6);
    EXPECT_EQ(settings->getInstallVersion(), "1.2.0");
    ASSERT_TRUE(app->getCurrentThemeData());
    EXPECT_EQ(app->getCurrentThemeData()->getEnableLevel(), 2);
    EXPECT_EQ(app->getCurrentThemeData()->getLastScore(), 1000);
    EXPECT_TRUE(env.platform.callsOf("showAlertWithNativeCallback").empty());
    AppData::destroyInstance();
}

// A kill at any moment of a save never makes a sound record read as damaged (a record and its check value go
// in one transaction), and never loses a save that was done.
TEST(AppDataProcessesTest, AKillAtAnyMomentOfASaveLeavesSoundRecordsAndLosesNoFinishedSave) {
    if (const char* report = std::getenv(CHILD_REPORT_VARIABLE)) {
        const std::string child = report;
        const size_t colon = child.rfind(':');
        runSaver(child.substr(0, colon), std::atoi(child.c_str() + colon + 1));
    }
    std::mt19937 rng(23);
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        DataEnvironment env(NOW);
        eng::UserDefault::resetForTests();  // the saver must find the file closed
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t saver = startChild(std::string(CHILD_REPORT_VARIABLE) + "=" + env.storePath + ":" +
                                       std::to_string(report[1]));
        ASSERT_NE(saver, 0);
        ::close(report[1]);
        int32_t done = 0;
        for (int rounds = 1 + static_cast<int>(rng() % 40); rounds > 0; --rounds)
            ASSERT_EQ(::read(report[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        ::usleep(rng() % 3000);
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        int32_t more = 0;
        while (::read(report[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) done = more;
        ::close(report[0]);

        eng::UserDefault::resetForTests(env.storePath);
        AppData* app = AppData::getInstance();
        EXPECT_TRUE(env.platform.callsOf("showAlertWithNativeCallback").empty());
        ASSERT_TRUE(app->getCurrentThemeData());
        EXPECT_GE(app->getSettingData()->getThunderboltCount(), done);
        EXPECT_LE(app->getSettingData()->getThunderboltCount(), done + 1);
        EXPECT_GE(app->getCurrentThemeData()->getDropCount(), done);
        EXPECT_LE(app->getCurrentThemeData()->getDropCount(), done + 1);
        AppData::destroyInstance();
    }
}

}  // namespace
