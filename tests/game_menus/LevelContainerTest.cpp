// The level bubble with the game's own glyphs and marker pictures: the number's layout, the selection
// growing and shrinking it, the slide sound, markers stacking and spreading, the block preview's
// cross-fade, the side gap and the auto mode's fading number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelContainer.h"
#include "MenusTestSupport.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentLayer.h"
#include "mezarinCppLibs/display/MZAlignmentMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using menutest::MenuTest;

// Drives a real LevelContainer bubble on a stage through creation, scaling, selection, taps and
// marker changes, and reads the result back from its child nodes. The helpers build a bubble, its
// markers and its hit area, and a tap on the markers goes through the stage, not straight to the
// bubble's handler. Changes driven by time need steps before they show, so the tests check once in
// the middle of a tween and again after its end.
class LevelContainerTest : public MenuTest {
protected:
    // A bubble built as the strip builds one, at the idle scale, on the stage.
    LevelContainer* bubble(const std::string& text, bool active = true) {
        // No scale is set here, so the bubble starts at 1. Tests that begin from the idle state
        // call setLevelScale(IDLE_SCALE) themselves.
        LevelContainer* b = LevelContainer::create();
        // EXPECT is used since a gtest ASSERT returns without a value and so does not compile in a
        // function that returns a pointer.
        EXPECT_NE(b, nullptr);
        b->createFontWithActive(active);
        b->setLevelState(text);
        b->setSideGap(7);
        host->addChild(b);
        return b;
    }
    static MZSprite* marker(const std::string& file = "level_bubbleMe.png") {
        MZSprite* m = MZSprite::create(file);
        EXPECT_NE(m, nullptr) << file;
        // With the anchor at the lower-left corner a marker's position is the corner of its box,
        // so offsets between markers do not depend on the size of their pictures.
        m->setAnchorPoint(Vec2(0, 0));
        return m;
    }
    // The area is 30 wider and 10 higher than the unscaled number. Its size comes from the origin
    // size, so it is the same whatever scale the bubble has when this is called.
    static MZSprite* hitArea(LevelContainer* b) {
        const Size origin = b->getLevelOriginSize();
        return MZSprite::createWithTextureSize(Size(origin.width + 30, origin.height + 10));
    }
    // The pointers are borrowed from the number font, in the order of its children, which the
    // tests take as the order of the characters.
    static std::vector<eng::Node*> glyphs(LevelContainer* b) {
        std::vector<eng::Node*> out;
        for (eng::Node* child : b->getNumberFont()->getChildren()) out.push_back(child);
        return out;
    }
    // A tap in the middle of the hit item over the markers.
    void tapMarkers(LevelContainer* b, intptr_t id) {
        eng::MenuItemSprite* item = b->getToggleItem();
        const Size size = item->getContentSize();
        // Converting from the item's own space takes in the bubble's current position and the
        // item's widening, so the tap hits the middle wherever the test has moved the bubble.
        const Vec2 centre = item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        tap(centre, id);
    }
};

TEST_F(LevelContainerTest, TheNumberSitsOnTheOriginWithItsGlyphGap) {
    struct Case {
        std::string text;
        float gap;
    };
    // A negative gap means neighbouring glyph boxes overlap. Only the numbers made wholly of ones
    // are spread apart, by 20 for two and 10 for three; "10" and "12" hold a single one and keep
    // -6.
    const std::vector<Case> cases = {{"1", -6},  {"10", -6}, {"11", 20}, {"12", -6},
                                     {"75", -6}, {"?", -6},  {"111", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelContainer* b = bubble(c.text);
        const std::vector<eng::Node*> row = glyphs(b);
        // This must stop the test: with an empty row the unsigned size() - 1 below would wrap
        // round to a huge number.
        ASSERT_EQ(row.size(), c.text.size());
        float width = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            width += row[i]->getBoundingBox().size.width;
            if (i > 0) {
                EXPECT_NEAR(row[i]->getBoundingBox().getMinX() - row[i - 1]->getBoundingBox().getMaxX(),
                            c.gap, 1e-3);
            }
        }
        // One gap fewer than glyphs: "111" adds 2 * 10 to its three glyph widths, "10" takes 6 off
        // its two, and "?" adds nothing.
        width += c.gap * static_cast<float>(row.size() - 1);
        const Rect box = b->getNumberFont()->getBoundingRect();
        EXPECT_NEAR(box.origin.x, 0, 1e-3) << "the number's lower-left corner is the bubble's origin";
        EXPECT_NEAR(box.origin.y, 0, 1e-3);
        EXPECT_NEAR(b->getLevelOriginSize().width, width, 1e-3);
        EXPECT_FLOAT_EQ(b->getLevelOriginSize().height, box.size.height);
        EXPECT_EQ(b->getLevelSize(), b->getLevelOriginSize()) << "scale 1 after creation";
        EXPECT_FLOAT_EQ(b->getLevelScale(), 1);
        EXPECT_FLOAT_EQ(b->getTweenDuration(), 0.2f);
    }
}

TEST_F(LevelContainerTest, UnlockedAndLockedNumbersUseTheirOwnGlyphs) {
    LevelContainer* bright = bubble("?", true);
    LevelContainer* dim = bubble("?", false);
    auto* textures = eng::TextureCache::getInstance();
    auto* files = eng::FileUtils::getInstance();
    // A "?" has a single glyph, so the first child stands for the whole number. The cast relies on
    // the glyphs being sprites.
    auto textureOf = [&](LevelContainer* b) { return static_cast<eng::Sprite*>(glyphs(b)[0])->getTexture(); };
    EXPECT_EQ(textureOf(bright),
              textures->getTextureForKey(files->fullPathForFilename("level_enableCount_question.png")));
    EXPECT_EQ(textureOf(dim),
              textures->getTextureForKey(files->fullPathForFilename("level_disableCount_question.png")));
    // Two null pointers would also compare equal, so the match above means something only when a
    // texture is really there.
    EXPECT_NE(textureOf(bright), nullptr);
}

TEST_F(LevelContainerTest, AScaleResizesTheNumberAndPlacesShadowMarkersAndHitArea) {
    LevelContainer* b = bubble("12");
    b->addToggle(marker());
    // Marker and hit area are attached before the scale changes, so each setLevelScale in the loop
    // has to place them anew.
    b->setLevelArea(hitArea(b));
    const Size origin = b->getLevelOriginSize();
    for (float scale : {0.35f, 0.6f, 1.0f}) {
        SCOPED_TRACE(scale);
        b->setLevelScale(scale);
        const Size size = b->getLevelSize();
        EXPECT_FLOAT_EQ(size.width, origin.width * scale);
        EXPECT_FLOAT_EQ(size.height, origin.height * scale);
        EXPECT_FLOAT_EQ(b->getNumberFont()->getScaleX(), scale);
        EXPECT_FLOAT_EQ(b->getNumberFont()->getScaleY(), scale);

        MZSprite* shadow = b->getCountShadow();
        ASSERT_NE(shadow, nullptr);
        // Anchored at the middle of its left edge, the shadow stretches to the right from the
        // number's start. Its width is fitted to the number, so only its vertical scale is
        // compared with the bubble's scale directly.
        EXPECT_EQ(shadow->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(shadow->getLocalZOrder(), -100);
        EXPECT_NEAR(shadow->getBoundingBox().size.width, size.width, 1e-3) << "stretched to the number";
        EXPECT_FLOAT_EQ(shadow->getScaleY(), scale);

        // The point lies just above the number, slightly left of its middle, on whole points. A
        // number scaled to 40 by 50 would give x = round(18.4 + 0.5) = 19 and y = 53.
        const Vec2 togglePoint(std::round(size.width * 0.46f + 0.5f), std::round(size.height + 3));
        EXPECT_EQ(b->getToggleLayer()->getPosition(), togglePoint);
        EXPECT_EQ(b->getToggleMenu()->getPosition(), togglePoint);
        EXPECT_FLOAT_EQ(b->getToggleLayer()->getChildren().at(0)->getScaleX(), 1)
            << "markers keep their size";

        MZSprite* area = b->getLevelArea();
        EXPECT_FLOAT_EQ(area->getScaleX(), scale);
        EXPECT_EQ(area->getPosition(), Vec2(std::round(size.width / 2), std::round(size.height / 2)));
        // The extra 30 shrinks with the number: at scale 0.6 it is 18, not a fixed margin.
        EXPECT_NEAR(area->getBoundingBox().size.width, (origin.width + 30) * scale, 1e-3);
    }
}

TEST_F(LevelContainerTest, SelectionGrowsTheBubbleAndCentresItsNumber) {
    LevelContainer* b = bubble("12");
    b->setLevelScale(LevelContainer::IDLE_SCALE);
    b->setPosition(Vec2(120, 0));
    const Size origin = b->getLevelOriginSize();

    // Two things run from here, the growth to scale 1 and the move to the centre. After 6 steps
    // the 0.2 s tween is still under way, after 13 it is over.
    b->enableLevel();
    EXPECT_TRUE(b->getIsEnabledLevel());
    step(6);
    EXPECT_GT(b->getLevelScale(), LevelContainer::IDLE_SCALE);
    EXPECT_LT(b->getLevelScale(), 1);
    EXPECT_LT(b->getPosition().x, 120);
    EXPECT_GT(b->getPosition().x, -origin.width / 2);
    ASSERT_NE(b->getActionByTag(LevelContainer::MOVE_ACTION_TAG), nullptr);

    step(7);
    EXPECT_FLOAT_EQ(b->getLevelScale(), 1);
    EXPECT_EQ(b->getLevelSize(), origin);
    // The target is minus half the full-size width, which puts the number's middle on the parent's
    // x = 0. A number 40 wide ends at -20.
    EXPECT_NEAR(b->getPosition().x, -origin.width / 2, 1e-3);
    EXPECT_FLOAT_EQ(b->getPosition().y, 0);
    EXPECT_EQ(b->getActionByTag(LevelContainer::MOVE_ACTION_TAG), nullptr);

    b->enableLevel();  // already selected: nothing starts again
    step();
    // A growth started again from the idle scale would show here as a scale below 1.
    EXPECT_FLOAT_EQ(b->getLevelScale(), 1);

    b->setPosition(Vec2(40, 0));  // the strip's layout places an idle bubble
    b->disableLevel();
    EXPECT_FALSE(b->getIsEnabledLevel());
    stepSeconds(0.25f);
    EXPECT_FLOAT_EQ(b->getLevelScale(), LevelContainer::IDLE_SCALE);
    EXPECT_EQ(b->getPosition(), Vec2(40, 0)) << "a bubble going idle does not move by itself";
    b->disableLevel();  // already idle
    EXPECT_FALSE(b->getIsEnabledLevel());
}

TEST_F(LevelContainerTest, ABubbleLeftWhileGrowingShrinksFromTheScaleItReached) {
    LevelContainer* b = bubble("30");
    b->setLevelScale(LevelContainer::IDLE_SCALE);
    b->enableLevel();
    step(5);
    const float reached = b->getLevelScale();
    // These two checks make sure the bubble is left in mid-growth; at either end of the tween the
    // rest of the test would prove nothing.
    ASSERT_GT(reached, LevelContainer::IDLE_SCALE);
    ASSERT_LT(reached, 1);
    b->disableLevel();
    // A centring move left running would go on pulling the bubble away from the place the strip's
    // layout gives it.
    EXPECT_EQ(b->getActionByTag(LevelContainer::MOVE_ACTION_TAG), nullptr) << "its centring move stops";
    step();
    // One step later the scale lies strictly between the reached value and idle, so the bubble
    // neither jumps to full size first nor drops to idle at once.
    EXPECT_LT(b->getLevelScale(), reached);
    EXPECT_GT(b->getLevelScale(), LevelContainer::IDLE_SCALE);
    stepSeconds(0.25f);
    EXPECT_FLOAT_EQ(b->getLevelScale(), LevelContainer::IDLE_SCALE);
}

TEST_F(LevelContainerTest, TheSlideSoundPlaysOnceUnlessTheBubbleIsLeftWithinAHundredthOfASecond) {
    LevelContainer* b = bubble("4");
    b->setLevelScale(LevelContainer::IDLE_SCALE);
    b->enableLevel();
    EXPECT_TRUE(sounds.takeNames().empty()) << "the sound waits 0.01 s";
    step(2);  // a node's delay starts counting on the frame after it is added
    // takeNames also empties the record, which is why the check half a second later can expect
    // nothing and so prove the sound is not repeated.
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{LevelContainer::SLIDE_SOUND});
    stepSeconds(0.5f);
    EXPECT_TRUE(sounds.takeNames().empty());

    LevelContainer* passed = bubble("5");
    passed->setLevelScale(LevelContainer::IDLE_SCALE);
    passed->enableLevel();
    // No step runs between selecting and leaving, so the sound is still waiting and has to be
    // cancelled.
    passed->disableLevel();
    stepSeconds(0.5f);
    EXPECT_TRUE(sounds.takeNames().empty());

    LevelContainer* removed = bubble("6");
    removed->enableLevel();
    removed->removeFromParent();  // leaving the stage drops the bubble's pending work
    stepSeconds(0.5f);
    EXPECT_TRUE(sounds.takeNames().empty());
}

TEST_F(LevelContainerTest, MarkersStackBehindEachOtherUpToFive) {
    LevelContainer* b = bubble("20");
    std::vector<MZSprite*> markers;
    for (int i = 0; i < 6; ++i) {
        // The two pictures alternate, so the stacking is checked across markers of different
        // kinds.
        markers.push_back(marker(i % 2 ? "level_bubbleBonus.png" : "level_bubbleMe.png"));
        b->addToggle(markers.back());
    }
    MZAlignmentLayer* layer = b->getToggleLayer();
    ASSERT_EQ(layer->getChildrenCount(), 5u);
    EXPECT_EQ(markers[5]->getParent(), nullptr) << "a sixth marker is ignored";
    // Offsets are measured from the first marker, because the whole stack is shifted sideways to
    // stay centred and absolute positions change with the number of markers.
    const Rect first = markers[0]->getBoundingBox();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(markers[i]->getLocalZOrder(), -i) << "each later marker lies behind";
        const Rect box = markers[i]->getBoundingBox();
        // Each marker sits 1 to the right of and 2 above the one before it; the fifth, i = 4, is 4
        // right and 8 up from the first.
        EXPECT_NEAR(box.getMinX() - first.getMinX(), i, 1e-3);
        EXPECT_NEAR(box.getMinY() - first.getMinY(), 2 * i, 1e-3);
    }
    const Rect all = layer->getChildrenBoundingRect();
    EXPECT_NEAR(all.getMidX(), 0, 1e-3) << "the stack stands centred on the marker layer's origin";
    EXPECT_NEAR(all.getMinY(), 0, 1e-3);
}

TEST_F(LevelContainerTest, TappingTheSelectedBubblesMarkersSpreadsAndStacksThem) {
    LevelContainer* b = bubble("10");
    b->addToggle(marker());
    b->addToggle(marker("level_bubbleBonus.png"));
    b->setLevelScale(LevelContainer::IDLE_SCALE);
    b->setPosition(Vec2(200, 100));
    eng::MenuItemSprite* item = b->getToggleItem();
    EXPECT_EQ(item->getContentSize(),
              Size(LevelContainer::TOGGLE_ITEM_WIDTH, LevelContainer::TOGGLE_ITEM_HEIGHT));

    tapMarkers(b, 1);
    EXPECT_FALSE(b->getIsFlowtingToggle()) << "an idle bubble's hit item is off";

    // Selects the bubble without a tween: the final position is there before any step. That also
    // moves the bubble, so the test puts it back before the next tap.
    b->initEnabledLevel();
    EXPECT_EQ(b->getPosition(), Vec2(-b->getLevelOriginSize().width / 2, 0));
    b->setPosition(Vec2(200, 100));
    tapMarkers(b, 2);
    EXPECT_TRUE(b->getIsFlowtingToggle());
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.7f) << "the hit item widens with the spread";
    // The flag and the item's width have changed by the time the tap returns, but the markers
    // slide to their places and need this time.
    stepSeconds(0.15f);
    eng::Node* m0 = b->getToggleLayer()->getChildren().at(0);
    eng::Node* m1 = b->getToggleLayer()->getChildren().at(1);
    // Spread out, the second marker stands 32 to the left of the first at the same height.
    EXPECT_NEAR(m1->getPositionX() - m0->getPositionX(), -32, 1e-3);
    EXPECT_NEAR(m1->getPositionY(), m0->getPositionY(), 1e-3);
    EXPECT_NEAR(b->getToggleLayer()->getChildrenBoundingRect().getMidX(), 0, 1e-3) << "re-centred";

    tapMarkers(b, 3);
    EXPECT_FALSE(b->getIsFlowtingToggle());
    EXPECT_FLOAT_EQ(item->getScaleX(), 1);
    stepSeconds(0.15f);
    EXPECT_NEAR(m1->getPositionX() - m0->getPositionX(), -1, 1e-3);
    EXPECT_NEAR(m1->getPositionY() - m0->getPositionY(), -2, 1e-3);

    // Leaving the selection stacks spread markers and switches the hit item off.
    b->flowtingToggle(true);
    b->disableLevel();
    EXPECT_FALSE(b->getIsFlowtingToggle());
    EXPECT_TRUE(b->getToggleMenu()->getDirectDisabled());
}

TEST_F(LevelContainerTest, ASingleMarkerOrABlockPreviewNeverSpreads) {
    LevelContainer* single = bubble("7");
    single->addToggle(marker());
    single->initEnabledLevel();
    single->setPosition(Vec2(100, 100));
    tapMarkers(single, 1);
    EXPECT_FALSE(single->getIsFlowtingToggle());

    LevelContainer* preview = bubble("26");
    preview->setBlockToggle("bomb");
    MZSprite* refused = marker();
    preview->addToggle(refused);
    EXPECT_EQ(refused->getParent(), nullptr) << "a bubble with a block preview takes no marker";
    // The two children are the plain picture and its variant, so the refused marker was not added
    // as a third.
    EXPECT_EQ(preview->getToggleLayer()->getChildrenCount(), 2u);
    // Calling the handler directly gets past the hit item, which is off on an unselected bubble.
    // The layer holds two pictures, so counting children would not be enough to refuse the spread;
    // the preview itself has to be the reason.
    preview->listenerToggMenu(nullptr);
    EXPECT_FALSE(preview->getIsFlowtingToggle());
}

TEST_F(LevelContainerTest, TheBlockPreviewCrossFadesWithTheScale) {
    struct Case {
        float scale;
        float plainScale;
        int plainOpacity;
        bool plainVisible;
        float variantScale;
        int variantOpacity;
        bool variantVisible;
    };
    // The rows fit a straight line from 0.35 to 1. Halfway, at 0.675, the plain picture is at 1 +
    // 0.5 = 1.5 and the variant at 0.5 + 0.25 = 0.75, and both have opacity 127, which is 127.5
    // cut down. The plain scale is twice the variant's in each row, so the pictures grow together,
    // and the one whose opacity reaches 0 is hidden.
    const std::vector<Case> cases = {
        {0.35f, 1.0f, 255, true, 0.5f, 0, false},
        {0.675f, 1.5f, 127, true, 0.75f, 127, true},
        {1.0f, 2.0f, 0, false, 1.0f, 255, true},
    };
    for (const char* kind : {"bomb", "spike"}) {
        LevelContainer* b = bubble(kind[0] == 'b' ? "26" : "51");
        b->setBlockToggle(kind);
        ASSERT_NE(b->getBlockToggle(), nullptr) << kind;
        ASSERT_NE(b->getBlockToggleVariant(), nullptr) << kind;
        EXPECT_EQ(b->getBlockToggle()->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(b->getBlockToggleVariant()->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_NEAR(b->getBlockToggle()->getPositionX(), b->getBlockToggleVariant()->getPositionX(), 1e-3)
            << "both pictures stand on one spot";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(c.scale));
            b->setLevelScale(c.scale);
            MZSprite* plain = b->getBlockToggle();
            MZSprite* variant = b->getBlockToggleVariant();
            EXPECT_NEAR(plain->getScaleX(), c.plainScale, 1e-5);
            EXPECT_EQ(plain->getOpacity(), c.plainOpacity);
            EXPECT_EQ(plain->isVisible(), c.plainVisible);
            EXPECT_NEAR(variant->getScaleX(), c.variantScale, 1e-5);
            EXPECT_EQ(variant->getOpacity(), c.variantOpacity);
            EXPECT_EQ(variant->isVisible(), c.variantVisible);
        }
    }
}

TEST_F(LevelContainerTest, TheSideGapTweensOnlyOnAVisibleBubble) {
    LevelContainer* b = bubble("3");
    b->changeGap(26);
    step(5);
    EXPECT_GT(b->getSideGap(), 7);
    EXPECT_LT(b->getSideGap(), 26);
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(b->getSideGap(), 26);

    b->changeGap(7);
    // Three steps leave the tween from 26 to 7 unfinished, so an exact 7 right after hiding can
    // only come from the second call.
    step(3);
    b->setVisible(false);
    b->changeGap(7);  // the same target, now hidden: taken at once and the running tween is dropped
    EXPECT_FLOAT_EQ(b->getSideGap(), 7);
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(b->getSideGap(), 7);

    b->changeGap(26);
    EXPECT_FLOAT_EQ(b->getSideGap(), 26) << "a hidden bubble takes the gap at once";
}

TEST_F(LevelContainerTest, InAutoModeTheNumberFadesInAndOutWithTheSelection) {
    LevelContainer* b = bubble("42");
    b->setIsAutoMode(true);
    // The bubble starts with its number and shadow invisible, so the opacity seen later comes from
    // the selection alone.
    b->hide();
    b->setLevelScale(LevelContainer::IDLE_SCALE);
    // The glyphs are fetched anew on each call, and the cast makes gtest compare and print the
    // opacity as a number.
    auto glyphOpacity = [&] { return static_cast<int>(glyphs(b)[0]->getOpacity()); };
    EXPECT_EQ(glyphOpacity(), 0);
    EXPECT_EQ(b->getCountShadow()->getOpacity(), 0);

    b->enableLevel();
    step(6);
    EXPECT_GT(glyphOpacity(), 0);
    EXPECT_LT(glyphOpacity(), 255);
    // Together with the 6 steps before, this outlasts the 0.2 s tween, so the end values are
    // exact. Glyphs, font and shadow are checked apart, since each holds an opacity of its own.
    stepSeconds(0.2f);
    EXPECT_EQ(glyphOpacity(), 255);
    EXPECT_EQ(b->getNumberFont()->getChildrenOpacity(), 255);
    EXPECT_EQ(b->getCountShadow()->getOpacity(), 255);

    b->disableLevel();
    stepSeconds(0.3f);
    EXPECT_EQ(glyphOpacity(), 0);
    EXPECT_EQ(b->getCountShadow()->getOpacity(), 0);

    // show() takes effect without a step and without selecting the bubble, which is still idle
    // here.
    b->show();
    EXPECT_EQ(glyphOpacity(), 255);
    EXPECT_EQ(b->getCountShadow()->getOpacity(), 255);
}

}  // namespace
