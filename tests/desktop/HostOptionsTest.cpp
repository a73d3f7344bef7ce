/*
 * Runs parseHostOptions over tables of argument lists and compares the HostOptions it fills in, or
 * the error text it leaves, with what each row expects. Accepted and refused command lines have
 * separate tables, and a further one covers the alert answer. Each row gets its own HostOptions
 * and error string, so nothing set by one row can satisfy the next. The argument lists hold no
 * program name: an empty list stands for a run without arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/HostOptions.h"

namespace {

using desktop::HostOptions;
using desktop::parseHostOptions;

TEST(HostOptionsTest, GoodCommandLines) {
    // Each row spells out the defaults too, so {"--size", "480x320"} must still leave frames at 0
    // and headless false.
    const struct {
        std::vector<std::string> args;
        int width, height, frames;
        bool headless;
        std::string saveFrame, resources;
        // Last and with a default value, so that only the row that passes --verbose has to name
        // it.
        bool verbose = false;
    } cases[] = {
        {{}, 1136, 640, 0, false, "", ""},
        {{"--size", "480x320"}, 480, 320, 0, false, "", ""},
        {{"--size", "2048X1536", "--frames", "30"}, 2048, 1536, 30, false, "", ""},
        {{"--headless", "--frames", "10", "--save-frame", "f.png"}, 1136, 640, 10, true, "f.png", ""},
        {{"--frames", "1", "--headless", "--resources", "/data"}, 1136, 640, 1, true, "", "/data"},
        {{"--verbose", "--frames", "2"}, 1136, 640, 2, false, "", "", true},
    };
    for (const auto& c : cases) {
        HostOptions options;
        std::string error;
        // A refused row ends the whole test here, since the fields compared below mean nothing
        // after a failed parse.
        ASSERT_TRUE(parseHostOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.frames, c.frames);
        EXPECT_EQ(options.headless, c.headless);
        EXPECT_EQ(options.saveFrame, c.saveFrame);
        EXPECT_EQ(options.resources, c.resources);
        EXPECT_EQ(options.verbose, c.verbose);
        EXPECT_FALSE(options.help);
    }
}

TEST(HostOptionsTest, TheAlertAnswerIsPositiveUnlessTold) {
    const struct {
        std::vector<std::string> args;
        desktop::AlertAnswer answer;
    } cases[] = {
        {{}, desktop::AlertAnswer::Positive},
        {{"--alert-answer", "positive"}, desktop::AlertAnswer::Positive},
        {{"--alert-answer", "negative"}, desktop::AlertAnswer::Negative},
        {{"--headless", "--frames", "3", "--alert-answer", "other"}, desktop::AlertAnswer::Other},
    };
    for (const auto& c : cases) {
        HostOptions options;
        std::string error;
        ASSERT_TRUE(parseHostOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.alertAnswer, c.answer);
    }
}

TEST(HostOptionsTest, BadCommandLinesSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        // A fragment to be found anywhere in the error, so the wording around it may change
        // without breaking the row.
        std::string says;
    } cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "640"}, "WIDTHxHEIGHT"},
        {{"--size", "0x480"}, "WIDTHxHEIGHT"},
        {{"--size", "640x-1"}, "WIDTHxHEIGHT"},
        {{"--size", "640x480px"}, "WIDTHxHEIGHT"},
        {{"--size", "99999x480"}, "WIDTHxHEIGHT"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "0"}, "whole number"},
        {{"--frames", "99999999999"}, "whole number"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--save-frame", "f.png", "--frames", "3"}, "with --headless only"},
        {{"--headless", "--frames", "3", "--save-frame"}, "--save-frame needs a value"},
        {{"--headless", "--frames", "3", "--save-frame", ""}, "a file name"},
        {{"--resources", ""}, "a folder"},
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"--alert-answer"}, "--alert-answer needs a value"},
        {{"--alert-answer", "Positive"}, "positive, negative or other, not \"Positive\""},
        {{"--alert-answer", ""}, "positive, negative or other"},
        {{"480x320"}, "unknown argument"},
    };
    for (const auto& c : cases) {
        HostOptions options;
        std::string error;
        std::string line;
        // Joins the arguments for the failure output, which would otherwise not tell which row
        // failed.
        for (const std::string& a : c.args) line += a + " ";
        // Unlike the accepted rows, a failure here lets the loop go on, so one run reports every
        // bad row.
        EXPECT_FALSE(parseHostOptions(c.args, options, error)) << line;
        EXPECT_NE(error.find(c.says), std::string::npos) << line << "-> " << error;
    }
}

// The second list holds --headless without --frames, refused in the table above, yet with -h
// before it the parse must succeed.
TEST(HostOptionsTest, HelpNeedsNothingElse) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h", "--headless"}}) {
        HostOptions options;
        std::string error;
        EXPECT_TRUE(parseHostOptions(args, options, error)) << error;
        EXPECT_TRUE(options.help);
    }
    EXPECT_NE(desktop::hostUsage("wrimble").find("--save-frame"), std::string::npos);
}

}  // namespace
