// The SDL renderer on its own: the view mapping, textured quads (orientation, transform, tint, opacity),
// blend functions, native texture copies, offscreen targets, frame read-back and debug primitives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "RenderSurface.h"
#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

using eng::AffineTransform;
using eng::BlendFactor;
using eng::BlendFunc;
using eng::Color4B;
using eng::Color4F;
using eng::Image;
using eng::Rect;
using eng::SdlRenderer;
using eng::TexQuad;
using eng::Texture;
using eng::Vec2;
using rtest::Backend;
using rtest::backendName;
using rtest::Surface;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
constexpr Color4B BLACK{0, 0, 0, 255};

// 2 x 2: red, green on the top row; blue, white below.
Image quadrants() {
    Image image(2, 2);
    image.setPixel(0, 0, RED);
    image.setPixel(1, 0, GREEN);
    image.setPixel(0, 1, BLUE);
    image.setPixel(1, 1, WHITE);
    return image;
}

// The whole texture on the rectangle (0, 0, w, h) of node space.
TexQuad wholeQuad(float w, float h) {
    // Corners run bottom-left, bottom-right, top-left, top-right. Node y runs up while texture v
    // runs down from the image's first row, so y 0 carries v 1 and row 0 shows at the top.
    return TexQuad{{Vec2(0, 0), Vec2(0, 1)},
                   {Vec2(w, 0), Vec2(1, 1)},
                   {Vec2(0, h), Vec2(0, 0)},
                   {Vec2(w, h), Vec2(1, 0)}};
}

// Tests on this fixture share one setup: a 64 x 48 software frame, already cleared to opaque
// black. Those that draw without calling beginFrame themselves rely on that clear for their BLACK
// checks.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SdlRenderer::createHeadless(64, 48);
        ASSERT_TRUE(renderer);
        renderer->beginFrame(Color4F(0, 0, 0, 1));
    }
    // TearDown runs before the fixture's members are destroyed, so textures left in the pool go
    // while the renderer still exists.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }

    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, HeadlessStartsWithPointsAsPixelsFromTheBottomLeft) {
    EXPECT_EQ(renderer->getFrameSize(), eng::Size(64, 48));
    EXPECT_TRUE(renderer->isSoftware());
    renderer->beginFrame(Color4F(0, 0, 1, 1));
    // With y up and 48 rows, points y 0..5 land on rows 43..47. Row 40 lies at y 7.5, above the
    // rectangle.
    renderer->drawColorQuad(AffineTransform::identity(), Rect(0, 0, 10, 5), RED);
    renderer->endFrame();
    EXPECT_EQ(renderer->readPixel(2, 47), RED);  // bottom-left corner of the frame
    EXPECT_EQ(renderer->readPixel(2, 40), BLUE);
    // Point 9.5 is the centre of the last covered column and 10.5 the centre of the first one
    // outside, so an edge off by one pixel fails here.
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(9.5f, 4.5f)), RED);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(10.5f, 2)), BLUE);
    // Reading outside the frame gives transparent black instead of failing. Column 64 is one past
    // the last, 63.
    EXPECT_EQ(renderer->readPixel(-1, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(renderer->readPixel(64, 0), Color4B(0, 0, 0, 0));
}

TEST_F(SdlRendererTest, TheViewTransformMapsDesignPointsToPixels) {
    // Design 32 x 24 shown at scale 2, as the no-border mapping gives for this frame.
    renderer->setViewTransform(AffineTransform{2, 0, 0, -2, 0, 48});
    renderer->drawColorQuad(AffineTransform::identity(), Rect(4, 4, 4, 4), GREEN);
    EXPECT_EQ(renderer->readPixel(9, 39), GREEN);   // point (4.5, 4.5)
    EXPECT_EQ(renderer->readPixel(15, 33), GREEN);  // point (7.5, 7.5)
    EXPECT_EQ(renderer->readPixel(17, 39), BLACK);  // point (8.5, 4.5)
    // Reading by point goes through the same view transform as drawing: (6, 6) reads pixel (12,
    // 36).
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(6, 6)), GREEN);
}

// One placement of the quad. The name becomes part of the test's name, and smooth false switches
// the texture to nearest-texel filtering.
struct TransformCase {
    const char* name;
    AffineTransform toWorld;
    bool smooth;
};

class SdlRendererTransform : public ::testing::TestWithParam<std::tuple<Backend, TransformCase>> {};

// The whole 2 x 2 texture on a 20 x 20 quad: each quadrant's centre, carried by the transform, shows that
// quadrant's texel (row 0 at the top of the quad), on the rectangle-copy and on the triangle path alike.
TEST_P(SdlRendererTransform, EachQuadrantLandsWhereTheTransformPutsIt) {
    const TransformCase& c = std::get<1>(GetParam());
    // The surface owns the renderer for the chosen backend, so the raw pointer below is good only
    // while the surface is in scope.
    Surface surface(std::get<0>(GetParam()), 64, 64);
    SdlRenderer* renderer = surface.renderer.get();
    ASSERT_TRUE(renderer);
    Texture* texture = Texture::createWithImage(quadrants());
    // Smooth cases keep the filter the texture was created with.
    if (!c.smooth) texture->setAliasTexParameters();
    renderer->beginFrame(Color4F(0, 0, 0, 1));
    renderer->drawTexture(c.toWorld, *texture, wholeQuad(20, 20), WHITE, BlendFunc::ALPHA_PREMULTIPLIED);
    // Smooth filtering blends near the quadrant edges only, so sample a little off the centres outward.
    const Vec2 at[4] = {Vec2(4, 16), Vec2(16, 16), Vec2(4, 4), Vec2(16, 4)};
    const Color4B want[4] = {RED, GREEN, BLUE, WHITE};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(rtest::near(renderer->readPixelAtPoint(c.toWorld.apply(at[i])), want[i], 8))
            << "quadrant " << i;
    // This point is 2 units past the quad's right edge and must stay background. A new transform
    // has to keep it inside the 64 x 64 frame, because a read outside does not return BLACK.
    EXPECT_EQ(renderer->readPixelAtPoint(c.toWorld.apply(Vec2(22, 10))), BLACK);
    // This suite does not use the fixture above, so it drains the pool itself, while the surface
    // and its renderer are still alive.
    eng::AutoreleasePool::current().drain();
}

// In the chains below the last call acts on the point first. For mirroredX, x 0..20 is negated and
// then moved by 40, giving 40..20. With the translation applied first, the quad would end up at
// negative x, outside the frame.
const AffineTransform kId = AffineTransform::identity();
INSTANTIATE_TEST_SUITE_P(
    Transforms, SdlRendererTransform,
    ::testing::Combine(
        ::testing::Values(Backend::Headless, Backend::Window),
        ::testing::Values(
            TransformCase{"moved", kId.translate(10, 20), false},
            TransformCase{"movedSmooth", kId.translate(10, 20), true},
            TransformCase{"scaled", kId.translate(4, 4).scale(2.5f, 1.5f), false},
            TransformCase{"mirroredX", kId.translate(40, 10).scale(-1, 1), false},
            TransformCase{"mirroredY", kId.translate(10, 40).scale(1, -1), true},
            TransformCase{"quarterTurn", kId.translate(40, 4).rotate(static_cast<float>(M_PI / 2)), false},
            TransformCase{"turned30", kId.translate(32, 10).rotate(static_cast<float>(M_PI / 6)), false},
            TransformCase{"turnedAndSheared",
                          kId.translate(20, 8).rotate(-0.4f).scale(1.4f, 0.9f).rotate(0.3f), true})),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs each name to be
        // unique, hence the plain case names joined to the backend's name.
        return backendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// The filter is handed to SDL only when it changes, so each change between draws must still show.
TEST_F(SdlRendererTest, AFilterChangeBetweenDrawsOfOneTextureShows) {
    Image pair(2, 1);
    pair.setPixel(0, 0, RED);
    pair.setPixel(1, 0, BLUE);
    Texture* texture = Texture::createWithImage(pair);
    // Each call clears the frame and draws again, so the pixel it returns shows the filter set
    // just before the call. The texels meet at x 20, so nearest filtering at 17.5 is still red.
    // With smooth filtering the texel centres are at 10 and 30, so blue weighs (17.5 - 10) / 20 =
    // 0.375: about 159 red and 96 blue.
    const auto middleLeft = [&] {
        renderer->beginFrame(Color4F(0, 0, 0, 1));
        renderer->drawTexture(AffineTransform::identity(), *texture, wholeQuad(40, 10), WHITE,
                              BlendFunc::ALPHA_PREMULTIPLIED);
        return renderer->readPixelAtPoint(Vec2(17.5f, 5));
    };
    texture->setAliasTexParameters();
    EXPECT_EQ(middleLeft(), RED);
    texture->setAntiAliasTexParameters();
    const Color4B smooth = middleLeft();
    EXPECT_GT(smooth.b, 0) << "smooth filtering blends towards the blue texel";
    EXPECT_GT(smooth.r, smooth.b);
    // Going back to the first filter checks that a change is noticed in both directions.
    texture->setAliasTexParameters();
    EXPECT_EQ(middleLeft(), RED);
}

TEST_F(SdlRendererTest, TintAndOpacityMultiplyTheTexels) {
    // A white texel makes the result equal to the tint itself.
    Image white(1, 1, WHITE);
    Texture* texture = Texture::createWithImage(white);
    renderer->beginFrame(Color4F(0, 0, 0, 1));
    renderer->drawTexture(AffineTransform::identity(), *texture, wholeQuad(10, 10), Color4B(255, 128, 0, 255),
                          BlendFunc::ALPHA_PREMULTIPLIED);
    // Opacity 128 over black leaves 255 x 128 / 255 = 128 of the blue. The quad is moved 20 to the
    // right so that it does not overlap the first.
    renderer->drawTexture(AffineTransform::identity().translate(20, 0), *texture, wholeQuad(10, 10),
                          Color4B(0, 0, 255, 128), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(rtest::near(renderer->readPixelAtPoint(Vec2(5, 5)), Color4B(255, 128, 0, 255)));
    EXPECT_TRUE(rtest::near(renderer->readPixelAtPoint(Vec2(25, 5)), Color4B(0, 0, 128, 255)));
}

// One blend of a single texel over grey. The table below fills the fields by position, so the two
// with defaults stay last and most rows can leave them out.
struct BlendCase {
    const char* name;
    bool premultipliedTexture;
    BlendFunc blend;
    Color4B expected;                   // over a (100, 100, 100) background
    Color4B texel{0, 255, 0, 128};      // before premultiplying
    Color4B color{255, 255, 255, 255};  // tint and opacity of the draw
};

class SdlRendererBlend : public ::testing::TestWithParam<std::tuple<Backend, BlendCase>> {};

TEST_P(SdlRendererBlend, TexelOverGrey) {
    const BlendCase& c = std::get<1>(GetParam());
    Surface surface(std::get<0>(GetParam()), 16, 16);
    SdlRenderer* renderer = surface.renderer.get();
    ASSERT_TRUE(renderer);
    Image texel(1, 1, c.texel);
    // Turns the default texel (0, 255, 0, 128) into (0, 128, 0, 128).
    if (c.premultipliedTexture) texel.premultiply();
    Texture* texture = Texture::createWithImage(texel);
    // Dividing by 255 makes the cleared background come out as byte value 100, the figure the
    // expected colours are worked out from.
    renderer->beginFrame(Color4F(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1));
    renderer->drawTexture(AffineTransform::identity(), *texture, wholeQuad(16, 16), c.color, c.blend);
    Color4B got = renderer->readPixel(8, 8);
    Color4B want = c.expected;
    if (std::get<0>(GetParam()) == Backend::Window) want.a = got.a;  // a window's frame may have no alpha
    EXPECT_TRUE(rtest::near(got, want, 3));
    eng::AutoreleasePool::current().drain();
}

// Half-opaque green over 100 grey keeps 100 x 127 / 255 = 50 of the background and adds 128 green,
// giving (50, 178, 50). Additive keeps all the background: 100 + 128 = 228. The copy replaces it,
// alpha included. In the last row opacity must reach the colour once only: applied twice, green
// would be about 64 + 50 = 114 instead of 178.
INSTANTIATE_TEST_SUITE_P(
    Functions, SdlRendererBlend,
    ::testing::Combine(
        ::testing::Values(Backend::Headless, Backend::Window),
        ::testing::Values(
            BlendCase{"premultiplied", true, BlendFunc::ALPHA_PREMULTIPLIED, {50, 178, 50, 255}},
            BlendCase{"straight", false, BlendFunc::ALPHA_NON_PREMULTIPLIED, {50, 178, 50, 255}},
            BlendCase{"additive", false, BlendFunc::ADDITIVE, {100, 228, 100, 255}},
            BlendCase{"premultipliedAdditive",
                      true,
                      BlendFunc{BlendFactor::One, BlendFactor::One},
                      {100, 228, 100, 255}},
            BlendCase{"opaqueCopy", false, BlendFunc{BlendFactor::One, BlendFactor::Zero}, {0, 255, 0, 128}},
            // Opacity fades the same way whichever alpha kind the blend function expects.
            BlendCase{"premultipliedFaded",
                      true,
                      BlendFunc::ALPHA_PREMULTIPLIED,
                      {50, 178, 50, 255},
                      {0, 255, 0, 255},
                      {255, 255, 255, 128}},
            BlendCase{"premultipliedFadedStraightBlend",
                      true,
                      BlendFunc::ALPHA_NON_PREMULTIPLIED,
                      {50, 178, 50, 255},
                      {0, 255, 0, 255},
                      {255, 255, 255, 128}})),
    [](const auto& info) {
        return backendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// Black at opacity 128 over white leaves 255 x 127 / 255 = 127, first with the default blend
// function and then with the premultiplied one.
TEST_F(SdlRendererTest, ColourQuadsBlendTheirAlpha) {
    renderer->beginFrame(Color4F(1, 1, 1, 1));
    renderer->drawColorQuad(AffineTransform::identity(), Rect(0, 0, 10, 10), Color4B(0, 0, 0, 128));
    renderer->drawColorQuad(AffineTransform::identity(), Rect(20, 0, 10, 10), Color4B(0, 0, 0, 128),
                            BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(rtest::near(renderer->readPixelAtPoint(Vec2(5, 5)), Color4B(127, 127, 127, 255)));
    // The colour is read as straight and premultiplied for a source factor of one.
    EXPECT_TRUE(rtest::near(renderer->readPixelAtPoint(Vec2(25, 5)), Color4B(127, 127, 127, 255)));
}

TEST_F(SdlRendererTest, NativeCopiesFollowTheirTexturesPixelsAndLife) {
    Texture* texture = Texture::createWithImage(Image(1, 1, RED));
    // After the drain this reference is the only one left, so the release at the end destroys the
    // texture at once. Without the drain the pool would keep it alive and the last count would not
    // drop to 0.
    texture->retain();
    eng::AutoreleasePool::current().drain();
    renderer->drawTexture(AffineTransform::identity(), *texture, wholeQuad(10, 10), WHITE,
                          BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(5, 5)), RED);
    // The first draw has made one native copy.
    EXPECT_EQ(renderer->getNativeTextureCount(), 1u);

    // New pixels of the same size must show at the next draw. The count staying at 1 shows that no
    // outdated copy is kept beside the current one.
    texture->updateImage(Image(1, 1, BLUE));
    renderer->drawTexture(AffineTransform::identity(), *texture, wholeQuad(10, 10), WHITE,
                          BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(5, 5)), BLUE);
    EXPECT_EQ(renderer->getNativeTextureCount(), 1u);

    {
        // The inner scope limits the capture to the refused update.
        rtest::LogCapture logs;
        texture->updateImage(Image(2, 2, GREEN));  // a different size is refused
        EXPECT_TRUE(logs.contains("do not fit"));
    }
    // The refusal leaves the earlier pixels in place.
    EXPECT_EQ(texture->getImage().getPixel(0, 0), BLUE);

    texture->release();
    // The native copy goes with its texture, without waiting for another draw or frame.
    EXPECT_EQ(renderer->getNativeTextureCount(), 0u);
}

TEST_F(SdlRendererTest, TargetsTakeTheDrawingAndReadBackOnTheirOwn) {
    SDL_Texture* target = renderer->createTarget(8, 4);
    ASSERT_TRUE(target);
    // From here until setTarget(nullptr), drawing, clearing, frame size and pixel reads all
    // concern the target.
    ASSERT_TRUE(renderer->setTarget(target));
    EXPECT_EQ(renderer->getFrameSize(), eng::Size(8, 4));
    // With an identity view, points are the target's pixels and y runs down.
    renderer->setViewTransform(AffineTransform::identity());
    renderer->beginFrame(Color4F(1, 1, 1, 0));
    renderer->drawColorQuad(AffineTransform::identity(), Rect(0, 0, 4, 2), RED);
    EXPECT_EQ(renderer->readPixel(1, 1), RED);  // point y 0..2 are rows 0..1: no flip in the target
    // The clear colour's zero alpha survives in the target, so a target can hold a transparent
    // picture.
    EXPECT_EQ(renderer->readPixel(6, 3), Color4B(255, 255, 255, 0));
    ASSERT_TRUE(renderer->setTarget(nullptr));
    EXPECT_EQ(renderer->getFrameSize(), eng::Size(64, 48));
    // Still black from SetUp: neither the white clear nor the red quad reached the main frame.
    EXPECT_EQ(renderer->readPixel(1, 1), BLACK);
    // The target is destroyed only after the renderer has stopped drawing into it, and while the
    // renderer still exists.
    renderer->destroyTarget(target);
}

TEST_F(SdlRendererTest, SavedFrameReadsBackAsTheFrame) {
    renderer->beginFrame(Color4F(0.2f, 0.4f, 0.6f, 1));
    renderer->drawColorQuad(AffineTransform::identity(), Rect(0, 0, 30, 20), RED);
    renderer->endFrame();
    std::string path = rtest::scratchDir() + "frame.png";
    ASSERT_TRUE(renderer->saveFrame(path));
    Image saved;
    ASSERT_TRUE(saved.loadFile(path));
    Image frame = renderer->readFrame();
    ASSERT_EQ(saved.getWidth(), 64);
    ASSERT_EQ(saved.getHeight(), 48);
    // Image rows count from the top, so the quad at the bottom left of the frame is at row 47. The
    // corner (63, 0) shows the clear colour: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    EXPECT_EQ(saved.getPixel(0, 47), RED);
    EXPECT_EQ(saved.getPixel(63, 0), Color4B(51, 102, 153, 255));
    // A sparse grid of 7 rows by 13 columns, 91 points, compares the file with the frame.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 5) EXPECT_EQ(saved.getPixel(x, y), frame.getPixel(x, y));
}

TEST_F(SdlRendererTest, DebugPrimitivesCoverTheirShapes) {
    const Color4F yellow(1, 1, 0, 1);
    const Color4B YELLOW(255, 255, 0, 255);
    // The long side runs along x + y = 20. The point (15, 15) is inside the triangle's bounding
    // box but beyond that side, so filling the box would fail. All shapes in this test share one
    // frame and are placed apart from each other.
    renderer->drawSolidPoly(AffineTransform::identity(), {Vec2(2, 2), Vec2(18, 2), Vec2(2, 18)}, yellow);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(5, 5)), YELLOW);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(15, 15)), BLACK);

    // The second probe is 4 points off the line, more than the 3 passed in.
    renderer->drawSegment(AffineTransform::identity(), Vec2(30, 10.5f), Vec2(60, 10.5f), yellow, 3);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(45, 10.5f)), YELLOW);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(45, 14.5f)), BLACK);

    // With 32 segments a corner falls every 11.25 degrees, so the eighth is exactly at the top,
    // (40, 42.5), where the outline is probed. The point 4 above the centre touches neither
    // outline nor radius, which shows that the circle is not filled.
    renderer->drawCircle(AffineTransform::identity(), Vec2(40, 32.5f), 10, 0, 32, true, yellow);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(40, 42.5f)), YELLOW);  // on the outline
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(45, 32.5f)), YELLOW);  // on the radius to angle 0
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(40, 36.5f)), BLACK);   // inside

    // The second probe is 8 from the centre, outside the radius of 6.
    renderer->drawSolidCircle(AffineTransform::identity(), Vec2(10, 35), 6, 24, yellow);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(10, 35)), YELLOW);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(10, 43)), BLACK);

    renderer->drawPoint(AffineTransform::identity(), Vec2(60.5f, 44.5f), 3, Color4F(0, 1, 0, 1));
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(60.5f, 44.5f)), GREEN);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(55.5f, 44.5f)), BLACK);
}

TEST(SdlRendererCreate, BadSizesAndMissingWindowsGiveNoRenderer) {
    rtest::LogCapture logs;
    // A zero or negative side and a null window each give a null renderer, so callers have to
    // check the result.
    EXPECT_EQ(SdlRenderer::createHeadless(0, 10), nullptr);
    EXPECT_EQ(SdlRenderer::createHeadless(10, -1), nullptr);
    EXPECT_EQ(SdlRenderer::createForWindow(nullptr), nullptr);
    EXPECT_TRUE(logs.contains("SdlRenderer"));
}

TEST(SdlRendererCreate, DrawsIntoAWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 40, 30, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // The enclosing scope destroys the renderer before the window it draws into.
        auto renderer = SdlRenderer::createForWindow(window, false);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->getFrameSize(), eng::Size(40, 30));
        renderer->beginFrame(Color4F(0, 0, 0, 1));
        renderer->drawColorQuad(AffineTransform::identity(), Rect(0, 0, 20, 15), GREEN);
        // The pixels are read before endFrame, since SDL promises nothing about a window's back
        // buffer once it has been presented. The quad covers the bottom-left quarter of the 40 x
        // 30 window.
        EXPECT_EQ(renderer->readPixelAtPoint(Vec2(5, 5)), GREEN);
        EXPECT_EQ(renderer->readPixelAtPoint(Vec2(30, 20)), BLACK);
        renderer->endFrame();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
