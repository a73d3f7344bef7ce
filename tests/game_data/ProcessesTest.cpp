// A record written by one process is read by the next one, on the real store file: this test runs its own
// binary again as the writing process, which ends abruptly in the middle of a level.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppData.h"
#include "game_data/GameDataTestSupport.h"

extern char** environ;

namespace {

using gamedata::DataEnvironment;

constexpr const char* CHILD_STORE_VARIABLE = "WRIMBLE_DATA_TEST_CHILD_STORE";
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

// Runs this test again in a new process as the writer; returns its exit status.
int spawnWriter(const std::string& storePath) {
    const std::string self = "/proc/self/exe";
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string variable = std::string(CHILD_STORE_VARIABLE) + "=" + storePath;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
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

}  // namespace
