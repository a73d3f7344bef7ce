// The alignment mixin through MZAlignmentLayer (rows, columns, grids, stepped layouts and the bounding
// alignment), and the alignment menus' touch handling (touch delay, direct disabling, the wriggle).
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/MZAlignmentLayer.h"
#include "display/MZAlignmentMenu.h"
#include "display/MZAlignmentWriggleMenu.h"
#include "display/MZSprite.h"
#include "engine/action/Action.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/menu/MenuItemSprite.h"
#include "utils/MZDisplayUtils.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

// A blank child of `size`, with the default anchor (0.5, 0.5) unless told otherwise.
MZSprite* child(Size size, Vec2 anchor = Vec2(0.5f, 0.5f)) {
    // The size is given directly, so the layout tests need no picture files.
    MZSprite* sprite = MZSprite::createWithTextureSize(size);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

MZAlignmentLayer* containerOf(const std::vector<Size>& sizes) {
    MZAlignmentLayer* layer = MZAlignmentLayer::create();
    // The order of the sizes is the order of the children, and the layouts place children in that
    // order. Nothing is laid out here, so each test picks its own layout call.
    for (Size size : sizes) layer->addChild(child(size));
    return layer;
}

Rect box(MZAlignmentLayer* layer, std::size_t i) {
    // The box is in the layer's own coordinates and includes the child's scale and anchor, so
    // tests can compare edges without knowing where the anchor is.
    return layer->getChildren().at(i)->getBoundingBox();
}

void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    // Positions come from float sums and halvings, so they are compared with a small tolerance.
    // All four values are checked even if one fails, and the label tells which box was meant.
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4) << what;
}

class MZAlignmentTest : public ::testing::Test {
protected:
    // The menu tests inherit this harness too and send their touches through it.
    eng::Harness harness{Size(568, 320), Size(568, 320), 1};
};

TEST_F(MZAlignmentTest, AnEmptyContainerHasTheZeroRectangleAndLayoutsChangeNothing) {
    MZAlignmentLayer* layer = MZAlignmentLayer::create();
    EXPECT_EQ(layer->getChildrenBoundingRect(), Rect());
    EXPECT_EQ(layer->getChildrenFirstGroupBoundingRect(), Rect());
    // None of these calls may rely on a first child or a non-empty box. An empty container simply
    // stays as it is.
    layer->alignChildrenToHorizon(5, MZAlignHeight::Middle, true);
    layer->alignChildrenToVertical(5, MZAlignWidth::Center, true);
    layer->alignChildrenToGrid(3, Vec2(10, 10));
    layer->alignChildren(Vec2(3, 3));
    layer->alignBounding(MZAlignBounding::LeftTop, Vec2(5, 5), true);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(MZAlignmentTest, ARowOfTouchingChildrenIsCentredOnTheOrigin) {
    MZAlignmentLayer* layer = containerOf({Size(20, 10), Size(20, 10), Size(20, 10)});
    // With the widths added and no gap, the three children take 3 * 20 = 60, so the row starts at
    // -30 and the next ones follow at -10 and 10.
    layer->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
    expectRect(box(layer, 0), Rect(-30, -5, 20, 10), "first");
    expectRect(box(layer, 1), Rect(-10, -5, 20, 10), "second");
    expectRect(box(layer, 2), Rect(10, -5, 20, 10), "third");
    expectRect(layer->getChildrenBoundingRect(), Rect(-30, -5, 60, 10), "all");
}

TEST_F(MZAlignmentTest, WithoutAddedWidthsTheGapIsTheFixedPitchOfTheLeftEdges) {
    MZAlignmentLayer* layer = containerOf({Size(20, 10), Size(30, 10), Size(10, 10)});
    // Without the last argument the widths play no part: each left edge is 50 after the one
    // before, whether the child is 20 or 30 wide.
    layer->alignChildrenToHorizon(50, MZAlignHeight::Bottom);
    EXPECT_NEAR(box(layer, 1).origin.x - box(layer, 0).origin.x, 50, 1e-4);
    EXPECT_NEAR(box(layer, 2).origin.x - box(layer, 1).origin.x, 50, 1e-4);
}

TEST_F(MZAlignmentTest, AGapBetweenAddedWidthsSeparatesTheBoxes) {
    MZAlignmentLayer* layer = containerOf({Size(20, 10), Size(30, 10)});
    layer->alignChildrenToHorizon(4, MZAlignHeight::Middle, true);
    EXPECT_NEAR(box(layer, 1).getMinX() - box(layer, 0).getMaxX(), 4, 1e-4);
    // 20 + 4 + 30 = 54: the gap occurs once, between the two boxes, and not at the ends.
    EXPECT_NEAR(layer->getChildrenBoundingRect().size.width, 54, 1e-4);
}

struct RowAlignCase {
    const char* name;
    int height;
    // A pointer to the Rect getter that reads the edge the children should share, so one test body
    // serves every alignment.
    float (Rect::*edge)() const;
};

class MZAlignmentRowTest : public MZAlignmentTest, public ::testing::WithParamInterface<RowAlignCase> {};

TEST_P(MZAlignmentRowTest, ChildrenOfDifferentHeightsLineUpByTheChosenEdge) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 20)});
    layer->alignChildrenToHorizon(0, GetParam().height, true);
    // The getter chosen by the case is called on both boxes. Heights of 10 and 20 make the other
    // two edges differ, so a wrong alignment can't pass.
    EXPECT_NEAR((box(layer, 0).*GetParam().edge)(), (box(layer, 1).*GetParam().edge)(), 1e-4);
    EXPECT_NEAR(box(layer, 1).getMinX(), box(layer, 0).getMaxX(), 1e-4);
}

// The y axis points up, so the top edge is the greatest y and the bottom edge the least.
INSTANTIATE_TEST_SUITE_P(Heights, MZAlignmentRowTest,
                         ::testing::Values(RowAlignCase{"Top", MZAlignHeight::Top, &Rect::getMaxY},
                                           RowAlignCase{"Middle", MZAlignHeight::Middle, &Rect::getMidY},
                                           RowAlignCase{"Bottom", MZAlignHeight::Bottom, &Rect::getMinY}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColumnAlignCase {
    const char* name;
    int width;
    // The same idea as for rows, with the getters for the left edge, the horizontal centre and the
    // right edge.
    float (Rect::*edge)() const;
};

class MZAlignmentColumnTest : public MZAlignmentTest,
                              public ::testing::WithParamInterface<ColumnAlignCase> {};

TEST_P(MZAlignmentColumnTest, AColumnGoesUpFromTheFirstChildAndLinesUpByTheChosenEdge) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(30, 10), Size(20, 10)});
    layer->alignChildrenToVertical(2, GetParam().width, true);
    // Children are stacked upwards, so the next child's lower edge is 2 above the upper edge of
    // the one before it.
    EXPECT_NEAR(box(layer, 1).getMinY() - box(layer, 0).getMaxY(), 2, 1e-4)
        << "the first child is the lowest";
    EXPECT_NEAR(box(layer, 2).getMinY() - box(layer, 1).getMaxY(), 2, 1e-4);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NEAR((box(layer, i).*GetParam().edge)(), (box(layer, 0).*GetParam().edge)(), 1e-4);
    // Three heights of 10 and two gaps of 2 make 34, and the widest child gives 30. The outer box
    // is the same for all three alignments, because centring works on the whole box and not on
    // single children.
    expectRect(layer->getChildrenBoundingRect(), Rect(-15, -17, 30, 34), "centred");
}

INSTANTIATE_TEST_SUITE_P(Widths, MZAlignmentColumnTest,
                         ::testing::Values(ColumnAlignCase{"Left", MZAlignWidth::Left, &Rect::getMinX},
                                           ColumnAlignCase{"Center", MZAlignWidth::Center, &Rect::getMidX},
                                           ColumnAlignCase{"Right", MZAlignWidth::Right, &Rect::getMaxX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MZAlignmentTest, AColumnWithoutAddedHeightsStepsByTheGap) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 30)});
    layer->alignChildrenToVertical(40, MZAlignWidth::Left);
    // The lower edges are 40 apart although the boxes are 10 and 30 high, as the heights are not
    // added.
    EXPECT_NEAR(box(layer, 1).getMinY() - box(layer, 0).getMinY(), 40, 1e-4);
}

TEST_F(MZAlignmentTest, ScaledChildrenAreLaidOutByTheirScaledBoxes) {
    MZAlignmentLayer* layer = containerOf({Size(20, 10), Size(20, 10)});
    // The scale is set before the layout, which reads the boxes at that moment. The first child
    // then counts as 40 x 20 and the row becomes 40 + 20 = 60 wide.
    layer->getChildren().at(0)->setScale(2);
    layer->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
    EXPECT_NEAR(box(layer, 0).size.width, 40, 1e-4);
    EXPECT_NEAR(box(layer, 1).getMinX(), box(layer, 0).getMaxX(), 1e-4);
    expectRect(layer->getChildrenBoundingRect(), Rect(-30, -10, 60, 20), "centred");
}

TEST_F(MZAlignmentTest, AGridFillsRowsRightwardsAndDownwardsAndIsCentred) {
    MZAlignmentLayer* layer = containerOf(std::vector<Size>(5, Size(44, 44)));
    // Four columns for five children: the column is the index modulo 4 and the row is the index
    // divided by 4. Centring moves the block by -121 across and 11 up, which turns the row at y 0
    // into y 11 and the row at -66 into -55.
    layer->alignChildrenToGrid(4, Vec2(66, 66));
    // Before anchoring: corners (c * 66, -row * 66); the block spans x 0..242, y -66..44.
    for (std::size_t i = 0; i < 4; ++i)
        expectRect(box(layer, i), Rect(-121 + 66.0f * i, 11, 44, 44), "first row");
    expectRect(box(layer, 4), Rect(-121, -55, 44, 44), "one row lower, first column");
    expectRect(layer->getChildrenBoundingRect(), Rect(-121, -55, 242, 110), "centred");
}

TEST_F(MZAlignmentTest, AGridInGroupsMovesEachGroupByTheGroupOffset) {
    MZAlignmentLayer* layer = containerOf(std::vector<Size>(4, Size(20, 20)));
    // Anchoring the upper left corner at the origin lets the expected boxes be read directly as
    // column and row offsets. Rows go down, so the first box already lies at y -20.
    layer->alignBounding(MZAlignBounding::LeftTop);
    // One column, two children to a group. The row number starts again in each group, so child 2
    // returns to y -20 and is moved only by the group offset of 100.
    layer->alignChildrenToGrid(1, Vec2(30, 30), 2, Vec2(100, 0));
    expectRect(box(layer, 0), Rect(0, -20, 20, 20), "group 0, row 0");
    expectRect(box(layer, 1), Rect(0, -50, 20, 20), "group 0, row 1");
    expectRect(box(layer, 2), Rect(100, -20, 20, 20), "group 1, row 0");
    expectRect(box(layer, 3), Rect(100, -50, 20, 20), "group 1, row 1");
    // Two rows 30 apart with boxes of 20 make a height of 30 + 20 = 50. The second group must not
    // widen this box.
    expectRect(layer->getChildrenFirstGroupBoundingRect(), Rect(0, -50, 20, 50), "the first group");
}

TEST_F(MZAlignmentTest, TheFirstGroupCanBeAnchoredAlone) {
    MZAlignmentLayer* layer = containerOf(std::vector<Size>(4, Size(20, 20)));
    layer->alignChildrenToGrid(2, Vec2(20, 20), 2, Vec2(0, -100));
    // The last argument selects the first group's box instead of the whole one. That box is 40 x
    // 20, so its corner goes to (-20, -10).
    layer->alignBounding(MZAlignBounding::Center, Vec2(0, 0), true);
    expectRect(layer->getChildrenFirstGroupBoundingRect(), Rect(-20, -10, 40, 20), "first group centred");
    // The shift computed from the first group is applied to all the children, so the second group
    // keeps its distance: -10 - 100 = -110.
    expectRect(box(layer, 2), Rect(-20, -110, 20, 20), "the second group moves along");
}

TEST_F(MZAlignmentTest, AFirstGroupCountBeyondTheChildrenCoversThemAll) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 10)});
    // A group of five is asked for, but there are only two children. The first group has to stop
    // at the last child instead of reading past it.
    layer->alignChildrenToGrid(2, Vec2(10, 10), 5, Vec2(0, 0));
    EXPECT_EQ(layer->getChildrenFirstGroupBoundingRect(), layer->getChildrenBoundingRect());
}

TEST_F(MZAlignmentTest, AGridWithoutColumnsLeavesTheChildrenWhereTheyAre) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 10)});
    layer->getChildren().at(1)->setPosition(Vec2(40, 7));
    // Zero columns can't be used to work out a row or column. The call must leave everything
    // alone, the anchoring included, or the child would not stay exactly at (40, 7).
    layer->alignChildrenToGrid(0, Vec2(10, 10));
    EXPECT_EQ(layer->getChildren().at(1)->getPosition(), Vec2(40, 7));
}

struct BoundingCase {
    int kind;
    Vec2 point;  // the point of the box, as fractions of its width and height, that lands on the anchor
};

class MZAlignmentBoundingTest : public MZAlignmentTest, public ::testing::WithParamInterface<BoundingCase> {};

TEST_P(MZAlignmentBoundingTest, TheChosenPointOfTheBoxLandsOnTheAnchor) {
    MZAlignmentLayer* layer = containerOf({Size(30, 10), Size(10, 30)});
    // Moving one child gives a box that is not centred on the origin, so each kind has a real
    // shift to make.
    layer->getChildren().at(1)->setPosition(Vec2(50, 20));
    const Rect before = layer->getChildrenBoundingRect();
    const Vec2 anchor(7, -3);
    layer->alignBounding(GetParam().kind, anchor, false);
    const Rect after = layer->getChildrenBoundingRect();
    EXPECT_EQ(after.size, before.size);
    // The chosen point is the corner plus a fraction of the size. For RightTop the fractions are
    // (1, 1), so the left edge ends at 7 minus the width and the lower edge at -3 minus the
    // height.
    EXPECT_NEAR(after.origin.x + after.size.width * GetParam().point.x, anchor.x, 1e-4);
    EXPECT_NEAR(after.origin.y + after.size.height * GetParam().point.y, anchor.y, 1e-4);

    // The kind stays: the next layout anchors with it at the origin.
    layer->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
    // The row is 30 + 10 = 40 wide and 30 high. Only the kind is remembered and not the point (7,
    // -3), so RightTop, for example, gives x -40..0 and y -30..0.
    const Rect row = layer->getChildrenBoundingRect();
    EXPECT_NEAR(row.origin.x + row.size.width * GetParam().point.x, 0, 1e-4);
    EXPECT_NEAR(row.origin.y + row.size.height * GetParam().point.y, 0, 1e-4);
}

// The test names are made from the numeric kinds, so every kind in the list needs a value of its
// own.
INSTANTIATE_TEST_SUITE_P(Kinds, MZAlignmentBoundingTest,
                         ::testing::Values(BoundingCase{MZAlignBounding::RightBottom, Vec2(1, 0)},
                                           BoundingCase{MZAlignBounding::RightMiddle, Vec2(1, 0.5f)},
                                           BoundingCase{MZAlignBounding::RightTop, Vec2(1, 1)},
                                           BoundingCase{MZAlignBounding::CenterBottom, Vec2(0.5f, 0)},
                                           BoundingCase{MZAlignBounding::Center, Vec2(0.5f, 0.5f)},
                                           BoundingCase{MZAlignBounding::CenterTop, Vec2(0.5f, 1)},
                                           BoundingCase{MZAlignBounding::LeftBottom, Vec2(0, 0)},
                                           BoundingCase{MZAlignBounding::LeftMiddle, Vec2(0, 0.5f)},
                                           BoundingCase{MZAlignBounding::LeftTop, Vec2(0, 1)}),
                         [](const auto& info) { return std::to_string(info.param.kind); });

TEST_F(MZAlignmentTest, TheSteppedLayoutPutsEachCornerOneStepFurther) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(20, 20), Size(10, 10)});
    // The layout sets positions afresh, so where a child stood before must not matter.
    layer->getChildren().at(1)->setPosition(Vec2(30, -40));
    layer->alignBounding(MZAlignBounding::LeftBottom);
    layer->alignChildren(Vec2(15, 2));
    // The corners step evenly, not the centres: (0, 0), (15, 2), (30, 4), although the middle
    // child is twice as large.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(box(layer, i).getMinX(), 15.0f * i, 1e-4);
        EXPECT_NEAR(box(layer, i).getMinY(), 2.0f * i, 1e-4);
    }
}

TEST_F(MZAlignmentTest, TheSteppedTweenEndsOnTheSteppedLayoutAndIsReplacedByTheNextOne) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 10), Size(10, 10)});
    // With the anchor at the lower left, a child's position is also its corner, so positions can
    // be compared with the steps directly.
    for (eng::Node* c : layer->getChildren()) c->setAnchorPoint(Vec2(0, 0));
    layer->alignBounding(MZAlignBounding::LeftBottom);
    MZScene* scene = dtest::sceneWith(layer);
    eng::Director::getInstance()->runWithScene(scene);
    harness.step();

    layer->alignChildrenTween(Vec2(100, 0), 1.0f);
    harness.step(30);
    // The third child is heading for 2 * 100 = 200. After 30 steps it must be on its way, neither
    // at the start nor at the end.
    const float halfway = layer->getChildren().at(2)->getPosition().x;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 200);
    layer->alignChildrenTween(Vec2(20, 0), 0.5f);  // replaces the running tween
    // These steps outlast the second tween. If the first one were still running, it would keep
    // pulling the children towards the wider layout instead of 0, 20 and 40.
    harness.step(40);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(layer->getChildren().at(i)->getPosition().x, 20.0f * i, 1e-3);
        EXPECT_NEAR(layer->getChildren().at(i)->getPosition().y, 0, 1e-3);
    }
}

TEST_F(MZAlignmentTest, TheSteppedTweenStopsWhenItsContainerLeavesTheStage) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 10)});
    // The container is added beside the main layer, so it can be taken off while the scene goes on
    // running.
    MZScene* scene = dtest::sceneWith(MZLayer::create());
    scene->addChild(layer);
    eng::Director::getInstance()->runWithScene(scene);
    harness.step();
    layer->alignChildrenTween(Vec2(50, 0), 1.0f);
    harness.step(10);
    // Removal drops the parent's reference. Without this one the layer could be destroyed before
    // its children are read again.
    eng::RefPtr<MZAlignmentLayer> keep(layer);
    layer->removeFromParentAndCleanup(true);
    // Read after the removal, in the middle of the move. The 60 steps that follow would be enough
    // to finish the tween if it were still being driven.
    const Vec2 stopped = layer->getChildren().at(1)->getPosition();
    harness.step(60);
    EXPECT_EQ(layer->getChildren().at(1)->getPosition(), stopped);
}

TEST_F(MZAlignmentTest, PositionsRoundHalvesAwayFromZero) {
    MZAlignmentLayer* layer = containerOf({Size(1, 1), Size(1, 1), Size(1, 1)});
    // The halves are the telling cases: 1.5 becomes 2, -1.5 becomes -2 and -0.5 becomes -1, where
    // adding a half and rounding down would give -1 and 0 for the negative ones. The positions are
    // rounded, not the corners of the boxes.
    layer->getChildren().at(0)->setPosition(Vec2(1.5f, -1.5f));
    layer->getChildren().at(1)->setPosition(Vec2(2.4f, -2.6f));
    layer->getChildren().at(2)->setPosition(Vec2(-0.5f, 0.49f));
    layer->setChildrenPositionToInt();
    EXPECT_EQ(layer->getChildren().at(0)->getPosition(), Vec2(2, -2));
    EXPECT_EQ(layer->getChildren().at(1)->getPosition(), Vec2(2, -3));
    EXPECT_EQ(layer->getChildren().at(2)->getPosition(), Vec2(-1, 0));
}

TEST_F(MZAlignmentTest, OffsetsOpacityAndTheBoundingRectInTheParent) {
    MZAlignmentLayer* layer = containerOf({Size(10, 10), Size(10, 10)});
    layer->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
    // The centred row begins at (-10, -5), and the offset of (3, 4) moves it to (-7, -1). The
    // children move, not the layer.
    layer->setChildrenOffset(Vec2(3, 4));
    expectRect(layer->getChildrenBoundingRect(), Rect(-7, -1, 20, 10), "moved");
    layer->setPosition(Vec2(100, 50));
    // The parent's view adds the layer's position: 100 - 7 = 93 and 50 - 1 = 49.
    expectRect(layer->getBoundingRect(), Rect(93, 49, 20, 10), "in the parent");

    EXPECT_EQ(layer->getChildrenOpacity(), 255);
    // The container returns the number as it was given, while a child's opacity holds one byte:
    // 300 - 256 = 44.
    layer->setChildrenOpacity(300);
    EXPECT_EQ(layer->getChildrenOpacity(), 300);
    for (eng::Node* c : layer->getChildren()) EXPECT_EQ(c->getOpacity(), 44) << "the low byte";
}

// A running scene with one menu of one 40 x 40 button whose centre is at (100, 100).
class MZAlignmentMenuTest : public MZAlignmentTest {
protected:
    // Builds the menu type under test with a single button and puts it on a running scene. The
    // callback counts in `fired`, and `item` stays valid only as long as the menu owns it.
    template <class MenuT>
    MenuT* showMenu() {
        MenuT* menu = MenuT::create();
        item = eng::MenuItemSprite::create(MZSprite::createWithTextureSize(Size(40, 40)), nullptr,
                                           [this](eng::Ref*) { ++fired; });
        // At 40 x 40 the button covers 80 to 120 both ways, so a touch at (100, 100) hits it and
        // one at (300, 300) misses.
        item->setPosition(Vec2(100, 100));
        menu->addChild(item);
        MZLayer* main = MZLayer::create();
        main->addChild(menu);
        eng::Director::getInstance()->runWithScene(dtest::sceneWith(main));
        harness.step();
        return menu;
    }
    void down(Vec2 at = Vec2(100, 100)) {
        // Both helpers use touch id 1, so an up() ends the touch begun by the last down(). Each
        // also runs one frame, which counts towards any delay being tested.
        harness.touchBegan(1, at);
        harness.step();
    }
    void up(Vec2 at = Vec2(100, 100)) {
        harness.touchEnded(1, at);
        harness.step();
    }
    // The wriggle is recognised by its action tag and not by the scale, which may be back at 1 for
    // a moment while the spring still runs.
    bool wriggling() const { return item->getActionByTag(MZDisplayUtils::WRIGGLE_ACTION_TAG) != nullptr; }

    // Set by showMenu(), so the checks that read it need a menu to be shown first.
    eng::MenuItemSprite* item = nullptr;
    int fired = 0;
};

TEST_F(MZAlignmentMenuTest, AMenuIsLaidOutLikeAnyContainer) {
    MZAlignmentMenu* menu = MZAlignmentMenu::create();
    for (int i = 0; i < 3; ++i)
        menu->addChild(eng::MenuItemSprite::create(MZSprite::createWithTextureSize(Size(20, 10)), nullptr));
    menu->alignChildrenToHorizon(5, MZAlignHeight::Middle, true);
    // Three widths of 20 and two gaps of 5 make 70. The items need no scene for this, as the
    // layout depends only on their boxes.
    expectRect(menu->getChildrenBoundingRect(), Rect(-35, -5, 70, 10), "centred row of items");
}

TEST_F(MZAlignmentMenuTest, ATapFiresTheItemAndTracksTheSelection) {
    MZAlignmentMenu* menu = showMenu<MZAlignmentMenu>();
    EXPECT_FLOAT_EQ(menu->getTouchDelay(), 0);
    down();
    EXPECT_TRUE(menu->getSelected());
    up();
    EXPECT_FALSE(menu->getSelected());
    EXPECT_EQ(fired, 1);
    // The second tap follows at once, with no extra frames, to show that a delay of 0 leaves no
    // lock behind after firing.
    down();
    up();
    EXPECT_EQ(fired, 2) << "no lock without a touch delay";

    down(Vec2(300, 300));
    EXPECT_FALSE(menu->getSelected()) << "a touch beside every item selects nothing";
    up(Vec2(300, 300));
    EXPECT_EQ(fired, 2);
}

TEST_F(MZAlignmentMenuTest, WithATouchDelayASecondTapTooSoonIsIgnoredEntirely) {
    MZAlignmentMenu* menu = showMenu<MZAlignmentMenu>();
    menu->setTouchDelay(0.2f);
    EXPECT_FLOAT_EQ(menu->getTouchDelay(), 0.2f);
    down();
    up();
    ASSERT_EQ(fired, 1);

    harness.step(3);
    // Only a few frames have passed since the item fired, so this touch falls inside the 0.2 s. It
    // has to be refused when the finger comes down, and its release must not fire either.
    down();
    EXPECT_FALSE(item->isSelected()) << "refused: not even selected";
    EXPECT_FALSE(menu->getSelected());
    up();
    EXPECT_EQ(fired, 1);

    harness.step(10);  // past 0.2 s since the item fired
    down();
    up();
    EXPECT_EQ(fired, 2);
}

// Leaving the stage cancels the menu's scheduler work, the unlock among it: the lock must not outlive it.
TEST_F(MZAlignmentMenuTest, AMenuTakenOffTheStageWithinItsDelayIsNotLockedForGood) {
    MZAlignmentMenu* menu = showMenu<MZAlignmentMenu>();
    menu->setTouchDelay(0.2f);
    down();
    up();
    ASSERT_EQ(fired, 1);

    // The menu is held here while it has no parent, since the removal gives up the parent's
    // reference. The button survives with it as its child.
    eng::RefPtr<MZAlignmentMenu> keep(menu);
    // Taken before the removal, because afterwards the menu no longer knows its parent.
    eng::Node* parent = menu->getParent();
    menu->removeFromParent();
    harness.step(3);
    parent->addChild(menu);
    harness.step(20);  // well past the delay
    down();
    up();
    EXPECT_EQ(fired, 2);
}

TEST_F(MZAlignmentMenuTest, ADirectDisabledMenuIgnoresEveryTouchAndWrigglesNothing) {
    // The wriggling kind is used so that one test can show that neither the selection nor the
    // animation starts.
    MZAlignmentWriggleMenu* menu = showMenu<MZAlignmentWriggleMenu>();
    menu->setDirectDisabled(true);
    EXPECT_TRUE(menu->getDirectDisabled());
    down();
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(wriggling());
    up();
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1);

    menu->setDirectDisabled(false);
    down();
    up();
    EXPECT_EQ(fired, 1);
}

TEST_F(MZAlignmentMenuTest, DisablingDuringATouchDropsItWithoutFiringAndKeepsTheMenuUsable) {
    MZAlignmentMenu* menu = showMenu<MZAlignmentMenu>();
    down();
    // The menu is disabled between the press and the release, when the button is already selected.
    // The selection has to be undone although no normal end of the touch is handled.
    menu->setDirectDisabled(true);
    up();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(menu->getSelected());

    menu->setDirectDisabled(false);
    down();
    up();
    EXPECT_EQ(fired, 1) << "the menu is not stuck on the dropped touch";
}

TEST_F(MZAlignmentMenuTest, TheWriggleStartsWhenTheFingerComesDownEvenWithoutFiring) {
    showMenu<MZAlignmentWriggleMenu>();
    down();
    ASSERT_TRUE(wriggling());
    // A couple of frames bring the spring to where the button is wider and lower than at rest. An
    // extra 6 points on 40 is a scale of 1.15.
    harness.step(2);
    EXPECT_GT(item->getScaleX(), 1) << "wider by 6 over 40 points at the squash";
    EXPECT_LT(item->getScaleY(), 1);
    // The finger slides off the button before it is lifted, so nothing fires. The wriggle belongs
    // to the press and runs on to its end regardless.
    harness.touchMoved(1, Vec2(300, 300));
    harness.step();
    up(Vec2(300, 300));
    EXPECT_EQ(fired, 0);

    harness.step(40);  // the 0.6 s spring ends on the base scale
    EXPECT_FALSE(wriggling());
    EXPECT_FLOAT_EQ(item->getScaleX(), 1);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1);
}

TEST_F(MZAlignmentMenuTest, ASwitchedOffMenuNeitherFiresNorWriggles) {
    MZAlignmentWriggleMenu* menu = showMenu<MZAlignmentWriggleMenu>();
    // This uses the menu's enabled switch and not setDirectDisabled(). The wriggle has to respect
    // it too, or a dead button would still react to the finger.
    menu->setEnabled(false);
    down();
    EXPECT_FALSE(wriggling());
    up();
    EXPECT_EQ(fired, 0);
}

}  // namespace
