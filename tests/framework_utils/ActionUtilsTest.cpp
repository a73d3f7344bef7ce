/*
 * Checks how MZActionUtils turns numbered image names into frame lists and animations, from the
 * sprite frame cache and from files, and how it runs them on sprites. The fixture cuts one strip
 * texture into ten frames and registers them in the shared cache, which it empties again after
 * each test. Timed tests advance the harness by whole frames of 1/60 s; an action's first step
 * counts no time, so n steps play n - 1 frames.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/action/ActionMove.h"
#include "engine/action/Animate.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "mezarinCppLibs/utils/MZActionUtils.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/Stage.h"

using eng::Vec2;

namespace {

// Serves both to register the frames and as the format handed to the utilities, so the two sides
// agree on names: number 1 becomes spike_01.png.
const char* SPIKE = "spike_%02i.png";

// Stage fixture with spike_01.png to spike_10.png in the frame cache.
class MZActionUtilsTest : public wtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        texture = eng::Texture::createWithImage(eng::Image(100, 10, eng::Color4B(255, 255, 255, 255)));
        // The fixture's own reference, given back in TearDown, keeps the pointer valid whatever
        // the cache and sprites let go of.
        texture->retain();
        for (int i = 1; i <= 10; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, SPIKE, i);
            // Frame i starts at x = 10 * (i - 1), so number 7 covers x from 60 to 70.
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::create(texture, eng::Rect(10.0f * (i - 1), 0, 10, 10)), name);
        }
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        texture->release();
    }

    // Gives the cache's own object for a number, so tests can compare frames by pointer.
    static eng::SpriteFrame* cached(int number) {
        char name[32];
        std::snprintf(name, sizeof name, SPIKE, number);
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    eng::Texture* texture = nullptr;
};

// The second argument is the last number, not a count, and the third the first number: 10 and 7
// give 7, 8, 9, 10. A first number past the last gives an empty list.
TEST_F(MZActionUtilsTest, FramesFromCacheRunFirstToLast) {
    std::vector<eng::SpriteFrame*> frames = MZActionUtils::getSpriteFramesFromCache(SPIKE, 10);
    ASSERT_EQ(frames.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(frames[i], cached(i + 1));
    frames = MZActionUtils::getSpriteFramesFromCache(SPIKE, 10, 7);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames.front(), cached(7));
    EXPECT_TRUE(MZActionUtils::getSpriteFramesFromCache(SPIKE, 2, 3).empty());

    // Missing numbers are logged and left out.
    wtest::LogCapture logs;
    // Of 9 to 12 only 9 and 10 are cached, which leaves two frames and one log line for each
    // missing number.
    frames = MZActionUtils::getSpriteFramesFromCache(SPIKE, 12, 9);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST_F(MZActionUtilsTest, AnimateShowsEveryFrameAndKeepsTheLast) {
    eng::Animate* animate = MZActionUtils::getAnimateFromCache(SPIKE, 10, 0.1f);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
    EXPECT_EQ(animate->getAnimation()->getFrames().size(), 10u);
    eng::Sprite* sprite = eng::Sprite::create();
    layer->addChild(sprite);
    sprite->runAction(animate);
    // Frame k (from 0) shows from k x 0.1 s; 27 frames have counted after the first step, which counts 0.
    harness.step(28);
    // 27 frames are 0.45 s, inside the slot of index 4, which is number 5.
    EXPECT_EQ(sprite->getSpriteFrame(), cached(5));
    harness.step(70);
    EXPECT_EQ(sprite->getSpriteFrame(), cached(10));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // Numbers 2 and 3 make two frames of 0.05 s.
    EXPECT_FLOAT_EQ(MZActionUtils::getAnimateFromCache(SPIKE, 3, 0.05f, 2)->getDuration(), 0.1f);
}

TEST_F(MZActionUtilsTest, AnimateAndCleanupRemovesTheSpriteAtTheEnd) {
    eng::Sprite* sprite = eng::Sprite::create();
    // Held so that the sprite can still be examined after the cleanup has taken it off the layer.
    sprite->retain();
    layer->addChild(sprite);
    MZActionUtils::animateCachAndCleanup(sprite, SPIKE, 10, 0.05f);
    // The animation lasts 0.5 s: 20 steps reach about 0.32 s, 40 steps 0.65 s.
    harness.step(20);
    EXPECT_EQ(sprite->getParent(), layer);
    harness.step(20);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), cached(10));
    sprite->release();
    MZActionUtils::animateCachAndCleanup(nullptr, SPIKE, 10, 0.05f);
}

TEST_F(MZActionUtilsTest, FramesFromFilesCoverEachWholeImage) {
    const std::string format = wtest::scratchDir("framework_utils") + "anim_%02i.png";
    for (int i = 1; i <= 3; ++i) {
        char path[512];
        std::snprintf(path, sizeof path, format.c_str(), i);
        // The widths 4, 8 and 12 differ so that the order of the loaded frames can be told.
        ASSERT_TRUE(eng::Image(4 * i, 4, eng::Color4B(0, 0, 255, 255)).savePNG(path));
    }
    std::vector<eng::SpriteFrame*> frames = MZActionUtils::getSpriteFramesFromFile(format, 4);
    ASSERT_EQ(frames.size(), 3u);  // there is no fourth file
    for (eng::SpriteFrame* frame : frames) {
        EXPECT_EQ(frame->getRect().origin, Vec2(0, 0));
        EXPECT_EQ(frame->getRect().size, frame->getTexture()->getContentSize());
    }
    EXPECT_LT(frames[0]->getRect().size.width, frames[2]->getRect().size.width);

    eng::Sprite* sprite = eng::Sprite::create();
    layer->addChild(sprite);
    MZActionUtils::animateFileAndCleanup(sprite, format, 3, 0.1f);
    harness.step(40);
    // The sprite is not retained here, so its removal is read from the layer, where it was the
    // sole child.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(MZActionUtils::getAnimateFromFile(format, 3, 0.1f)->getDuration(), 0.3f);
}

TEST_F(MZActionUtilsTest, ElapseActionStepsARunningAction) {
    eng::Node* node = eng::Node::create();
    layer->addChild(node);
    auto* move = eng::MoveTo::create(1, Vec2(100, 0));
    node->runAction(move);
    // Moves the action on by itself, without a harness step: half of a one second move to x = 100
    // is 50.
    MZActionUtils::elapseAction(move, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    // Not running: nothing to change.
    MZActionUtils::elapseAction(eng::MoveTo::create(1, Vec2(5, 5)), 0.5f);
    MZActionUtils::elapseAction(nullptr, 0.5f);
}

}  // namespace
