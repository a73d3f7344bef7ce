// MZAlignmentImageFont: glyphs from image files and from the frame cache, their reuse from one text to
// the next, spacing, blanks, anchoring, styles that show at once, and the counting tween.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/MZAlignmentImageFont.h"
#include "display/MZSprite.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

using eng::Color4B;
using eng::Rect;
using eng::Size;
using eng::Vec2;

// Fixture whose tests each read glyph pictures from a scratch folder of their own. The harness is
// a member, so it is built before SetUp runs and destroyed after TearDown, which lets both use the
// engine's caches.
class MZAlignmentImageFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = dtest::scratchDir();
        // Digits 26 x 30; the slash is taller (26 x 40) and the x narrower (10 x 30).
        for (int d = 0; d <= 9; ++d) glyph(std::to_string(d), 26, 30);
        // These sizes differ from the digits' on purpose: the height sets the slash apart in the
        // alignment test, and the widths 12 and 10 make a sum of widths show which glyphs took
        // part.
        glyph("slash", 26, 40);
        glyph("hyphen", 12, 30);
        glyph("x", 10, 30);
        // The prefix holds the folder as well as the start of the file name. The path of a glyph
        // is prefix, then sign name, then ".png", as in count_slash.png.
        prefix = dir + "count_";
    }
    void TearDown() override {
        // Both caches are reached through getInstance() and can outlast one test, so they are
        // emptied here. Otherwise a frame such as bomb_3.png or an old glyph texture could reach
        // the next test.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
    }
    void glyph(const std::string& sign, int width, int height) {
        // With zero top rows the whole picture takes the second colour, an opaque white. The
        // drawing test relies on that alpha of 255.
        dtest::writePicture(dir + "count_" + sign + ".png", width, height, Color4B(255, 255, 255, 255),
                            Color4B(255, 255, 255, 255), 0);
    }
    MZAlignmentImageFont* font() { return MZAlignmentImageFont::create(prefix, ".png"); }
    // The cast is unchecked and holds because the font's children are its glyph sprites, one for
    // each character of the output. Callers usually assert the count first.
    static MZSprite* glyphAt(MZAlignmentImageFont* f, std::size_t i) {
        return static_cast<MZSprite*>(f->getChildren().at(i));
    }
    // The texture a glyph shows, compared with the cache's texture of a glyph file.
    eng::Texture* textureOf(const std::string& sign) {
        // The key must be spelled exactly as the font builds its path, since the tests compare
        // texture pointers and not pixels.
        return eng::TextureCache::getInstance()->getTextureForKey(dir + "count_" + sign + ".png");
    }

    eng::Harness harness{Size(568, 320), Size(568, 320), 1};
    std::string dir;
    std::string prefix;
};

TEST_F(MZAlignmentImageFontTest, SignNamesStandForTheSpecialCharacters) {
    // Punctuation that is awkward in file names gets a word. A digit, an ordinary letter and the
    // space stand for themselves, but "f" is taken by "full".
    const std::vector<std::pair<std::string, std::string>> table = {
        {"/", "slash"}, {".", "dot"},      {",", "comma"},       {":", "colon"},  {"-", "hyphen"},
        {"~", "tilde"}, {"%", "percent"},  {"!", "exclamation"}, {"$", "dollar"}, {"&", "ampersand"},
        {"@", "at"},    {"^", "infinity"}, {"?", "question"},    {"f", "full"},   {"7", "7"},
        {"a", "a"},     {" ", " "},
    };
    for (const auto& [character, sign] : table) EXPECT_EQ(MZAlignmentImageFont::getSignName(character), sign);
}

TEST_F(MZAlignmentImageFontTest, ANewFontHasItsDefaultsAndShowsNothing) {
    MZAlignmentImageFont* f = font();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->getIsUseFrameCache());
    EXPECT_FLOAT_EQ(f->getFontScale(), 1);
    EXPECT_FLOAT_EQ(f->getFontSpacing(), 0);
    // The blank width is a whole number, unlike the scale and the spacing, hence the exact
    // comparison.
    EXPECT_EQ(f->getFontBlankWidth(), 2);
    EXPECT_EQ(f->getFontHeightAlign(), MZAlignHeight::Middle);
    EXPECT_EQ(f->getTextPrefix(), "");
    EXPECT_EQ(f->getTextSuffix(), "");
    EXPECT_EQ(f->getTextBody(), "");
    EXPECT_EQ(f->getTextOutput(), "");
    EXPECT_EQ(f->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(f->getChildrenCount(), 0u);
}

TEST_F(MZAlignmentImageFontTest, EachCharacterIsAGlyphOfItsImageInARowCentredOnTheOrigin) {
    MZAlignmentImageFont* f = font();
    f->writeString("12");
    ASSERT_EQ(f->getChildrenCount(), 2u);
    EXPECT_EQ(glyphAt(f, 0)->getTexture(), textureOf("1"));
    EXPECT_EQ(glyphAt(f, 1)->getTexture(), textureOf("2"));
    EXPECT_EQ(glyphAt(f, 0)->getAnchorPoint(), Vec2(0, 0));
    // Two glyphs of 26 x 30 make a 52 x 30 box. Centring it on the origin puts the left edge at
    // -52 / 2 = -26 and the lower edge at -30 / 2 = -15.
    EXPECT_EQ(f->getChildrenBoundingRect(), Rect(-26, -15, 52, 30));
}

TEST_F(MZAlignmentImageFontTest, AShorterTextRemovesGlyphsFromTheEndAndReusesTheRest) {
    MZAlignmentImageFont* f = font();
    f->writeString("123");
    MZSprite* first = glyphAt(f, 0);
    MZSprite* second = glyphAt(f, 1);
    // The font lets go of the third glyph on the next write. This reference keeps it alive so that
    // its parent can still be read, while the first two stay owned by the font.
    eng::RefPtr<MZSprite> third(glyphAt(f, 2));

    f->writeString("45");
    ASSERT_EQ(f->getChildrenCount(), 2u);
    EXPECT_EQ(glyphAt(f, 0), first);
    EXPECT_EQ(glyphAt(f, 1), second);
    EXPECT_EQ(third->getParent(), nullptr);

    f->writeString("7");
    ASSERT_EQ(f->getChildrenCount(), 1u);
    EXPECT_EQ(glyphAt(f, 0), first);
    EXPECT_EQ(first->getTexture(), textureOf("7"));
    // In "45" the first glyph began at -26. One glyph alone must begin at -13, so the row is laid
    // out again even when no glyph is added.
    EXPECT_EQ(f->getChildrenBoundingRect(), Rect(-13, -15, 26, 30)) << "re-anchored";
}

TEST_F(MZAlignmentImageFontTest, EachCharactersFrameIsLookedUpOncePerFont) {
    MZAlignmentImageFont* f = font();
    f->writeString("1");
    eng::SpriteFrame* one = glyphAt(f, 0)->getSpriteFrame();
    // Writing "2" takes the frame of "1" off the only glyph. Finding the same frame object
    // afterwards shows that the font remembered it, not that the sprite simply kept it.
    f->writeString("2");
    f->writeString("11");
    EXPECT_EQ(glyphAt(f, 0)->getSpriteFrame(), one);
    EXPECT_EQ(glyphAt(f, 1)->getSpriteFrame(), one);

    MZAlignmentImageFont* other = font();
    other->writeString("1");
    EXPECT_NE(glyphAt(other, 0)->getSpriteFrame(), one) << "each font keeps frames of its own";
}

TEST_F(MZAlignmentImageFontTest, WritingTheSameTextTwiceAddsNothing) {
    MZAlignmentImageFont* f = font();
    f->writeString("90");
    MZSprite* first = glyphAt(f, 0);
    const Rect before = f->getChildrenBoundingRect();
    f->writeString("90");
    EXPECT_EQ(f->getChildrenCount(), 2u);
    EXPECT_EQ(glyphAt(f, 0), first);
    EXPECT_EQ(f->getChildrenBoundingRect(), before);
}

TEST_F(MZAlignmentImageFontTest, AnEmptyTextKeepsWhatIsShown) {
    MZAlignmentImageFont* f = font();
    f->writeString("5");
    // An empty string is ignored and does not clear the font: both the body and its glyph stay.
    // Code that wants to blank a font can't do it by writing "".
    f->writeString("");
    EXPECT_EQ(f->getTextBody(), "5");
    EXPECT_EQ(f->getChildrenCount(), 1u);
}

TEST_F(MZAlignmentImageFontTest, ASpaceIsAnInvisibleBlankThatTakesPartInTheSpacing) {
    MZAlignmentImageFont* f = font();
    f->setFontSpacing(1);
    f->writeString("1 1");
    ASSERT_EQ(f->getChildrenCount(), 3u);
    // The blank is a child like any other glyph, so child indices still match character positions.
    // Its width is the default blank width of 2.
    EXPECT_EQ(glyphAt(f, 1)->getContentSize(), Size(2, 2));
    // The spacing goes between neighbours only, so three children have two gaps and the width
    // comes to 56.
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().size.width, 26 + 1 + 2 + 1 + 26);

    // Drawn, the blank leaves the picture transparent between the two glyphs.
    f->alignBounding(MZAlignBounding::LeftBottom);
    // The target is exactly as large as the text. From the left corner the first glyph covers
    // columns 0 to 25, the blank 27 and 28, and the second glyph 30 to 55, with one column of
    // spacing on either side of the blank.
    eng::RenderTexture* target = eng::RenderTexture::create(56, 30);
    target->beginWithClear(eng::Color4F(0, 0, 0, 0));
    target->visit(f);
    target->end();
    const eng::Image image = target->newImage();
    EXPECT_EQ(image.getPixel(10, 15).a, 255);
    EXPECT_EQ(image.getPixel(27, 15).a, 0);
    EXPECT_EQ(image.getPixel(28, 15).a, 0) << "the blank itself";
    EXPECT_EQ(image.getPixel(40, 15).a, 255);
}

TEST_F(MZAlignmentImageFontTest, TheBlankWidthKeepsItsWholePart) {
    MZAlignmentImageFont* f = font();
    f->setFontBlankWidth(7.9f);
    // The fraction is cut off, not rounded: 7.9 gives 7 and not 8.
    EXPECT_EQ(f->getFontBlankWidth(), 7);
    f->writeString(" ");
    EXPECT_EQ(glyphAt(f, 0)->getContentSize(), Size(7, 2));
}

TEST_F(MZAlignmentImageFontTest, NegativeSpacingOverlapsTheGlyphs) {
    MZAlignmentImageFont* f = font();
    f->writeString("00");
    f->setFontSpacing(-6);
    // 26 + 26 - 6 = 46. The text was written before the spacing changed, so the setter itself has
    // to lay out the existing glyphs again.
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().size.width, 46) << "the change shows at once";
}

TEST_F(MZAlignmentImageFontTest, TheFontScaleScalesEveryGlyph) {
    MZAlignmentImageFont* f = font();
    f->writeString("88");
    f->setFontScale(0.5f);
    EXPECT_FLOAT_EQ(glyphAt(f, 0)->getScale(), 0.5f);
    // Each glyph shrinks to 13 x 15, so the row is 26 wide and 15 high. The layout has to use the
    // scaled sizes, or the glyphs would stand apart.
    EXPECT_EQ(f->getChildrenBoundingRect(), Rect(-13, -7.5f, 26, 15));
}

struct GrowCase {
    const char* name;
    int kind;
    // The horizontal edges of the text for one digit (26 wide) and then for four digits (4 * 26 =
    // 104 wide).
    float leftBefore, leftAfter, rightBefore, rightAfter;
};

class MZAlignmentImageFontGrowTest : public MZAlignmentImageFontTest,
                                     public ::testing::WithParamInterface<GrowCase> {};

TEST_P(MZAlignmentImageFontGrowTest, ALongerNumberGrowsFromTheAnchoredPoint) {
    const GrowCase c = GetParam();
    MZAlignmentImageFont* f = font();
    // The anchoring is chosen while the font is still empty, so it has to be remembered and
    // applied by each later write.
    f->alignBounding(c.kind);
    f->writeInt(9);
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().getMinX(), c.leftBefore);
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().getMaxX(), c.rightBefore);
    f->writeInt(1000);
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().getMinX(), c.leftAfter);
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().getMaxX(), c.rightAfter);
    // All three kinds anchor at the middle height, so the vertical centre stays on the origin
    // whatever the length.
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().getMidY(), 0);
}

// The edge or centre named by the kind stays put. Center, for example, goes from -13..13 to
// -52..52, while RightMiddle keeps its right edge at 0 and moves the left one from -26 to -104.
INSTANTIATE_TEST_SUITE_P(Anchors, MZAlignmentImageFontGrowTest,
                         ::testing::Values(GrowCase{"LeftMiddle", MZAlignBounding::LeftMiddle, 0, 0, 26, 104},
                                           GrowCase{"Center", MZAlignBounding::Center, -13, -52, 13, 52},
                                           GrowCase{"RightMiddle", MZAlignBounding::RightMiddle, -26, -104, 0,
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MZAlignmentImageFontTest, GlyphsOfDifferentHeightsFollowTheHeightAlignment) {
    MZAlignmentImageFont* f = font();
    f->writeString("1/2");
    // The digits are 30 high and the slash 40, so only one of the three lines, middle, bottom or
    // top, can agree at a time.
    EXPECT_FLOAT_EQ(glyphAt(f, 0)->getBoundingBox().getMidY(), glyphAt(f, 1)->getBoundingBox().getMidY());
    f->setFontHeightAlign(MZAlignHeight::Bottom);
    EXPECT_FLOAT_EQ(glyphAt(f, 0)->getBoundingBox().getMinY(), glyphAt(f, 1)->getBoundingBox().getMinY());
    f->setFontHeightAlign(MZAlignHeight::Top);
    EXPECT_FLOAT_EQ(glyphAt(f, 2)->getBoundingBox().getMaxY(), glyphAt(f, 1)->getBoundingBox().getMaxY());
}

TEST_F(MZAlignmentImageFontTest, APrefixOrSuffixSetLaterShowsAroundTheTextAtOnce) {
    MZAlignmentImageFont* f = font();
    f->setTextPrefix("x");
    // A prefix alone produces no glyphs. It is kept until there is a body to put it in front of.
    EXPECT_EQ(f->getChildrenCount(), 0u) << "nothing written yet";
    f->writeInt(-5);
    EXPECT_EQ(f->getTextBody(), "-5");
    EXPECT_EQ(f->getTextOutput(), "x-5");
    f->setTextSuffix("/");
    // Prefix and suffix are joined to the body only in the output. The body stays "-5", so a later
    // write replaces the number and not its surroundings.
    EXPECT_EQ(f->getTextOutput(), "x-5/");
    ASSERT_EQ(f->getChildrenCount(), 4u);
    EXPECT_EQ(glyphAt(f, 0)->getTexture(), textureOf("x"));
    EXPECT_EQ(glyphAt(f, 1)->getTexture(), textureOf("hyphen"));
    // The output "x-5/" puts the slash at index 3. Characters of the prefix and suffix go through
    // the same sign names as the body.
    EXPECT_EQ(glyphAt(f, 3)->getTexture(), textureOf("slash"));
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().size.width, 10 + 12 + 26 + 26);
}

TEST_F(MZAlignmentImageFontTest, GlyphsCanComeFromTheFrameCache) {
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(dir + "count_3.png");
    // The frame is cut to 20 x 24 out of a 26 x 30 picture, so the size checked below can come
    // only from this frame and not from a whole file.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(texture, Rect(0, 0, 20, 24)), "bomb_3.png");
    MZAlignmentImageFont* f = MZAlignmentImageFont::create("bomb_", ".png");
    // The source is switched before the first write, because a frame once looked up is kept by the
    // font.
    f->setIsUseFrameCache(true);
    EXPECT_TRUE(f->getIsUseFrameCache());
    f->writeInt(3);
    EXPECT_EQ(glyphAt(f, 0)->getSpriteFrame(),
              eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("bomb_3.png"));
    EXPECT_EQ(glyphAt(f, 0)->getContentSize(), Size(20, 24));
}

TEST_F(MZAlignmentImageFontTest, ACharacterWithoutAnImageDrawsAsAnEmptyGlyph) {
    dtest::LogCapture log;
    MZAlignmentImageFont* f = font();
    f->writeString("1q1");
    ASSERT_EQ(f->getChildrenCount(), 3u);
    // No picture exists for "q". The character still gets a child, so the indices stay in step
    // with the text, but it adds no width: 26 + 0 + 26 = 52.
    EXPECT_EQ(glyphAt(f, 1)->getContentSize(), Size(0, 0));
    EXPECT_FLOAT_EQ(f->getChildrenBoundingRect().size.width, 52);
}

TEST_F(MZAlignmentImageFontTest, TheChildrenOpacityReachesEveryGlyphOldAndNew) {
    MZAlignmentImageFont* f = font();
    f->writeString("1");
    f->setChildrenOpacity(128);
    EXPECT_EQ(glyphAt(f, 0)->getOpacity(), 128);
    // The first glyph is reused and the other two are new. The font has to apply the stored
    // opacity to the new ones as well.
    f->writeString("123");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(glyphAt(f, i)->getOpacity(), 128);
}

TEST_F(MZAlignmentImageFontTest, TheCountingTweenWritesEachNewNumberUpToTheEnd) {
    MZAlignmentImageFont* f = font();
    // The count advances with the frames, so the font is put into a running scene before the tween
    // starts.
    eng::Director::getInstance()->runWithScene(dtest::sceneWith(f));
    harness.step();

    f->writeIntTween(0, 20, 0.5f);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        harness.step();
        // Only changes are recorded. A number shown for several frames counts once, which is what
        // allows the strict comparison at the end.
        if (seen.empty() || seen.back() != f->getTextBody()) seen.push_back(f->getTextBody());
    }
    EXPECT_EQ(seen.back(), "20");
    // Not every number has to appear, since a frame may step over some, but a jump straight to 20
    // would leave too few entries.
    EXPECT_GT(seen.size(), 10u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(std::stoi(seen[i]), std::stoi(seen[i - 1]));
}

TEST_F(MZAlignmentImageFontTest, ANewCountReplacesTheRunningOne) {
    MZAlignmentImageFont* f = font();
    eng::Director::getInstance()->runWithScene(dtest::sceneWith(f));
    harness.step();
    f->writeIntTween(0, 1000, 1.0f);
    harness.step(10);
    // The second count starts while the first is still under way. It runs downwards and ends
    // sooner, so a surviving first count would show as a number far above 40.
    f->writeIntTween(50, 40, 0.25f, TweenEase::QuadOut);
    harness.step(60);
    EXPECT_EQ(f->getTextBody(), "40");
}

TEST_F(MZAlignmentImageFontTest, CountsRoundHalvesAwayFromZero) {
    MZAlignmentImageFont* f = font();
    eng::Director::getInstance()->runWithScene(dtest::sceneWith(f));
    harness.step();
    f->writeIntTween(0, -3, 0.5f);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        harness.step();
        if (seen.empty() || seen.back() != f->getTextBody()) seen.push_back(f->getTextBody());
    }
    // Three steps are slow enough for every whole number to be seen. Values just below zero must
    // read "0" and not "-0", and the list has to start with it.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "-1", "-2", "-3"}));
}

}  // namespace
