// A test program run by hand, with no XDG_DATA_HOME: what its tests save (stores, share pictures, render
// textures) goes into a temporary folder of the program's own, never into the player's saves folder, and
// the folder goes when the program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/Process.h"
#include "engine/io/FileUtils.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "WRIMBLE_TEST_MAIN_CHILD";
constexpr const char* kSavedPrefix = "saved in: ";

// Runs only as the child of the case below: saves a file and says where.
TEST(TestMainSavesFolder, ChildSavesAFile) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by the case below";
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + "probe.txt";
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("probe", path));
    std::printf("%s%s\n", kSavedPrefix, path.c_str());
}

TEST(TestMainSavesFolder, ARunByHandSavesInATemporaryFolderOfItsOwn) {
    if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child runs only the case above";
    const wtest::TempDir home;
    ASSERT_FALSE(home.path().empty());
    const hosttest::RunResult result = hosttest::runProgram(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=TestMainSavesFolder.ChildSavesAFile"},
        {{"XDG_DATA_HOME", ""}, {"HOME", home.path()}, {kChildVariable, "1"}});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const size_t at = result.output.find(kSavedPrefix);
    ASSERT_NE(at, std::string::npos) << result.output;
    const size_t from = at + std::string(kSavedPrefix).size();
    const fs::path saved = result.output.substr(from, result.output.find('\n', from) - from);

    EXPECT_FALSE(fs::exists(home / ".local/share/wrimble")) << "the player's saves folder was used";
    EXPECT_EQ(saved.string().rfind(home.path(), 0), std::string::npos) << saved;
    EXPECT_EQ(saved.string().rfind(fs::temp_directory_path().string(), 0), 0u) << saved;
    EXPECT_FALSE(fs::exists(saved)) << "the temporary folder outlives its program: " << saved;
}

}  // namespace
