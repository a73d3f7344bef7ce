// A small scene drawn headless through the director, checked pixel by pixel at content scales 1 and 2: a
// colour layer, a turned, scaled and tinted sprite from a PNG file, frames of a property-list sheet (a
// trimmed one and one stored rotated), and a node under a turned parent.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace eng;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
constexpr Color4B YELLOW{255, 255, 0, 255}, CYAN{0, 255, 255, 255}, MAGENTA{255, 0, 255, 255};
constexpr Color4B NAVY{0, 0, 128, 255};

// size x size points at `scale` pixels per point: red, green on the top half; white, yellow below.
std::string writeQuadrantPng(const std::string& dir, int size, float scale) {
    int px = static_cast<int>(size * scale);
    Image image(px, px);
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            bool top = y < px / 2, left = x < px / 2;
            image.setPixel(x, y, top ? (left ? RED : GREEN) : (left ? WHITE : YELLOW));
        }
    std::string path = dir + "quadrants.png";
    EXPECT_TRUE(image.savePNG(path));
    return path;
}

class SceneDraw : public ::testing::TestWithParam<float> {
protected:
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
};

TEST_P(SceneDraw, PixelsLandWhereTheSceneGraphPutsThem) {
    const float s = GetParam();
    const Size design(200, 120);
    Harness h(design * s, design, s);
    auto renderer = SdlRenderer::createHeadless(static_cast<int>(200 * s), static_cast<int>(120 * s));
    ASSERT_TRUE(renderer);
    h.setRenderer(renderer.get());

    Scene* scene = Scene::create();
    LayerColor* background = LayerColor::create(NAVY);
    ASSERT_EQ(background->getContentSize(), design);
    scene->addChild(background, -100);

    // A 20 x 20 picture, turned a quarter clockwise, 1.5 times larger, tinted.
    Sprite* picture = Sprite::create(writeQuadrantPng(rtest::scratchDir(), 20, s));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getContentSize(), Size(20, 20));
    picture->setPosition(60, 60);
    picture->setRotation(90);
    picture->setScale(1.5f);
    picture->setColor(Color3B(255, 255, 128));
    scene->addChild(picture);

    // Frames of the sheet: the sheet's pixels are points x s, so scale 5 x s shows 5 points per pixel.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rtest::fixture("sheet.plist")));
    Sprite* trimmed = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_TRUE(trimmed);
    trimmed->setAnchorPoint(Vec2(0, 0));
    trimmed->setPosition(100, 80);
    trimmed->setScale(5 * s);
    scene->addChild(trimmed);
    Sprite* rotatedInSheet = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_TRUE(rotatedInSheet);
    rotatedInSheet->setPosition(140, 40);
    rotatedInSheet->setScale(5 * s);
    scene->addChild(rotatedInSheet);

    // A node under a parent turned a quarter clockwise about (170, 60).
    Node* parent = Node::create();
    parent->setPosition(170, 60);
    parent->setRotation(90);
    LayerColor* child = LayerColor::create(Color4B(0, 128, 0, 255), 20, 10);
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);

    Director::getInstance()->runWithScene(scene);
    h.step();
    h.drawFrame();
    auto at = [&](float x, float y) { return renderer->readPixelAtPoint(Vec2(x, y)); };

    EXPECT_EQ(at(5, 5), NAVY);
    EXPECT_EQ(at(195, 115), NAVY);

    // Clockwise: the top-left quadrant goes to the top right, the top-right one to the bottom right.
    EXPECT_EQ(at(67.5f, 67.5f), RED);
    EXPECT_EQ(at(67.5f, 52.5f), GREEN);
    EXPECT_EQ(at(52.5f, 52.5f), YELLOW);
    EXPECT_EQ(at(52.5f, 67.5f), Color4B(255, 255, 128, 255));  // white, tinted
    EXPECT_EQ(at(77, 60), NAVY);                               // 15 points from the centre is outside

    // Trimmed frame: 8 x 4 sheet pixels untrimmed, the 4 x 2 part placed 3 right and at the bottom.
    EXPECT_EQ(trimmed->getContentSize(), Size(8 / s, 4 / s));
    // Upright on the screen, it is filtered smoothly: the texel centres come out close to the texels.
    EXPECT_TRUE(rtest::near(at(125, 87.5f), RED, 16));
    EXPECT_TRUE(rtest::near(at(125, 82.5f), GREEN, 16));
    EXPECT_EQ(at(108, 82.5f), NAVY);  // inside the untrimmed box, left of the trimmed part
    EXPECT_EQ(at(125, 92.5f), NAVY);  // above it

    // The frame stored a quarter turn clockwise in the sheet shows upright.
    EXPECT_EQ(rotatedInSheet->getContentSize(), Size(2 / s, 4 / s));
    EXPECT_EQ(at(137.5f, 45), BLUE);
    EXPECT_EQ(at(142.5f, 45), CYAN);
    EXPECT_EQ(at(137.5f, 35), YELLOW);
    EXPECT_EQ(at(142.5f, 35), MAGENTA);

    // The child's parent-space box x 10..30, y 0..10 turns to world x 170..180, y 30..50.
    EXPECT_EQ(at(175, 40), Color4B(0, 128, 0, 255));
    EXPECT_EQ(at(190, 65), NAVY);  // where it would be unturned
}

TEST_P(SceneDraw, OpacityAndInvisibilityShowInTheFrame) {
    const float s = GetParam();
    Harness h(Size(100, 50) * s, Size(100, 50), s);
    auto renderer = SdlRenderer::createHeadless(static_cast<int>(100 * s), static_cast<int>(50 * s));
    h.setRenderer(renderer.get());

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    LayerColor* half = LayerColor::create(Color4B(0, 0, 0, 255), 40, 50);
    half->setOpacity(128);
    scene->addChild(half);
    Sprite* hidden = Sprite::create(writeQuadrantPng(rtest::scratchDir(), 20, s));
    hidden->setPosition(70, 25);
    hidden->setVisible(false);
    scene->addChild(hidden);
    Sprite* faded = Sprite::createWithTexture(hidden->getTexture());
    faded->setPosition(70, 25);
    faded->setOpacity(0);
    scene->addChild(faded);
    Director::getInstance()->runWithScene(scene);
    h.step();
    h.drawFrame();

    EXPECT_TRUE(rtest::near(renderer->readPixelAtPoint(Vec2(20, 25)), Color4B(127, 127, 127, 255)));
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(65, 30)), WHITE);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(75, 20)), WHITE);
}

INSTANTIATE_TEST_SUITE_P(ContentScales, SceneDraw, ::testing::Values(1.0f, 2.0f),
                         [](const auto& info) { return info.param == 1.0f ? "scale1" : "scale2"; });

}  // namespace
