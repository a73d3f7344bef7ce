// PNG decoding in every colour type, premultiplying, saving and reading back, and damaged input.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"

using eng::Color4B;
using eng::Image;

namespace {

struct DecodeCase {
    const char* file;
    Color4B pixels[4];  // (0,0), (1,0), (0,1), (1,1); row 0 is the top
};

class ImageDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecode, GivesStraightRgbaRowsFromTheTop) {
    const DecodeCase& c = GetParam();
    Image image;
    ASSERT_TRUE(image.loadFile(rtest::fixture(c.file)));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0), c.pixels[0]);
    EXPECT_EQ(image.getPixel(1, 0), c.pixels[1]);
    EXPECT_EQ(image.getPixel(0, 1), c.pixels[2]);
    EXPECT_EQ(image.getPixel(1, 1), c.pixels[3]);
}

INSTANTIATE_TEST_SUITE_P(
    ColourTypes, ImageDecode,
    ::testing::Values(
        DecodeCase{"grey.png",
                   {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {64, 64, 64, 255}}},
        DecodeCase{"grey_alpha.png",
                   {{255, 255, 255, 255}, {0, 0, 0, 128}, {128, 128, 128, 0}, {64, 64, 64, 255}}},
        DecodeCase{"rgb.png", {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
        DecodeCase{"palette.png",
                   {{10, 20, 30, 255}, {200, 100, 50, 255}, {0, 0, 0, 255}, {10, 20, 30, 255}}},
        DecodeCase{"rgba.png", {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {255, 255, 255, 255}}}),
    [](const auto& info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(Image, DamagedOrMissingFilesFailWithALogLineAndLeaveTheImageEmpty) {
    for (const char* name : {"damaged.png", "truncated.png", "no_such_file.png"}) {
        SCOPED_TRACE(name);
        rtest::LogCapture logs;
        Image image(3, 3);
        EXPECT_FALSE(image.loadFile(rtest::fixture(name)));
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(logs.contains("Image: cannot read"));
    }
    rtest::LogCapture logs;
    Image image;
    EXPECT_FALSE(image.loadFile(""));
    EXPECT_FALSE(image.loadData(nullptr, 0));
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(image.loadData(junk, sizeof junk));
    EXPECT_TRUE(image.empty());
}

TEST(Image, PremultiplyScalesColourByAlphaOnceAndUnpremultiplyUndoesIt) {
    Image image;
    ASSERT_TRUE(image.loadFile(rtest::fixture("rgba.png")));
    image.premultiply();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(image.getPixel(1, 0), Color4B(0, 128, 0, 128));
    EXPECT_EQ(image.getPixel(0, 1), Color4B(0, 0, 0, 0));
    image.premultiply();  // already premultiplied: unchanged
    EXPECT_EQ(image.getPixel(1, 0), Color4B(0, 128, 0, 128));
    image.unpremultiply();
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(1, 0), Color4B(0, 255, 0, 128));
}

TEST(Image, SavedPngReadsBackWithTheSamePixelsWithAndWithoutAlpha) {
    std::string dir = rtest::scratchDir();
    Image image(3, 2, Color4B(0, 0, 0, 0));
    image.setPixel(0, 0, Color4B(255, 0, 0, 255));
    image.setPixel(2, 0, Color4B(10, 20, 30, 40));
    image.setPixel(1, 1, Color4B(0, 0, 255, 255));

    ASSERT_TRUE(image.savePNG(dir + "alpha.png", true));
    Image back;
    ASSERT_TRUE(back.loadFile(dir + "alpha.png"));
    ASSERT_EQ(back.getWidth(), 3);
    ASSERT_EQ(back.getHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.getPixel(x, y), image.getPixel(x, y)) << x << "," << y;

    ASSERT_TRUE(image.savePNG(dir + "opaque.png", false));
    ASSERT_TRUE(back.loadFile(dir + "opaque.png"));
    EXPECT_EQ(back.getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(back.getPixel(2, 0), Color4B(10, 20, 30, 255));

    // Saving overwrites.
    Image other(1, 1, Color4B(1, 2, 3, 255));
    ASSERT_TRUE(other.savePNG(dir + "alpha.png"));
    ASSERT_TRUE(back.loadFile(dir + "alpha.png"));
    EXPECT_EQ(back.getWidth(), 1);
}

TEST(Image, SavingFailsCleanlyForAnEmptyImageOrAnUnwritablePath) {
    rtest::LogCapture logs;
    EXPECT_FALSE(Image().savePNG(rtest::scratchDir() + "empty.png"));
    EXPECT_FALSE(Image(2, 2).savePNG("/no/such/folder/x.png"));
    EXPECT_TRUE(logs.contains("Image: cannot save"));
}

TEST(Image, FlipVerticallyReversesTheRows) {
    Image image(1, 3);
    image.setPixel(0, 0, Color4B(1, 0, 0, 255));
    image.setPixel(0, 1, Color4B(2, 0, 0, 255));
    image.setPixel(0, 2, Color4B(3, 0, 0, 255));
    image.flipVertically();
    EXPECT_EQ(image.getPixel(0, 0).r, 3);
    EXPECT_EQ(image.getPixel(0, 1).r, 2);
    EXPECT_EQ(image.getPixel(0, 2).r, 1);
}

}  // namespace
