// The generators themselves: the same output on every run (fixed seeds, any thread count), and clear
// errors for bad arguments or a damaged manifest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ContentSupport.h"
#include "support/TempDir.h"

using content_test::manifest;
using content_test::resourceRoot;

namespace fs = std::filesystem;

// Draws the art anew with three threads and compares each file byte for byte with the one in the
// build's resources, so output that changes from run to run shows up under its file's name.
TEST(ContentGenerators, ArtIsTheSameOnEveryRun) {
    wtest::TempDir out;
    std::string log;
    ASSERT_EQ(content_test::run(std::string(WRIMBLE_ARTGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --out " + out.path() + " --threads 3 --no-contact",
                                &log),
              0)
        << log;
    for (const content::SkinFolder& folder : content::kSkinFolders) {
        std::vector<std::string> names = {content::kSheetPlist, content::kSheetTexture};
        for (const content::ImageSpec& s : manifest().files()) names.push_back(s.name);
        for (const std::string& n : names) {
            std::string a = out.path() + "/" + folder.folder + "/" + n,
                        b = resourceRoot() + folder.folder + "/" + n;
            // Two empty reads would compare equal and pass, so an empty one has to fail here
            // first.
            ASSERT_FALSE(wtest::readFile(a).empty()) << a;
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print the binary contents of
            // both files on a mismatch.
            EXPECT_TRUE(wtest::readFile(a) == wtest::readFile(b)) << n << " differs in " << folder.folder;
        }
    }
}

TEST(ContentGenerators, SoundIsTheSameOnEveryRun) {
    wtest::TempDir out;
    std::string log;
    ASSERT_EQ(content_test::run(std::string(WRIMBLE_SOUNDGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --out " + out.path() + " --threads 2",
                                &log),
              0)
        << log;
    for (const content::SoundSpec& s : manifest().sounds()) {
        std::string a = out.path() + "/app_sound/" + s.name, b = resourceRoot() + "app_sound/" + s.name;
        ASSERT_FALSE(wtest::readFile(a).empty()) << a;
        EXPECT_TRUE(wtest::readFile(a) == wtest::readFile(b)) << s.name << " differs";
    }
}

// One command line that must fail, with its exit status and a piece of text its output must hold.
// In the cases below, refused arguments give 2 and the usage text; a content folder that cannot be
// opened gives 1.
struct BadRun {
    const char* generator;
    const char* arguments;  // "$OUT" stands for a fresh folder
    int status;
    const char* message;
};

class ContentGeneratorsBadRun : public ::testing::TestWithParam<BadRun> {};

TEST_P(ContentGeneratorsBadRun, FailsWithAMessage) {
    const BadRun& c = GetParam();
    wtest::TempDir out;
    std::string args = c.arguments;
    // Each pass replaces the first one left: with the folder /tmp/x, "--out $OUT" matches at 6 and
    // becomes "--out /tmp/x". The folder's path must not hold "$OUT" itself, or the loop would not
    // end.
    for (size_t at; (at = args.find("$OUT")) != std::string::npos;) args.replace(at, 4, out.path());
    std::string exe = std::string(c.generator) == "art" ? WRIMBLE_ARTGEN : WRIMBLE_SOUNDGEN;
    std::string log;
    EXPECT_EQ(content_test::run(exe + " " + args, &log), c.status) << log;
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
}

// The index keeps the test names unique, as gtest requires, since each generator comes up more
// than once: they run from art0 to sound5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentGeneratorsBadRun,
    ::testing::Values(BadRun{"art", "", 2, "usage:"}, BadRun{"art", "--out $OUT", 2, "usage:"},
                      BadRun{"art", "--content /nonexistent --out $OUT", 1, "cannot open"},
                      BadRun{"art", "--bogus", 2, "usage:"}, BadRun{"sound", "", 2, "usage:"},
                      BadRun{"sound", "--content /nonexistent --out $OUT", 1, "cannot open"}),
    [](const auto& info) { return std::string(info.param.generator) + std::to_string(info.index); });

TEST(ContentGenerators, UnknownRoutinesAreRefused) {
    // A manifest naming a drawing routine or a voice that does not exist.
    wtest::TempDir dir, out;
    // Works on a copy, so the source tree keeps its own tables; without the recursive option only
    // the files directly in each folder are copied.
    fs::copy(fs::path(WRIMBLE_CONTENT_DIR) / "assets", fs::path(dir.path()) / "assets");
    fs::copy(fs::path(WRIMBLE_CONTENT_DIR) / "actors", fs::path(dir.path()) / "actors");
    // The temporary stream closes at the end of its statement, so the added row is written out
    // before a generator reads the table.
    std::ofstream(fs::path(dir.path()) / "assets/images.tsv", std::ios::app)
        << "extra.png\t10\t10\tsquiggle\t-\n";
    std::ofstream(fs::path(dir.path()) / "assets/sounds.tsv", std::ios::app) << "extra.mp3\teffect\thum\n";
    std::string log;
    EXPECT_EQ(content_test::run(
                  std::string(WRIMBLE_ARTGEN) + " --content " + dir.path() + " --out " + out.path(), &log),
              1);
    EXPECT_NE(log.find("unknown art routine \"squiggle\""), std::string::npos) << log;
    // run appends to the log, so the art generator's text would otherwise still be there for the
    // second check.
    log.clear();
    EXPECT_EQ(content_test::run(
                  std::string(WRIMBLE_SOUNDGEN) + " --content " + dir.path() + " --out " + out.path(), &log),
              1);
    EXPECT_NE(log.find("unknown voice \"hum\""), std::string::npos) << log;
}
