// Node properties, the two transform models, children order and drawing order.
#include <gtest/gtest.h>

#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/core/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine_scene/Recorder.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Google Test builds a new fixture object for each test, so the harness is constructed before a
// test body starts and destroyed after it ends.
class NodeTest : public ::testing::Test {
protected:
    Harness harness;
};

// Compares with a tolerance because the boxes come out of float transforms: a 90 degree turn gives
// a cosine near zero, not exactly zero.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-4);
    EXPECT_NEAR(r.origin.y, y, 1e-4);
    EXPECT_NEAR(r.size.width, w, 1e-4);
    EXPECT_NEAR(r.size.height, h, 1e-4);
}

void expectPoint(Vec2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4);
    EXPECT_NEAR(p.y, y, 1e-4);
}

}  // namespace

// The other tests lean on these defaults: the centre anchor is behind their box numbers, and scale
// 1 and opacity 255 are the neutral factors.
TEST_F(NodeTest, Defaults) {
    Node* node = Node::create();
    EXPECT_EQ(Node::INVALID_TAG, -1);
    EXPECT_EQ(node->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 1);
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(NodeTest, LayerAndSceneFillTheWindowAndIgnoreTheAnchor) {
    Layer* layer = Layer::create();
    Scene* scene = Scene::create();
    EXPECT_EQ(layer->getContentSize(), Size(568, 320));
    EXPECT_EQ(scene->getContentSize(), Size(568, 320));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    // The anchor keeps its centre value although it no longer shifts the position, because it is
    // still the pivot for scaling.
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With null arguments, the base handler has to decline the touch without reading them.
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));
}

TEST_F(NodeTest, BoundingBoxWithTheAnchorAtThePosition) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setPosition(200, 100);
    // The centre anchor lies on the position, so the left edge is 200 - 0.5 * 100 = 150 and the
    // bottom edge 100 - 0.5 * 50 = 75.
    expectRect(node->getBoundingBox(), 150, 75, 100, 50);

    node->setScale(2);
    // Scaling grows the box around the anchor: the size doubles to 200 x 100 and the corner moves
    // to (200 - 100, 100 - 50).
    expectRect(node->getBoundingBox(), 100, 50, 200, 100);

    node->setScale(1);
    node->setRotation(90);
    // A quarter turn swaps the sides to 50 x 100 around the same centre, which gives the corner
    // (200 - 25, 100 - 50).
    expectRect(node->getBoundingBox(), 175, 50, 50, 100);

    node->setRotation(0);
    node->setAnchorPoint(Vec2(0, 0));
    node->setScale(0.5f, 2);
    // With the anchor in the lower-left corner the position is the corner itself, so the uneven
    // scale changes the size alone: 100 * 0.5 by 50 * 2.
    expectRect(node->getBoundingBox(), 200, 100, 50, 100);
}

TEST_F(NodeTest, BoundingBoxWhenTheAnchorIsIgnoredForPosition) {
    Node* node = Node::create();
    node->setIgnoreAnchorPointForPosition(true);
    node->setContentSize(Size(100, 50));
    node->setPosition(10, 20);
    // Unscaled, the position is the lower-left corner.
    expectRect(node->getBoundingBox(), 10, 20, 100, 50);
    // The anchor (centre) stays the pivot of the scale.
    node->setScale(2);
    // The pivot is the position plus half the unscaled size, (10 + 50, 20 + 25) = (60, 45). The
    // doubled box reaches 100 and 50 out from it, hence the corner (-40, -5).
    expectRect(node->getBoundingBox(), -40, -5, 200, 100);
    // Anchor (0, 0): scaling narrows from the left edge.
    node->setAnchorPoint(Vec2(0, 0));
    node->setScale(0.6f, 1);
    expectRect(node->getBoundingBox(), 10, 20, 60, 50);
}

// With y pointing up, a clockwise quarter turn takes the x axis to (0, -1) and the y axis to (1,
// 0). A counter-clockwise model would flip both signs.
TEST_F(NodeTest, RotationIsClockwise) {
    Node* node = Node::create();
    node->setAnchorPoint(Vec2(0, 0));
    node->setRotation(90);
    expectPoint(node->getNodeToParentTransform().apply(Vec2(1, 0)), 0, -1);
    expectPoint(node->getNodeToParentTransform().apply(Vec2(0, 1)), 1, 0);
}

// Parent and child both rotate, and the parent also scales, so a wrong multiplication order or a
// skipped ancestor shows up as a different point.
TEST_F(NodeTest, WorldAndNodeConversionsThroughAncestors) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 100));
    parent->setPosition(300, 200);
    parent->setScale(2);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setPosition(10, 40);
    child->setRotation(-45);
    parent->addChild(child);

    const Vec2 world = child->convertToWorldSpace(Vec2(3, 4));
    // The round trip proves that the two conversions are inverses, but not that either is right;
    // the checks after it tie them to the parent's transform.
    expectPoint(child->convertToNodeSpace(world), 3, 4);
    const Vec2 inParent = child->getNodeToParentTransform().apply(Vec2(3, 4));
    expectPoint(parent->convertToWorldSpace(inParent), world.x, world.y);
    // The AR variants measure from the anchor instead of the lower-left corner. For a 20 x 10
    // child with a centre anchor that origin is (10, 5).
    expectPoint(child->convertToWorldSpaceAR(Vec2()), child->convertToWorldSpace(Vec2(10, 5)).x,
                child->convertToWorldSpace(Vec2(10, 5)).y);
    expectPoint(child->convertToNodeSpaceAR(world), 3 - 10, 4 - 5);

    // The parent's centre (its anchor) sits at its position.
    expectPoint(parent->convertToWorldSpace(Vec2(50, 50)), 300, 200);
}

TEST_F(NodeTest, ChildrenKeepInsertionOrderAndDrawInStableZOrder) {
    test::Log log;
    auto* root = test::RecNode::create("root", &log);
    // Children with negative z are drawn before their parent and the rest after it. The repeated
    // values test that equal z falls back to insertion order.
    const int zs[] = {0, -1, 0, 1, -1, 0};
    for (int i = 0; i < 6; ++i) root->addChild(test::RecNode::create("c" + std::to_string(i), &log), zs[i]);

    std::vector<std::string> inserted;
    for (Node* child : root->getChildren()) inserted.push_back(child->getName());
    EXPECT_EQ(inserted, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5"}));

    test::NullRenderer renderer;
    // The root is visited directly and not run in a scene, so the log holds draw lines and no
    // lifecycle lines.
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(log,
              (test::Log{"c1:draw", "c4:draw", "root:draw", "c0:draw", "c2:draw", "c5:draw", "c3:draw"}));

    // A reorder goes after the siblings of equal z.
    log.clear();
    // The z value stays 0, yet the call still counts as a reorder: c0 moves behind c2 and c5.
    root->reorderChild(root->getChildByName("c0"), 0);
    // Changing z through the child has the same effect as a reorder through the parent: c3 joins
    // the negative group behind c1 and c4.
    root->getChildByName("c3")->setLocalZOrder(-1);
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(log,
              (test::Log{"c1:draw", "c4:draw", "c3:draw", "root:draw", "c2:draw", "c5:draw", "c0:draw"}));
    // Sorting for drawing must not touch the child list, so index 0 is still the child that was
    // added first.
    EXPECT_EQ(root->getChildren().at(0)->getName(), "c0");
}

TEST_F(NodeTest, InvisibleNodesAreSkippedWithTheirSubtree) {
    test::Log log;
    auto* root = test::RecNode::create("root", &log);
    auto* a = test::RecNode::create("a", &log);
    auto* b = test::RecNode::create("b", &log);
    // The child a1 stays visible itself; it is missing from the log because the visit stops at its
    // hidden parent.
    a->addChild(test::RecNode::create("a1", &log));
    root->addChild(a);
    root->addChild(b);
    a->setVisible(false);
    test::NullRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(log, (test::Log{"root:draw", "b:draw"}));
}

TEST_F(NodeTest, ChildLookupAndRemoval) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 0, "a");
    root->addChild(b, 0, 7);
    root->addChild(c);
    EXPECT_EQ(root->getChildByName("a"), a);
    EXPECT_EQ(root->getChildByTag(7), b);
    // The node c was added without a tag and so carries INVALID_TAG, but a lookup by that value
    // must find nothing, or it would return an arbitrary untagged child.
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(root->getChildByName("none"), nullptr);
    EXPECT_EQ(a->getParent(), root);

    // The autorelease pool is not drained in this test, so b can still be read after its parent
    // has let it go.
    b->removeFromParent();
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);
    root->removeChildByName("a");
    EXPECT_EQ(root->getChildrenCount(), 1u);

    // Re-parenting works only after removal.
    Node* other = Node::create();
    wtest::LogCapture logs;
    // The refused call leaves c with its first parent and logs one line, so a caller learns of the
    // mistake from the log alone.
    other->addChild(c);
    EXPECT_EQ(c->getParent(), root);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("already has a parent"), std::string::npos);
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    other->addChild(c);
    EXPECT_EQ(c->getParent(), other);
}

TEST_F(NodeTest, RemovedChildIsKeptAliveByOtherHolders) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->retain();
    child->retain();
    root->addChild(child);
    // The child's count goes from 1 at creation to 2 with the retain and 3 with addChild. Draining
    // takes the pool's share away and leaves two holders, the test and the parent. The root needs
    // its own retain to survive this drain.
    AutoreleasePool::current().drain();
    EXPECT_EQ(child->getReferenceCount(), 2u);
    root->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
    root->release();
}

TEST_F(NodeTest, OpacityCascadesOnlyFromCascadingNodesToAllTheirDescendants) {
    Node* item = Node::create();
    Node* font = Node::create();
    Node* glyph = Node::create();
    item->addChild(font);
    font->addChild(glyph);
    item->setOpacity(102);
    // Cascading is off by default, so the item's opacity stays its own.
    EXPECT_EQ(glyph->getDisplayedOpacity(), 255);
    item->setCascadeOpacityEnabled(true);
    EXPECT_EQ(font->getDisplayedOpacity(), 102);
    // The font node does not cascade itself, yet the value passes through it to the glyph: one
    // cascading ancestor reaches the whole subtree.
    EXPECT_EQ(glyph->getDisplayedOpacity(), 102);
    glyph->setOpacity(128);
    // The factors multiply: 128 * 102 / 255 = 51.2, cut to 51.
    EXPECT_EQ(glyph->getDisplayedOpacity(), 51);
    // A non-cascading ancestor above does not count.
    Node* top = Node::create();
    top->addChild(item);
    top->setOpacity(0);
    EXPECT_EQ(glyph->getDisplayedOpacity(), 51);
}

TEST_F(NodeTest, DestroyedNodeDropsItsActionsTimersAndListeners) {
    Director* director = Director::getInstance();
    Node* node = Node::create();
    node->retain();
    node->schedule([](float) {}, "tick");
    node->scheduleOnce([](float) {}, 1, "once");
    node->runAction(DelayTime::create(5));
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(),
                                                                           node);
    EXPECT_TRUE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Draining leaves the test's retain as the last reference, so the release below destroys the
    // node. That works only if scheduler, action manager and dispatcher hold no reference of their
    // own to it.
    AutoreleasePool::current().drain();
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 2u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 1u);
    node->release();
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
}
