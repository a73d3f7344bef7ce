// What the renderer leaves out: blending where the source covers what lies below (an opaque colour, an
// opaque texture at full opacity), drawing where nothing shows (alpha 0, outside the surface), and the
// clear where a full-surface opaque quad comes first. Each case is checked by what the renderer did and by
// the pixels it left, on the software surface and in a window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "RenderSurface.h"
#include "RenderTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

using eng::AffineTransform;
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

// Runs short drawing recipes on a real SdlRenderer and compares what it counted with what it left
// on the surface. Each table row pairs a draw function with the expected counts and one probed
// pixel, and the parameterised test runs each row on both backends. The common thread is that
// beginFrame only notes its clear: the clear is carried out when a draw, a read or a change of
// target needs it, or an opaque quad covering everything takes its place. The last two tests check
// that waiting clear across targets and the opacity a texture derives from its pixels. Textures
// are not released by hand, so tests that make them drain the autorelease pool.
constexpr int W = 32;
constexpr int H = 24;
// The same grey as GREY, in floats for beginFrame. A probe that reads GREY therefore shows the
// clear with nothing drawn over it.
const Color4F GREY_CLEAR(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1);
constexpr Color4B GREY{100, 100, 100, 255};
constexpr Color4B BLUE{0, 0, 255, 255};

// Maps the whole texture onto the rectangle. Texture v runs against y, 1 on the lower edge and 0
// on the upper, so that image row 0 ends up at the top.
TexQuad wholeQuad(float x, float y, float w, float h) {
    return TexQuad{{Vec2(x, y), Vec2(0, 1)},
                   {Vec2(x + w, y), Vec2(1, 1)},
                   {Vec2(x, y + h), Vec2(0, 0)},
                   {Vec2(x + w, y + h), Vec2(1, 0)}};
}

// 4 x 4 texels of (200, 40, 0), all opaque or with one texel of alpha 254.
Texture* orangeTexture(bool opaque) {
    Image image(4, 4, Color4B(200, 40, 0, 255));
    // Alpha 254 is the smallest step away from opaque, and a single such texel must be enough to
    // make the whole texture count as translucent.
    if (!opaque) image.setPixel(3, 3, Color4B(200, 40, 0, 254));
    return Texture::createWithImage(std::move(image));
}

// The table fills this by position: blended, unblended, skipped, clearTaken. A quad that takes the
// place of the clear sets only the flag and adds to none of the three numbers.
struct Counts {
    int blended = 0;
    int unblended = 0;
    int skipped = 0;
    bool clearTaken = false;
};

struct DrawCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::function<void(SdlRenderer&)> draw;
    Counts counts;
    Vec2 probe;  // a pixel (frame pixels from the bottom left) and what it shows after the draws
    Color4B expected;
};

const AffineTransform I = AffineTransform::identity();

// Expected colours follow from the grey of 100 below. Blue at alpha 128, for example, leaves 100 *
// 127 / 255 = 50 of the red and green, and gives 128 + 50 = 178 in blue.
const DrawCase CASES[] = {
    {"OpaqueColourUnblended",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(0, 0, 10, 10), BLUE); },
     {0, 1, 0, false},
     Vec2(5, 5),
     BLUE},
    {"TranslucentColourBlended",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(0, 0, 10, 10), Color4B(0, 0, 255, 128)); },
     {1, 0, 0, false},
     Vec2(5, 5),
     Color4B(50, 50, 178, 255)},
    {"PremultipliedOpaqueColourUnblended",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(0, 0, 10, 10), BLUE, BlendFunc::ALPHA_PREMULTIPLIED); },
     {0, 1, 0, false},
     Vec2(5, 5),
     BLUE},
    {"AdditiveOpaqueTextureStillBlended",
     [](SdlRenderer& r) {
         // Adding needs what lies below even when the source is opaque, so blending must stay on:
         // 200 + 100 is capped at 255, 40 + 100 = 140 and 0 + 100 = 100.
         r.drawTexture(I, *orangeTexture(true), wholeQuad(0, 0, 8, 8), Color4B(255, 255, 255, 255),
                       BlendFunc::ADDITIVE);
     },
     {1, 0, 0, false},
     Vec2(4, 4),
     Color4B(255, 140, 100, 255)},
    {"InvisibleColourSkipped",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(0, 0, W, H), Color4B(0, 0, 255, 0)); },
     {0, 0, 1, false},
     Vec2(5, 5),
     GREY},
    {"InvisibleAdditiveColourSkipped",
     [](SdlRenderer& r) {
         r.drawColorQuad(I, Rect(0, 0, 10, 10), Color4B(0, 0, 255, 0), BlendFunc::ADDITIVE);
     },
     {0, 0, 1, false},
     Vec2(5, 5),
     GREY},
    {"ColourOutsideTheSurfaceSkipped",
     [](SdlRenderer& r) {
         // Sharing an edge is not overlapping: the first quad starts at x = 32, just past the last
         // column, and the second ends at x = 0. The third lies half a pixel above the top and the
         // triangle wholly below the bottom, which makes four skips.
         r.drawColorQuad(I, Rect(W, 0, 10, 10), BLUE);
         r.drawColorQuad(I, Rect(-10, 0, 10, 10), BLUE);
         r.drawColorQuad(I, Rect(0, H + 0.5f, 10, 10), BLUE);
         r.drawTriangles(I, {Vec2(0, -1), Vec2(10, -1), Vec2(0, -8)}, BLUE);
     },
     {0, 0, 4, false},
     Vec2(0, 0),
     GREY},
    {"ColourReachingIntoTheSurfaceDrawn",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(-5, -5, 10, 10), BLUE); },
     {0, 1, 0, false},
     Vec2(2, 2),
     BLUE},
    {"OpaqueTextureUnblended",
     [](SdlRenderer& r) {
         r.drawTexture(I, *orangeTexture(true), wholeQuad(0, 0, 8, 8), Color4B(255, 255, 255, 255),
                       BlendFunc::ALPHA_NON_PREMULTIPLIED);
     },
     {0, 1, 0, false},
     Vec2(4, 4),
     Color4B(200, 40, 0, 255)},
    {"OpaqueTextureTintedUnblended",
     [](SdlRenderer& r) {
         // The tint multiplies each channel, so green becomes 40 * 0 = 0 and red stays 200. With
         // the tint's alpha at 255 the result is still opaque and needs no blending.
         r.drawTexture(I, *orangeTexture(true), wholeQuad(0, 0, 8, 8), Color4B(255, 0, 255, 255),
                       BlendFunc::ALPHA_PREMULTIPLIED);
     },
     {0, 1, 0, false},
     Vec2(4, 4),
     Color4B(200, 0, 0, 255)},
    {"FadedOpaqueTextureBlended",
     [](SdlRenderer& r) {
         // Half opacity makes even an opaque texture blend: red is 200 * 128 / 255 + 100 * 127 /
         // 255 = 150, green 20 + 50 = 70 and blue 0 + 50 = 50.
         r.drawTexture(I, *orangeTexture(true), wholeQuad(0, 0, 8, 8), Color4B(255, 255, 255, 128),
                       BlendFunc::ALPHA_NON_PREMULTIPLIED);
     },
     {1, 0, 0, false},
     Vec2(4, 4),
     Color4B(150, 70, 50, 255)},
    {"TextureWithOneTranslucentTexelBlended",
     [](SdlRenderer& r) {
         // The translucent texel shows at the lower right, x 6 to 8 and y 0 to 2. The probe at (1,
         // 1) lies on an opaque one, yet the draw counts as blended, because the choice is made
         // for the whole texture.
         r.drawTexture(I, *orangeTexture(false), wholeQuad(0, 0, 8, 8), Color4B(255, 255, 255, 255),
                       BlendFunc::ALPHA_NON_PREMULTIPLIED);
     },
     {1, 0, 0, false},
     Vec2(1, 1),
     Color4B(200, 40, 0, 255)},
    {"InvisibleTextureSkipped",
     [](SdlRenderer& r) {
         // Two separate reasons to skip: this one has a tint of alpha 0, the next is fully opaque
         // but starts at x = 33, outside the 32 columns.
         r.drawTexture(I, *orangeTexture(true), wholeQuad(0, 0, 8, 8), Color4B(255, 255, 255, 0),
                       BlendFunc::ALPHA_PREMULTIPLIED);
         r.drawTexture(I, *orangeTexture(true), wholeQuad(W + 1, 0, 8, 8), Color4B(255, 255, 255, 255),
                       BlendFunc::ALPHA_PREMULTIPLIED);
     },
     {0, 0, 2, false},
     Vec2(4, 4),
     GREY},
    {"FullSurfaceOpaqueColourFirstIsTheClear",
     [](SdlRenderer& r) {
         // Overhangs the surface by 2 on each side, which still covers it all. The one blended
         // draw counted is the white quad after it.
         r.drawColorQuad(I, Rect(-2, -2, W + 4, H + 4), BLUE);
         r.drawColorQuad(I, Rect(0, 0, 10, 10), Color4B(255, 255, 255, 128));
     },
     {1, 0, 0, true},
     Vec2(20, 20),
     BLUE},
    {"FullSurfaceOpaqueColourLaterIsDrawn",
     [](SdlRenderer& r) {
         // This draw needs the grey clear beneath it, so the clear is no longer waiting when the
         // covering quad arrives, and that quad is drawn as an ordinary one.
         r.drawColorQuad(I, Rect(0, 0, 10, 10), Color4B(255, 255, 255, 128));
         r.drawColorQuad(I, Rect(0, 0, W, H), BLUE);
     },
     {1, 1, 0, false},
     Vec2(5, 5),
     BLUE},
    {"FullSurfaceTranslucentColourBlendsOverTheClear",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(0, 0, W, H), Color4B(0, 0, 255, 128)); },
     {1, 0, 0, false},
     Vec2(20, 20),
     Color4B(50, 50, 178, 255)},
    {"ColourShortOfTheSurfaceIsNoClear",
     [](SdlRenderer& r) { r.drawColorQuad(I, Rect(0, 0, W, H - 1), BLUE); },
     {0, 1, 0, false},
     Vec2(5, H - 1),
     GREY},
    {"AnInvisibleQuadLeavesTheClearWaiting",
     [](SdlRenderer& r) {
         // A skipped quad must not use up the clear, even one that covers the surface; the blue
         // quad after it can then still take its place.
         r.drawColorQuad(I, Rect(0, 0, W, H), Color4B(0, 0, 0, 0));
         r.drawColorQuad(I, Rect(0, 0, W, H), BLUE);
     },
     {0, 0, 1, true},
     Vec2(5, 5),
     BLUE},
};

class OpaqueDrawTest : public ::testing::TestWithParam<std::tuple<Backend, DrawCase>> {
protected:
    // Runs after the test body, whose local Surface and renderer are gone by then.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

TEST_P(OpaqueDrawTest, DoesOnlyWhatShows) {
    const auto& [backend, c] = GetParam();
    Surface surface(backend, W, H);
    ASSERT_TRUE(surface.renderer);
    SdlRenderer& r = *surface.renderer;
    r.beginFrame(GREY_CLEAR);
    c.draw(r);
    const SdlRenderer::DrawCounts& got = r.getDrawCounts();
    // The counts are compared before the pixel is read, since reading carries out a clear that is
    // still waiting.
    EXPECT_EQ(got.blended, c.counts.blended);
    EXPECT_EQ(got.unblended, c.counts.unblended);
    EXPECT_EQ(got.skipped, c.counts.skipped);
    EXPECT_EQ(got.clearTaken, c.counts.clearTaken);
    // Probes count rows from the bottom and readPixel from the top: y = 5 reads row 24 - 1 - 5 =
    // 18. The probe at y = H - 1 reads row 0, the one row that a quad of height H - 1 leaves
    // uncovered.
    Color4B pixel = r.readPixel(static_cast<int>(c.probe.x), H - 1 - static_cast<int>(c.probe.y));
    Color4B want = c.expected;
    if (backend == Backend::Window) want.a = pixel.a;  // a window's frame may have no alpha
    EXPECT_TRUE(rtest::near(pixel, want, 3));
    r.endFrame();
}

INSTANTIATE_TEST_SUITE_P(Cases, OpaqueDrawTest,
                         ::testing::Combine(::testing::Values(Backend::Headless, Backend::Window),
                                            ::testing::ValuesIn(CASES)),
                         [](const auto& info) {
                             return backendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// The clear that waits is done before anything reads the frame or drawing moves to a target.
TEST(OpaqueDrawClear, AWaitingClearIsDoneBeforeReadsAndTargets) {
    auto r = SdlRenderer::createHeadless(W, H);
    ASSERT_TRUE(r);
    r->beginFrame(Color4F(1, 0, 0, 1));
    // The invisible quad is skipped, so the red clear is still waiting when readPixel asks for a
    // pixel.
    r->drawColorQuad(I, Rect(0, 0, W, H), Color4B(0, 0, 0, 0));
    EXPECT_EQ(r->readPixel(3, 3), Color4B(255, 0, 0, 255));

    r->beginFrame(Color4F(0, 1, 0, 1));
    SDL_Texture* target = r->createTarget(8, 8);
    ASSERT_TRUE(target);
    // Nothing has been drawn in the green frame yet. The switch has to carry out its clear first,
    // or the green would be lost or land in the target.
    ASSERT_TRUE(r->setTarget(target));
    const AffineTransform frameView = r->getViewTransform();
    r->setViewTransform(I);  // target pixels as points, as render textures draw
    r->beginFrame(Color4F(0, 0, 0, 0));
    r->drawColorQuad(I, Rect(0, 0, 8, 8), BLUE);
    EXPECT_TRUE(r->getDrawCounts().clearTaken) << "a target's own clear takes its covering quad too";
    EXPECT_EQ(r->readPixel(1, 1), BLUE);
    // Drawing goes back to the frame before the target is destroyed, so the target is not in use
    // at that point.
    ASSERT_TRUE(r->setTarget(nullptr));
    r->setViewTransform(frameView);
    EXPECT_EQ(r->readPixel(3, 3), Color4B(0, 255, 0, 255)) << "the frame's clear, done when the target came";
    r->destroyTarget(target);
}

// Opacity is a property of the pixels, decided whenever they are set.
TEST(TextureOpacity, FollowsThePixels) {
    Texture* opaque = orangeTexture(true);
    Texture* translucent = orangeTexture(false);
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(translucent->isOpaque());
    // New pixels turn the answer round in both directions, so it cannot be a flag fixed at
    // creation or one that only ever drops.
    opaque->updateImage(Image(4, 4, Color4B(0, 0, 0, 0)));
    EXPECT_FALSE(opaque->isOpaque());
    translucent->updateImage(Image(4, 4, Color4B(9, 9, 9, 255)));
    EXPECT_TRUE(translucent->isOpaque());
    eng::AutoreleasePool::current().drain();
}

}  // namespace
