// Taps on every popup: each popup claims every touch while it is shown, and a short tap (less than 40
// points of movement) that ends outside the content area closes it, except on the block information
// pages, which switch that rule off. The edge of the content area counts as inside.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PopupBlockInfo.h"
#include "PopupLifeTime.h"
#include "PopupLifeWarning.h"
#include "PopupTestSupport.h"

namespace {

using eng::Rect;
using eng::Vec2;
using ptest::stage;

// Each entry holds a factory, not a popup: the table is built before any test runs, while make()
// is called in the test body, after SetUp has prepared the stage, the resources and the
// application data.
struct PopupKind {
    const char* name;
    std::function<PopupAbstract*()> make;
    bool closesOnOutsideTap;
};

const PopupKind kKinds[] = {
    {"page", [] { return PopupBlockInfo::createWithContentFile("popup_contentBomb.png"); }, false},
    {"warning", [] { return PopupLifeWarning::create(); }, true},
    {"timer", [] { return PopupLifeTime::create(); }, true},
};

// A touch from `from` to `to`, both given from the content area's box.
struct TapCase {
    const char* name;
    // The points are functions of the box because the panel is measured only after the popup has
    // been shown, and each kind of popup brings its own panel.
    std::function<Vec2(const Rect&)> from;
    std::function<Vec2(const Rect&)> to;
    bool endsOutside;  // and moved less than 40 points
};

const TapCase kTaps[] = {
    {"InsideTheCentre", [](const Rect& b) { return Vec2(b.getMidX(), b.getMidY()); },
     [](const Rect& b) { return Vec2(b.getMidX(), b.getMidY()); }, false},
    {"OnTheRightEdge", [](const Rect& b) { return Vec2(b.getMaxX(), b.getMidY()); },
     [](const Rect& b) { return Vec2(b.getMaxX(), b.getMidY()); }, false},
    {"OnTheTopEdge", [](const Rect& b) { return Vec2(b.getMidX(), b.getMaxY()); },
     [](const Rect& b) { return Vec2(b.getMidX(), b.getMaxY()); }, false},
    {"OnePointOutside", [](const Rect& b) { return Vec2(b.getMaxX() + 1, b.getMidY()); },
     [](const Rect& b) { return Vec2(b.getMaxX() + 1, b.getMidY()); }, true},
    {"BelowThePanel", [](const Rect& b) { return Vec2(b.getMidX(), b.getMinY() - 5); },
     [](const Rect& b) { return Vec2(b.getMidX(), b.getMinY() - 5); }, true},
    {"OnTheLifeDisplayBelow", [](const Rect&) { return Vec2(20, ptest::H - 20); },
     [](const Rect&) { return Vec2(20, ptest::H - 20); }, true},
    {"Moving39_9PointsOut", [](const Rect& b) { return Vec2(b.getMaxX() - 19.9f, b.getMidY()); },
     [](const Rect& b) { return Vec2(b.getMaxX() + 20, b.getMidY()); }, true},
    {"Moving40PointsOut", [](const Rect& b) { return Vec2(b.getMaxX() - 20, b.getMidY()); },
     [](const Rect& b) { return Vec2(b.getMaxX() + 20, b.getMidY()); }, false},
    {"MovingInFromOutside", [](const Rect& b) { return Vec2(b.getMaxX() + 10, b.getMidY()); },
     [](const Rect& b) { return Vec2(b.getMaxX() - 10, b.getMidY()); }, false},
};

// Combine pairs each of the 3 popups with each of the 9 touches, so the suite runs 27 tests, every
// one on a scene of its own from SetUp.
class PopupTapTest : public ptest::PopupTest,
                     public ::testing::WithParamInterface<std::tuple<PopupKind, TapCase>> {};

TEST_P(PopupTapTest, ClaimsTheTouchAndClosesOnlyOnAShortTapOutside) {
    const auto& [kind, tapCase] = GetParam();
    PopupAbstract* popup = show(kind.make());
    eng::RefPtr<PopupAbstract> keep(popup);  // looked at after it has gone
    ASSERT_EQ(popups().size(), 1u);
    // The content area is the popup's first child, its background panel.
    eng::Node* panel = popup->getChildren().at(0);
    ASSERT_NE(dynamic_cast<MZSprite*>(panel), nullptr);
    // The box is in the popup's own space but is used below as stage points. This holds only once
    // the slide in has ended, which show() waits for.
    const Rect box = panel->getBoundingBox();
    ASSERT_GT(box.size.width, 100);

    drag(tapCase.from(box), tapCase.to(box));
    step(ptest::SLIDE_FRAMES);

    const bool closes = tapCase.endsOutside && kind.closesOnOutsideTap;
    EXPECT_EQ(popups().size(), closes ? 0u : 1u);
    if (!closes) {
        // The size alone would miss a popup that closed while another opened, for instance through
        // a touch that reached the life display at (20, 300).
        EXPECT_EQ(popups().at(0), popup) << "no other popup opened under the touch";
    }
    // After a closing tap the popup has left the scene, and only the reference in `keep` makes
    // this read valid.
    EXPECT_EQ(popup->getIsEnableBackgroundTouch(), kind.closesOnOutsideTap);
    EXPECT_EQ(host->touches, 0) << "nothing below the popup sees a touch";
    // The run takes 31 frames to slide in, 2 or 3 for the touch and 31 more, so it passes the life
    // tick at frame 60; with the full 5 lives that must not ask the host for a refresh.
    EXPECT_TRUE(host->journal.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPopup, PopupTapTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kTaps)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "39_9" in the table.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class PopupTouchTest : public ptest::PopupTest {};

TEST_F(PopupTouchTest, ASecondTouchTakesOverAndTheFirstOnesEndIsIgnored) {
    PopupAbstract* popup = show(PopupLifeWarning::create());
    const Rect box = popup->getChildren().at(0)->getBoundingBox();
    const Vec2 outside(box.getMaxX() + 10, box.getMidY());

    stage().touchBegan(1, outside);
    step();
    stage().touchBegan(2, Vec2(box.getMidX(), box.getMidY()));
    step();
    // Taken alone, touch 1 is a short tap outside and would close the warning; it must not, since
    // touch 2 has taken its place.
    stage().touchEnded(1, outside);
    step(ptest::SLIDE_FRAMES);
    EXPECT_EQ(popups().size(), 1u) << "the first touch is no longer the popup's current touch";

    stage().touchMoved(2, outside);
    step();
    // Touch 2 ends 20 points from where it began, well under 40, so only its end inside the panel
    // keeps the popup open; the trip outside in between does not count.
    stage().touchEnded(2, Vec2(box.getMidX() + 20, box.getMidY()));
    step(ptest::SLIDE_FRAMES);
    EXPECT_EQ(popups().size(), 1u) << "the second touch ended inside";

    // tap() uses touch id 1 again, so this also shows that an id once ignored is accepted for a
    // new touch.
    tap(outside);
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(host->touches, 0);
}

TEST_F(PopupTouchTest, TheHostSeesTouchesAgainOnceThePopupHasGone) {
    PopupAbstract* popup = show(PopupLifeWarning::create());
    const Rect box = popup->getChildren().at(0)->getBoundingBox();
    tap(Vec2(box.getMaxX() + 10, box.getMidY()));
    step(ptest::SLIDE_FRAMES);
    ASSERT_TRUE(popups().empty());
    EXPECT_FALSE(host->isPaused());

    tap(Vec2(ptest::W / 2, ptest::H / 2));
    EXPECT_EQ(host->touches, 1);
}

TEST_F(PopupTouchTest, TheBackKeyClosesThePopupOnTop) {
    show(PopupLifeWarning::create());
    PopupLifeTime* upper = show(PopupLifeTime::create());
    ASSERT_EQ(popups().size(), 2u);

    stage().keyReleased(eng::KeyCode::KEY_ESCAPE);
    step(ptest::SLIDE_FRAMES);
    ASSERT_EQ(popups().size(), 1u);
    // Only the popup shown last may go; a key that reached both would leave none.
    EXPECT_NE(popups().at(0), upper);
    EXPECT_TRUE(host->isPaused()) << "the warning is still over the scene";

    stage().keyReleased(eng::KeyCode::KEY_BACKSPACE);
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(host->isPaused());
}

}  // namespace
