#pragma once
// A folder of the running test inside the build tree, for files a person may want to look at after the run
// (saved frames, written pictures): it is emptied when the test starts, not removed when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace wtest {

/// A fresh empty folder test-tmp/<suite>/<TestSuite.TestName>/ under the build tree, with a trailing '/'.
inline std::string scratchDir(const std::string& suite) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests carry "/" in their names
    std::filesystem::path dir = std::filesystem::path(WRIMBLE_BINARY_DIR) / "test-tmp" / suite / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace wtest
