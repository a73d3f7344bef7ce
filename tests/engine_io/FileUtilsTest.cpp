/*
 * Checks the shared FileUtils instance against fixture files, scratch folders and changed
 * environment variables. The lookup tests set a resource root and search paths, ask for a name and
 * compare the full path that comes back, including when a remembered answer must be dropped. The
 * other tests write and read whole files, provoke failures and count the log lines, and follow the
 * choice of the writable folder. Root, search paths and lookup cache live in the one instance, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using eng::FileUtils;
using wtest::readFile;
using wtest::ScopedEnv;
using wtest::TempDir;
using wtest::writeFile;

// The closing slash lets names be appended directly, and getResourceRoot() is compared with this
// exact text.
const std::string kPaths = std::string(WRIMBLE_FIXTURES_DIR) + "/engine_io/paths/";

// Every test starts from the default root and no search paths, and leaves them so.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // An empty root stands for the default one, so no test has to remember the old value to
    // restore it.
    static void reset() {
        files()->setResourceRoot("");
        files()->setSearchPaths({});
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, DefaultResourceRootIsTheFolderOfTheRunningBinary) {
    // parent_path() drops the closing slash, so it is put back: a binary at /build/bin/tests gives
    // "/build/bin/".
    std::string exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(files()->getResourceRoot(), exeDir);
    files()->setResourceRoot(kPaths);
    EXPECT_EQ(files()->getResourceRoot(), kPaths);
    files()->setResourceRoot("");
    EXPECT_EQ(files()->getResourceRoot(), exeDir);
}

struct LookupCase {
    const char* name;
    const char* expected;  // relative to the fixture root; "" = not found
};

TEST_F(FileUtilsTest, LookupTakesTheFirstSearchPathHoldingTheFileThenTheRoot) {
    files()->setResourceRoot(kPaths);
    // One path has a closing slash and one has not; both must join to a name with exactly one
    // slash between. The getter at the end must still return them as given.
    files()->setSearchPaths({"first", "second/"});
    const LookupCase cases[] = {
        {"both.txt", "first/both.txt"},  // the earlier path shadows the later ones and the root
        {"only_first.txt", "first/only_first.txt"},
        {"only_second.txt", "second/only_second.txt"},
        {"sub/nested.txt", "second/sub/nested.txt"},  // names may hold folders
        {"shadow.txt", "second/shadow.txt"},          // a folder of that name is not a file
        {"root_only.txt", "root_only.txt"},           // the root is the last fallback
        {"missing.txt", ""},
        {"first", ""},  // folders are never found
        {"", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A miss has to stay "": joining it to kPaths would give the fixture folder instead.
        std::string expected = *c.expected ? kPaths + c.expected : "";
        EXPECT_EQ(files()->fullPathForFilename(c.name), expected);
        EXPECT_EQ(files()->isFileExist(c.name), !expected.empty());
    }
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"first", "second/"}));
}

TEST_F(FileUtilsTest, AbsoluteSearchPathsAndNamesAreUsedAsTheyAre) {
    // This root has no closing slash, yet the paths found below it must have one. both.txt lies
    // under this root too, but the absolute path to second is searched earlier and wins.
    files()->setResourceRoot(kPaths + "first");
    files()->setSearchPaths({kPaths + "second", ""});  // "" is the root itself
    EXPECT_EQ(files()->fullPathForFilename("both.txt"), kPaths + "second/both.txt");
    EXPECT_EQ(files()->fullPathForFilename("only_first.txt"), kPaths + "first/only_first.txt");

    // An absolute name is returned as it is, whether or not it exists.
    EXPECT_EQ(files()->fullPathForFilename(kPaths + "root_only.txt"), kPaths + "root_only.txt");
    // For an absolute name a non-empty result therefore does not prove that the file exists;
    // isFileExist() has to be asked.
    EXPECT_EQ(files()->fullPathForFilename("/no/such/file.xml"), "/no/such/file.xml");
    EXPECT_TRUE(files()->isFileExist(kPaths + "root_only.txt"));
    EXPECT_FALSE(files()->isFileExist("/no/such/file.xml"));
    EXPECT_EQ(files()->getStringFromFile(kPaths + "root_only.txt"), "root");
}

TEST_F(FileUtilsTest, LookupCacheIsClearedWhenPathsOrRootChange) {
    TempDir dir;
    writeFile(dir / "a/f.txt", "a");
    files()->setResourceRoot(dir.path());
    files()->setSearchPaths({"a"});
    EXPECT_EQ(files()->fullPathForFilename("f.txt"), dir / "a/f.txt");

    // Found paths are cached: a new file in an earlier folder is not seen until the paths change.
    writeFile(dir / "b/f.txt", "b");
    files()->setSearchPaths({"a"});
    // The result is not needed, only its effect: the cache now holds a/f.txt. The lookup after the
    // next setSearchPaths() can give b/f.txt only if that call dropped the entry.
    files()->fullPathForFilename("f.txt");
    files()->setSearchPaths({"b", "a"});
    EXPECT_EQ(files()->fullPathForFilename("f.txt"), dir / "b/f.txt");
    EXPECT_EQ(files()->getStringFromFile("f.txt"), "b");

    std::filesystem::remove(dir / "b/f.txt");
    // A cached path may name a file that is gone. After the purge the search runs again, finds
    // nothing in b and falls through to a.
    EXPECT_EQ(files()->fullPathForFilename("f.txt"), dir / "b/f.txt");  // still cached
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("f.txt"), dir / "a/f.txt");

    // A new root drops the cache too.
    TempDir other;
    writeFile(other / "a/f.txt", "other");
    // The search paths are still b and a, now taken relative to the new root. It has no b, so
    // a/f.txt is found.
    files()->setResourceRoot(other.path());
    EXPECT_EQ(files()->fullPathForFilename("f.txt"), other / "a/f.txt");

    // Misses are not cached: a file that appears later is found.
    EXPECT_EQ(files()->fullPathForFilename("late.txt"), "");
    writeFile(other / "late.txt", "late");
    EXPECT_EQ(files()->fullPathForFilename("late.txt"), other / "late.txt");
}

TEST_F(FileUtilsTest, WholeFilesAreWrittenAndReadBackByteForByte) {
    TempDir dir;
    std::vector<uint8_t> bytes;
    // The first 256 bytes take every byte value once, zero and newline included. The shifted part
    // changes the pattern from block to block: byte 0 is 0 but byte 256 is 1, so a repeated or
    // misplaced block shows.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<uint8_t>((i * 7) ^ (i >> 8)));
    ASSERT_TRUE(files()->writeDataToFile(bytes, dir / "data.bin"));
    EXPECT_EQ(files()->getDataFromFile(dir / "data.bin"), bytes);

    // The length is given because the text holds a NUL: without it the string would end after 14
    // bytes instead of 20.
    std::string text("line|one\nz\xC3\xA9ro\0after", 20);
    ASSERT_TRUE(files()->writeStringToFile(text, dir / "text.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir / "text.txt"), text);

    // Writing again replaces the content as a whole and leaves no temporary file behind.
    ASSERT_TRUE(files()->writeStringToFile("short", dir / "text.txt"));
    EXPECT_EQ(readFile(dir / "text.txt"), "short");
    ASSERT_TRUE(files()->writeStringToFile("", dir / "empty.txt"));
    // Reading an empty file and reading a missing one both give "", so existence is checked
    // separately.
    EXPECT_TRUE(files()->isFileExist(dir / "empty.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir / "empty.txt"), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.bin", "empty.txt", "text.txt"}));
}

TEST_F(FileUtilsTest, FailedReadsAndWritesAreLoggedAndChangeNothing) {
    wtest::LogCapture logs;
    TempDir dir;
    writeFile(dir / "keep.txt", "kept");
    std::filesystem::create_directories(dir / "folder");

    EXPECT_EQ(files()->getStringFromFile("missing-file.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile(dir / "missing-file.bin").empty());
    EXPECT_EQ(files()->getStringFromFile(dir / "folder"), "");
    EXPECT_FALSE(files()->writeStringToFile("x", dir / "no/such/folder/f.txt"));
    EXPECT_FALSE(files()->writeStringToFile("x", dir / "folder"));  // a folder stands in the way
    EXPECT_FALSE(files()->writeStringToFile("x", ""));
    // One line for each of the six failing calls above, three reads and three writes.
    EXPECT_EQ(logs.lines.size(), 6u);
    for (const std::string& line : logs.lines) EXPECT_NE(line.find("FileUtils"), std::string::npos) << line;

    EXPECT_EQ(readFile(dir / "keep.txt"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    // Only keep.txt and folder remain: the failed writes left no partial file and did not create
    // the missing folders.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgDataHomeThenHomeAndIsCreated) {
    TempDir dir;
    struct Case {
        const char* xdg;  // null = unset; relative values are ignored
        const char* home;
        std::string expected;
    };
    // The table keeps bare pointers into these two strings, so they must outlive it and stay
    // unchanged.
    std::string xdg = dir / "xdg";
    std::string home = dir / "home";
    const Case cases[] = {
        {xdg.c_str(), home.c_str(), xdg + "/wrimble/"},
        {nullptr, home.c_str(), home + "/.local/share/wrimble/"},
        {"", home.c_str(), home + "/.local/share/wrimble/"},
        {"relative/data", home.c_str(), home + "/.local/share/wrimble/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv setXdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv setHome("HOME", c.home);
        // Asked again in each round on the same instance, so the answer must follow the
        // environment of the moment, not that of the first call.
        std::string path = files()->getWritablePath();
        EXPECT_EQ(path, c.expected);
        // Only the first two rounds show that the folder is created; the last two find the one
        // made in round two and must accept it.
        EXPECT_TRUE(std::filesystem::is_directory(path));
        ASSERT_TRUE(files()->writeStringToFile("saved", path + "probe.txt"));
        EXPECT_EQ(files()->getStringFromFile(path + "probe.txt"), "saved");
    }
}

}  // namespace
