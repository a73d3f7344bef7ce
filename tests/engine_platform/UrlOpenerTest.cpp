/*
 * Opens links through small shell scripts that stand in for the system's opener, then checks the
 * arguments they received, the returned result, the log and the report callback. The program,
 * timeout and report are global settings: a test sets them before calling openURL, and TearDown
 * puts them back. Each script writes its arguments to a file in the test's own folder, so the
 * absence of that file shows that no opener ran.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using wtest::TempDir;
namespace fs = std::filesystem;

// Opener programs written into the test's folder: each writes its arguments, NUL-terminated, to "args".
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setUrlOpenerTimeout(60s);  // the fake openers end at once; wait for their status
    }
    void TearDown() override {
        // The report callback may refer to a test's local variables, so it must not stay installed
        // for the next test.
        eng::setUrlOpenReport(nullptr);
        eng::setUrlOpenerProgram("");
        eng::setUrlOpenerTimeout(1000ms);
    }
    // Writes an executable script that first saves its arguments and then runs the given tail,
    // which decides how it ends. Quoting "$@" keeps each argument whole, and the NUL after each
    // one keeps spaces and line breaks inside an argument from looking like a border between two.
    std::string script(const std::string& name, const std::string& tail) {
        std::string path = dir / name;
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
                            << (dir / "args") << "'\n"
                            << tail << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // Cuts the file at each NUL: "a\0b\0" gives {"a", "b"}. An empty argument is kept as an empty
    // string, while bytes after the last NUL are dropped.
    std::vector<std::string> receivedArgs() {
        std::string bytes = wtest::readFile(dir / "args");
        std::vector<std::string> args;
        size_t start = 0;
        for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(bytes.substr(start, end - start));
        return args;
    }
    TempDir dir;
    wtest::LogCapture logs;
};

TEST_F(UrlOpenerTest, TheLinkReachesTheOpenerAsExactlyOneArgument) {
    eng::setUrlOpenerProgram(script("opener", "exit 0"));
    // Several links carry shell syntax. If a shell ever read them, they would be split or
    // expanded, or the touch commands would create the file "injected".
    const std::string links[] = {
        "https://play.example.com/store/apps/details?id=com.example.game&hl=en",
        "https://example.com/a page with spaces",
        "it's \"quoted\" 'twice'",
        "x; touch " + (dir / "injected") + "; echo",
        "$(touch " + (dir / "injected") + ")",
        "`touch " + (dir / "injected") + "`",
        "a|b&c>d<e*?[x]~ \\ !",
        "line one\nline two\ttab",
        "fb://page/123456789",
    };
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        // The old record is removed first, so a link that never reaches the opener cannot pass on
        // the previous one's arguments.
        fs::remove(dir / "args");
        EXPECT_TRUE(eng::openURL(link));
        EXPECT_EQ(receivedArgs(), std::vector<std::string>{link});
    }
    EXPECT_FALSE(fs::exists(dir / "injected"));
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(UrlOpenerTest, OpenerThatCannotStartOrFailsReportsFalse) {
    struct Case {
        const char* name;
        std::string program;
    };
    const Case cases[] = {
        {"missing path", dir / "no-such-opener"},   {"missing name", "wrimble-no-such-opener-program"},
        {"not executable", dir / "plain"},          {"exits 3 (no handler)", script("fails", "exit 3")},
        {"killed", script("killed", "kill -9 $$")},
    };
    // The file exists but is never given execute permission, unlike those made by script. It is
    // written before the loop, which is when the case first uses it.
    std::ofstream(dir / "plain") << "not a program\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.lines.clear();
        eng::setUrlOpenerProgram(c.program);
        EXPECT_FALSE(eng::openURL("fb://page/1"));
        // The log is cleared for each case, so every failure must log exactly one line, whether
        // the program never started, returned a status or was killed.
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

TEST_F(UrlOpenerTest, OpenerStillRunningAfterTheWaitCountsAsOpened) {
    // With exec, sleep takes the place of the shell, so the process being waited for is the one
    // that lasts 2 seconds, far beyond the 20 ms wait.
    eng::setUrlOpenerProgram(script("stays", "exec sleep 2"));
    eng::setUrlOpenerTimeout(20ms);
    EXPECT_TRUE(eng::openURL("https://example.com/"));
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(UrlOpenerTest, LinksThatWouldReadAsOptionsOrLoseBytesAreRefused) {
    eng::setUrlOpenerProgram(script("opener", "exit 0"));
    for (const std::string& link :
         {std::string(), std::string("--help"), std::string("-x"), std::string("https://a\0b", 11)}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(eng::openURL(link));
    }
    // The opener would have succeeded and written this file, so its absence shows that the links
    // were turned away before any program started.
    EXPECT_FALSE(fs::exists(dir / "args"));
    EXPECT_EQ(logs.lines.size(), 4u);
}

// The opener's own lines stay out of the program's terminal, whatever its status; the report hears each
// link with its result, including the links refused before any opener starts.
TEST_F(UrlOpenerTest, TheOpenersOutputIsDroppedAndEveryResultReported) {
    std::vector<std::pair<std::string, bool>> reports;
    eng::setUrlOpenReport(
        [&reports](const std::string& url, bool opened) { reports.emplace_back(url, opened); });
    const struct {
        std::string tail;
        std::string link;
        bool opened;
    } cases[] = {
        {"echo 'gio: no handler' >&2; echo 'xdg-open: usage'; exit 4", "fb://page/1", false},
        {"echo 'opening in the browser' >&2; echo done; exit 0", "https://example.com/", true},
        {"exit 0", "-x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        reports.clear();
        eng::setUrlOpenerProgram(script("noisy", c.tail));
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The capture covers the output descriptors that a child process inherits, so the script's
        // lines would show up here if they were not dropped.
        EXPECT_EQ(eng::openURL(c.link), c.opened);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.find("xdg-open"), std::string::npos) << out;
        EXPECT_EQ(out.find("done"), std::string::npos) << out;
        EXPECT_EQ(err.find("gio"), std::string::npos) << err;
        EXPECT_EQ(err.find("browser"), std::string::npos) << err;
        // Exactly one report per link is expected, with the same result that openURL returned.
        EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{c.link, c.opened}}));
    }
}

}  // namespace
