// MZSprite: margin sprites drawn through a render texture, blank textures, re-skinning, and the
// factories' failures.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/MZSprite.h"
#include "engine/app/Harness.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

using eng::Color4B;
using eng::Size;
using eng::Vec2;

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// What a node shows: drawn from its lower-left corner into a transparent picture, rows from the top.
eng::Image shown(eng::Node* node) {
    // The picture takes the node's own size, cut to whole pixels by the casts. That makes pixel
    // coordinates in the tests the same as distances from the node's upper-left corner.
    const Size size = node->getContentSize();
    eng::RenderTexture* target =
        eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Clearing to alpha 0 lets a test read "nothing was drawn here" straight from a pixel's alpha.
    target->beginWithClear(eng::Color4F(0, 0, 0, 0));
    // The node keeps this anchor and position afterwards. Both are needed: together they lay the
    // node's rectangle exactly over the target, while a centred anchor would push half of it
    // outside.
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(Vec2(0, 0));
    target->visit(node);
    target->end();
    return target->newImage();
}

class MZSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 100 x 40: the upper 20 rows red, the lower 20 blue, so that orientation shows.
        dir = dtest::scratchDir();
        picture = dtest::writePicture(dir + "button.png", 100, 40, kRed, kBlue, 20);
    }
    // Both caches are singletons and outlive the fixture. Entries left behind would be found by
    // the next test, which uses the same file and frame names.
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
    }

    // Content scale 1, so that points and pixels agree.
    eng::Harness harness{Size(568, 320), Size(568, 320), 1};
    // File names are appended to this directly, without a separator in between.
    std::string dir;
    std::string picture;
};

TEST_F(MZSpriteTest, AZeroMarginGivesThePlainSpriteOfTheFile) {
    MZSprite* sprite = MZSprite::create(picture, Size(0, 0), Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 40));
    // With no margin there is no render texture in between: the sprite uses the very texture that
    // is cached under the file's path.
    EXPECT_EQ(sprite->getTexture(), eng::TextureCache::getInstance()->getTextureForKey(picture));
    EXPECT_EQ(sprite->getTextureMarginVar(), Size(0, 0));
    // The blend function differs between the two kinds of sprite: premultiplied for a plain one,
    // non-premultiplied for one drawn through a margin.
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(MZSpriteTest, AMarginSpriteCentresThePictureInATransparentBorder) {
    MZSprite* sprite = MZSprite::create(picture, Size(40, 40), Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    // The margin is the total added to each dimension, not the amount per side: 100 + 40 = 140 and
    // 40 + 40 = 80, which leaves 20 at every edge.
    EXPECT_EQ(sprite->getContentSize(), Size(140, 80));
    EXPECT_EQ(sprite->getTextureMarginVar(), Size(40, 40));
    EXPECT_EQ(sprite->getTextureMarginCenterVar(), Vec2(0, 0));
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_TRUE(sprite->getTexture()->isAntialiased());

    const eng::Image image = shown(sprite);
    // The picture covers columns 20..119 and rows 20..59, upright: red above, blue below.
    EXPECT_EQ(image.getPixel(70, 25), kRed);
    EXPECT_EQ(image.getPixel(70, 55), kBlue);
    EXPECT_EQ(image.getPixel(20, 20), kRed);
    EXPECT_EQ(image.getPixel(119, 59), kBlue);
    // The first four points lie one pixel outside the left, right, upper and lower edge of the
    // picture, so a shift by a single pixel fails. The last two are opposite corners of the
    // border.
    for (Vec2 p : {Vec2(19, 40), Vec2(120, 40), Vec2(70, 19), Vec2(70, 60), Vec2(0, 0), Vec2(139, 79)}) {
        EXPECT_EQ(image.getPixel(static_cast<int>(p.x), static_cast<int>(p.y)).a, 0)
            << "border pixel " << p.x << "," << p.y;
    }
}

// The two vectors count y in opposite directions: centre is in node points with y upwards,
// firstPixel in image rows counted from the top. For leftDown, x is 20 - 8 = 12 and y is 20 + 6 =
// 26.
struct CentreCase {
    const char* name;
    Vec2 centre;
    Vec2 firstPixel;  // the picture's top-left pixel in the shown image
};

// Joins the fixture's picture and cache clean-up with one CentreCase per test run.
class MZSpriteCentreTest : public MZSpriteTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(MZSpriteCentreTest, TheCentreMovesThePictureRightAndUp) {
    const CentreCase c = GetParam();
    MZSprite* sprite = MZSprite::create(picture, Size(40, 40), c.centre);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(140, 80)) << "the offset does not change the size";
    // The picture's first and last pixels, 99 columns and 39 rows apart, must be opaque, and their
    // neighbours to the left, above and to the right must be clear. This fixes the position
    // exactly and shows that the picture is not scaled.
    const eng::Image image = shown(sprite);
    const int x = static_cast<int>(c.firstPixel.x), y = static_cast<int>(c.firstPixel.y);
    EXPECT_EQ(image.getPixel(x, y), kRed);
    EXPECT_EQ(image.getPixel(x - 1, y).a, 0);
    EXPECT_EQ(image.getPixel(x, y - 1).a, 0);
    EXPECT_EQ(image.getPixel(x + 99, y + 39), kBlue);
    EXPECT_EQ(image.getPixel(x + 100, y + 39).a, 0);
}

// The last argument turns each case's name into a part of the test's name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Offsets, MZSpriteCentreTest,
                         ::testing::Values(CentreCase{"none", Vec2(0, 0), Vec2(20, 20)},
                                           CentreCase{"right5", Vec2(5, 0), Vec2(25, 20)},
                                           CentreCase{"up5", Vec2(0, 5), Vec2(20, 15)},
                                           CentreCase{"leftDown", Vec2(-8, -6), Vec2(12, 26)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the width is odd here. The height stays 80, with its middle at 40, so the first row is
// still 40 - 20 = 20. Columns start at 71 - 50 = 21, which leaves 21 clear columns on the left and
// 20 on the right.
TEST_F(MZSpriteTest, OddSizesPlaceTheCentreOnTheRoundedMiddle) {
    // 100 + 41 = 141 wide: the middle rounds to 71 (70.5 away from zero), so the picture starts at 21.
    MZSprite* sprite = MZSprite::create(picture, Size(41, 40), Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(141, 80));
    const eng::Image image = shown(sprite);
    EXPECT_EQ(image.getPixel(21, 20), kRed);
    EXPECT_EQ(image.getPixel(20, 20).a, 0);
}

TEST_F(MZSpriteTest, MarginSpritesOfCachedFrames) {
    // The frame covers the whole picture, so the sizes and colours expected below are those of the
    // file itself.
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(picture);
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, 100, 40)), "button_frame.png");

    MZSprite* plain = MZSprite::createWithSpriteFrameName("button_frame.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(100, 40));

    MZSprite* sprite = MZSprite::createWithSpriteFrameName("button_frame.png", Size(20, 10), Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    // The margin of 20 x 10 leaves 10 columns and 5 rows on each side. The picture therefore runs
    // from pixel (10, 5) to (10 + 99, 5 + 39) = (109, 44).
    EXPECT_EQ(sprite->getContentSize(), Size(120, 50));
    const eng::Image image = shown(sprite);
    EXPECT_EQ(image.getPixel(10, 5), kRed);
    EXPECT_EQ(image.getPixel(109, 44), kBlue);
    EXPECT_EQ(image.getPixel(9, 5).a, 0);
}

TEST_F(MZSpriteTest, AMissingFrameIsLoggedAndGivesNoSprite) {
    // The capture has to exist before the call whose message it is to hold.
    dtest::LogCapture log;
    EXPECT_EQ(MZSprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("Invalid spriteFrameName: nope.png"));
    EXPECT_EQ(MZSprite::createWithSpriteFrameName("nope.png", Size(10, 10), Vec2(0, 0)), nullptr);
}

// A margin does not rescue a missing picture: the factory returns null rather than a sprite made
// of border alone. Null frames and null textures end the same way.
TEST_F(MZSpriteTest, AMissingFileGivesNoSprite) {
    dtest::LogCapture log;
    EXPECT_EQ(MZSprite::create("missing.png"), nullptr);
    EXPECT_EQ(MZSprite::create("missing.png", Size(10, 10), Vec2(1, 1)), nullptr);
    EXPECT_EQ(MZSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(MZSprite::createWithTexture(nullptr), nullptr);
}

TEST_F(MZSpriteTest, AnEmptySpriteHasNoSizeAndNoTexture) {
    MZSprite* sprite = MZSprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

// The new picture is blue all over and has another size, so both the colour and the size show that
// the skin changed. The stored margin is added to the new picture: 60 + 40 = 100 and 30 + 40 = 70.
TEST_F(MZSpriteTest, ReskinningByFileKeepsTheSpritesMargin) {
    const std::string pressed = dtest::writePicture(dir + "pressed.png", 60, 30, kBlue, kBlue, 0);
    MZSprite* sprite = MZSprite::create(picture, Size(40, 40), Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    sprite->replaceSkinByFile(pressed);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 70));
    EXPECT_EQ(sprite->getTextureMarginVar(), Size(40, 40));
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    const eng::Image image = shown(sprite);
    EXPECT_EQ(image.getPixel(20, 20), kBlue);
    EXPECT_EQ(image.getPixel(19, 20).a, 0);
}

// A margin passed to replaceSkinByFile holds for that one call: 100 + 10 = 110 and 40 + 20 = 60.
// The overload without a margin goes back to the one stored at creation, here zero.
TEST_F(MZSpriteTest, ReskinningWithAGivenMarginDoesNotStoreIt) {
    MZSprite* sprite = MZSprite::create(picture);
    ASSERT_NE(sprite, nullptr);
    sprite->replaceSkinByFile(picture, Size(10, 20), Vec2(0, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(110, 60));
    EXPECT_EQ(sprite->getTextureMarginVar(), Size(0, 0));

    sprite->replaceSkinByFile(picture);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 40)) << "its own zero margin gives the plain picture";
    sprite->replaceSkinByFile("missing.png");
    EXPECT_EQ(sprite->getContentSize(), Size(100, 40)) << "a missing file changes nothing";
}

TEST_F(MZSpriteTest, ReskinningByCache) {
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(picture);
    auto* cache = eng::SpriteFrameCache::getInstance();
    // The rectangle is the upper-left 50 x 20 of the picture. It lies wholly within the red rows,
    // so the frame has no blue in it.
    cache->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, 50, 20)), "left_half.png");

    MZSprite* plain = MZSprite::create(picture);
    ASSERT_NE(plain, nullptr);
    plain->replaceSkinByCache("left_half.png");
    // Without a margin the sprite takes over the cached frame itself; nothing is redrawn.
    EXPECT_EQ(plain->getSpriteFrame(), cache->getSpriteFrameByName("left_half.png"));
    EXPECT_EQ(plain->getContentSize(), Size(50, 20));

    // Both the margin and the centre given here are used again by replaceSkinByCache. The size
    // becomes 50 + 8 = 58 by 20 + 20 = 40. The frame starts at column 4, and at row 10 + 5 = 15
    // because a negative y moves it down.
    MZSprite* button = MZSprite::create(picture, Size(8, 20), Vec2(0, -5));
    ASSERT_NE(button, nullptr);
    button->replaceSkinByCache("left_half.png");
    EXPECT_EQ(button->getContentSize(), Size(58, 40));
    EXPECT_EQ(button->getBlendFunc(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    const eng::Image image = shown(button);
    EXPECT_EQ(image.getPixel(4, 15), kRed) << "moved 5 down: rows 15..34";
    EXPECT_EQ(image.getPixel(4, 14).a, 0);
}

TEST_F(MZSpriteTest, BlankTexturesAreFilledWithTheirColour) {
    MZSprite* clear = MZSprite::createWithTextureSize(Size(10.7f, 4.2f));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->getContentSize(), Size(10, 4)) << "each side cut to whole points";
    const eng::Image transparent = shown(clear);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(transparent.getPixel(x, y).a, 0);

    MZSprite* red = MZSprite::createWithTextureSize(Size(6, 3), kRed);
    const eng::Image opaque = shown(red);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(opaque.getPixel(x, y), kRed);

    // A width of 0.5 is cut to 0, and a texture without any width gives null instead of an empty
    // sprite.
    EXPECT_EQ(MZSprite::createWithTextureSize(Size(0.5f, 3)), nullptr);
}

// Both methods add to the current value, and a sprite without a texture is enough for that. The
// rotation is not wrapped into 0..360: 30 - 45 stays -15.
TEST_F(MZSpriteTest, AddPositionAndRotationAccumulate) {
    MZSprite* sprite = MZSprite::create();
    sprite->setPosition(Vec2(10, 20));
    sprite->addPosition(Vec2(5, -25));
    EXPECT_EQ(sprite->getPosition(), Vec2(15, -5));
    sprite->setRotation(30);
    sprite->addRotation(-45);
    EXPECT_FLOAT_EQ(sprite->getRotation(), -15);
}

// At 45 points the default anchor of 0.5 falls on 22.5, which is rounded up to 23, so the anchor
// becomes 23 / 45, about 0.511. At 44 points it already falls on 22 and stays exactly 0.5.
TEST_F(MZSpriteTest, FixAnchorFocusSnapsTheAnchorToAWholePoint) {
    MZSprite* odd = MZSprite::createWithTextureSize(Size(45, 45));
    odd->fixAnchorFocus();
    EXPECT_FLOAT_EQ(odd->getAnchorPoint().x, 23.0f / 45);
    EXPECT_FLOAT_EQ(odd->getAnchorPoint().y, 23.0f / 45);
    MZSprite* even = MZSprite::createWithTextureSize(Size(44, 44));
    even->fixAnchorFocus();
    EXPECT_EQ(even->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

}  // namespace
