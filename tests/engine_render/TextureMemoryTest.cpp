// Which pixels a texture keeps in memory: a picture read from a file lets go of its pixels once a renderer
// holds its own copy and reads them again from the file for the next renderer or reader; pixels made in
// memory stay, since nothing else could give them again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using eng::AffineTransform;
using eng::BlendFunc;
using eng::Color4B;
using eng::Color4F;
using eng::Image;
using eng::SdlRenderer;
using eng::TexQuad;
using eng::Texture;
using eng::TextureCache;
using eng::Vec2;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
constexpr Color4B HALF_GREEN{0, 255, 0, 128};

// 2 x 1: red, then a half-transparent green.
std::string writePicture(const std::string& path) {
    Image image(2, 1);
    image.setPixel(0, 0, RED);
    image.setPixel(1, 0, HALF_GREEN);
    EXPECT_TRUE(image.savePNG(path));
    return path;
}

TexQuad wholeQuad(float w, float h) {
    return TexQuad{{Vec2(0, 0), Vec2(0, 1)},
                   {Vec2(w, 0), Vec2(1, 1)},
                   {Vec2(0, h), Vec2(0, 0)},
                   {Vec2(w, h), Vec2(1, 0)}};
}

// Draws `texture` over the whole 20 x 10 frame of a fresh renderer, on black, without smoothing.
std::unique_ptr<SdlRenderer> drawn(Texture& texture) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createHeadless(20, 10);
    EXPECT_TRUE(renderer);
    texture.setAliasTexParameters();
    renderer->beginFrame(Color4F(0, 0, 0, 1));
    renderer->drawTexture(AffineTransform::identity(), texture, wholeQuad(20, 10), WHITE,
                          BlendFunc::ALPHA_PREMULTIPLIED);
    return renderer;
}

class TextureMemoryTest : public ::testing::Test {
protected:
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        eng::AutoreleasePool::current().drain();
    }
};

TEST_F(TextureMemoryTest, AFileTextureLetsGoOfItsPixelsOnceUploadedAndReadsThemAgain) {
    const std::string path = writePicture(rtest::scratchDir() + "picture.png");
    Texture* texture = TextureCache::getInstance()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSourceFile(), path);
    EXPECT_TRUE(texture->hasImageInMemory()) << "nothing holds a copy before the first draw";

    std::unique_ptr<SdlRenderer> first = drawn(*texture);
    EXPECT_FALSE(texture->hasImageInMemory()) << "the renderer's copy is the only one";
    EXPECT_EQ(first->readPixel(5, 5), RED);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    // A second renderer gets the pixels from the file, as they were.
    std::unique_ptr<SdlRenderer> second = drawn(*texture);
    EXPECT_EQ(second->readPixel(5, 5), RED);
    EXPECT_TRUE(rtest::near(second->readPixel(15, 5), Color4B(0, 128, 0, 255)));
    EXPECT_FALSE(texture->hasImageInMemory());

    // A reader gets them too, premultiplied as the cache made them.
    EXPECT_EQ(texture->getImage().getPixel(0, 0), RED);
    EXPECT_TRUE(rtest::near(texture->getImage().getPixel(1, 0), Color4B(0, 128, 0, 128), 1));
}

TEST_F(TextureMemoryTest, PixelsMadeInMemoryStayAfterTheUpload) {
    Texture* made = Texture::createWithImage(Image(1, 1, BLUE));
    std::unique_ptr<SdlRenderer> renderer = drawn(*made);
    EXPECT_EQ(renderer->readPixel(5, 5), BLUE);
    EXPECT_TRUE(made->hasImageInMemory());
    EXPECT_EQ(made->getImage().getPixel(0, 0), BLUE);

    // New pixels given to a file texture are its own: the file no longer stands for them.
    Texture* file = TextureCache::getInstance()->addImage(writePicture(rtest::scratchDir() + "replaced.png"));
    ASSERT_NE(file, nullptr);
    file->updateImage(Image(2, 1, BLUE));
    EXPECT_TRUE(file->getSourceFile().empty());
    renderer = drawn(*file);
    EXPECT_EQ(renderer->readPixel(15, 5), BLUE);
    EXPECT_TRUE(file->hasImageInMemory());
}

TEST_F(TextureMemoryTest, AFileThatNoLongerFitsGivesTransparentPixelsOfTheTexturesSize) {
    const std::string path = writePicture(rtest::scratchDir() + "changed.png");
    Texture* texture = TextureCache::getInstance()->addImage(path);
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<SdlRenderer> first = drawn(*texture);
    ASSERT_FALSE(texture->hasImageInMemory());

    ASSERT_TRUE(Image(3, 3, WHITE).savePNG(path));
    rtest::LogCapture logs;
    const Image& again = texture->getImage();
    EXPECT_TRUE(logs.contains("no longer gives"));
    EXPECT_EQ(again.getWidth(), 2);
    EXPECT_EQ(again.getHeight(), 1);
    EXPECT_EQ(again.getPixel(0, 0), Color4B(0, 0, 0, 0));
    // Those pixels are the texture's own from then on.
    std::unique_ptr<SdlRenderer> second = drawn(*texture);
    EXPECT_TRUE(texture->hasImageInMemory());
    EXPECT_EQ(second->readPixel(5, 5), Color4B(0, 0, 0, 255));
}

}  // namespace
