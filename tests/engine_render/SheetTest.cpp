// Sprite sheets: reading the property list, frames by name, bad sheets, and how the sheet and texture
// caches share textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"

using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::TextureCache;
using eng::Vec2;

namespace {

// One entry of the frames dictionary. The strings go in unescaped, so they must be valid XML text;
// extra is placed inside the frame's own dictionary, after its rectangle.
std::string frameXml(const std::string& name, const std::string& frame, const std::string& extra = "") {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string>" + extra + "</dict>";
}
// A frame whose value is `depth` arrays, one inside the other.
std::string nested(int depth) {
    // Opening and closing tags grow together, so the XML stays well formed at every depth: 2 gives
    // two opening tags followed by two closing ones.
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<array>", close += "</array>";
    return "<key>deep.png</key>" + open + close;
}
// Wraps the frame entries in a complete sheet whose metadata names the texture.
std::string plist(const std::string& frames, const std::string& texture = "sheet.png") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

// The sheet cache, texture cache and Director are shared by the whole process, so each test starts
// and ends with empty caches and leaves the content scale at 1 for the next.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        eng::Director::getInstance()->setContentScaleFactor(1);
    }
    static void reset() {
        // Frames hold their texture, so they go first; draining the pool then drops the references
        // still waiting there.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        eng::AutoreleasePool::current().drain();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A scratch folder holding a copy of the fixture sheet's PNG.
    static std::string dirWithSheetPng() {
        // The folder's path ends with a slash, so file names are appended to it directly.
        std::string dir = rtest::scratchDir();
        std::ifstream in(rtest::fixture("sheet.png"), std::ios::binary);
        std::ofstream(dir + "sheet.png", std::ios::binary) << in.rdbuf();
        return dir;
    }
};

class SheetScale : public SheetTest, public ::testing::WithParamInterface<float> {};

TEST_P(SheetScale, FramesCarryRectOffsetRotationAndSizeInPoints) {
    const float s = GetParam();
    // Set before the sheet is read, so that frames and texture are built under the scale being
    // tested.
    eng::Director::getInstance()->setContentScaleFactor(s);
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(rtest::fixture("sheet.plist")));
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);

    SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    ASSERT_TRUE(a);
    // The file gives pixels and points are pixels divided by the scale. At scale 2 the 4 x 2
    // rectangle is 2 x 1 points and the offset (0.5, -0.5), while the rectangle in pixels stays
    // the same.
    EXPECT_EQ(a->getRect(), Rect(0, 0, 4 / s, 2 / s));
    EXPECT_EQ(a->getRectInPixels(), Rect(0, 0, 4, 2));
    EXPECT_FALSE(a->isRotated());
    EXPECT_EQ(a->getOffset(), Vec2(1 / s, -1 / s));
    EXPECT_EQ(a->getOriginalSize(), Size(8 / s, 4 / s));
    ASSERT_TRUE(a->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(a->getTexture()->getContentSize(), Size(8 / s, 8 / s));
    EXPECT_TRUE(a->getTexture()->hasPremultipliedAlpha());

    SpriteFrame* b = cache->getSpriteFrameByName("b.png");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isRotated());
    // The rectangle keeps the upright size, 2 x 4, although the frame is stored turned and takes
    // up 4 x 2 pixels of the sheet.
    EXPECT_EQ(b->getRectInPixels(), Rect(0, 4, 2, 4));
    EXPECT_EQ(b->getOriginalSize(), Size(2 / s, 4 / s));
    EXPECT_EQ(b->getTexture(), a->getTexture());
    // Both frames share one texture, which the texture cache lists under the full path of its
    // file.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(rtest::fixture("sheet.png")), a->getTexture());
}

INSTANTIATE_TEST_SUITE_P(ContentScales, SheetScale, ::testing::Values(1.0f, 2.0f),
                         ::testing::PrintToStringParamName());

TEST_F(SheetTest, UnknownNamesGiveNullWithoutLogging) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rtest::fixture("sheet.plist")));
    // The capture starts after the sheet has loaded, so only the two lookups could add lines.
    rtest::LogCapture logs;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(""), nullptr);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SheetTest, SheetsAreFoundThroughTheSearchPathsAndReadOnce) {
    auto* files = eng::FileUtils::getInstance();
    // The search paths are shared too, and the fixture does not reset them, so the test puts them
    // back itself.
    std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(WRIMBLE_FIXTURES_DIR) + "/engine_render/"});
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* first = cache->getSpriteFrameByName("a.png");
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    // The second load succeeds but keeps the existing frames: the same pointer comes back.
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), first);

    // Removal takes the name the sheet was loaded by. It drops the sheet's frames and also the
    // record that it was read, or the next load would add nothing.
    cache->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));  // read again after removal
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr);
    files->setSearchPaths(saved);
}

TEST_F(SheetTest, FramesKeepTheirTextureThroughAPurge) {
    auto* textures = TextureCache::getInstance();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rtest::fixture("sheet.plist")));
    // Empties the pool first, so that a reference waiting there cannot be what keeps the texture
    // alive through the purge.
    eng::AutoreleasePool::current().drain();
    textures->removeUnusedTextures();
    ASSERT_EQ(textures->getTextureCount(), 1u);  // held by the frames
    SpriteFrame* a = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 8);

    // The reverse check needs this order: frames dropped, pool drained, then the purge, which
    // removes only textures nobody but the cache holds.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

struct BadSheet {
    const char* name;
    std::string text;  // written as "bad.plist" beside a copy of sheet.png
    // Part of the log line that must appear, so that a sheet refused for a different reason fails
    // the test.
    const char* logged;
};

class SheetBad : public SheetTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(SheetBad, IsRefusedWithALogLineAndAddsNothing) {
    const BadSheet& c = GetParam();
    std::string dir = dirWithSheetPng();
    write(dir + "bad.plist", c.text);
    rtest::LogCapture logs;
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "bad.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    // On failure, shows the last captured line, if there was one.
    EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "" : logs.lines.back());
}

// The truncated sheet ends after 80 characters, inside the first frame's key. The sheet with the
// missing texture and the deeply nested one both contain a valid a.png, so these cases also show
// that a refused sheet keeps none of its frames.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetBad,
    ::testing::Values(
        BadSheet{"truncated", plist(frameXml("a.png", "{{0,0},{4,2}}")).substr(0, 80), "cannot read"},
        BadSheet{"notXml", "frames = {a.png}", "cannot read"},
        BadSheet{"noFrames", "<plist><dict><key>metadata</key><dict/></dict></plist>",
                 "no \"frames\" dictionary"},
        BadSheet{"framesNotADict", "<plist><dict><key>frames</key><string>x</string></dict></plist>",
                 "no \"frames\" dictionary"},
        BadSheet{"missingTexture", plist(frameXml("a.png", "{{0,0},{4,2}}"), "gone.png"),
                 "no texture \"gone.png\""},
        // Nesting as deep as this took the reader and the value tree's destructor through the stack.
        BadSheet{"nestedTooDeep", plist(frameXml("a.png", "{{0,0},{4,2}}") + nested(1000000)),
                 "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet names its texture as every resource is named: inside the resource folders, so that no sheet
// reaches a file of the system (a device there blocked the game at its start).
TEST_F(SheetTest, ATextureNamedOutsideTheResourceFoldersRefusesTheSheet) {
    const std::string dir = dirWithSheetPng();
    const std::string folder = dir.substr(0, dir.size() - 1);
    // For a folder /tmp/x/ this gives ../x/sheet.png: it leaves the folder and comes back to a
    // file that exists. The refusal is therefore about the path and not about a missing file.
    const std::string climbing = "../" + folder.substr(folder.find_last_of('/') + 1) + "/sheet.png";
    // The last name would resolve to the sheet's own folder, yet it is refused as well, because it
    // contains a parent step.
    for (const std::string& texture :
         {rtest::fixture("sheet.png"), std::string("/dev/zero"), climbing, std::string("sub/../sheet.png")}) {
        SCOPED_TRACE(texture);
        // Each round starts with empty caches and a fresh capture, so the counts and the log line
        // belong to this name alone.
        reset();
        write(dir + "outside.plist", plist(frameXml("a.png", "{{0,0},{4,2}}"), texture));
        rtest::LogCapture logs;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "outside.plist"));
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
        EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
        EXPECT_TRUE(logs.contains("names its texture \"" + texture + "\" outside the resource folders"));
    }
    // Names inside the folders still work, in a subfolder too.
    reset();
    std::filesystem::create_directories(dir + "sub");
    // The two dots here are part of a file name and not a parent step, so the name must be
    // accepted. Checking for ".." anywhere in the text would wrongly refuse it.
    std::filesystem::copy_file(dir + "sheet.png", dir + "sub/inner..png",
                               std::filesystem::copy_options::overwrite_existing);
    write(dir + "inside.plist", plist(frameXml("a.png", "{{0,0},{4,2}}"), "sub/inner..png"));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "inside.plist"));
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"), nullptr);
}

TEST_F(SheetTest, MissingSheetFileIsRefused) {
    rtest::LogCapture logs;
    // A full path and a name looked up through the search paths are refused alike.
    EXPECT_FALSE(
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rtest::scratchDir() + "none.plist"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("no_such_sheet.plist"));
    EXPECT_FALSE(logs.lines.empty());
}

TEST_F(SheetTest, BadFramesAreSkippedAndTheRestKept) {
    std::string dir = dirWithSheetPng();
    // The sheet is 8 x 8 pixels. outside.png would end at 6 + 4 = 10. rotatedOutside.png would
    // just fit upright, 6 + 2 = 8, but turned it is 4 wide and also ends at 10. The nan and inf
    // texts can parse as numbers, and NaN compares false with everything, so range comparisons
    // alone may not catch them.
    write(dir + "mixed.plist",
          plist(frameXml("good.png", "{{0,0},{4,2}}", "<key>rotated</key><false/>") +
                frameXml("garbled.png", "{{0,0},{four,2}}") + frameXml("short.png", "{1,2}") +
                frameXml("outside.png", "{{6,0},{4,2}}") +
                frameXml("rotatedOutside.png", "{{6,0},{2,4}}", "<key>rotated</key><true/>") +
                frameXml("nanOrigin.png", "{{nan,0},{4,2}}") + frameXml("nanSize.png", "{{0,0},{4,NAN}}") +
                frameXml("infinite.png", "{{-inf,0},{inf,2}}") +
                "<key>noRect.png</key><dict><key>offset</key><string>{0,0}</string></dict>" +
                "<key>notADict.png</key><string>{{0,0},{1,1}}</string>"));
    rtest::LogCapture logs;
    // The load counts as a success although only one of the ten entries is usable.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "mixed.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 1u);
    SpriteFrame* good = SpriteFrameCache::getInstance()->getSpriteFrameByName("good.png");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->getOriginalSize(), Size(4, 2));  // no sourceSize: the frame's own size
    EXPECT_EQ(good->getOffset(), Vec2(0, 0));
    EXPECT_TRUE(logs.contains("frame \"garbled.png\" has no valid"));
    EXPECT_TRUE(logs.contains("frame \"outside.png\" lies outside"));
    EXPECT_TRUE(logs.contains("frame \"rotatedOutside.png\" lies outside"));
    for (const char* name : {"nanOrigin.png", "nanSize.png", "infinite.png"})
        EXPECT_TRUE(logs.contains("frame \"" + std::string(name) + "\" has no valid")) << name;
}

TEST_F(SheetTest, WithoutATextureNameThePngOfTheSameNameIsUsed) {
    std::string dir = dirWithSheetPng();
    // There is no metadata here, so the texture name comes from the sheet's own: sheet.plist leads
    // to sheet.png beside it. The spaces in the rectangle check that the reader allows them
    // between the numbers and braces.
    write(dir + "sheet.plist", "<plist><dict><key>frames</key><dict>" +
                                   frameXml("a.png", "{{ 0 , 0 } , { 4 , 2 }}") + "</dict></dict></plist>");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "sheet.plist"));
    SpriteFrame* a = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 4, 2));
}

TEST_F(SheetTest, TextureCacheSharesOneTexturePerFileAndPurgesUnheldOnes) {
    auto* textures = TextureCache::getInstance();
    auto* files = eng::FileUtils::getInstance();
    std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(WRIMBLE_FIXTURES_DIR) + "/engine_render/"});

    eng::Director::getInstance()->setContentScaleFactor(2);
    eng::Texture* byName = textures->addImage("rgba.png");
    ASSERT_TRUE(byName);
    // The short name and the full path lead to the same file and so to the same texture object.
    EXPECT_EQ(textures->addImage(rtest::fixture("rgba.png")), byName);
    EXPECT_EQ(byName->getContentSize(), Size(1, 1));  // 2 x 2 pixels at 2 pixels per point
    EXPECT_TRUE(byName->hasPremultipliedAlpha());
    EXPECT_TRUE(byName->isAntialiased());
    // Full green at alpha 128 is stored as 255 x 128 / 255 = 128 once premultiplied.
    EXPECT_EQ(byName->getImage().getPixel(1, 0), eng::Color4B(0, 128, 0, 128));

    eng::Texture* held = textures->addImage("rgb.png");
    // This extra reference is what carries rgb.png through the purge. Nothing else holds rgba.png,
    // so byName must not be used after it.
    held->retain();
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), 1u);
    EXPECT_EQ(textures->getTextureForKey("rgb.png"), held);
    EXPECT_EQ(textures->getTextureForKey("rgba.png"), nullptr);
    // The cache keeps its own reference, so the texture stays listed and the final count is 1.
    held->release();

    rtest::LogCapture logs;
    // A missing file, a damaged one and an empty name all give null, and none leaves an entry in
    // the cache.
    EXPECT_EQ(textures->addImage("missing.png"), nullptr);
    EXPECT_EQ(textures->addImage(rtest::fixture("damaged.png")), nullptr);
    EXPECT_EQ(textures->addImage(""), nullptr);
    EXPECT_TRUE(logs.contains("image not found: \"missing.png\""));
    EXPECT_EQ(textures->getTextureCount(), 1u);
    files->setSearchPaths(saved);
}

}  // namespace
