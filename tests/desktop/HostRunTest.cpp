// The `wrimble` program itself, run as a child process: headless runs that save a frame, the command
// line's errors, and a window on a private X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/Process.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

namespace {

using hosttest::runProgram;
using hosttest::RunResult;
namespace fs = std::filesystem;

const std::string kProgram = std::string(WRIMBLE_BINARY_DIR) + "/wrimble";

// A scratch folder of this test process, removed with what it holds when the process ends.
const fs::path& scratch() {
    static const wtest::TempDir dir;
    static const fs::path path = dir.path();
    return path;
}

class HostRunTest : public ::testing::Test {
protected:
    static RunResult run(std::vector<std::string> args, const hosttest::Environment& env = {}) {
        args.insert(args.begin(), kProgram);
        return runProgram(args, env);
    }
};

// 400 frames take the game through the intro and the start sequence to the main menu: its turquoise fills
// the frame's corners and the title stands in the middle.
TEST_F(HostRunTest, AHeadlessRunShowsTheMainMenuInAFrameOfTheFrameSize) {
    const struct {
        std::vector<std::string> size;
        int width, height;
    } cases[] = {{{}, 1136, 640}, {{"--size", "480x320"}, 480, 320}, {{"--size", "1024x768"}, 1024, 768}};
    for (const auto& c : cases) {
        const fs::path png = scratch() / ("frame" + std::to_string(c.width) + ".png");
        std::vector<std::string> args = {"--headless", "--frames", "400", "--save-frame", png.string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const RunResult result = run(args);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        eng::Image frame;
        ASSERT_TRUE(frame.loadFile(png.string())) << result.output;
        EXPECT_EQ(frame.getWidth(), c.width);
        EXPECT_EQ(frame.getHeight(), c.height);
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{c.width - 2, c.height - 2}}) {
            const eng::Color4B pixel = frame.getPixel(x, y);
            EXPECT_EQ(pixel.r, 87) << x << "," << y;
            EXPECT_EQ(pixel.g, 213) << x << "," << y;
            EXPECT_EQ(pixel.b, 201) << x << "," << y;
            EXPECT_EQ(pixel.a, 255) << x << "," << y;
        }
        // The title: a band across the middle where most pixels are not the background.
        int title = 0, probed = 0;
        for (int x = c.width * 3 / 10; x < c.width * 7 / 10; x += 4) {
            const eng::Color4B pixel = frame.getPixel(x, c.height * 47 / 100);
            ++probed;
            if (pixel.r != 87 || pixel.g != 213 || pixel.b != 201) ++title;
        }
        EXPECT_GT(title, probed / 3) << c.width << "x" << c.height;
        EXPECT_NE(result.output.find("skin app_skin/"), std::string::npos) << result.output;
    }
}

// Headless frames are exactly 1/60 s each: the same number of frames gives the same picture, and the
// main menu's title has moved after more of them.
TEST_F(HostRunTest, HeadlessRunsRepeatAndTimeMovesOn) {
    auto frameAfter = [](int frames, const std::string& name) {
        const fs::path png = scratch() / name;
        const RunResult result = run({"--headless", "--frames", std::to_string(frames), "--save-frame",
                                      png.string(), "--size", "320x180"});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        eng::Image image;
        EXPECT_TRUE(image.loadFile(png.string())) << result.output;
        return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataSize());
    };
    const std::vector<uint8_t> first = frameAfter(200, "a.png");
    const std::vector<uint8_t> again = frameAfter(200, "b.png");
    const std::vector<uint8_t> later = frameAfter(230, "c.png");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, later);
}

// The terminal gets lines of one form, "L/tag: text"; the debug lines only with --verbose.
TEST_F(HostRunTest, AHeadlessRunLogsInOneFormAndItsDebugLinesOnlyWhenAsked) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "by default");
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        if (verbose) args.push_back("--verbose");
        const RunResult result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("D/main: wrimble "), verbose ? 0u : std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("frame saved"), std::string::npos) << result.output;
        size_t debug = 0, lines = 0;
        for (size_t from = 0; from < result.output.size();) {
            const size_t end = std::min(result.output.find('\n', from), result.output.size());
            const std::string line = result.output.substr(from, end - from);
            from = end + 1;
            ++lines;
            EXPECT_TRUE(line.size() > 3 && std::string("VDIWE").find(line[0]) != std::string::npos &&
                        line[1] == '/' && line.find(": ") != std::string::npos)
                << line;
            if (line.rfind("D/", 0) == 0) ++debug;
        }
        EXPECT_GT(lines, 1u);
        EXPECT_EQ(debug > 0, verbose) << result.output;
    }
}

TEST_F(HostRunTest, BadCommandLinesExitWithTwoAndSayWhy) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--size", "big"}, "--size wants WIDTHxHEIGHT"},
        {{"--headless"}, "--headless needs --frames N"},
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--alert-answer", "maybe"}, "--alert-answer wants positive, negative or other"},
    };
    for (const auto& c : cases) {
        const RunResult result = run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.says;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("usage:"), std::string::npos) << result.output;
    }
}

// The lines of `output` other than the program's start line.
std::vector<std::string> linesAfterTheStart(const std::string& output) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < output.size()) {
        const size_t end = std::min(output.find('\n', from), output.size());
        const std::string line = output.substr(from, end - from);
        if (!line.empty() && line.rfind("D/main: ", 0) != 0) lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// A resource folder without the generated content is refused at once, in one line that names what is
// missing, before the game would look for its files one by one.
TEST_F(HostRunTest, AResourceFolderWithoutTheContentExitsWithTwoAndNamesWhatIsMissing) {
    const fs::path empty = scratch() / "empty_resources";
    const fs::path partial = scratch() / "partial_resources";
    fs::create_directories(empty);
    fs::create_directories(partial / "app_sound");
    fs::create_directories(partial / "app_xml");
    const struct {
        fs::path root;
        std::vector<std::string> size;
        std::vector<std::string> named, notNamed;
    } cases[] = {
        {empty, {}, {"app_skin/hd", "app_sound", "app_xml"}, {}},
        {partial, {}, {"app_skin/hd"}, {"app_sound", "app_xml"}},
        {partial, {"--size", "480x320"}, {"app_skin/half"}, {"app_skin/hd"}},
        {scratch() / "no_such_folder", {}, {"no folder", "no_such_folder"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "5", "--resources", c.root.string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const RunResult result = run(args);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        const std::vector<std::string> lines = linesAfterTheStart(result.output);
        ASSERT_EQ(lines.size(), 1u) << result.output;
        EXPECT_NE(lines[0].find("no game resources"), std::string::npos) << lines[0];
        for (const std::string& name : c.named) EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        for (const std::string& name : c.notNamed)
            EXPECT_EQ(lines[0].find(name), std::string::npos) << lines[0];
    }
}

// Without a display SDL would fall back on a driver that shows nothing, and a window run would never
// end. No X server, no Wayland compositor (an empty runtime folder), no driver asked for.
TEST_F(HostRunTest, WithoutADisplayAWindowRunExitsWithOneAndSaysHowToRunHeadless) {
    const fs::path runtime = scratch() / "runtime";
    fs::create_directories(runtime);
    const RunResult result = runProgram({kProgram},
                                        {{"DISPLAY", ""},
                                         {"WAYLAND_DISPLAY", ""},
                                         {"SDL_VIDEODRIVER", ""},
                                         {"SDL_AUDIODRIVER", "dummy"},
                                         {"XDG_RUNTIME_DIR", runtime.string()}},
                                        30);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::vector<std::string> lines = linesAfterTheStart(result.output);
    ASSERT_EQ(lines.size(), 1u) << result.output;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless --frames N"), std::string::npos) << lines[0];
}

TEST_F(HostRunTest, HelpPrintsTheUsageAlone) {
    const RunResult result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind("usage: ", 0), 0u) << result.output;
    EXPECT_NE(result.output.find("--save-frame"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--verbose            also print the log's debug lines"), std::string::npos)
        << result.output;
}

TEST_F(HostRunTest, AFrameThatCannotBeSavedFailsTheRun) {
    const RunResult result =
        run({"--headless", "--frames", "2", "--save-frame", (scratch() / "no_dir" / "f.png").string()});
    EXPECT_EQ(result.exitCode, 1) << result.output;
}

TEST_F(HostRunTest, AWindowOpensDrawsAndEndsOnAPrivateXServer) {
    hosttest::XServer x;
    if (!x.running()) GTEST_SKIP() << "no X server could be started (" << x.failure() << ")";
    const struct {
        std::vector<std::string> size;
        std::string window;
    } cases[] = {{{}, "window 1136x640"}, {{"--size", "640x360"}, "window 640x360"}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--frames", "30"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        // In sanitizer builds the X client libraries and Mesa's GL driver leave allocations of their own at
        // exit; the leak checker would turn them into a failed exit status.
        const RunResult result = run(args, {{"DISPLAY", x.display()},
                                            {"SDL_VIDEODRIVER", "x11"},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"ASAN_OPTIONS", "detect_leaks=0"}});
        EXPECT_FALSE(result.timedOut) << result.output;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.window + " on the \"x11\" video driver"), std::string::npos)
            << result.output;
    }
}

}  // namespace
