// The level selection strip through the game's scene director: the bubbles and their markers, dragging,
// flinging and tapping, starting a level (only with a life), the moves after a win, the settings button,
// the life display and pausing under a popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelContainer.h"
#include "LevelLayer.h"
#include "LifeUILayer.h"
#include "MenusTestSupport.h"
#include "PopupLifeTime.h"
#include "engine/event/KeyCode.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentLayer.h"
#include "mezarinCppLibs/display/MZAlignmentMenu.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using menutest::findAll;
using menutest::H;
using menutest::MenuTest;
using menutest::stage;
using menutest::W;
using menutest::worldCentre;

// A spot of the window where a touch meets no bubble, marker or button.
const Vec2 CLEAR_SPOT(300, 285);

// Entries keep their order and repeats stay in, so the size of the result is the number of times a
// sound started. A name that was not played gives an empty list.
std::vector<std::string> only(const std::vector<std::string>& names, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (n == name) out.push_back(n);
    return out;
}

// The tests share one pattern: `openStrip` builds the scene from the stored level data, touches go
// in through the stage in window coordinates, and frames are stepped by hand before the strip is
// read. Nothing moves between two steps, so the number of frames between touch events is part of
// what a test says.
class LevelLayerTest : public MenuTest {
protected:
    // Opens the level selection at `current` with `enabled` as the highest enabled level.
    LevelLayer* openStrip(int current, int enabled, bool bonusTaken = false) {
        // The data has to be in place before the scene is opened, since the strip takes its
        // selected level, markers and locked bubbles from it while it is being built.
        theme()->setEnableLevel(enabled);
        theme()->setIsRewardLevelBonus(bonusTaken);
        data()->setCurrentLevel(current);
        open(SceneDirector::LEVEL_SCENE);
        LevelLayer* layer = mainLayer<LevelLayer>();
        // An ASSERT can't stand here because it needs a function that returns void. A failed cast
        // is recorded as a failure and the null is still handed to the caller.
        EXPECT_NE(layer, nullptr);
        // The log is emptied after the fade, so a test counts the sounds of its own touches and
        // not those of the opening.
        sounds.clear();
        return layer;
    }
    static LevelContainer* bubble(LevelLayer* layer, int level) { return layer->getLevelContainer(level); }
    // The middle of a bubble's hit area on the screen.
    static Vec2 bubbleSpot(LevelLayer* layer, int level) {
        // Levels count from 1 and the areas from 0, so level 12 is entry 11. The areas exist only
        // when the strip takes touches: in auto mode the vector is empty and `at` throws.
        return worldCentre(layer->getLevelAreaVec().at(static_cast<std::size_t>(level - 1)));
    }
    // Whether the glyph of a bubble's first character shows `file`.
    static bool numberShows(LevelLayer* layer, int level, const std::string& file) {
        // The first child of the number is the sprite of its first character, so level 12 is
        // judged by its "1" and level 76 by its "?".
        auto* glyph = static_cast<eng::Sprite*>(bubble(layer, level)->getNumberFont()->getChildren().at(0));
        auto* files = eng::FileUtils::getInstance();
        // The texture is compared by pointer with the cached one. The null check comes first
        // because an uncached file also gives null, and two nulls would pass as a match.
        return glyph->getTexture() &&
               glyph->getTexture() ==
                   eng::TextureCache::getInstance()->getTextureForKey(files->fullPathForFilename(file));
    }
    // A touch from `from` moved to `to`, held until the strip's smoothed x has caught up, then lifted.
    void slowDrag(Vec2 from, Vec2 to, intptr_t id = 1) {
        stage().touchBegan(id, from);
        step();
        stage().touchMoved(id, to);
        // The strip follows a smoothed x that closes 88% of its lag per frame. After ten frames
        // practically no lag is left, so the lift that follows has no speed to fling with.
        step(10);
        stage().touchEnded(id, to);
        step();
    }
};

TEST_F(LevelLayerTest, TheStripShowsEveryLevelWithTheSelectedOneCentred) {
    LevelLayer* layer = openStrip(12, 12);
    // Levels 1 to 75 and the "?" bubble, which is handled as level 76.
    ASSERT_EQ(layer->getLevelVec().size(), 76u);
    ASSERT_EQ(layer->getLevelAreaVec().size(), 76u);
    EXPECT_EQ(layer->getSelectedLevel(), 12);
    EXPECT_FALSE(layer->getIsAutoNextMode());
    EXPECT_FALSE(layer->getIsSlideNextMode());
    EXPECT_TRUE(layer->getIsEnabledBackScene()) << "armed once the fade has ended";
    EXPECT_EQ(layer->getLevelStrip()->getPosition(), Vec2(W / 2 + 2, H / 2 - 50));

    EXPECT_EQ(bubble(layer, 75)->getNumberFont()->getTextBody(), "75");
    EXPECT_EQ(bubble(layer, 76)->getNumberFont()->getTextBody(), "?");
    EXPECT_TRUE(numberShows(layer, 12, "level_enableCount_1.png")) << "unlocked levels are bright";
    EXPECT_TRUE(numberShows(layer, 13, "level_disableCount_1.png")) << "locked levels are dim";
    EXPECT_TRUE(numberShows(layer, 76, "level_disableCount_question.png"));

    LevelContainer* selected = bubble(layer, 12);
    EXPECT_TRUE(selected->getIsEnabledLevel());
    EXPECT_FLOAT_EQ(selected->getLevelScale(), 1);
    // A bubble's x is its left edge, so minus half its width puts its middle at x = 0: a bubble 40
    // wide would run from -20 to 20.
    EXPECT_EQ(selected->getPosition(), Vec2(-selected->getLevelOriginSize().width / 2, 0))
        << "the number is centred on the strip's origin";
    for (int level : {1, 11, 13, 76}) EXPECT_FLOAT_EQ(bubble(layer, level)->getLevelScale(), 0.35f);

    // Neighbours lie outwards from the selected one, 26 points away next to it, 7 further out.
    EXPECT_FLOAT_EQ(bubble(layer, 11)->getSideGap(), 26);
    // The gap belongs to the outer bubble of a pair and is measured towards the selected one.
    // Bubble 13 holds the 26 points to 12, and bubble 14 the 7 points to 13.
    EXPECT_FLOAT_EQ(bubble(layer, 13)->getSideGap(), 26);
    EXPECT_FLOAT_EQ(bubble(layer, 14)->getSideGap(), 7);
    EXPECT_FLOAT_EQ(bubble(layer, 10)->getSideGap(), 7);
    // The right edge from the left edge and the width as currently shown, which lets the gaps be
    // checked from the laid out positions and not just from the stored values.
    auto right = [&](int level) {
        return bubble(layer, level)->getPositionX() + bubble(layer, level)->getLevelSize().width;
    };
    EXPECT_NEAR(bubble(layer, 13)->getPositionX(), right(12) + 26, 1e-3);
    EXPECT_NEAR(bubble(layer, 14)->getPositionX(), right(13) + 7, 1e-3);
    // On the left the chain is mirrored: the right edge of the outer bubble plus its gap meets the
    // left edge of the inner one.
    EXPECT_NEAR(right(11) + 26, selected->getPositionX(), 1e-3);
    EXPECT_NEAR(right(10) + 7, bubble(layer, 11)->getPositionX(), 1e-3);

    // Fifteen bubbles each side are shown; the rest are hidden.
    for (int level = 1; level <= 76; ++level)
        EXPECT_EQ(bubble(layer, level)->isVisible(), level <= 27) << "level " << level;

    ASSERT_NE(layer->getLifeUILayer(), nullptr);
    EXPECT_EQ(layer->getLifeUILayer()->getParent(), layer);
    std::vector<MZAlignmentWriggleMenu*> menus = findAll<MZAlignmentWriggleMenu>(layer);
    ASSERT_EQ(menus.size(), 1u) << "one button menu: the settings button";
    eng::Node* button = menus[0]->getChildren().at(0);
    EXPECT_EQ(button->getTag(), LevelLayer::SETTING_BUTTON_TAG);
    // The button's box is in the menu's coordinates, so the menu's transform is applied to compare
    // it with the corner of the window.
    const Rect box = menus[0]->getNodeToWorldTransform().apply(button->getBoundingBox());
    EXPECT_NEAR(box.getMinX(), 2, 1e-3) << "the settings button sits in the lower-left corner";
    EXPECT_NEAR(box.getMinY(), 2, 1e-3);
}

TEST_F(LevelLayerTest, BubblesCarryThePlayersPlaceBonusesAndBlockPreviews) {
    // `markers` is the expected number of nodes in the toggle layer when there is no preview. With
    // `preview` set the count is fixed at two and `markers` is not read.
    struct Case {
        int enabled;
        bool bonusTaken;
        int level;
        int markers;
        bool preview;
    };
    // With level 10 enabled, the bonus levels 20 and 70 ahead carry a marker while 5, already
    // passed, and 9 and 75 carry none. Where the player's place falls on an untaken bonus both are
    // shown, which gives the 2 for level 10. Levels 26 and 51 show a block preview while they are
    // still ahead.
    const std::vector<Case> cases = {
        {10, false, 10, 2, false},  // the player's place and the bonus still to take
        {10, true, 10, 1, false},   // the bonus taken: the player's place only
        {10, false, 5, 0, false},   // a bonus level already passed
        {10, false, 9, 0, false},  {10, false, 20, 1, false}, {10, false, 70, 1, false},
        {10, false, 26, 0, true},  {10, false, 51, 0, true},  {10, false, 75, 0, false},
        {10, false, 76, 0, false}, {26, false, 26, 1, false},  // the place replaces the preview
        {26, false, 51, 0, true},  {4, false, 5, 1, false},   {5, false, 5, 2, false},
        {76, false, 76, 1, false}, {76, false, 70, 0, false},
    };
    int opened = 0;
    LevelLayer* layer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE("enabled " + std::to_string(c.enabled) + " level " + std::to_string(c.level));
        // Both settings are packed into one number, 10 with the bonus untaken being 20 and with it
        // taken 21, so that neighbouring rows with the same settings share one opened scene. A row
        // that differs needs a new scene because the markers are made with the bubbles.
        if (!layer || opened != c.enabled * 2 + c.bonusTaken) {
            layer = openStrip(1, c.enabled, c.bonusTaken);
            opened = c.enabled * 2 + c.bonusTaken;
        }
        LevelContainer* b = bubble(layer, c.level);
        EXPECT_EQ(b->getBlockToggle() != nullptr, c.preview);
        EXPECT_EQ(static_cast<int>(b->getToggleLayer()->getChildrenCount()), c.preview ? 2 : c.markers);
        if (c.level == c.enabled) {
            // The player's place is the first child, also when a bonus marker stands beside it, so
            // index 0 holds for one marker and for two.
            auto* me = static_cast<eng::Sprite*>(b->getToggleLayer()->getChildren().at(0));
            EXPECT_EQ(me->getTexture(),
                      eng::TextureCache::getInstance()->getTextureForKey(
                          eng::FileUtils::getInstance()->fullPathForFilename("level_bubbleMe.png")));
        }
    }
    // The table ends with level 76 enabled, so the strip is opened again at 10, where 26 and 51
    // are still ahead and have their previews.
    LevelLayer* strip = openStrip(1, 10);
    EXPECT_EQ(strip->getLevelContainer(26)->getBlockToggleVariant()->getTexture(),
              eng::TextureCache::getInstance()->getTextureForKey(
                  eng::FileUtils::getInstance()->fullPathForFilename("level_bubbleLevel_bomb.png")));
    EXPECT_EQ(strip->getLevelContainer(51)->getBlockToggleVariant()->getTexture(),
              eng::TextureCache::getInstance()->getTextureForKey(
                  eng::FileUtils::getInstance()->fullPathForFilename("level_bubbleLevel_spike.png")));
}

TEST_F(LevelLayerTest, DraggingMovesTheSelectionOneLevelPerFiftyPoints) {
    struct Case {
        int from;
        float dx;
        int selected;
    };
    // Dragging left raises the level. The distance is divided by 50 and rounded to the nearest
    // level, a half counting as a full step: 25 moves one level, 24 none, 124 (2.48) two and 126
    // (2.52) three. The last two rows would reach -1 and 78 and are held at the ends, 1 and 76.
    const std::vector<Case> cases = {
        {10, -25, 11},  {10, -24, 10},  {10, 25, 9}, {10, -100, 12},
        {10, -124, 12}, {10, -126, 13}, {3, 200, 1}, {74, -200, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " by " + std::to_string(c.dx));
        LevelLayer* layer = openStrip(c.from, 75);
        // Leftward drags start near the right edge and rightward ones near the left, so the
        // longest, 200 points, stays inside the 568-point window.
        const Vec2 start(c.dx < 0 ? 500 : 150, CLEAR_SPOT.y);
        slowDrag(start, start + Vec2(c.dx, 0));
        EXPECT_EQ(layer->getSelectedLevel(), c.selected);
        // The selection is read once right after the lift and again after 0.3 s, because a fling
        // would show only in the second reading.
        stepSeconds(0.3f);
        EXPECT_EQ(layer->getSelectedLevel(), c.selected) << "a slow release flings nothing";
        EXPECT_TRUE(bubble(layer, c.selected)->getIsEnabledLevel());
        EXPECT_FLOAT_EQ(bubble(layer, c.selected)->getLevelScale(), 1);
        EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    }
}

TEST_F(LevelLayerTest, TheSelectedBubbleFollowsTheDragFrameByFrame) {
    LevelLayer* layer = openStrip(30, 75);
    stage().touchBegan(1, Vec2(400, CLEAR_SPOT.y));
    step();
    for (int i = 1; i <= 5; ++i) {
        stage().touchMoved(1, Vec2(400 - 50.0f * i, CLEAR_SPOT.y));
        // Two frames reduce the 50 points of each move to a lag of about 0.7 (50 x 0.12 x 0.12),
        // far less than the 25 that would round to another level.
        step(2);
        EXPECT_EQ(layer->getSelectedLevel(), 30 + i);
        // Only the one selected bubble is large; the one before shrinks as it goes.
        int selectedCount = 0;
        // Counting over all bubbles catches a former selection that kept its flag, which a look at
        // the new one alone would miss.
        for (LevelContainer* b : layer->getLevelVec()) selectedCount += b->getIsEnabledLevel() ? 1 : 0;
        EXPECT_EQ(selectedCount, 1);
    }
    // The finger rests at the last point, x = 150, until the lag is gone and the bubbles have
    // settled. The lift at the same point then leaves the selection at 35.
    step(20);
    stage().touchEnded(1, Vec2(150, CLEAR_SPOT.y));
    step(20);
    EXPECT_EQ(layer->getSelectedLevel(), 35);
    LevelContainer* selected = bubble(layer, 35);
    EXPECT_NEAR(selected->getPositionX(), -selected->getLevelOriginSize().width / 2, 1e-3);
    // Fifteen on each side of 35 gives 20 to 50. The window of shown bubbles has moved along with
    // the selection, so 19 and 51 are the first hidden ones.
    for (int level = 20; level <= 50; ++level) EXPECT_TRUE(bubble(layer, level)->isVisible()) << level;
    EXPECT_FALSE(bubble(layer, 19)->isVisible());
    EXPECT_FALSE(bubble(layer, 51)->isVisible());
}

TEST_F(LevelLayerTest, AFlingMovesOnByTheTouchsLastSpeedAndStopsAtTheEnds) {
    struct Case {
        int from;
        float slow;  // first moved this far and held until the strip caught up
        float fast;  // then moved this far and lifted in the same frame
        int landed;
    };
    // The rows after the first two cover the other direction and the ends. Dragging right by 100
    // goes two levels back and flings ten more, 20 to 8. From 70 the same sum would give 82 and
    // from 3 it would give -9, which are held at 76 and 1.
    const std::vector<Case> cases = {
        {20, 0, -100, 32},   // two levels dragged, then a lag of 100 points flings ten (at most ten) on
        {20, -25, -12, 27},  // one level dragged slowly, then a lag of 12 points flings six on
        {20, 0, 100, 8},    {70, 0, -100, 76}, {3, 0, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " by " + std::to_string(c.slow) + " and " +
                     std::to_string(c.fast));
        LevelLayer* layer = openStrip(c.from, 75);
        const Vec2 start(c.fast < 0 ? 450 : 150, CLEAR_SPOT.y);
        stage().touchBegan(1, start);
        step();
        if (c.slow != 0) {
            stage().touchMoved(1, start + Vec2(c.slow, 0));
            step(10);
        }
        const Vec2 end = start + Vec2(c.slow + c.fast, 0);
        stage().touchMoved(1, end);
        // No frame is stepped between the last move and the lift, so the smoothed x is still
        // behind by the whole fast distance. That lag is the speed of the fling; a single frame in
        // between would cut 100 points to about 12.
        stage().touchEnded(1, end);
        step();
        // The flung levels are passed over many frames, so the landing is read only after a full
        // second.
        stepSeconds(1.0f);
        EXPECT_EQ(layer->getSelectedLevel(), c.landed);
        EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE) << "a fling never starts a level";
    }
}

TEST_F(LevelLayerTest, AReleaseAfterTheFingerHasStoppedFlingsNothing) {
    LevelLayer* layer = openStrip(20, 75);
    stage().touchBegan(1, Vec2(450, CLEAR_SPOT.y));
    step();
    stage().touchMoved(1, Vec2(350, CLEAR_SPOT.y));
    step(3);  // the smoothed x closes 88% of the lag every frame: 100 points become less than 1 in 3 frames
    stage().touchEnded(1, Vec2(350, CLEAR_SPOT.y));
    step();
    stepSeconds(1.0f);
    // Just the dragged distance counts here: 100 / 50 = 2 levels. The same drag lifted at once
    // lands on 32 in the fling test.
    EXPECT_EQ(layer->getSelectedLevel(), 22);
}

TEST_F(LevelLayerTest, ATouchThatTravelsEightyPointsIsNoTap) {
    struct Case {
        float rise;
        bool starts;
    };
    // The finger goes up and comes back to where it began, so the distance at the lift is 0 in
    // both rows. Even the 158 points of path in the first row remain a tap: what counts is how far
    // the finger got from its start, and 80 is the first distance that is too far. The movement is
    // vertical so that the selection stays put.
    for (const Case& c : {Case{79, true}, Case{80, false}}) {
        SCOPED_TRACE(c.rise);
        LevelLayer* layer = openStrip(12, 12);
        const Vec2 spot = bubbleSpot(layer, 12);
        stage().touchBegan(1, spot);
        step();
        stage().touchMoved(1, spot + Vec2(0, c.rise));
        step(5);
        stage().touchMoved(1, spot);
        step(5);
        stage().touchEnded(1, spot);
        step();
        EXPECT_EQ(layer->getSelectedLevel(), 12);
        EXPECT_EQ(sceneKey(), c.starts ? SceneDirector::GAME_SCENE : SceneDirector::LEVEL_SCENE);
    }
}

TEST_F(LevelLayerTest, TappingTheSelectedBubbleStartsItsLevelOnlyWithALife) {
    enum class Outcome { Game, Tutorial, LifePopup, Alert, Nothing };
    struct Case {
        int enabled;
        int selected;
        int lives;
        Outcome outcome;
    };
    // The rows show the order of the decisions. A locked level does nothing, whatever the lives
    // (20 with 12 enabled). The unlocked "?" gives the alert even with no life left. After that a
    // missing life opens the popup, for level 1 as well, and only then does level 1 go to the
    // tutorial and the others to the game.
    const std::vector<Case> cases = {
        {12, 12, 5, Outcome::Game},    {12, 7, 1, Outcome::Game},      {12, 12, 0, Outcome::LifePopup},
        {12, 1, 3, Outcome::Tutorial}, {12, 1, 0, Outcome::LifePopup}, {12, 20, 5, Outcome::Nothing},
        {76, 76, 5, Outcome::Alert},   {76, 76, 0, Outcome::Alert},    {75, 76, 5, Outcome::Nothing},
        {76, 75, 2, Outcome::Game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("enabled " + std::to_string(c.enabled) + " selected " + std::to_string(c.selected) +
                     " lives " + std::to_string(c.lives));
        // One platform recorder serves all rows, so it is emptied to count the alerts of this row
        // alone.
        platform.calls.clear();
        LevelLayer* layer = openStrip(c.selected, c.enabled);
        settings()->setLifeCount(c.lives);
        // A tutorial row leaves the guide mode on and a temporary level behind in the shared data.
        // Both are reset so that the next row can't pass or fail on old values.
        data()->setIsPlayGuideMode(false);
        data()->setTempLevel(0);
        tap(bubbleSpot(layer, c.selected));
        const std::vector<std::string> played = sounds.takeNames();
        // The touch sound belongs to a tap that is answered, so the popup and the alert have it
        // too, and a tap on a locked level is silent.
        EXPECT_EQ(only(played, "menu_touch.mp3").size(), c.outcome == Outcome::Nothing ? 0u : 1u);
        switch (c.outcome) {
            case Outcome::Game:
                EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
                EXPECT_EQ(data()->getCurrentLevel(), c.selected);
                EXPECT_FALSE(data()->getIsPlayGuideMode());
                break;
            case Outcome::Tutorial:
                EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
                EXPECT_TRUE(data()->getIsPlayGuideMode());
                // The tutorial runs as level 0 with the guide mode on, and the level that was
                // tapped is kept as the temporary level.
                EXPECT_EQ(data()->getCurrentLevel(), 0);
                EXPECT_EQ(data()->getTempLevel(), 1);
                break;
            case Outcome::LifePopup: {
                EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
                std::vector<MZLayer*> open = popups();
                ASSERT_EQ(open.size(), 1u);
                EXPECT_NE(dynamic_cast<PopupLifeTime*>(open[0]), nullptr);
                // The popup is given time to come up before the pause is checked on the layer, on
                // a bubble and on the life display, since the pause has to reach the children as
                // well.
                stepSeconds(0.6f);
                EXPECT_TRUE(layer->isPaused()) << "the strip pauses under the popup";
                EXPECT_TRUE(bubble(layer, c.selected)->isPaused());
                EXPECT_TRUE(layer->getLifeUILayer()->isPaused());
                director->hidePopup();
                // No frame is stepped after hiding the popup: the strip has to be running again as
                // soon as the call returns.
                EXPECT_FALSE(layer->isPaused());
                EXPECT_FALSE(bubble(layer, c.selected)->isPaused());
                break;
            }
            case Outcome::Alert: {
                EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
                const std::vector<std::vector<std::string>> alerts = callsOf("showAlertWithNativeCallback");
                ASSERT_EQ(alerts.size(), 1u);
                EXPECT_EQ(alerts[0], (std::vector<std::string>{"", "New levels coming soon!", "", "OK", ""}));
                EXPECT_TRUE(popups().empty());
                break;
            }
            case Outcome::Nothing:
                EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
                EXPECT_TRUE(popups().empty());
                EXPECT_TRUE(callsOf("showAlertWithNativeCallback").empty());
                break;
        }
    }
}

TEST_F(LevelLayerTest, TappingAnotherBubbleMovesTheSelectionThere) {
    LevelLayer* layer = openStrip(30, 75);
    // The tap itself takes two frames, which is enough for the selection to reach a bubble one
    // step away.
    tap(bubbleSpot(layer, 31));
    EXPECT_EQ(layer->getSelectedLevel(), 31) << "a neighbour is selected at once";
    stepSeconds(0.5f);
    EXPECT_EQ(only(sounds.takeNames(), "menu_slide.mp3").size(), 1u);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);

    tap(bubbleSpot(layer, 41));
    // The walk passes the levels one after another, so at 0.3 s of its 0.75 s the selection has to
    // lie strictly between 31 and 41.
    stepSeconds(0.3f);
    EXPECT_LT(layer->getSelectedLevel(), 41) << "a far bubble is walked to";
    EXPECT_GT(layer->getSelectedLevel(), 31);
    stepSeconds(0.5f);  // 10 levels: 0.75 s
    EXPECT_EQ(layer->getSelectedLevel(), 41);
    // One sound per level from 32 to 41. The sound of the earlier step to 31 was already taken out
    // of the log and is not counted again.
    EXPECT_EQ(only(sounds.takeNames(), "menu_slide.mp3").size(), 10u)
        << "each bubble passed slides with a sound";
    for (int level = 31; level <= 40; ++level) EXPECT_FALSE(bubble(layer, level)->getIsEnabledLevel());
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);

    // A bubble beyond the fifteen shown on each side takes no tap, wherever it lies.
    LevelContainer* hidden = bubble(layer, 60);
    // With 41 selected the shown bubbles end at 56, so 60 is hidden.
    ASSERT_FALSE(hidden->isVisible());
    hidden->setPosition(Vec2(0, 150));  // above the strip, clear of every shown bubble
    // The click check is called directly, without a touch, so that no drag or fling plays a part.
    // Between this call and the next one just the visibility changes, which makes it the deciding
    // condition.
    layer->checkLevelClick(bubbleSpot(layer, 60));
    stepSeconds(1.0f);
    EXPECT_EQ(layer->getSelectedLevel(), 41);
    hidden->setVisible(true);
    layer->checkLevelClick(bubbleSpot(layer, 60));  // shown, the same spot is its tap
    stepSeconds(1.5f);                              // 19 levels: 1.29 s
    EXPECT_EQ(layer->getSelectedLevel(), 60);
}

TEST_F(LevelLayerTest, ANewTouchStopsTheWalkWhereItIsAndStacksSpreadMarkers) {
    LevelLayer* layer = openStrip(10, 10);
    LevelContainer* ten = bubble(layer, 10);
    // The markers are spread by hand first, so that the touch below has something to stack while
    // it also stops the walk.
    ten->flowtingToggle(true);
    ASSERT_TRUE(ten->getIsFlowtingToggle());
    layer->applyLevelMenu(20);
    // 0.2 s ends in the middle of the ten-level walk. The exact level reached is a matter of
    // timing, so the test checks a range and then that this level stays.
    stepSeconds(0.2f);
    stage().touchBegan(1, CLEAR_SPOT);
    step();
    const int stopped = layer->getSelectedLevel();
    EXPECT_GT(stopped, 10);
    EXPECT_LT(stopped, 20);
    EXPECT_FALSE(ten->getIsFlowtingToggle());
    // The finger is held down for a whole second to show that the walk was ended and does not go
    // on by itself.
    stepSeconds(1.0f);
    EXPECT_EQ(layer->getSelectedLevel(), stopped);
    // The stage is shared by the whole program, so the touch is lifted here and does not stay down
    // for the next test.
    stage().touchEnded(1, CLEAR_SPOT);
    step();
}

TEST_F(LevelLayerTest, TheMarkersOfTheSelectedBubbleTakeTheirTapFirst) {
    LevelLayer* layer = openStrip(10, 10);
    LevelContainer* ten = bubble(layer, 10);
    // The marker item belongs to the selected bubble, where a tap would otherwise start the level.
    // Level 10 with its bonus untaken has two markers to spread.
    const Vec2 markers = worldCentre(ten->getToggleItem());
    tap(markers);
    EXPECT_TRUE(ten->getIsFlowtingToggle()) << "the markers spread";
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE) << "and the level does not start";
    tap(CLEAR_SPOT);
    EXPECT_FALSE(ten->getIsFlowtingToggle()) << "a touch on the strip stacks them";
}

TEST_F(LevelLayerTest, AfterAWinInAutoModeTheStripSlidesOnAndStartsTheNextLevel) {
    theme()->setEnableLevel(75);
    data()->setCurrentLevel(74);
    data()->setIsAutoNextLevel(true);
    data()->setIsSldeNextLevel(true);  // auto mode takes precedence
    // The scene is changed without `open`, whose 25 frames of fade would already use up 0.4 s. All
    // times below are counted from this line.
    director->changeScene(SceneDirector::LEVEL_SCENE);
    LevelLayer* layer = mainLayer<LevelLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getIsAutoNextMode());
    EXPECT_FALSE(data()->getIsAutoNextLevel()) << "the flags are cleared for the next visit";
    EXPECT_FALSE(data()->getIsSldeNextLevel());
    EXPECT_EQ(layer->getLifeUILayer(), nullptr);
    EXPECT_TRUE(findAll<MZAlignmentWriggleMenu>(layer).empty()) << "no settings button";
    EXPECT_TRUE(layer->getLevelAreaVec().empty());
    EXPECT_EQ(layer->getListenerSingleTouch(), nullptr) << "no touch";
    // Every bubble is checked, since the mode is handed to each of them and not just to the
    // selected one.
    for (LevelContainer* b : layer->getLevelVec()) {
        EXPECT_TRUE(b->getIsAutoMode());
        EXPECT_EQ(b->getToggleLayer()->getChildrenCount(), 0u) << "no markers";
    }
    // The first digit stands for the whole number. The opacity is turned into an int so that a
    // failure prints a number and not a character.
    auto numberOpacity = [&](int level) {
        return static_cast<int>(bubble(layer, level)->getNumberFont()->getChildren().at(0)->getOpacity());
    };
    EXPECT_EQ(numberOpacity(74), 255);
    EXPECT_EQ(numberOpacity(73), 0) << "numbers are hidden but the selected one";
    sounds.clear();

    // The readings close in on the slide from both sides: still 74 at 1.0 s and 75 at 1.2 s.
    stepSeconds(1.0f);
    EXPECT_EQ(layer->getSelectedLevel(), 74);
    stepSeconds(0.2f);
    EXPECT_EQ(layer->getSelectedLevel(), 75) << "slid on 1.1 s after the scene came";
    // At 1.5 s the slide is over and the numbers have changed places: 75 is fully visible and 74
    // is hidden.
    stepSeconds(0.3f);
    EXPECT_EQ(numberOpacity(75), 255);
    EXPECT_EQ(numberOpacity(74), 0);
    // The start is narrowed down the same way: at 2.1 s the strip is still there, at 2.4 s the
    // game scene has taken over.
    stepSeconds(0.6f);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    stepSeconds(0.3f);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE) << "started 2.3 s after the scene came";
    EXPECT_EQ(data()->getCurrentLevel(), 75);
    const std::vector<std::string> played = sounds.takeNames();
    EXPECT_TRUE(only(played, "menu_touch.mp3").empty()) << "an automatic start makes no touch sound";
    EXPECT_EQ(only(played, "menu_slide.mp3").size(), 1u);
}

TEST_F(LevelLayerTest, AfterAWinTheStripSlidesToTheNextLevelAndWaits) {
    struct Case {
        bool autoFlag;
        bool slideFlag;
        int current;
        int next;
    };
    // Winning level 75 in auto mode slides on to the "?" and waits there.
    for (const Case& c : {Case{false, true, 12, 13}, Case{true, false, 75, 76}}) {
        SCOPED_TRACE(c.current);
        // The next level is enabled as a win would leave it, so the strip slides to a level that
        // is already unlocked.
        theme()->setEnableLevel(c.next);
        data()->setCurrentLevel(c.current);
        data()->setIsAutoNextLevel(c.autoFlag);
        data()->setIsSldeNextLevel(c.slideFlag);
        director->changeScene(SceneDirector::LEVEL_SCENE);
        LevelLayer* layer = mainLayer<LevelLayer>();
        ASSERT_NE(layer, nullptr);
        // In the second row the auto flag was set, but there is no playable level after 75, so the
        // strip falls back to the slide mode, with life display and touch.
        EXPECT_FALSE(layer->getIsAutoNextMode());
        EXPECT_TRUE(layer->getIsSlideNextMode());
        EXPECT_NE(layer->getLifeUILayer(), nullptr);
        EXPECT_EQ(layer->getListenerSingleTouch(), nullptr) << "no touch until the slide";
        // The slide comes between 0.6 s and 0.8 s, earlier than in auto mode. Touch is held back
        // until then so that a drag can't get in the way of the slide.
        stepSeconds(0.6f);
        EXPECT_EQ(layer->getSelectedLevel(), c.current);
        stepSeconds(0.2f);
        EXPECT_EQ(layer->getSelectedLevel(), c.next);
        EXPECT_NE(layer->getListenerSingleTouch(), nullptr) << "touch comes back with the slide";
        // 3 s more is well beyond the 2.3 s after which auto mode would have started the level.
        stepSeconds(3.0f);
        EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE) << "nothing starts by itself";
        EXPECT_EQ(layer->getSelectedLevel(), c.next);
    }
}

TEST_F(LevelLayerTest, TheSettingsButtonOpensTheSettingsWithTheSelectedLevel) {
    LevelLayer* layer = openStrip(8, 12);
    // The argument is the level to go to and not a number of steps: from 8 the strip ends at 10,
    // not at 18.
    layer->slideByLevel(10);
    stepSeconds(0.3f);
    sounds.clear();
    MZAlignmentWriggleMenu* menu = findAll<MZAlignmentWriggleMenu>(layer).at(0);
    tap(worldCentre(menu->getChildren().at(0)));
    EXPECT_EQ(sceneKey(), SceneDirector::SETTING_SCENE);
    // The data still held 8 from the opening. Leaving through the button writes the selected level
    // back, so that it isn't lost while the settings are open.
    EXPECT_EQ(data()->getCurrentLevel(), 10);
    EXPECT_EQ(sounds.takeCount(), 1) << "the touch sound (the settings are built in the same frame)";
    step(menutest::FADE_FRAMES);
    EXPECT_NE(mainLayer<SettingLayer>(), nullptr);
}

TEST_F(LevelLayerTest, TheLifeDisplayIsRefreshedThroughTheStrip) {
    LevelLayer* layer = openStrip(3, 3);
    LifeUILayer* life = layer->getLifeUILayer();
    ASSERT_NE(life, nullptr);
    // The first image font found under the life display is the one with the number of lives, 5
    // with fresh data.
    std::vector<MZAlignmentImageFont*> fonts = findAll<MZAlignmentImageFont>(life);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0]->getTextBody(), "5");
    settings()->setLifeCount(2);
    // The refresh is asked of the scene, as the game does it, and has to get through the strip to
    // the life display. Both ways are tried with different counts, so that the second can't pass
    // on the text of the first.
    director->getCurrentScene()->updateLiveSkin();
    EXPECT_EQ(fonts[0]->getTextBody(), "2");
    settings()->setLifeCount(4);
    director->getCurrentScene()->updateProduct();
    EXPECT_EQ(fonts[0]->getTextBody(), "4");

    // Switching the menus has to reach those inside the life display as well, and switching them
    // on again has to undo it.
    layer->setEnableAllMenu(false);
    for (MZAlignmentMenu* m : findAll<MZAlignmentMenu>(life)) EXPECT_FALSE(m->isEnabled());
    layer->setEnableAllMenu(true);
    for (MZAlignmentMenu* m : findAll<MZAlignmentMenu>(life)) EXPECT_TRUE(m->isEnabled());
}

TEST_F(LevelLayerTest, TheBackKeyReturnsToTheMainMenu) {
    // `openStrip` waits for the fade to end, which is when the back key is armed; a key released
    // earlier would come too soon.
    openStrip(5, 5);
    stage().keyReleased(eng::KeyCode::KEY_ESCAPE);
    step();
    EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE);
}

}  // namespace
