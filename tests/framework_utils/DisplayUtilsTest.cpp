/*
 * Checks the MZDisplayUtils helpers for node geometry, the wriggle and quake effects, sprite frame
 * lookup and class names, and the hit tests of MZEventUtils. Nodes go on the fixture's layer, and
 * the effects advance as the harness is stepped, 1/60 s at a time with the first step counting no
 * time. Each effect is found by its own action tag, which also lets a new one replace the one
 * still running.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/action/Action.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"
#include "mezarinCppLibs/utils/MZEventUtils.h"
#include "support/ScratchDir.h"
#include "support/Stage.h"

using eng::Vec2;

namespace {

// A node type the engine does not know, for the class name test.
class CustomNode : public eng::Node {};

// Stage fixture with helpers for sized nodes and plain textures.
class MZDisplayUtilsTest : public wtest::StageTest {
protected:
    // The frame cache is shared by the whole process; a name registered in one test would
    // otherwise still be found in the next.
    void TearDown() override { eng::SpriteFrameCache::getInstance()->removeSpriteFrames(); }

    // The layer holds the node, so callers use the pointer without retaining it.
    eng::Node* addNode(float width, float height) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(width, height));
        layer->addChild(node);
        return node;
    }

    // One solid colour is enough, since the tests look at sizes, rectangles and identity, not at
    // pixels.
    static eng::Texture* makeTexture(int width, int height) {
        return eng::Texture::createWithImage(eng::Image(width, height, eng::Color4B(255, 0, 0, 255)));
    }
};

TEST_F(MZDisplayUtilsTest, ChildrenPointsFollowChildOrder) {
    eng::Node* parent = addNode(10, 10);
    for (Vec2 p : {Vec2(5, 1), Vec2(-3, 2), Vec2(0, 0)}) {
        eng::Node* child = eng::Node::create();
        child->setPosition(p);
        // The z orders are -5, 3 and 0. Sorted by them, the last two children would swap, so the
        // expected list holds only for the order of adding.
        parent->addChild(child, -static_cast<int>(p.x));  // z order must not matter
    }
    EXPECT_EQ(MZDisplayUtils::getChildrenPoint(parent),
              (std::vector<Vec2>{Vec2(5, 1), Vec2(-3, 2), Vec2(0, 0)}));
    EXPECT_TRUE(MZDisplayUtils::getChildrenPoint(addNode(1, 1)).empty());
    EXPECT_TRUE(MZDisplayUtils::getChildrenPoint(nullptr).empty());
}

TEST_F(MZDisplayUtilsTest, AnchorSnapsToAWholePoint) {
    struct Case {
        eng::Size size;
        Vec2 anchor, fixed;
    };
    // The anchor is turned into points, rounded with halves going up, and turned back: 45 * 0.5 =
    // 22.5 becomes 23, so the anchor is 23 / 45, and 10 * 0.25 = 2.5 becomes 3, so it is 0.3. A
    // zero width has nothing to divide by and keeps its anchor, while the height of the same node
    // is still snapped.
    const Case cases[] = {
        {{45, 45}, {0.5f, 0.5f}, {23.0f / 45, 23.0f / 45}}, {{44, 44}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{10, 10}, {0.25f, 0.75f}, {0.3f, 0.8f}},           {{3, 7}, {0, 1}, {0, 1}},
        {{0, 9}, {0.5f, 0.5f}, {0.5f, 5.0f / 9}},
    };
    for (const Case& c : cases) {
        eng::Node* node = addNode(c.size.width, c.size.height);
        node->setAnchorPoint(c.anchor);
        MZDisplayUtils::fixAnchorFocus(node);
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, c.fixed.x) << c.size.width;
        EXPECT_FLOAT_EQ(node->getAnchorPoint().y, c.fixed.y) << c.size.height;
    }
    MZDisplayUtils::fixAnchorFocus(nullptr);
}

TEST_F(MZDisplayUtilsTest, PositionByBoundingPutsTheBoxCornerOnThePoint) {
    eng::Node* node = addNode(40, 20);
    node->setScale(2);
    MZDisplayUtils::setPositionByBounding(node, Vec2(10, 30));
    // Scaled by 2 the box is 80 x 40 with the anchor in its middle, so the position is (10 + 40,
    // 30 + 20).
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
    EXPECT_NEAR(node->getBoundingBox().getMinX(), 10, 1e-4f);
    EXPECT_NEAR(node->getBoundingBox().getMinY(), 30, 1e-4f);

    eng::Node* turned = addNode(40, 20);
    turned->setAnchorPoint(Vec2(0, 0));
    // A quarter turn makes the box of the 40 x 20 node 20 x 40. The position is the point plus the
    // anchor times that box size: nothing for anchor (0, 0), and (20, 40) for anchor (1, 1).
    turned->setRotation(90);
    MZDisplayUtils::setPositionByBounding(turned, Vec2(0, 0));
    EXPECT_EQ(turned->getPosition(), Vec2(0, 0));
    turned->setAnchorPoint(Vec2(1, 1));
    MZDisplayUtils::setPositionByBounding(turned, Vec2(0, 0));
    EXPECT_NEAR(turned->getPosition().x, 20, 1e-4f);
    EXPECT_NEAR(turned->getPosition().y, 40, 1e-4f);
}

TEST_F(MZDisplayUtilsTest, WriggleSquashesThenSpringsBackToTheBaseScale) {
    eng::Node* node = addNode(40, 40);
    MZDisplayUtils::effectWriggle(node);
    eng::Action* action = node->getActionByTag(MZDisplayUtils::WRIGGLE_ACTION_TAG);
    ASSERT_NE(action, nullptr);
    // The squash takes 0.05 s: three frames after the action's first step, which counts 0.
    harness.step(4);
    // The amounts are points, not factors: 8 more on a width of 40 gives 48 / 40 = 1.2, and 8 less
    // on the height gives 32 / 40 = 0.8.
    EXPECT_NEAR(node->getScaleX(), 1.2f, 1e-2f);
    EXPECT_NEAR(node->getScaleY(), 0.8f, 1e-2f);
    harness.step(20);
    // A second wriggle replaces the first and starts from the current scale.
    const float current = node->getScaleX();
    MZDisplayUtils::effectWriggle(node, 0.5f, 8, -8, Vec2(2, 2));
    // The old effect is stopped, not joined; two running at once would both write the scale.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getActionByTag(MZDisplayUtils::WRIGGLE_ACTION_TAG), action);
    // Starting an effect must not make the node jump; the scale changes only with the next steps.
    EXPECT_FLOAT_EQ(node->getScaleX(), current);
    // 39 counted frames are 0.65 s, past the 0.5 s of the second effect, so the node rests at the
    // base scale passed in, not at the one it had before.
    harness.step(40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);

    // Without extent the node is not squashed; nothing breaks.
    eng::Node* flat = addNode(0, 0);
    // Turning points into a scale divides by the node's size, which is zero here.
    MZDisplayUtils::effectWriggle(flat);
    harness.step(70);
    EXPECT_FLOAT_EQ(flat->getScaleX(), 1.0f);
    MZDisplayUtils::effectWriggle(nullptr);
}

TEST_F(MZDisplayUtilsTest, QuakeEndsOnTheBasePosition) {
    eng::Node* node = addNode(10, 10);
    node->setPosition(Vec2(300, 200));
    // The node stands at (300, 200) but the base is (0, 0). The jolt is measured from the base, so
    // it peaks at (4, 8), not at (304, 208).
    MZDisplayUtils::effectQuake(node, 1.0f, 4, 8, Vec2(0, 0));
    // The jolt takes 0.15 s: nine frames after the action's first step, which counts 0.
    harness.step(10);
    EXPECT_NEAR(node->getPositionX(), 4, 5e-2f);
    EXPECT_NEAR(node->getPositionY(), 8, 5e-2f);
    // The first quake still has most of its second to run, so this also tests replacing it, now
    // with another base.
    MZDisplayUtils::effectQuake(node, 0.5f, 4, 8, Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    harness.step(40);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    // The finished quake leaves no action behind under its tag.
    EXPECT_EQ(node->getActionByTag(MZDisplayUtils::QUAKE_ACTION_TAG), nullptr);
}

TEST_F(MZDisplayUtilsTest, SpriteFramesFromCacheSpriteAndFile) {
    eng::Texture* texture = makeTexture(16, 8);
    eng::SpriteFrame* frame = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 8, 8));
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "common_btnBack.png");
    EXPECT_EQ(MZDisplayUtils::getSpriteFrameByCache("common_btnBack.png"), frame);
    EXPECT_EQ(MZDisplayUtils::getSpriteFrameByCache("missing.png"), nullptr);

    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    eng::SpriteFrame* whole = MZDisplayUtils::getSpriteFrameBySprite(sprite);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getTexture(), texture);
    EXPECT_EQ(whole->getRect(), eng::Rect(0, 0, 16, 8));
    // A sprite without a texture has nothing to make a frame from and gives null, as does a null
    // sprite.
    EXPECT_EQ(MZDisplayUtils::getSpriteFrameBySprite(eng::Sprite::create()), nullptr);
    EXPECT_EQ(MZDisplayUtils::getSpriteFrameBySprite(nullptr), nullptr);

    const std::string dir = wtest::scratchDir("framework_utils");
    const std::string path = dir + "frame.png";
    ASSERT_TRUE(eng::Image(6, 4, eng::Color4B(0, 255, 0, 255)).savePNG(path));
    eng::SpriteFrame* fromFile = MZDisplayUtils::getSpriteFrameByFile(path);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getRect().origin, Vec2(0, 0));
    // The size is compared with the texture's own content size, not with the 6 x 4 of the image.
    EXPECT_EQ(fromFile->getRect().size, fromFile->getTexture()->getContentSize());
    EXPECT_EQ(MZDisplayUtils::getSpriteFrameByFile(dir + "nothing_here.png"), nullptr);

    MZDisplayUtils::replaceSkinByCache(sprite, "common_btnBack.png");
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    // An unknown name leaves the sprite with the skin it had.
    MZDisplayUtils::replaceSkinByCache(sprite, "missing.png");
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    MZDisplayUtils::replaceSkinByFile(sprite, path);
    EXPECT_EQ(sprite->getContentSize(), fromFile->getTexture()->getContentSize());
}

TEST_F(MZDisplayUtilsTest, ClassTypeNamesTheMostDerivedKind) {
    EXPECT_EQ(MZDisplayUtils::getClassType(eng::Node::create()), "Node");
    EXPECT_EQ(MZDisplayUtils::getClassType(layer), "Layer");
    // A sprite is a node as well, so the more derived type has to be recognised before the plain
    // node.
    EXPECT_EQ(MZDisplayUtils::getClassType(eng::Sprite::create()), "Sprite");
    CustomNode custom;
    // Just the presence of the name is checked, since the text a compiler gives for a type may
    // carry more around it.
    EXPECT_NE(MZDisplayUtils::getClassType(&custom).find("CustomNode"), std::string::npos);
    EXPECT_EQ(MZDisplayUtils::getClassType(nullptr), "");
}

TEST_F(MZDisplayUtilsTest, TouchHitTests) {
    eng::Touch* touch = eng::Touch::create(1);
    // The hit tests below go by the first point, (10, 20); the second would miss the first
    // rectangle.
    touch->setTouchInfo(Vec2(10, 20), Vec2(20, 600));
    EXPECT_TRUE(MZEventUtils::isTouchRect(eng::Rect(0, 0, 10, 20), touch));  // edges count
    EXPECT_TRUE(MZEventUtils::isTouchRect(eng::Rect(5, 15, 10, 10), touch));
    // The touch is at x = 10, one point left of this rectangle.
    EXPECT_FALSE(MZEventUtils::isTouchRect(eng::Rect(11, 0, 10, 30), touch));
    EXPECT_FALSE(MZEventUtils::isTouchRect(eng::Rect(0, 0, 10, 20), nullptr));

    eng::Sprite* sprite = eng::Sprite::createWithTexture(makeTexture(8, 8));
    layer->addChild(sprite);
    sprite->setPosition(Vec2(10, 20));
    EXPECT_TRUE(MZEventUtils::isTouchSprite(sprite, touch));
    // The 8 point wide sprite now covers x from 26 to 34 and misses the touch at 10. Scaled by 6
    // below, it covers 6 to 54 and is hit, so the test has to use the scaled box.
    sprite->setPosition(Vec2(30, 20));
    EXPECT_FALSE(MZEventUtils::isTouchSprite(sprite, touch));
    sprite->setScale(6);
    EXPECT_TRUE(MZEventUtils::isTouchSprite(sprite, touch));
    EXPECT_FALSE(MZEventUtils::isTouchSprite(nullptr, touch));
}

}  // namespace
