// Every image file of the manifest in every skin folder: present, at points x scale pixels, not blank;
// and the layout limits the game's code places on the art.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ContentSupport.h"
#include "engine/render/Image.h"

using content_test::manifest;
using content_test::resourceRoot;

// Compares the image files of each skin folder with the manifest's sizes, and those sizes with
// limits set by the layout. ContentImages runs once per folder and opens the files, while
// ContentLayoutLimits runs once per Limit and reads only the manifest, in points. The two belong
// together: EveryFileExistsAtItsScale ties pixels to points through the folder's scale, so a limit
// tells something about the real art only while that test passes too.
class ContentImages : public ::testing::TestWithParam<content::SkinFolder> {};

// A missing file ends the test for the folder, as there is no size to compare, while wrong sizes
// are collected. A picture of 26 x 24 points must measure 52 x 48 pixels at scale 2.
TEST_P(ContentImages, EveryFileExistsAtItsScale) {
    const content::SkinFolder folder = GetParam();
    for (const content::ImageSpec& s : manifest().files()) {
        std::string path = resourceRoot() + folder.folder + "/" + s.name;
        int w = 0, h = 0;
        ASSERT_TRUE(content_test::pngSize(path, &w, &h)) << "missing or not a PNG: " << path;
        EXPECT_EQ(w, s.width * folder.scale) << path;
        EXPECT_EQ(h, s.height * folder.scale) << path;
    }
}

TEST_P(ContentImages, EveryFileShowsSomething) {
    const content::SkinFolder folder = GetParam();
    for (const content::ImageSpec& s : manifest().files()) {
        std::string path = resourceRoot() + folder.folder + "/" + s.name;
        eng::Image image;
        ASSERT_TRUE(image.loadFile(path)) << path;
        size_t visible = 0;
        const uint8_t* p = image.getData();
        // Byte 3 of each 4-byte pixel is its alpha. The check below wants more than one pixel in
        // fifty above 32: a 100 x 100 picture needs at least 201 of its 10000.
        for (size_t i = 3; i < image.getDataSize(); i += 4) visible += p[i] > 32 ? 1 : 0;
        // At least a few percent of the picture is drawn (soft shadows are faint but wide).
        EXPECT_GT(visible * 50, image.getDataSize() / 4) << path;
    }
}

TEST_P(ContentImages, SheetAndContactSheetAreWritten) {
    const content::SkinFolder folder = GetParam();
    std::string dir = resourceRoot() + folder.folder + "/";
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + content::kSheetPlist));
    int w = 0, h = 0;
    EXPECT_TRUE(content_test::pngSize(dir + content::kSheetTexture, &w, &h));
    // The two pictures checked below lie outside the skin folder, so the last part of the folder's
    // path in their names keeps the skins apart. Their sizes are read but not compared.
    std::string leaf = std::filesystem::path(folder.folder).filename().string();
    EXPECT_TRUE(content_test::pngSize(resourceRoot() + "app_skin/contact_" + leaf + ".png", &w, &h));
    EXPECT_TRUE(content_test::pngSize(resourceRoot() + "app_skin/fonts_" + leaf + ".png", &w, &h));
}

namespace {

// The columns of a glyph picture that hold ink (alpha above a faint antialiasing fringe).
struct InkColumns {
    int width = 0;
    int left = 0;   // first inked column
    int right = 0;  // last inked column
};

// left starts past the last column and right before the first, so a picture without ink comes back
// with left > right. The caller has to test for that before it uses the columns.
InkColumns inkColumnsOf(const eng::Image& image) {
    InkColumns ink;
    ink.width = image.getWidth();
    ink.left = ink.width;
    ink.right = -1;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (image.getData()[(static_cast<size_t>(y) * ink.width + x) * 4 + 3] <= 16) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

}  // namespace

// The level strip lays a number's glyphs 6 points over each other, and the two "1"s of "11" 20 points
// apart: laid so, the ink of every pair of digits stands apart (touching at most), in both fonts.
TEST_P(ContentImages, LevelNumberGlyphsKeepTheirOverlapClear) {
    const content::SkinFolder folder = GetParam();
    for (const std::string font : {"level_enableCount_", "level_disableCount_"}) {
        std::vector<InkColumns> digits;
        for (int d = 0; d <= 9; ++d) {
            const std::string path = resourceRoot() + folder.folder + "/" + font + std::to_string(d) + ".png";
            eng::Image image;
            ASSERT_TRUE(image.loadFile(path)) << path;
            digits.push_back(inkColumnsOf(image));
            ASSERT_LE(digits.back().left, digits.back().right) << path << " shows no ink";
        }
        // Both orders of a pair are tried, since "12" and "21" bring different edges together.
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) {
                const int gap = (a == 1 && b == 1 ? 20 : -6) * folder.scale;
                const InkColumns& first = digits[a];
                const InkColumns& second = digits[b];
                // The second picture starts at first.width + gap, and its ink second.left further
                // on. Take two 20-pixel pictures inked from column 3 to 16, at scale 1: the second
                // starts at 14, its ink at 17, and clear is 20 - 6 + 3 - 16 - 1 = 0, which is
                // touching and passes.
                const int clear = first.width + gap + second.left - first.right - 1;
                EXPECT_GE(clear, 0) << font << " \"" << a << b << "\": the digits' ink overlaps by " << -clear
                                    << " pixels";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ContentImages, ::testing::ValuesIn(content::kSkinFolders),
                         [](const auto& info) {
                             // gtest allows no slash in a test name, so only the last part of the
                             // path is used.
                             return std::filesystem::path(info.param.folder).filename().string();
                         });

// Sizes the layout code depends on, in points (W x H = 480 x 320 is the smallest design size).
struct Limit {
    const char* what;
    // Called inside the test, so the manifest is not read while the parameter list is being built.
    std::function<bool()> holds;
};

namespace {

// A double, so half of an odd size keeps its .5 in the limits below. The name has to be one the
// manifest lists.
double w(const char* name) {
    return manifest().find(name)->width;
}
double h(const char* name) {
    return manifest().find(name)->height;
}

}  // namespace

class ContentLayoutLimits : public ::testing::TestWithParam<Limit> {};

TEST_P(ContentLayoutLimits, Holds) {
    EXPECT_TRUE(GetParam().holds()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLayoutLimits,
    ::testing::Values(
        Limit{"heart leaves room for the life timer at x = 31",
              [] { return 17 + w("common_topLife.png") / 2 <= 31; }},
        Limit{"heart holds one centred digit",
              [] { return w("common_heartCount_5.png") < w("common_topLife.png") - 8; }},
        Limit{"score label and digits fit 13 points between their centres",
              [] { return h("common_labelScore.png") / 2 + h("common_scoreCount_0.png") / 2 <= 13; }},
        Limit{"footer row fits right of the corner blocker at W = 480",
              [] {
                  // Counted leftwards from the right edge: the gaps take 6 + 5 + 6 = 17 points, so
                  // the three widths together must stay under 480 - 17 - 60 = 403.
                  return 480 - 6 - w("common_btnNext.png") - 5 - w("common_btnGuide.png") - 6 -
                             w("common_btnRank.png") >
                         60;
              }},
        Limit{"settings pictures keep their touch areas apart",
              [] {
                  for (const char* n : {"common_btnSoundOn.png", "common_btnMusicOn.png",
                                        "common_btnSync.png", "common_btnRanking.png", "common_btnRate.png",
                                        "common_btnFB.png", "common_btnPlayGuide.png"})
                      if (w(n) > 56 || h(n) > 56) return false;
                  return true;
              }},
        Limit{"block-info panel fits the screen and holds button and content",
              [] {
                  return w("popup_bgB.png") <= 480 && h("popup_bgB.png") <= 320 &&
                         h("popup_bgB.png") / 2 >= 82 + h("popup_btnCheck.png") / 2 &&
                         h("popup_bgB.png") / 2 >= 19 + h("popup_contentBomb.png") / 2;
              }},
        Limit{"popup content stays clear of the button's touch area",
              [] {
                  // Measured from the panel's centre, the content sits at 19 and the button at
                  // -82, with 10 points of touch area added above and below it. A 30-point button
                  // reaches up to -82 + 25 = -57, so content may be 152 points high at most: 19 -
                  // 76 = -57.
                  for (const char* n :
                       {"popup_contentBomb.png", "popup_contentSpike.png", "popup_contentThunderbolt.png",
                        "popup_contentBonus_thunderbolt3.png", "popup_contentBonus_thunderbolt1.png",
                        "popup_contentBonus_life5.png", "popup_contentLifeWanning.png"})
                      if (19 - h(n) / 2 < -82 + (h("popup_btnCheck.png") + 20) / 2) return false;
                  return true;
              }},
        Limit{"life-time panel reaches its corner buttons and fits 320 high",
              [] {
                  return h("popup_bgA.png") <= 320 && w("popup_bgA.png") / 2 >= 80 &&
                         h("popup_bgA.png") / 2 >= 100;
              }},
        Limit{"level markers spread 32 points apart",
              [] { return w("level_bubbleMe.png") <= 32 && w("level_bubbleBonus.png") <= 32; }},
        Limit{"preview bubbles are the plain bubble grown twice",
              [] {
                  return w("level_bubbleLevel_bomb.png") == 2 * w("level_bubbleLevel.png") &&
                         h("level_bubbleLevel_spike.png") == 2 * h("level_bubbleLevel.png");
              }},
        Limit{"guide timer takes the thunderbolt button's spot",
              [] {
                  return w("gameEffect_guideTimer_01.png") == w("common_btnThunderbolt.png") &&
                         h("gameEffect_guideTimer_01.png") == h("common_btnThunderbolt.png");
              }},
        Limit{"level numbers fit between the strip line and the top HUD",
              [] {
                  // The strip line is at 320 / 2 - 50 = 110 and the HUD begins at 280, so digit
                  // and marker heights together must stay under 280 - 110 - 3 = 167.
                  return 320.0 / 2 - 50 + h("level_enableCount_0.png") + 3 + h("level_bubbleMe.png") <
                         320 - 40;
              }}),
    [](const auto& info) { return "Limit" + std::to_string(info.index); });
