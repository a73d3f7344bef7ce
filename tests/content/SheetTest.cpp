// The effect sheet of every skin folder read through the engine's sprite-frame cache, and the swap sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ContentSupport.h"
#include "engine/sprite/SpriteFrameCache.h"

using content_test::manifest;
using content_test::resourceRoot;

// Loads a skin folder's effect sheet into the engine's shared sprite-frame cache and checks the
// frames against the manifest. SetUp and TearDown both empty the cache, so a test sees the frames
// of its own folder alone; the frame count in EveryFrameResolvesAtItsScale relies on this. Two
// tests look at frame sizes and places in the texture, and the swap-set test compares members that
// may be sheet frames or separate files, with pixelSize hiding the difference.
class ContentSheet : public ::testing::TestWithParam<content::SkinFolder> {
protected:
    void SetUp() override {
        cache_ = eng::SpriteFrameCache::getInstance();
        cache_->removeSpriteFrames();
        plist_ = resourceRoot() + GetParam().folder + "/" + content::kSheetPlist;
        // A failed ASSERT in SetUp keeps gtest from running the test body, so the tests need not
        // ask whether the sheet loaded.
        ASSERT_TRUE(cache_->addSpriteFramesWithFile(plist_)) << plist_;
    }
    void TearDown() override { cache_->removeSpriteFrames(); }

    // Pixel size of a name of the folder: a sheet frame or an image file.
    bool pixelSize(const std::string& name, int* w, int* h) {
        // The sheet goes first: a name found there is not looked up on disk. False means the name
        // is neither a frame nor a readable PNG.
        if (eng::SpriteFrame* f = cache_->getSpriteFrameByName(name)) {
            *w = static_cast<int>(f->getRectInPixels().size.width);
            *h = static_cast<int>(f->getRectInPixels().size.height);
            return true;
        }
        return content_test::pngSize(resourceRoot() + GetParam().folder + "/" + name, w, h);
    }

    eng::SpriteFrameCache* cache_ = nullptr;
    std::string plist_;
};

TEST_P(ContentSheet, EveryFrameResolvesAtItsScale) {
    const int scale = GetParam().scale;
    for (const content::ImageSpec& s : manifest().frames()) {
        eng::SpriteFrame* f = cache_->getSpriteFrameByName(s.name);
        ASSERT_NE(f, nullptr) << "Invalid spriteFrameName: " << s.name;
        EXPECT_FALSE(f->isRotated()) << s.name;
        EXPECT_EQ(f->getRectInPixels().size.width, s.width * scale) << s.name;
        EXPECT_EQ(f->getRectInPixels().size.height, s.height * scale) << s.name;
        // Untrimmed: the original size is the whole frame, so swapped skins keep their anchor.
        float textureScale = f->getTexture()->getContentScale();
        // getOriginalSize() is in points, so the texture's scale turns it back to pixels: 33
        // points x 2 = 66.
        EXPECT_FLOAT_EQ(f->getOriginalSize().width * textureScale, s.width * scale) << s.name;
        EXPECT_FLOAT_EQ(f->getOriginalSize().height * textureScale, s.height * scale) << s.name;
        EXPECT_FLOAT_EQ(f->getOffset().x, 0) << s.name;
        EXPECT_FLOAT_EQ(f->getOffset().y, 0) << s.name;
    }
    // The sheet holds exactly the manifest's frames.
    EXPECT_EQ(cache_->getSpriteFrameCount(), manifest().frames().size());
}

TEST_P(ContentSheet, FramesLieInsideTheTextureWithoutOverlap) {
    std::vector<eng::Rect> rects;
    for (const content::ImageSpec& s : manifest().frames()) {
        eng::SpriteFrame* f = cache_->getSpriteFrameByName(s.name);
        ASSERT_NE(f, nullptr) << s.name;
        eng::Rect r = f->getRectInPixels();
        EXPECT_GE(r.origin.x, 0) << s.name;
        EXPECT_GE(r.origin.y, 0) << s.name;
        EXPECT_LE(r.getMaxX(), f->getTexture()->getPixelsWide()) << s.name;
        EXPECT_LE(r.getMaxY(), f->getTexture()->getPixelsHigh()) << s.name;
        rects.push_back(r);
    }
    // rects and frames() run in step, one rectangle per frame, so i and j also index the names in
    // the message. Starting j at i + 1 compares each pair once.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const eng::Rect &a = rects[i], &b = rects[j];
            // Shared edges count as apart: a frame ending at x = 33 and one starting at 33 do not
            // overlap, because the maximum lies just past the last pixel.
            bool apart = a.getMaxX() <= b.origin.x || b.getMaxX() <= a.origin.x ||
                         a.getMaxY() <= b.origin.y || b.getMaxY() <= a.origin.y;
            EXPECT_TRUE(apart) << manifest().frames()[i].name << " overlaps " << manifest().frames()[j].name;
        }
}

TEST_P(ContentSheet, EverySwapSetIsOneSize) {
    // With no swap sets the loop below would pass without checking a thing.
    ASSERT_FALSE(manifest().swapSets().empty());
    for (const content::SwapSet& set : manifest().swapSets()) {
        int w0 = -1, h0 = -1;
        for (const std::string& m : set.members) {
            int w = 0, h = 0;
            ASSERT_TRUE(pixelSize(m, &w, &h)) << set.name << ": " << m;
            // The first member sets the size the others must match, in pixels for frames and files
            // alike.
            if (w0 < 0) {
                w0 = w;
                h0 = h;
            }
            EXPECT_EQ(w, w0) << set.name << ": " << m;
            EXPECT_EQ(h, h0) << set.name << ": " << m;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ContentSheet, ::testing::ValuesIn(content::kSkinFolders),
                         [](const auto& info) {
                             return std::filesystem::path(info.param.folder).filename().string();
                         });
