// PNG decoding in every colour type, premultiplying, saving and reading back, and damaged input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"

using eng::Color4B;
using eng::Image;

namespace {

// Exercises eng::Image from outside: fixtures, raw bytes or hand-set pixels go in, and the tests
// look at return values, sizes, single pixels and captured log lines. The decode table runs one
// test body per row, while the other tests build their own images. A refused load is checked by
// its false result and an image left empty, mostly together with the log line that names the
// reason. The largest texture size is static state shared by all images, so the test that lowers
// it ends by bringing it back to 8192.
struct DecodeCase {
    const char* file;
    Color4B pixels[4];  // (0,0), (1,0), (0,1), (1,1); row 0 is the top
};

class ImageDecode : public ::testing::TestWithParam<DecodeCase> {};

// The rows are compared unscaled by alpha: rgba.png must give (0, 0, 255, 0) at (0, 1), blue kept
// although nothing of it shows. A decoder that premultiplied would give (0, 0, 0, 0) there.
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
        // GoogleTest accepts only letters, digits and underscores in these names, so the extension
        // is cut at the dot: "grey_alpha.png" becomes "grey_alpha".
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(Image, DamagedOrMissingFilesFailWithALogLineAndLeaveTheImageEmpty) {
    for (const char* name : {"damaged.png", "truncated.png", "no_such_file.png"}) {
        SCOPED_TRACE(name);
        // The capture is made anew for each file, so each one has to log its own line.
        rtest::LogCapture logs;
        // Starts with 3 x 3 pixels, so that empty() afterwards shows the failed load dropped them;
        // an image empty from the start would prove nothing.
        Image image(3, 3);
        EXPECT_FALSE(image.loadFile(rtest::fixture(name)));
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(logs.contains("Image: cannot read"));
    }
    rtest::LogCapture logs;
    Image image;
    EXPECT_FALSE(image.loadFile(""));
    // A null pointer with length 0 has to be refused like any other undecodable input.
    EXPECT_FALSE(image.loadData(nullptr, 0));
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(image.loadData(junk, sizeof junk));
    EXPECT_TRUE(image.empty());
}

// A picture is read from a regular file only: a device or a fifo would block the decoder or feed it
// without end.
TEST(Image, AFileThatIsNotRegularIsRefusedWithoutBeingRead) {
    const std::string dir = rtest::scratchDir();
    const std::string fifo = dir + "fifo.png";
    ::unlink(fifo.c_str());
    // mkfifo fails when the name already exists, hence the unlink before it. Opening a fifo to
    // read normally waits for a writer and there is none here, so a loader that opened it plainly
    // would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir}) {
        SCOPED_TRACE(path);
        rtest::LogCapture logs;
        Image image;
        EXPECT_FALSE(image.loadFile(path));
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(logs.contains("not a regular file"));
    }
    ::unlink(fifo.c_str());
}

// Returns the bytes unchanged, zeros included. A file that cannot be opened gives an empty string
// and no error, so a missing fixture shows up only in the caller's checks.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The PNG decoder does not stop at the end of the bytes it is given: a chunk said to run past them, or a
// picture without its end chunk, is refused before decoding (the first of these kept the decoder busy for
// minutes).
TEST(Image, APngWhoseChunksDoNotLieWholeInItsBytesIsRefusedBeforeDecoding) {
    for (const char* name : {"chunk_past_end.png", "no_end.png"}) {
        SCOPED_TRACE(name);
        rtest::LogCapture logs;
        Image image;
        EXPECT_FALSE(image.loadFile(rtest::fixture(name)));
        EXPECT_TRUE(logs.contains("Image: cannot read \"" + rtest::fixture(name) +
                                  "\": a PNG chunk runs past the end, or there is no end chunk"));
        const std::string bytes = readAll(rtest::fixture(name));
        // The same bytes go through the memory path. Its message starts with "cannot decode" and
        // the byte count instead of "cannot read" and the path, so the line logged by loadFile
        // above cannot satisfy the second check.
        EXPECT_FALSE(image.loadData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_TRUE(logs.contains("Image: cannot decode " + std::to_string(bytes.size()) +
                                  " bytes: a PNG chunk runs past the end"));
        EXPECT_TRUE(image.empty());
    }
}

// A picture wider or higher than the largest texture is refused from its header, before its pixels take
// any memory: huge_header.png (74 bytes) declares 20000 x 20000 pixels, 1.6 GB decoded.
TEST(Image, PicturesBeyondTheLargestTextureAreRefusedFromTheirHeader) {
    struct Case {
        const char* file;
        bool loads;
        const char* logged;
    };
    // The limit is inclusive and holds for each side: 8193 x 1 is refused for one pixel of width,
    // however few pixels it has in all.
    const Case cases[] = {
        {"widest.png", true, ""},
        {"too_wide.png", false, "8193 x 1 pixels, larger than the largest texture (8192 x 8192)"},
        {"huge_header.png", false, "20000 x 20000 pixels, larger than the largest texture (8192 x 8192)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The header check has to hold on both ways in, so each picture is loaded from its path
        // and then from its bytes.
        for (bool fromMemory : {false, true}) {
            rtest::LogCapture logs;
            Image image;
            std::string bytes = readAll(rtest::fixture(c.file));
            bool loaded = fromMemory
                              ? image.loadData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
                              : image.loadFile(rtest::fixture(c.file));
            EXPECT_EQ(loaded, c.loads) << (fromMemory ? "from memory" : "from the file");
            EXPECT_EQ(image.empty(), !c.loads);
            if (!c.loads) {
                // The last captured line is printed when the check fails. The empty() test comes
                // first because back() on an empty container is undefined.
                EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "" : logs.lines.back());
            }
        }
    }
}

TEST(Image, TheLargestTextureIsTheRenderersUpTo8192) {
    // Width and height have separate limits, and reaching one is allowed: the 2 x 2 picture is
    // exactly as high as the limit of 2 and still loads.
    Image::setLargestTextureSize(4, 2);
    Image image;
    EXPECT_TRUE(image.loadFile(rtest::fixture("rgb.png")));  // 2 x 2
    {
        rtest::LogCapture logs;
        EXPECT_FALSE(image.loadFile(rtest::fixture("sheet.png")));  // 8 x 8
        EXPECT_TRUE(logs.contains("8 x 8 pixels, larger than the largest texture (4 x 2)"));
    }
    // A renderer that names no limit (the software one), or one beyond 8192, leaves 8192.
    Image::setLargestTextureSize(0, 16384);
    EXPECT_TRUE(image.loadFile(rtest::fixture("widest.png")));
    EXPECT_FALSE(image.loadFile(rtest::fixture("too_wide.png")));
    // Each side is settled by itself: a width of 0 counts as no limit and gives 8192, and a height
    // of 16384 is cut down to 8192.
    EXPECT_EQ(Image::getLargestTextureWidth(), 8192);
    EXPECT_EQ(Image::getLargestTextureHeight(), 8192);
}

TEST(Image, PremultiplyScalesColourByAlphaOnceAndUnpremultiplyUndoesIt) {
    Image image;
    ASSERT_TRUE(image.loadFile(rtest::fixture("rgba.png")));
    image.premultiply();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(255, 0, 0, 255));
    // Green becomes 255 * 128 / 255 = 128; alpha itself stays.
    EXPECT_EQ(image.getPixel(1, 0), Color4B(0, 128, 0, 128));
    // Alpha 0 wipes out the blue of 255 for good. No division can bring it back, so the undo below
    // is checked on the half-transparent pixel.
    EXPECT_EQ(image.getPixel(0, 1), Color4B(0, 0, 0, 0));
    // Scaling a second time would give 128 * 128 / 255 = 64, so the image has to remember its
    // state.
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
    // Colour with a low alpha shows whether saving keeps it straight: scaled by 40 / 255, the red
    // of 10 would come back as about 2.
    image.setPixel(2, 0, Color4B(10, 20, 30, 40));
    image.setPixel(1, 1, Color4B(0, 0, 255, 255));

    ASSERT_TRUE(image.savePNG(dir + "alpha.png", true));
    Image back;
    ASSERT_TRUE(back.loadFile(dir + "alpha.png"));
    // The sizes are asserted before the loop, so that it reads only pixels that exist.
    ASSERT_EQ(back.getWidth(), 3);
    ASSERT_EQ(back.getHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.getPixel(x, y), image.getPixel(x, y)) << x << "," << y;

    ASSERT_TRUE(image.savePNG(dir + "opaque.png", false));
    ASSERT_TRUE(back.loadFile(dir + "opaque.png"));
    EXPECT_EQ(back.getPixel(0, 0), Color4B(255, 0, 0, 255));
    // Saving without alpha drops the channel and leaves the colour as it was, neither scaled by 40
    // / 255 nor blended with a background.
    EXPECT_EQ(back.getPixel(2, 0), Color4B(10, 20, 30, 255));

    // Saving overwrites.
    Image other(1, 1, Color4B(1, 2, 3, 255));
    ASSERT_TRUE(other.savePNG(dir + "alpha.png"));
    ASSERT_TRUE(back.loadFile(dir + "alpha.png"));
    EXPECT_EQ(back.getWidth(), 1);
}

TEST(Image, SavingFailsCleanlyForAnEmptyImageOrAnUnwritablePath) {
    rtest::LogCapture logs;
    // The two calls fail for different reasons: the first has no pixels to write, the second has
    // pixels but no folder to put them in.
    EXPECT_FALSE(Image().savePNG(rtest::scratchDir() + "empty.png"));
    EXPECT_FALSE(Image(2, 2).savePNG("/no/such/folder/x.png"));
    EXPECT_TRUE(logs.contains("Image: cannot save"));
}

// Three rows make an odd height: the outer two change places and the middle one must stay.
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
