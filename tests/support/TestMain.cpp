// The main() of every test program. Tests run headless, with SDL's dummy video and audio drivers unless the
// caller names others. CTest runs every case as a process of its own and many at once, so each case gets a
// writable folder of its own below the one the build gives the program: two cases never share a save.
// Run by hand, outside CTest, the program has no such folder given: it makes a temporary one of its own,
// removed when it ends, so that no test ever saves into the player's real saves folder.
// A program whose cases were all skipped ends with WRIMBLE_TEST_SKIPPED_STATUS, which CTest takes for a skip;
// a case that failed fails the program whatever it skipped on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "TempDir.h"

namespace {

// "--gtest_filter=Suite/Case.Name/param" -> "Suite_Case.Name_param"
std::string caseFolderFrom(int argc, char** argv) {
    const char* prefix = "--gtest_filter=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0) continue;
        std::string name = argv[i] + std::strlen(prefix);
        for (char& c : name) {
            bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '_' || c == '-';
            if (!plain) c = '_';
        }
        return name;
    }
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::optional<wtest::TempDir> ownData;
    const char* given = std::getenv("XDG_DATA_HOME");
    if (!given || !*given) {
        ownData.emplace();
        if (!ownData->path().empty()) setenv("XDG_DATA_HOME", ownData->path().c_str(), 1);
    }
    const char* base = std::getenv("XDG_DATA_HOME");
    std::string folder = caseFolderFrom(argc, argv);
    if (base && *base && !folder.empty())
        setenv("XDG_DATA_HOME", (std::string(base) + "/" + folder).c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (status == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0)
        return WRIMBLE_TEST_SKIPPED_STATUS;
    return status;
}
