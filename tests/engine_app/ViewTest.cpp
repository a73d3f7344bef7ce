// The view's no-border mapping between frame pixels and design points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/View.h"
#include "engine/core/RefPtr.h"
#include "support/LogCapture.h"

using namespace eng;

// No-border takes the larger of the two frame/design ratios, so the design covers the frame and
// the surplus is cut equally on both sides. For 1024x768 over 568x320 the ratios are 1.803 and
// 2.4, so the scale is 2.4. The design is then 1363.2 pixels wide, 339.2 too many, which puts its
// origin at -169.6. The visible part starts at 169.6 / 2.4 = 70.667 points and is 1024 / 2.4 =
// 426.667 wide.
TEST(ViewTest, NoBorderScaleOffsetAndVisibleArea) {
    struct Case {
        Size frame, design;
        float scale;
        Vec2 offset;  // design origin in frame pixels from the left / bottom edge
        Rect visible;
    };
    const Case cases[] = {
        {{1136, 640}, {568, 320}, 2, {0, 0}, {0, 0, 568, 320}},
        {{960, 640}, {480, 320}, 2, {0, 0}, {0, 0, 480, 320}},
        {{1024, 768}, {568, 320}, 2.4f, {-169.6f, 0}, {70.6667f, 0, 426.6667f, 320}},
        {{2048, 1536}, {427, 320}, 4.8f, {-0.8f, 0}, {0.16667f, 0, 426.6667f, 320}},
        {{800, 1000}, {400, 400}, 2.5f, {-100, 0}, {40, 0, 320, 400}},
        {{1920, 1080}, {568, 320}, 3.380282f, {0, -0.845f}, {0, 0.25f, 568, 319.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        RefPtr<View> view = View::create("test", c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NO_BORDER);
        EXPECT_NEAR(view->getScale(), c.scale, 1e-4);
        const Vec2 origin = view->convertToFrame(Vec2(0, 0));
        EXPECT_NEAR(origin.x, c.offset.x, 1e-2);
        // Frame y counts down from the top, so the height minus y is the distance from the bottom
        // edge that the table holds. At 1920x1080 the origin lies at y = 1080.845, which gives
        // -0.845.
        EXPECT_NEAR(c.frame.height - origin.y, c.offset.y, 1e-2);
        const Rect visible = view->getVisibleRect();
        EXPECT_NEAR(visible.origin.x, c.visible.origin.x, 1e-3);
        EXPECT_NEAR(visible.origin.y, c.visible.origin.y, 1e-3);
        EXPECT_NEAR(visible.size.width, c.visible.size.width, 1e-3);
        EXPECT_NEAR(visible.size.height, c.visible.size.height, 1e-3);
        // The frame centre is the design centre; the mapping round-trips.
        const Vec2 centre = view->convertToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
        EXPECT_NEAR(centre.x, c.design.width / 2, 1e-3);
        EXPECT_NEAR(centre.y, c.design.height / 2, 1e-3);
        const Vec2 back = view->convertToDesign(view->convertToFrame(Vec2(12.5f, 300)));
        EXPECT_NEAR(back.x, 12.5f, 1e-3);
        EXPECT_NEAR(back.y, 300, 1e-3);
    }
}

TEST(ViewTest, FramePixelsAreYDownDesignPointsYUp) {
    RefPtr<View> view = View::create("test", Size(1136, 640));
    view->setDesignResolutionSize(568, 320, ResolutionPolicy::NO_BORDER);
    // The top left pixel is the top of the design, y = 320, and the bottom right pixel is y = 0.
    EXPECT_EQ(view->convertToDesign(Vec2(0, 0)), Vec2(0, 320));
    EXPECT_EQ(view->convertToDesign(Vec2(1136, 640)), Vec2(568, 0));
    // At scale 2, x is 200 / 2 = 100 and y is 320 - 100 / 2 = 270.
    EXPECT_EQ(view->convertToDesign(Vec2(200, 100)), Vec2(100, 270));
}

TEST(ViewTest, DefaultDesignIsTheFrameAndBadSizesAreRefused) {
    RefPtr<View> view = View::create("test", Size(640, 480));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 480));
    EXPECT_EQ(view->getScale(), 1);
    // Capturing starts after the view is made, so the single line counted below comes from the
    // refused size.
    wtest::LogCapture logs;
    // One zero side is enough for a refusal, and the earlier design size stays in force.
    view->setDesignResolutionSize(0, 320, ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 480));
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(view->getViewName(), "test");
}

TEST(ViewTest, ContextAttributesAreKept) {
    ContextAttrs attrs;
    attrs.depth = 16;
    View::setContextAttrs(attrs);
    EXPECT_EQ(View::getContextAttrs().depth, 16);
    // Not set above, so this is the default that ContextAttrs brings along.
    EXPECT_EQ(View::getContextAttrs().stencil, 8);
    // The attributes are static and would carry over into later tests, so the defaults are put
    // back.
    View::setContextAttrs(ContextAttrs{});
}
