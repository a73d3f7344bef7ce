// Sprites: the factories and their failures, content size, blend defaults, frames, flips and texture
// lifetime; and the frame animation action that drives them.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionSequence.h"
#include "engine/action/Animate.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace eng;

namespace {

// Checks sprites through real engine objects: a fixture points file lookups at the fixture
// pictures, and tests put nodes on stage, step frames and, where pixels matter, draw into a
// headless renderer and read them back. The animation tests extend that fixture with a sprite on
// stage and three one-texel frames, and tell which frame is up by comparing pointers. Search
// paths, frame cache and texture cache are singletons shared by the tests, so teardown puts them
// back. Factories hand out objects owned by the autorelease pool, so whatever must outlive a drain
// has to be retained or held by a parent.
constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};

// One texel per colour in a row.
Texture* strip(const std::vector<Color4B>& colours, bool premultiplied = true) {
    Image image(static_cast<int>(colours.size()), 1);
    for (size_t i = 0; i < colours.size(); ++i) image.setPixel(static_cast<int>(i), 0, colours[i]);
    // The colours used here are opaque, so premultiplying leaves their bytes alone; what changes
    // is the alpha kind the texture reports, from which sprites pick their default blend.
    if (premultiplied) image.premultiply();
    return Texture::createWithImage(image);
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved because the paths live in a singleton; TearDown hands them back, or later tests
        // would look up their files in this folder.
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({std::string(WRIMBLE_FIXTURES_DIR) + "/engine_render/"});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        // Both caches outlive the test, so frames or textures left in them could satisfy a lookup
        // in the next one.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    // Runs `node` in a scene of its own.
    void stage(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        // A scene given to runWithScene enters at the frame boundary, so without this step the
        // node would not be running yet. One frame has therefore passed when stage returns.
        harness.step();
    }
    Harness harness{Size(100, 100), Size(100, 100), 1};
    std::vector<std::string> searchPaths;
};

TEST_F(SpriteTest, AnEmptySpriteDrawsNothingButRunsLikeAnyNode) {
    Sprite* empty = Sprite::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    int calls = 0;
    empty->schedule([&](float) { ++calls; }, "tick");
    // One counter tells both kinds of work apart: the action adds 100 and each tick adds 1. After
    // the three frames stepped, 102 needs the action and at least two ticks.
    empty->runAction(CallFunc::create([&] { calls += 100; }));
    stage(empty);
    harness.step(2);
    EXPECT_GE(calls, 102);

    auto renderer = SdlRenderer::createHeadless(100, 100);
    harness.setRenderer(renderer.get());
    empty->setPosition(50, 50);
    harness.drawFrame();
    // Opaque black is the bare background, read at the very spot where the sprite stands.
    EXPECT_EQ(renderer->readPixel(50, 50), Color4B(0, 0, 0, 255));
}

TEST_F(SpriteTest, FactoriesFailWithoutTheirPicture) {
    rtest::LogCapture logs;
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create(rtest::fixture("damaged.png")), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Counted after the four failures above, which may log; the lookup by frame name must then add
    // no line of its own.
    size_t logged = logs.lines.size();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(logs.lines.size(), logged);  // callers log a missing frame themselves
}

TEST_F(SpriteTest, FileSpritesShareTheCachedTextureAndSizeInPoints) {
    Sprite* byName = Sprite::create("rgba.png");
    Sprite* byPath = Sprite::create(rtest::fixture("rgba.png"));
    ASSERT_TRUE(byName && byPath);
    // Pointer equality shows that a bare name and a full path to the same file end at one cache
    // entry, not at two equal textures.
    EXPECT_EQ(byName->getTexture(), byPath->getTexture());
    EXPECT_EQ(byName->getContentSize(), Size(2, 2));
    EXPECT_EQ(byName->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(byName->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    AutoreleasePool::current().drain();  // byPath is gone, byName is not held either
    byName = Sprite::create("rgba.png");
    // Takes the sprite out of the pool's hands, so that the drain below leaves it alive as the
    // texture's holder.
    byName->retain();
    Texture* texture = byName->getTexture();
    AutoreleasePool::current().drain();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("rgba.png"), texture);  // held by the sprite
    // Drops the last reference to the sprite and with it the sprite's hold on the texture, so the
    // next sweep finds nothing in use and empties the cache.
    byName->release();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(SpriteTest, BlendFollowsTheTexturesAlphaKindWhenTheTextureChanges) {
    Texture* straight = strip({RED}, false);
    Texture* premultiplied = strip({GREEN}, true);
    Sprite* sprite = Sprite::createWithTexture(straight);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Additive is neither of the two defaults, so reading it back later proves that the blend was
    // kept and not worked out afresh.
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    sprite->setSpriteFrame(SpriteFrame::create(straight, Rect(0, 0, 1, 1)));  // same texture: kept
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
    // A different texture resets the blend to the default for its alpha kind, even over one set by
    // hand; a caller who wants additive must set it again afterwards.
    sprite->setTexture(premultiplied);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(SpriteTest, FramesSetTheContentSizeAndKeepTheAnchor) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
    // Away from the default (0.5, 0.5), so an anchor reset by the frame change would show.
    sprite->setAnchorPoint(Vec2(0.2f, 0.7f));
    ASSERT_TRUE(sprite->setSpriteFrame("a.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));  // the untrimmed size
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.2f, 0.7f));
    // An unknown name reports false and leaves the sprite as it was, still on a.png.
    EXPECT_FALSE(sprite->setSpriteFrame("nope.png"));
    EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"));
    // Null is allowed here and empties the sprite: texture gone, size zero. The literal selects
    // the pointer overload, as a null pointer conversion ranks above building a string.
    sprite->setSpriteFrame(nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, TheQuadPlacesTheTrimmedPartAndMirrorsWithTheFlips) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");  // 8 x 4 box, 4 x 2 part at (3, 0)
    struct Case {
        bool flipX, flipY;
        Rect part;    // where the part sits in the box
        float uLeft;  // u at the quad's left edge
        float vTop;   // v at the quad's top edge
    };
    // Flips mirror the part within the whole 8 x 4 box, not about its own middle: across, the left
    // edge goes from 3 to 8 - 3 - 4 = 1; up and down, the bottom goes from 0 to 4 - 0 - 2 = 2. The
    // texture edges swap too, so the left u turns from 0 to 0.5 and the top v from 0 to 0.25.
    const Case cases[] = {{false, false, Rect(3, 0, 4, 2), 0, 0},
                          {true, false, Rect(1, 0, 4, 2), 0.5f, 0},
                          {false, true, Rect(3, 2, 4, 2), 0, 0.25f},
                          {true, true, Rect(1, 2, 4, 2), 0.5f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        // Both flips are set in each round, so no case inherits a flip from the one before.
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        TexQuad q = sprite->getQuad();
        // Corner names stay with the position on screen: bl is the lower left corner even when
        // flipped, and only the texture coordinates trade sides.
        EXPECT_EQ(q.bl.pos, Vec2(c.part.getMinX(), c.part.getMinY()));
        EXPECT_EQ(q.tr.pos, Vec2(c.part.getMaxX(), c.part.getMaxY()));
        EXPECT_EQ(q.tl.uv.x, c.uLeft);
        EXPECT_EQ(q.tl.uv.y, c.vTop);
    }
}

TEST_F(SpriteTest, FlippedSpritesDrawMirrored) {
    auto renderer = SdlRenderer::createHeadless(100, 100);
    harness.setRenderer(renderer.get());
    Texture* texture = strip({RED, GREEN});
    texture->setAliasTexParameters();  // two texels stretched: smooth filtering would blend them
    Node* root = Node::create();
    Sprite* plain = Sprite::createWithTexture(texture);
    Sprite* flipped = Sprite::createWithTexture(texture);
    for (Sprite* s : {plain, flipped}) {
        // The 2 x 1 sprite becomes 40 x 20 around its centre. At x = 30 it spans 10 to 50 with the
        // colours meeting at 30, so the samples at 25 and 35 fall on either side of the seam.
        s->setScale(20);
        root->addChild(s);
    }
    plain->setPosition(30, 70);
    flipped->setPosition(30, 30);
    flipped->setFlippedX(true);
    stage(root);
    harness.drawFrame();
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(25, 70)), RED);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(35, 70)), GREEN);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(25, 30)), GREEN);
    EXPECT_EQ(renderer->readPixelAtPoint(Vec2(35, 30)), RED);
}

// --- frame animation

class AnimateTest : public SpriteTest {
protected:
    void SetUp() override {
        // Overriding hides the base version, which must still run: the inherited TearDown restores
        // the paths saved there.
        SpriteTest::SetUp();
        Texture* texture = strip({RED, GREEN, BLUE});
        for (int i = 0; i < 3; ++i) {
            frames.push_back(SpriteFrame::create(texture, Rect(static_cast<float>(i), 0, 1, 1)));
            held.pushBack(frames.back());  // past the pool drains of the frames stepped
        }
        sprite = Sprite::createWithSpriteFrame(frames[0]);
        // Starts the sprite on a frame outside the list, so shown() gives -1 until an animation
        // really sets one.
        sprite->setSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 3, 1)));  // none of the three
        stage(sprite);
    }
    // Index of the listed frame the sprite holds, or -1 for any other. Frames are compared by
    // address, so an equal rectangle in another object does not count.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i]) return static_cast<int>(i);
        return -1;
    }
    // Plain pointers that own nothing; `held` keeps the references that make them valid for the
    // whole test.
    std::vector<SpriteFrame*> frames;
    RefVector<SpriteFrame> held;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FrameKShowsFromKTimesTheDelayAndTheLastStays) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    RefPtr<Animate> keep(animate);  // read after it ends
    sprite->runAction(animate);
    EXPECT_EQ(shown(), -1);  // nothing before the first step

    // Frames of 1/60 s; the first step after runAction counts 0 s, so step n is at (n - 1) / 60 s.
    const struct {
        int steps;  // total steps so far
        // Points sit on both sides of each change: step 6 is at 5/60 s, still frame 0, and step 7
        // at 6/60 = 0.1 s, frame 1. Step 19 reaches the full 0.3 s, and step 30 shows that the
        // last frame stays.
        int frame;
    } timeline[] = {{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {18, 2}, {19, 2}, {30, 2}};
    int done = 0;
    for (const auto& point : timeline) {
        // The table holds totals, so only the difference is stepped: from 6 to 7 is one frame.
        harness.step(point.steps - done);
        done = point.steps;
        EXPECT_EQ(shown(), point.frame) << "after " << point.steps << " steps";
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // A finished action lets go of its target; reading this is what `keep` is for.
    EXPECT_EQ(animate->getTarget(), nullptr);
}

TEST_F(AnimateTest, AReversedListPlaysBackwardsAndARerunStartsOver) {
    std::vector<SpriteFrame*> reversed(frames.rbegin(), frames.rend());
    Animate* animate = Animate::create(Animation::createWithSpriteFrames(reversed, 0.05f));
    // Keeps the action alive past the end of its first run, so that the same instance can be run
    // again.
    animate->retain();
    std::vector<int> seen;
    sprite->runAction(animate);
    // Three frames of 0.05 s take 0.15 s, or 9 frames of 1/60 s, reached at step 10; twelve steps
    // cover the whole run.
    for (int i = 0; i < 12; ++i) {
        harness.step();
        if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));

    sprite->runAction(animate);  // the same instance again
    harness.step();
    EXPECT_EQ(shown(), 2);
    harness.step(12);
    EXPECT_EQ(shown(), 0);
    animate->release();
}

TEST_F(AnimateTest, InASequenceTheNextStepSeesTheLastFrame) {
    // A value shown() cannot return, so a call that never came differs from one that saw a foreign
    // frame (-1).
    int seenAtCall = -2;
    sprite->runAction(Sequence::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.02f)),
                                       CallFunc::create([&] { seenAtCall = shown(); })));
    // The frames last 0.06 s, between step 4 (0.05 s) and step 5 (0.067 s). No step lands on the
    // end exactly, yet the last frame must be up when the call runs.
    harness.step(10);
    EXPECT_EQ(seenAtCall, 2);
}

TEST_F(AnimateTest, EdgeCasesTakeTheirTimeWithoutHarm) {
    rtest::LogCapture logs;
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    SpriteFrame* before = sprite->getSpriteFrame();
    Animate* none = Animate::create(Animation::createWithSpriteFrames({}, 0.1f));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getDuration(), 0.0f);
    sprite->runAction(none);
    // An empty list gives a duration of zero; the action must end without touching the frame
    // already shown.
    harness.step();
    EXPECT_EQ(sprite->getSpriteFrame(), before);

    Node* plain = Node::create();  // not a sprite: the action only takes its time
    sprite->addChild(plain);
    Animate* onNode = Animate::create(Animation::createWithSpriteFrames(frames, 0.01f));
    plain->runAction(onNode);
    harness.step(5);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
