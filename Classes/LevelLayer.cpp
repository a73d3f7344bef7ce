/*
 * Lets the player pick a level from a strip of bubbles and starts the game on it. selectedLevel is
 * the centre of everything: drags, flings, taps and timed slides all change it through
 * slideByLevel, which swaps the selected bubble, and updateLevelAlign then places the neighbours
 * around that bubble every frame. A tap on another bubble moves the selection there, a tap on the
 * selected one starts it. After a game the layer can also slide to the next level by itself and,
 * in auto mode, start it without touch, life display or markers.
 */
#include "LevelLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AppData.h"
#include "LifeUILayer.h"
#include "PopupLifeTime.h"
#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/app/Director.h"
#include "engine/event/Touch.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"

namespace {

// Rounded to the nearest whole number, halves away from zero.
int nearest(float value) {
    return static_cast<int>(std::lround(value));
}

int clampLevel(int level) {
    return std::clamp(level, 1, LevelLayer::LEVEL_COUNT);
}

// Level 5 and every tenth level carry a level bonus.
bool isBonusLevel(int level) {
    // Gives 5, 10, 20, 30 and so on; the upper bound keeps the last bubble, the "?", without a
    // bonus whatever its number.
    return level == 5 || (level % 10 == 0 && level < LevelLayer::LEVEL_COUNT);
}

MZSprite* markerSprite(const char* file) {
    MZSprite* marker = MZSprite::create(file);
    if (marker) marker->setAnchorPoint(eng::Vec2(0, 0));
    return marker;
}

// A corner button: the picture with a transparent touch margin, a little above its middle.
MZSprite* cornerButtonImage(const char* file) {
    MZSprite* image = MZSprite::create(file, eng::Size(8, 20), eng::Vec2(0, -5));
    if (image) image->fixAnchorFocus();
    return image;
}

constexpr float TAP_SLOP_STEPS = 1.6f;  // a touch that travels this many level steps is no tap
// Each frame leaves 12 percent of the distance: after a jump from 200 to 100 the smoothed x is
// 112, then 101.44.
constexpr float SMOOTHING = 0.88f;      // share of the touch's lead the smoothed x catches up per frame
constexpr float FLING_FACTOR = 0.5f;    // levels per point of smoothed lag on release
constexpr int MAX_FLING_STEP = 10;      // levels one fling may move at most
constexpr float TWEEN_SECONDS_PER_LEVEL = 0.06f;
constexpr float TWEEN_BASE_SECONDS = 0.15f;
constexpr float HIT_AREA_EXTRA_WIDTH = 30;
constexpr float HIT_AREA_EXTRA_HEIGHT = 10;
constexpr int BOMB_PREVIEW_LEVEL = 26;
constexpr int SPIKE_PREVIEW_LEVEL = 51;

}  // namespace

LevelLayer* LevelLayer::create() {
    return eng::createAutoreleased<LevelLayer>();
}

MZScene* LevelLayer::createScene() {
    return MZScene::createWithMainLayer(create());
}

LevelLayer::~LevelLayer() {
    levelVec.clear();
    levelAreaVec.clear();
}

bool LevelLayer::init() {
    if (!MZLayer::init()) return false;
    setEnableBackScene(true);
    levelStepWidth = 50;
    nearSideGap = 26;
    farSideGap = 7;

    // The visit's mode comes from the game scene's flags, read once and cleared; winning level 75 in
    // auto mode only slides on to the "?".
    AppData* data = AppData::getInstance();
    const int current = data->getCurrentLevel();
    isAutoNextMode = data->getIsAutoNextLevel() && current <= LEVEL_COUNT - 2;
    isSlideNextMode =
        data->getIsSldeNextLevel() || (data->getIsAutoNextLevel() && current == LEVEL_COUNT - 1);
    // Clearing the flags makes the next visit an ordinary one. applyLevelMenu relies on this when
    // it reopens the selection after a failed automatic start.
    data->setIsAutoNextLevel(false);
    data->setIsSldeNextLevel(false);

    if (!isAutoNextMode) {
        createElements();
        // Touch is switched on before createLevels, because the slide mode switches it off again
        // there until its slide has begun.
        setEnableSingleTouch(true);
    }
    createBackground();
    createLevels();
    return true;
}

void LevelLayer::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B(87, 213, 201, 255), win.width, win.height), -100);
}

void LevelLayer::createElements() {
    lifeUILayer = LifeUILayer::create();
    if (lifeUILayer) addChild(lifeUILayer, 100);

    MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create();
    if (!menu) return;
    menu->setPosition(eng::Vec2(2, 2));
    addChild(menu, 100);
    getMenuChildVec().pushBack(menu);

    MZSprite* normal = cornerButtonImage("common_btnSetting.png");
    MZSprite* selected = cornerButtonImage("common_btnSetting_over.png");
    if (eng::MenuItemSprite* item = eng::MenuItemSprite::create(
            normal, selected, [this](eng::Ref* sender) { listenerSettingMenu(sender); })) {
        item->setTag(SETTING_BUTTON_TAG);
        MZDisplayUtils::fixAnchorFocus(item);
        menu->addChild(item);
    }
    menu->alignChildrenToHorizon(0, MZAlignHeight::Bottom, true);
    menu->alignBounding(MZAlignBounding::LeftBottom);
}

int LevelLayer::getEnableLevel() const {
    ThemeData* theme = AppData::getInstance()->getCurrentThemeData();
    return theme ? theme->getEnableLevel() : 1;
}

// The order sets the stacking: on the player's own level the place marker comes first and an
// untaken bonus lies behind it. With level 26 as the highest unlocked one, bubble 26 shows the
// place marker instead of the bomb, bubble 30 a bonus and bubble 20 nothing. Levels 26 and 51
// carry no bonus, so a preview never meets a marker.
void LevelLayer::addMarkers(LevelContainer* bubble, int level, int enabled, bool bonusTaken) {
    if (level == enabled) bubble->addToggle(markerSprite("level_bubbleMe.png"));
    if (level == BOMB_PREVIEW_LEVEL && level != enabled) bubble->setBlockToggle("bomb");
    if (level == SPIKE_PREVIEW_LEVEL && level != enabled) bubble->setBlockToggle("spike");
    if (isBonusLevel(level) && ((level == enabled && !bonusTaken) || level > enabled)) {
        bubble->addToggle(markerSprite("level_bubbleBonus.png"));
    }
}

void LevelLayer::createLevels() {
    // A current level outside the strip (0 for the tutorial's map, or beyond the last bubble) selects the
    // nearest bubble.
    selectedLevel = clampLevel(AppData::getInstance()->getCurrentLevel());
    const int enabled = getEnableLevel();
    ThemeData* theme = AppData::getInstance()->getCurrentThemeData();
    const bool bonusTaken = theme && theme->getIsRewardLevelBonus();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    levelStrip = eng::Layer::create();
    levelStrip->setPosition(eng::Vec2(win.width / 2 + 2, win.height / 2 - 50));
    addChild(levelStrip, 0);

    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        LevelContainer* bubble = LevelContainer::create();
        if (!bubble) return;
        bubble->createFontWithActive(level <= enabled);
        bubble->setLevelState(level < LEVEL_COUNT ? std::to_string(level) : "?");
        bubble->setSideGap(std::abs(level - selectedLevel) == 1 ? nearSideGap : farSideGap);
        if (isAutoNextMode) {
            bubble->setIsAutoMode(true);
            bubble->hide();
        } else {
            addMarkers(bubble, level, enabled, bonusTaken);
            const eng::Size origin = bubble->getLevelOriginSize();
            MZSprite* area = MZSprite::createWithTextureSize(
                eng::Size(origin.width + HIT_AREA_EXTRA_WIDTH, origin.height + HIT_AREA_EXTRA_HEIGHT),
                eng::Color4B(0, 0, 0, 0));
            if (area) {
                bubble->setLevelArea(area);
                levelAreaVec.pushBack(area);
            }
        }
        // Comes after text, markers and hit area, since this call sizes and places all of them.
        // Adding any of them later would leave it unplaced until the next scale change.
        bubble->setLevelScale(LevelContainer::IDLE_SCALE);
        levelStrip->addChild(bubble, 0);
        levelVec.pushBack(bubble);
    }

    LevelContainer* selected = getLevelContainer(selectedLevel);
    selected->setSideGap(nearSideGap);
    selected->initEnabledLevel();
    // In auto mode the loop has hidden the numbers of all bubbles, the selected one included.
    selected->show();

    updateLevelAlign();
    MZScheduler::getInstance(this)->schedule([this](float) { updateLevelAlign(); });

    if (isAutoNextMode) {
        // Both steps read their level when they fire, not now. The start therefore has to come
        // after the slide, so that selectedLevel is already the next level. With a current level
        // of 0 the slide aims at 1, which is selected already, and does nothing.
        MZScheduler::getInstance(this)->scheduleOnce(
            [this] { slideByLevel(AppData::getInstance()->getCurrentLevel() + 1); }, AUTO_SLIDE_DELAY);
        MZScheduler::getInstance(this)->scheduleOnce([this] { applyLevelMenu(selectedLevel); },
                                                     AUTO_START_DELAY);
    } else if (isSlideNextMode) {
        setEnableSingleTouch(false);
        MZScheduler::getInstance(this)->scheduleOnce(
            [this] {
                slideByLevel(AppData::getInstance()->getCurrentLevel() + 1);
                setEnableSingleTouch(true);
            },
            SLIDE_NEXT_DELAY);
    }
}

LevelContainer* LevelLayer::getLevelContainer(int level) const {
    if (level < 1 || level > static_cast<int>(levelVec.size())) return nullptr;
    return levelVec.at(static_cast<std::size_t>(level - 1));
}

void LevelLayer::updateLevelAlign() {
    // Runs once a frame even while the finger rests, so the lag dies away and a drag that stopped
    // before release causes no fling.
    touchSmoothX += (touchMovedX - touchSmoothX) * SMOOTHING;

    LevelContainer* selected = getLevelContainer(selectedLevel);
    if (!selected) return;
    const int count = static_cast<int>(levelVec.size());
    const int from = std::max(selectedLevel - VISIBLE_SIDE_COUNT, 1);
    const int to = std::min(selectedLevel + VISIBLE_SIDE_COUNT, count);

    // The selected bubble moves itself; its neighbours follow it outwards, each one its own width and
    // gap further on.
    float x = selected->getPositionX();
    // Positions are left edges, so a left neighbour also subtracts its own width. With the
    // selected bubble at -50 and 100 wide, and neighbours 35 wide with gaps 26 and 7, the left
    // ones stand at -111 and -153, the right ones at 76 and 118.
    for (int level = selectedLevel - 1; level >= from; --level) {
        LevelContainer* bubble = getLevelContainer(level);
        bubble->setPosition(eng::Vec2(x - (bubble->getLevelSize().width + bubble->getSideGap()), 0));
        x = bubble->getPositionX();
    }
    x = selected->getPositionX() + selected->getLevelSize().width;
    for (int level = selectedLevel + 1; level <= to; ++level) {
        LevelContainer* bubble = getLevelContainer(level);
        bubble->setPosition(eng::Vec2(x + bubble->getSideGap(), 0));
        x = bubble->getPositionX() + bubble->getLevelSize().width;
    }

    // Bubbles outside the window keep their last position. Their visibility matters elsewhere: a
    // hidden one takes a new gap at once and cannot be tapped.
    for (int level = 1; level <= count; ++level) {
        LevelContainer* bubble = getLevelContainer(level);
        const bool visible = level >= from && level <= to;
        if (bubble->isVisible() != visible) bubble->setVisible(visible);
    }
}

void LevelLayer::slideByLevel(int level) {
    if (level == selectedLevel) return;
    LevelContainer* target = getLevelContainer(level);
    LevelContainer* selected = getLevelContainer(selectedLevel);
    if (!target || !selected) return;
    selected->disableLevel();
    target->enableLevel();
    selectedLevel = level;
    for (int i = 1; i <= static_cast<int>(levelVec.size()); ++i) {
        // The selected bubble gets the near gap too, though the layout does not use it: one step
        // later it is a neighbour and already has the right value.
        const bool near = i >= selectedLevel - 1 && i <= selectedLevel + 1;
        getLevelContainer(i)->changeGap(near ? nearSideGap : farSideGap);
    }
}

void LevelLayer::setTweenLevel(float value) {
    // Many tween values round to the same level; slideByLevel ignores those repeats, so each
    // bubble on the way is selected once.
    slideByLevel(nearest(value));
}

void LevelLayer::listenerSettingMenu(eng::Ref* sender) {
    MZAudio::getInstance()->playFX(TOUCH_SOUND);
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node || node->getTag() != SETTING_BUTTON_TAG) return;
    // The settings return here with this level selected.
    AppData::getInstance()->setCurrentLevel(selectedLevel);
    SceneDirector::getInstance()->changeScene(SceneDirector::SETTING_SCENE);
}

void LevelLayer::listenerLevelMenu(eng::Ref* sender) {
    if (auto* node = dynamic_cast<eng::Node*>(sender)) applyLevelMenu(node->getTag());
}

// Has two meanings: the selected level is started, any other is only moved to. Locked levels can
// be moved to but not started.
void LevelLayer::applyLevelMenu(int level) {
    const int enabled = getEnableLevel();
    if (level == selectedLevel) {
        if (level > enabled) return;  // a locked bubble does nothing
        if (!isAutoNextMode) MZAudio::getInstance()->playFX(TOUCH_SOUND);
        if (level == LEVEL_COUNT) {
            MZSystemUtils::showAlert("", "New levels coming soon!");
            return;
        }
        AppData* data = AppData::getInstance();
        SettingData* settings = data->getSettingData();
        // Missing settings count as no lives left, so the popup opens instead of the game.
        if (!settings || settings->getLifeCount() == 0) {
            if (PopupLifeTime* popup = PopupLifeTime::create())
                SceneDirector::getInstance()->showPopupTween(popup);
            return;
        }
        if (level == 1) {
            // Level 1 is played as the tutorial, which returns to level 1.
            data->setIsPlayGuideMode(true);
            data->setTempLevel(1);
            // Should the game scene fail to open, the 0 does no harm to the strip: createLevels
            // clamps it back to level 1.
            data->setCurrentLevel(0);
        } else {
            data->setCurrentLevel(level);
        }
        SceneDirector* director = SceneDirector::getInstance();
        // Taken before the change and used only for comparison: the same scene afterwards means
        // that the game did not open.
        const MZScene* shown = director->getCurrentScene();
        director->changeScene(SceneDirector::GAME_SCENE);
        // A level that cannot be built (its map is missing or refused) leaves this scene in place; the
        // auto mode's strip takes no touch, so the selection opens again in its ordinary mode on the level.
        if (isAutoNextMode && director->getCurrentScene() == shown)
            director->changeScene(SceneDirector::LEVEL_SCENE);
        return;
    }

    // From level 3 to level 8 the distance is 5, so the walk takes 5 * 0.06 + 0.15 = 0.45 seconds.
    // A single step needs no walk, as the bubbles animate it themselves.
    const int distance = std::abs(selectedLevel - level);
    if (distance == 1) {
        slideByLevel(level);
        return;
    }
    // Farther levels are walked to, so that every bubble in between is selected on the way.
    MZScheduler::getInstance(this)->scheduleTween(
        [this](float value) { setTweenLevel(value); },
        distance * TWEEN_SECONDS_PER_LEVEL + TWEEN_BASE_SECONDS, static_cast<float>(selectedLevel),
        static_cast<float>(level), TweenEase::SineOut, 0, TWEEN_LEVEL_KEY);
}

void LevelLayer::checkLevelClick(eng::Vec2 point) {
    const eng::Vec2 stripPoint = levelStrip->getPosition();
    // In auto mode there are no hit areas, so the count is 0 and no bubble can be hit.
    const int count = static_cast<int>(std::min(levelAreaVec.size(), levelVec.size()));
    for (int level = 1; level <= count; ++level) {
        LevelContainer* bubble = getLevelContainer(level);
        MZSprite* area = levelAreaVec.at(static_cast<std::size_t>(level - 1));
        eng::Rect box = area->getBoundingBox();
        // The area's box is relative to its bubble, so the positions of bubble and strip are added
        // to compare it with the touch. Where the boxes of neighbours overlap, the lower level
        // wins.
        box.origin = box.origin + bubble->getPosition() + stripPoint;
        if (bubble->isVisible() && box.containsPoint(point)) {
            applyLevelMenu(level);
            return;
        }
    }
}

bool LevelLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    MZLayer::onTouchBegan(touch, event);
    const eng::Vec2 location = touch->getLocation();
    isTouchTap = true;
    touchBeganPoint = location;
    // All three start equal, so no lag from an earlier touch can turn into a fling.
    touchBeganX = touchMovedX = touchSmoothX = location.x;
    touchBeganLevel = selectedLevel;
    // The finger takes over from a walk in progress, which would otherwise keep changing the
    // selection during the drag.
    MZScheduler::getInstance(this)->unschedule(TWEEN_LEVEL_KEY);
    for (LevelContainer* bubble : levelVec) bubble->flowtingToggle(false);
    return true;
}

void LevelLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!getIsCurrentSingleTouch(touch)) return;
    const eng::Vec2 location = touch->getLocation();
    if (location.x < 1) return;
    touchMovedX = location.x;
    // Dragging left brings the higher levels in.
    const int level = clampLevel(touchBeganLevel + nearest(-(location.x - touchBeganX) / levelStepWidth));
    if (level != selectedLevel) {
        slideByLevel(level);
        isTouchTap = false;
    }
    // With steps of 50 points the limit is 80, measured in both directions. It catches vertical
    // drags and drags beyond an end of the strip, where the level does not change.
    if (MZMathUtils::getDistance(touchBeganPoint, location) >= levelStepWidth * TAP_SLOP_STEPS)
        isTouchTap = false;
}

void LevelLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!getIsCurrentSingleTouch(touch)) return;
    if (isTouchTap) {
        checkLevelClick(touch->getLocation());
        return;
    }
    // The smoothed x lags behind a finger that was still moving: the lag is the fling.
    const int step =
        std::clamp(nearest(-(touchMovedX - touchSmoothX) * FLING_FACTOR), -MAX_FLING_STEP, MAX_FLING_STEP);
    if (step == 0) return;
    const int target = clampLevel(selectedLevel + step);
    // Without this test a fling at an end of the strip would pass the selected level on and start
    // it.
    if (target != selectedLevel) applyLevelMenu(target);
}

void LevelLayer::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchEnded(touch, event);
}

void LevelLayer::pause() {
    MZLayer::pause();
    if (lifeUILayer) lifeUILayer->pause();
    // The bubbles' tweens are scheduled on the bubbles themselves, so each bubble is paused along
    // with the layer.
    for (LevelContainer* bubble : levelVec) bubble->pause();
}

void LevelLayer::resume() {
    MZLayer::resume();
    if (lifeUILayer) lifeUILayer->resume();
    for (LevelContainer* bubble : levelVec) bubble->resume();
}

void LevelLayer::setEnableAllMenu(bool on) {
    MZLayer::setEnableAllMenu(on);
    if (lifeUILayer) lifeUILayer->setEnableAllMenu(on);
}

void LevelLayer::updateProduct() {
    // There is no life display in auto mode, and the call then does nothing.
    if (lifeUILayer) lifeUILayer->updateProduct();
}

void LevelLayer::updateLiveSkin() {
    if (lifeUILayer) lifeUILayer->updateLiveSkin();
}
