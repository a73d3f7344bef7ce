// Render textures: size in pixels, orientation (the margin picture case), drawing nodes that are not on
// stage, keeping content between passes, the texture outliving its render texture, and saving PNGs.
#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"

using namespace eng;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
constexpr Color4B GREY{90, 90, 90, 255};

// w x h points at `scale`: red, green on the top half; blue, white below.
Sprite* quadrantSprite(float w, float h, float scale) {
    int pw = static_cast<int>(w * scale), ph = static_cast<int>(h * scale);
    Image image(pw, ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            image.setPixel(x, y, y < ph / 2 ? (x < pw / 2 ? RED : GREEN) : (x < pw / 2 ? BLUE : WHITE));
    image.premultiply();
    return Sprite::createWithTexture(Texture::createWithImage(image, scale));
}

class RenderTextureTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        scale = GetParam();
        harness = std::make_unique<Harness>(Size(200, 100) * scale, Size(200, 100), scale);
        renderer = SdlRenderer::createHeadless(static_cast<int>(200 * scale), static_cast<int>(100 * scale));
        harness->setRenderer(renderer.get());
    }
    void TearDown() override {
        harness.reset();
        TextureCache::getInstance()->removeAllTextures();
    }
    // Shows `node` on a grey scene and draws one frame.
    void show(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(GREY), -1);
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        harness->step();
        harness->drawFrame();
    }
    Color4B at(float x, float y) const { return renderer->readPixelAtPoint(Vec2(x, y)); }

    float scale = 1;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_P(RenderTextureTest, PixelSizeIsPointsTimesTheContentScale) {
    RenderTexture* rt = RenderTexture::create(140, 80);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getContentSize(), Size(140, 80));
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), static_cast<int>(140 * scale));
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), static_cast<int>(80 * scale));
    EXPECT_EQ(rt->getTexture()->getImage().getPixel(3, 3), Color4B(0, 0, 0, 0));  // transparent at first

    rtest::LogCapture logs;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -3), nullptr);
    EXPECT_TRUE(logs.contains("RenderTexture: bad size"));
}

// A 100 x 40 picture drawn flipped into a 140 x 80 render texture, centred at (70 + 5, 40 - 0): a sprite
// made directly on the texture shows it upright, 5 points right of centre, with a transparent border.
TEST_P(RenderTextureTest, MarginPictureShowsUprightAndMovedByTheCentreOffset) {
    RenderTexture* rt = RenderTexture::create(140, 80);
    Sprite* picture = quadrantSprite(100, 40, scale);
    picture->setFlippedY(true);
    picture->setPosition(70 + 5, 40 - 0);
    rt->beginWithClear(Color4F(1, 1, 1, 0));
    rt->visit(picture);
    rt->end();
    EXPECT_FALSE(picture->isRunning());

    Sprite* margin = Sprite::createWithTexture(rt->getTexture());
    margin->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(margin->getContentSize(), Size(140, 80));
    margin->setPosition(100, 50);  // spans x 30..170, y 10..90; the picture x 55..155, y 30..70
    show(margin);

    EXPECT_EQ(at(80, 60), RED);
    EXPECT_EQ(at(130, 60), GREEN);
    EXPECT_EQ(at(80, 40), BLUE);
    EXPECT_EQ(at(130, 40), WHITE);
    EXPECT_EQ(at(56, 50), BLUE);    // the picture's left edge is at 55
    EXPECT_EQ(at(54, 50), GREY);    // transparent border
    EXPECT_EQ(at(154, 50), WHITE);  // its right edge is at 155
    EXPECT_EQ(at(156, 50), GREY);
    EXPECT_EQ(at(100, 71), GREY);
    EXPECT_EQ(at(100, 29), GREY);
}

// Drawn without a flip, the same picture lands in the texture's bottom rows first, so a sprite on the
// texture shows it upside down while getSprite() and the saved file show it upright.
TEST_P(RenderTextureTest, RowsAreStoredBottomUpAndSavedUpright) {
    RenderTexture* rt = RenderTexture::create(40, 20);
    Sprite* picture = quadrantSprite(40, 20, scale);
    picture->setAnchorPoint(Vec2(0, 0));
    rt->beginWithClear(Color4F(0, 0, 0, 0));
    rt->visit(picture);
    rt->end();

    const Image& stored = rt->getTexture()->getImage();
    int h = stored.getHeight();
    EXPECT_EQ(stored.getPixel(1, 1), BLUE);     // row 0 holds the bottom of the picture
    EXPECT_EQ(stored.getPixel(1, h - 2), RED);  // the last row its top

    std::string dir = rtest::scratchDir();
    ASSERT_TRUE(rt->saveToFile(dir + "upright.png"));
    Image saved;
    ASSERT_TRUE(saved.loadFile(dir + "upright.png"));
    ASSERT_EQ(saved.getWidth(), stored.getWidth());
    ASSERT_EQ(saved.getHeight(), h);
    EXPECT_EQ(saved.getPixel(1, 1), RED);
    EXPECT_EQ(saved.getPixel(saved.getWidth() - 2, h - 2), WHITE);
    Image upright = rt->newImage();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < saved.getWidth(); ++x) {
            ASSERT_EQ(saved.getPixel(x, y), upright.getPixel(x, y)) << x << "," << y;
            ASSERT_EQ(saved.getPixel(x, y), stored.getPixel(x, h - 1 - y)) << x << "," << y;
        }

    Sprite* direct = Sprite::createWithTexture(rt->getTexture());
    direct->setPosition(50, 50);
    Sprite* shown = rt->getSprite();
    shown->setPosition(150, 50);
    Node* both = Node::create();
    both->addChild(direct);
    both->addChild(shown);
    show(both);
    EXPECT_EQ(at(35, 55), BLUE);  // mirrored: the picture's bottom-left shows top left
    EXPECT_EQ(at(35, 45), RED);
    EXPECT_EQ(at(135, 55), RED);  // getSprite: upright
    EXPECT_EQ(at(165, 45), WHITE);
}

TEST_P(RenderTextureTest, SavingGoesToTheWritablePathWithOrWithoutAlpha) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    rt->beginWithClear(Color4F(0, 0, 1, 0.5f));
    rt->end();
    // One file per content scale: CTest runs the cases side by side, and they share the writable path.
    const std::string name = "renderTextureSave" + std::to_string(static_cast<int>(scale)) + ".png";
    ASSERT_TRUE(rt->saveToFile(name));
    Image saved;
    ASSERT_TRUE(saved.loadFile(FileUtils::getInstance()->getWritablePath() + name));
    EXPECT_EQ(saved.getWidth(), static_cast<int>(10 * scale));
    EXPECT_TRUE(rtest::near(saved.getPixel(2, 2), Color4B(0, 0, 255, 128), 1));

    ASSERT_TRUE(rt->saveToFile(name, false));  // overwrites, opaque
    ASSERT_TRUE(saved.loadFile(FileUtils::getInstance()->getWritablePath() + name));
    EXPECT_EQ(saved.getPixel(2, 2).a, 255);

    rtest::LogCapture logs;
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_FALSE(rt->saveToFile("/no/such/folder/x.png"));
}

TEST_P(RenderTextureTest, NodesDrawAtTheirOwnTransformWhereverTheyHang) {
    // The layer hangs under a moved parent on stage; in the render texture only its own transform counts.
    Node* parent = Node::create();
    parent->setPosition(150, 60);
    LayerColor* patch = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    patch->setPosition(5, 5);
    parent->addChild(patch);
    show(parent);
    ASSERT_TRUE(patch->isRunning());

    RenderTexture* rt = RenderTexture::create(20, 20);
    rt->beginWithClear(Color4F(0, 0, 0, 1));
    rt->visit(patch);
    rt->end();
    Image upright = rt->newImage();
    auto pixel = [&](float x, float y) {  // point (x, y) of the render texture, y up
        return upright.getPixel(static_cast<int>(x * scale),
                                upright.getHeight() - 1 - static_cast<int>(y * scale));
    };
    EXPECT_EQ(pixel(10, 10), GREEN);
    EXPECT_EQ(pixel(2, 2), Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixel(17, 17), Color4B(0, 0, 0, 255));
    EXPECT_EQ(patch->getParent(), parent);  // drawing it elsewhere leaves it where it is
}

TEST_P(RenderTextureTest, BeginWithoutClearDrawsOverThePreviousPass) {
    RenderTexture* rt = RenderTexture::create(20, 10);
    LayerColor* left = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    LayerColor* right = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    right->setPosition(10, 0);
    rt->beginWithClear(Color4F(0, 0, 0, 0));
    rt->visit(left);
    rt->end();
    rt->begin();
    rt->visit(right);
    rt->end();
    Image upright = rt->newImage();
    EXPECT_EQ(upright.getPixel(static_cast<int>(5 * scale), 2), RED);
    EXPECT_EQ(upright.getPixel(static_cast<int>(15 * scale), 2), BLUE);

    rtest::LogCapture logs;
    rt->visit(left);  // outside begin/end: refused
    EXPECT_TRUE(logs.contains("visit outside begin/end"));
}

TEST_P(RenderTextureTest, ItsTextureOutlivesItWhileASpriteHoldsIt) {
    Sprite* sprite = nullptr;
    {
        RenderTexture* rt = RenderTexture::create(30, 30);
        rt->beginWithClear(Color4F(1, 0, 0, 1));
        rt->end();
        sprite = Sprite::createWithTexture(rt->getTexture());
        sprite->retain();
    }
    AutoreleasePool::current().drain();  // the render texture is gone
    ASSERT_TRUE(sprite->getTexture());
    sprite->setPosition(100, 50);
    show(sprite);
    EXPECT_EQ(at(100, 50), RED);
    sprite->release();
}

TEST_P(RenderTextureTest, OneRenderTextureMayBeFilledWhileAnotherIsOpen) {
    RenderTexture* outer = RenderTexture::create(20, 20);
    RenderTexture* inner = RenderTexture::create(10, 10);
    outer->beginWithClear(Color4F(0, 0, 1, 1));
    inner->beginWithClear(Color4F(1, 0, 0, 1));
    inner->end();
    Sprite* innerSprite = inner->getSprite();
    innerSprite->setAnchorPoint(Vec2(0, 0));
    outer->visit(innerSprite);
    outer->end();
    Image upright = outer->newImage();
    int ph = upright.getHeight();
    EXPECT_EQ(upright.getPixel(static_cast<int>(5 * scale), ph - 1 - static_cast<int>(5 * scale)), RED);
    EXPECT_EQ(upright.getPixel(static_cast<int>(15 * scale), ph - 1 - static_cast<int>(15 * scale)), BLUE);
}

INSTANTIATE_TEST_SUITE_P(ContentScales, RenderTextureTest, ::testing::Values(1.0f, 2.0f),
                         [](const auto& info) { return info.param == 1.0f ? "scale1" : "scale2"; });

}  // namespace
