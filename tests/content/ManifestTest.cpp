// The content manifest itself: it names everything the asset list asks for, the actor table agrees
// with the body identifiers, and damaged data files are refused with a message naming file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ContentSupport.h"
#include "support/ParamName.h"
#include "support/TempDir.h"

using content_test::manifest;

namespace {

// Tests the manifest from two sides. The ContentManifest tests mostly take the loaded one and
// compare its counts, fonts and actor rows with lists written out here, so new data can need a
// change here as well. The ContentManifestBadData cases copy the data files to a temporary folder,
// damage one spot and expect a fresh Manifest to refuse the copy with a telling message. The
// lookup helpers keep image files and sheet frames apart, as the manifest holds them in separate
// lists.
size_t countFiles(const std::function<bool(const content::ImageSpec&)>& pred) {
    size_t n = 0;
    for (const content::ImageSpec& s : manifest().files()) n += pred(s) ? 1 : 0;
    return n;
}

// Looks among the image files only; a name that exists just as a sheet frame gives false. The
// match is exact, .png included.
bool hasFile(const std::string& name) {
    for (const content::ImageSpec& s : manifest().files())
        if (s.name == name) return true;
    return false;
}

bool hasFrame(const std::string& name) {
    for (const content::ImageSpec& s : manifest().frames())
        if (s.name == name) return true;
    return false;
}

}  // namespace

TEST(ContentManifest, CountsMatchTheAssetList) {
    // Fixed-name images (without glyphs and actor skins other than the plain block, which is fixed).
    size_t fixed = countFiles([](const content::ImageSpec& s) {
        return (s.art != "glyph" && s.art != "actor") || s.name == "game_blockStaticA1.png";
    });
    EXPECT_EQ(fixed, 77u);
    EXPECT_EQ(countFiles([](const content::ImageSpec& s) { return s.art == "glyph"; }), 82u);
    // Counted by name whatever the art, so one file can be in this number and in the 77 above.
    EXPECT_EQ(
        countFiles([](const content::ImageSpec& s) { return s.name.find("_over.png") != std::string::npos; }),
        18u);
    size_t fixedFrames = 0;
    for (const content::ImageSpec& s : manifest().frames())
        if (s.art != "actorKilled" && s.art != "spikeFrame") ++fixedFrames;
    EXPECT_EQ(fixedFrames, 163u);  // 155 required plus blood-burst frames 02-09
    size_t effects = 0, music = 0;
    // The conditional picks the counter to raise. A kind other than music counts as an effect,
    // which fits because load refuses kinds outside the two.
    for (const content::SoundSpec& s : manifest().sounds()) (s.kind == "music" ? music : effects)++;
    EXPECT_EQ(effects, 27u);
    EXPECT_EQ(music, 1u);
}

TEST(ContentManifest, EveryFontHasItsGlyphs) {
    struct Font {
        const char* prefix;
        std::vector<std::string> signs;
    };
    std::vector<std::string> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> v = digits;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    // The lists hold 6 + 12 + 12 + 10 + 10 + 10 + 11 + 11 = 82 signs, the same 82 glyph files
    // CountsMatchTheAssetList expects: a new sign changes both places.
    const Font fonts[] = {
        {"common_heartCount_", {"0", "1", "2", "3", "4", "5"}},
        {"common_topCount_", with({"colon", "full"})},
        {"popup_timeCountA_", with({"colon", "full"})},
        {"common_itemCount_", digits},
        {"common_scoreCount_", digits},
        {"common_shareLevelCount_", digits},
        {"level_enableCount_", with({"question"})},
        {"level_disableCount_", with({"question"})},
    };
    for (const Font& f : fonts) {
        // -1 means no glyph seen yet; the first one sets the height the rest of its font must
        // match.
        int height = -1;
        for (const std::string& sign : f.signs) {
            std::string name = std::string(f.prefix) + sign + ".png";
            const content::ImageSpec* s = manifest().find(name);
            ASSERT_NE(s, nullptr) << name;
            // Rows of glyphs align by middle or top: one height per font.
            if (height < 0) height = s->height;
            EXPECT_EQ(s->height, height) << name;
        }
    }
    for (int d = 0; d <= 9; ++d) EXPECT_TRUE(hasFrame("gameEffect_bombCount_" + std::to_string(d) + ".png"));
    // The level numbers overlap by 6 points and "1" is narrow.
    EXPECT_LT(manifest().find("level_enableCount_1.png")->width,
              manifest().find("level_enableCount_2.png")->width);
}

TEST(ContentManifest, ActorTableFollowsTheBodyIdentifiers) {
    // Catches an identifier listed twice, and afterwards answers whether the required ones were
    // listed at all.
    std::set<std::string> ids;
    for (const content::ActorImage& a : manifest().actors()) {
        SCOPED_TRACE(a.bodyID);
        EXPECT_TRUE(ids.insert(a.bodyID).second) << "listed twice";
        // Identifiers and image names run parallel.
        EXPECT_EQ(a.image, "game_" + a.bodyID + ".png");
        EXPECT_GE(a.anchorX, 0.0f);
        EXPECT_LE(a.anchorX, 1.0f);
        EXPECT_GE(a.anchorY, 0.0f);
        EXPECT_LE(a.anchorY, 1.0f);
        // rfind(text, 0) == 0 is true only when the identifier begins with the text, so larvaHead
        // matches with any suffix.
        bool larvaPart = a.bodyID.rfind("larvaHead", 0) == 0 || a.bodyID.rfind("larvaBody", 0) == 0 ||
                         a.bodyID.rfind("larvaTail", 0) == 0;
        if (larvaPart) {
            EXPECT_EQ(a.frames, "killed");
        }
        if (a.bodyID.rfind("spike", 0) == 0) {
            EXPECT_EQ(a.frames, "spike");
        }
        // Blocks sit by their lower-left corner on a 33-point face.
        bool block = a.bodyID.rfind("block", 0) == 0 && a.bodyID.rfind("blockBombPart", 0) != 0;
        // blockBombPart identifiers begin with block too, but are free to have another size and
        // anchor.
        if (block) {
            EXPECT_EQ(a.width, 33);
            EXPECT_EQ(a.height, 33);
            EXPECT_EQ(a.anchorX, 0.0f);
            EXPECT_EQ(a.anchorY, 0.0f);
        }
        for (const std::string& f : a.frameNames()) EXPECT_TRUE(hasFrame(f)) << f;
        // A moving block freezes into its "Static" twin.
        if (a.image.find("Dynamic") != std::string::npos) {
            // game_blockDynamicA1.png needs game_blockStaticA1.png beside it. Only the image file
            // is asked for here, not a row in the actor table.
            EXPECT_TRUE(hasFile(std::regex_replace(a.image, std::regex("Dynamic"), "Static")));
        }
    }
    for (const char* fixed : {"blockStaticA1", "blockDynamicA1", "blockBombA1", "blockFinishA1", "spikeA1",
                              "larvaHead", "larvaBody", "larvaTail"})
        EXPECT_TRUE(ids.count(fixed)) << fixed;
    EXPECT_EQ(manifest().find("gameEffect_spikeA1_10.png")->height, 11);
}

// Damaged data files: a copy of the content data with one line changed.
struct BadData {
    const char* file;
    // Must stand in the file exactly, tabs included; the first place it occurs is the one changed.
    const char* find;
    const char* replace;
    const char* message;
};

class ContentManifestBadData : public ::testing::TestWithParam<BadData> {};

TEST_P(ContentManifestBadData, IsRefusedWithFileAndLine) {
    const BadData& c = GetParam();
    wtest::TempDir dir;
    namespace fs = std::filesystem;
    // Without options fs::copy makes the folder and copies the files directly in it, not its
    // subfolders. Everything but the one spot stays as it was, so a refusal points to the damage.
    fs::copy(fs::path(WRIMBLE_CONTENT_DIR) / "assets", fs::path(dir.path()) / "assets");
    fs::copy(fs::path(WRIMBLE_CONTENT_DIR) / "actors", fs::path(dir.path()) / "actors");
    fs::path target = fs::path(dir.path()) / c.file;
    std::stringstream text;
    text << std::ifstream(target).rdbuf();
    std::string s = text.str();
    size_t at = s.find(c.find);
    // A case whose text has gone from the data fails here instead of loading an undamaged copy. A
    // file that could not be read gives an empty string and ends here too.
    ASSERT_NE(at, std::string::npos) << c.find;
    s.replace(at, std::string(c.find).size(), c.replace);
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // load reads it.
    std::ofstream(target, std::ios::trunc) << s;

    content::Manifest m;
    std::string error;
    EXPECT_FALSE(m.load(dir.path(), &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Where the expected text is a file name with a colon, the case checks that the message says
// where; the others check the reason. The range case turns 1 to 27 into 27 to 1, and the "two
// members" case leaves a swap set with a single picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentManifestBadData,
    ::testing::Values(
        BadData{"assets/images.tsv", "common_topLife.png\t26\t24", "common_topLife.png\t26", "images.tsv:"},
        BadData{"assets/images.tsv", "common_topLife.png\t26\t24", "common_topLife.png\t0\t24", "bad size"},
        BadData{"assets/images.tsv", "common_topLife.png\t26\t24", "common_topLife.png\tbig\t24", "bad size"},
        BadData{"assets/frames.tsv", "gameEffect_larvaBloodBurst_%02d.png",
                "gameEffect_larvaBloodBurst_%s.png", "exactly one %d"},
        BadData{"assets/frames.tsv", "\t1\t27\t", "\t27\t1\t", "bad range"},
        BadData{"assets/swap_sets.tsv", "popup_txtLife2.png", "popup_txtLife9.png", "unlisted image"},
        BadData{"assets/swap_sets.tsv", "popup_txtLife1.png popup_txtLife2.png", "popup_txtLife1.png",
                "two members"},
        BadData{"assets/images.tsv", "main_label.png", "main_title.png", "listed twice"},
        BadData{"assets/sounds.tsv", "bomb_alarm.mp3\teffect", "bomb_alarm.mp3\tjingle", "effect or music"},
        BadData{"actors/actor_images.tsv", "game_spikeA1.png\t33\t11\t0\t0", "game_spikeA1.png\t33\t11\tx\t0",
                "actor_images.tsv:"},
        BadData{"actors/actor_images.tsv", "larvaHead\tkilled", "larvaHead\tmelted", "unknown frames kind"}),
    wtest::namedBy([](const BadData& c) { return std::string(c.message); }));

TEST(ContentManifest, MissingDataFolderIsReported) {
    content::Manifest m;
    std::string error;
    EXPECT_FALSE(m.load("/nonexistent/content", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
