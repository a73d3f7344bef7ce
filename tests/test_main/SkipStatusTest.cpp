// How a test's end reaches CTest: a test skipped whole is reported skipped, and a test that fails is reported
// failed, even when its output holds gtest's skip mark or it skipped a part on the way. The cases of
// `SkipStatusChild` only play those ends; the cases below run them in children, by the program itself and
// through CTest with the registration the build gives every test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "WRIMBLE_SKIP_STATUS_CHILD";

bool isChild() {
    return std::getenv(kChildVariable) != nullptr;
}

TEST(SkipStatusChild, SkipsWhole) {
    GTEST_SKIP() << "this case is always skipped";
}

TEST(SkipStatusChild, PrintsTheSkipMarkThenFails) {
    if (!isChild()) GTEST_SKIP() << "run by the cases below";
    std::printf("[  SKIPPED ] a part that could not be set up\n");
    ADD_FAILURE() << "the part that ran failed";
}

void skipAPart() {
    GTEST_SKIP() << "a part that could not be set up";
}

TEST(SkipStatusChild, SkipsAPartThenFails) {
    if (!isChild()) GTEST_SKIP() << "run by the cases below";
    skipAPart();
    ADD_FAILURE() << "the part that ran failed";
}

TEST(SkipStatusChild, Passes) {
    if (!isChild()) GTEST_SKIP() << "run by the cases below";
    SUCCEED();
}

std::string self() {
    return fs::read_symlink("/proc/self/exe").string();
}

TEST(SkipStatus, TheProgramEndsWithTheSkipStatusOnlyWhenEveryCaseThatRanWasSkipped) {
    struct Case {
        const char* filter;
        int status;
    };
    const std::vector<Case> cases = {
        {"SkipStatusChild.SkipsWhole", WRIMBLE_TEST_SKIPPED_STATUS},
        {"SkipStatusChild.PrintsTheSkipMarkThenFails", 1},
        {"SkipStatusChild.SkipsAPartThenFails", 1},
        {"SkipStatusChild.Passes", 0},
        {"SkipStatusChild.SkipsWhole:SkipStatusChild.Passes", 0},
        {"SkipStatusChild.SkipsWhole:SkipStatusChild.SkipsAPartThenFails", 1},
    };
    for (const Case& c : cases) {
        const hosttest::RunResult result = hosttest::runProgram(
            {self(), std::string("--gtest_filter=") + c.filter}, {{kChildVariable, "1"}});
        EXPECT_EQ(result.exitCode, c.status) << c.filter << "\n" << result.output;
    }
}

// CTest reads this suite's registration from a copy of its test file in a folder of the test's own, so that
// its logs never mix with those of the CTest run this test is part of.
TEST(SkipStatus, CTestReportsAFailedTestAsFailedWhateverItSkippedOrPrinted) {
    const wtest::TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path registration = fs::path(WRIMBLE_SUITE_BINARY_DIR) / "CTestTestfile.cmake";
    std::error_code ec;
    fs::copy_file(registration, fs::path(folder.path()) / "CTestTestfile.cmake", ec);
    ASSERT_FALSE(ec) << registration << ": " << ec.message();

    const hosttest::RunResult result = hosttest::runProgram(
        {WRIMBLE_CTEST, "--test-dir", folder.path(), "-R", "^SkipStatusChild\\."}, {{kChildVariable, "1"}});
    const auto reported = [&](const std::string& test) {
        const size_t at = result.output.find(" " + test + " ");
        if (at == std::string::npos) return std::string("not run");
        const std::string line = result.output.substr(at, result.output.find('\n', at) - at);
        for (const char* end : {"Passed", "Failed", "Skipped"})
            if (line.find(end) != std::string::npos) return std::string(end);
        return line;
    };
    EXPECT_EQ(reported("SkipStatusChild.SkipsWhole"), "Skipped") << result.output;
    EXPECT_EQ(reported("SkipStatusChild.PrintsTheSkipMarkThenFails"), "Failed") << result.output;
    EXPECT_EQ(reported("SkipStatusChild.SkipsAPartThenFails"), "Failed") << result.output;
    EXPECT_EQ(reported("SkipStatusChild.Passes"), "Passed") << result.output;
    EXPECT_NE(result.exitCode, 0) << "two of the tests failed";
}

}  // namespace
