// Every log line has one form, "L/tag: text": the game's own lines, the platform's, a text of several lines
// (one such line each) and a failed assertion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;

// The tag comes from the text itself when it opens with a name and a colon, as "AppData:" does.
// "Invalid spriteFrameName:" has two words before its colon, so the whole text stays and the tag
// is "game".
TEST(LogTest, EveryLineHasTheLevelTheTagAndTheText) {
    const struct {
        const char* name;
        void (*write)();
        // Left empty for the assertion, which is matched by its beginning instead.
        Lines lines;
    } cases[] = {
        {"the game's line with its name",
         [] { eng::log("AppData: the record \"%s\" is reset", "ssd0"); },
         {"I/AppData: the record \"ssd0\" is reset"}},
        {"the game's line without one",
         [] { eng::log("Invalid spriteFrameName: %s", "a.png"); },
         {"I/game: Invalid spriteFrameName: a.png"}},
        {"a sentence", [] { eng::log("the game starts"); }, {"I/game: the game starts"}},
        {"the platform's",
         [] { eng::platformLog(eng::LogLevel::Warn, "desktop", "no %s", "box"); },
         {"W/desktop: no box"}},
        {"several lines",
         [] {
             // The newline at the end adds no empty fourth line: three are expected.
             eng::platformLog(eng::LogLevel::Info, "desktop",
                              "game service: leaderboards\nTotal score\n1.  40\n");
         },
         {"I/desktop: game service: leaderboards", "I/desktop: Total score", "I/desktop: 1.  40"}},
        {"an assertion", [] { ENG_ASSERT(1 + 1 == 3, "arithmetic"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so lines of the case before are not counted.
        wtest::LogCapture log;
        c.write();
        if (c.lines.empty()) {
            ASSERT_EQ(log.lines.size(), 1u);
            // rfind from position 0 matches only at the start; the place named after "at" is not
            // compared.
            EXPECT_EQ(log.lines[0].rfind("E/assert: Assert failed: arithmetic (1 + 1 == 3) at ", 0), 0u)
                << log.lines[0];
        } else {
            EXPECT_EQ(log.lines, c.lines);
        }
    }
}

}  // namespace
