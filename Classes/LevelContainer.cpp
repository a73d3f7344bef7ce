/*
 * Turns one number, levelScale, into the whole look of a bubble. setLevelScale derives the
 * number's size, the shadow, the marker position, the hit area and the cross-fade of a block
 * preview from it, and the scale tweens of enableLevel and disableLevel just feed it new values.
 * Setup has an order: font, text, markers and hit area come first, then setLevelScale, which
 * places what exists by then. Size and side gap are kept for the strip, which reads them when it
 * lays the bubbles out.
 */
#include "LevelContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionEase.h"
#include "engine/action/ActionFade.h"
#include "engine/action/ActionMove.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentLayer.h"
#include "mezarinCppLibs/display/MZAlignmentMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"

namespace {

// Rounded to the nearest whole number, halves away from zero.
float nearest(float value) {
    return std::round(value);
}

// An opacity from a fraction of full, cut to a whole byte and kept within 0..255.
uint8_t opacityOf(float fraction) {
    const int value = static_cast<int>(fraction * 255);
    // The clamp has to come before the cast, because a byte wraps: a fraction of -0.1 gives -25,
    // which would become 231, nearly opaque instead of clear.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

LevelContainer* LevelContainer::create() {
    return eng::createAutoreleased<LevelContainer>();
}

LevelContainer::~LevelContainer() {
    MZDisplayUtils::logChildenOverReferenceCount(this);
}

bool LevelContainer::init() {
    if (!MZLayer::init()) return false;
    levelScale = 1;
    tweenDuration = 0.2f;

    // Marker layer, menu and hit item are required: init fails without them and later methods use
    // them unchecked. Font, shadow, hit area and preview are optional and tested before use.
    toggleLayer = MZAlignmentLayer::create();
    if (!toggleLayer) return false;
    addChild(toggleLayer, 100);

    toggleMenu = MZAlignmentMenu::create();
    if (!toggleMenu) return false;
    addChild(toggleMenu, 100);
    getMenuChildVec().pushBack(toggleMenu);

    // Both states of the hit item are the same transparent area: it only catches taps on the markers.
    const eng::Size itemSize(TOGGLE_ITEM_WIDTH, TOGGLE_ITEM_HEIGHT);
    MZSprite* normal = MZSprite::createWithTextureSize(itemSize, eng::Color4B(0, 0, 0, 0));
    MZSprite* selected = MZSprite::createWithTextureSize(itemSize, eng::Color4B(0, 0, 0, 0));
    toggleItem =
        eng::MenuItemSprite::create(normal, selected, [this](eng::Ref* sender) { listenerToggMenu(sender); });
    if (!toggleItem) return false;
    toggleMenu->addChild(toggleItem);
    toggleMenu->alignBounding(MZAlignBounding::CenterBottom);
    toggleMenu->setDirectDisabled(true);
    return true;
}

void LevelContainer::createFontWithActive(bool active) {
    numberFont = MZAlignmentImageFont::create(active ? "level_enableCount_" : "level_disableCount_", ".png");
    if (numberFont) addChild(numberFont, 0);
    countShadow = MZSprite::create("level_countShadow.png");
    if (countShadow) {
        // The number starts at x 0, so the shadow is anchored at its left edge and stretches to
        // the right along with it.
        countShadow->setAnchorPoint(eng::Vec2(0, 0.5f));
        addChild(countShadow, -100);
    }
}

// createLevels calls this before the first setLevelScale, while the font is still unscaled, so the
// measured size is the one at scale 1. Markers and hit area are not moved here; a setLevelScale
// has to follow.
void LevelContainer::setLevelState(const std::string& text) {
    if (!numberFont) return;
    // The glyphs overlap by 6 points, which fall on the clear edges each glyph keeps on both sides. The
    // "1" is narrow and keeps hardly any clear edge: two or three of them laid that tight would run into
    // each other, so "11" and "111" are spread instead.
    float gap = -6;
    if (text == "11") {
        gap = 20;
    } else if (text == "111") {
        gap = 10;
    }
    numberFont->writeString(text);
    numberFont->alignChildrenToHorizon(gap, MZAlignHeight::Top, true);
    numberFont->alignBounding(MZAlignBounding::LeftBottom);
    levelOriginSize = numberFont->getBoundingRect().size;
    levelSize = eng::Size(levelOriginSize.width * levelScale, levelOriginSize.height * levelScale);
    updateShadowScale();
}

void LevelContainer::updateShadowScale() {
    if (!countShadow) return;
    const float imageWidth = countShadow->getContentSize().width;
    // An image 50 wide under a number 35 wide gets the factor 0.7. An image of width 0 gets the
    // factor 0, which avoids the division.
    countShadow->setScaleX(imageWidth > 0 ? levelSize.width / imageWidth : 0);
    countShadow->setScaleY(levelScale);
}

void LevelContainer::setLevelScale(float scale) {
    levelScale = scale;
    if (numberFont) numberFont->setScale(scale);
    levelSize = eng::Size(levelOriginSize.width * scale, levelOriginSize.height * scale);
    updateShadowScale();

    // The markers sit just above the number, a little left of its middle; they keep their own size.
    const float count = static_cast<float>(toggleLayer->getChildrenCount());
    const eng::Vec2 togglePoint(nearest(levelSize.width * 0.46f + count * 0.5f),
                                nearest(levelSize.height + 3));
    toggleLayer->setPosition(togglePoint);
    toggleMenu->setPosition(togglePoint);

    if (levelArea) {
        levelArea->setScale(scale);
        levelArea->setPosition(eng::Vec2(nearest(levelSize.width * 0.5f), nearest(levelSize.height * 0.5f)));
    }

    if (blockToggle && blockToggleVariant) {
        // d runs from 0 at the idle scale to 1 at the selected one: the plain bubble grows and fades out
        // while the block's own picture grows in on the same spot.
        const float d = (scale - IDLE_SCALE) / (SELECTED_SCALE - IDLE_SCALE);
        blockToggle->setScale(1 + d);
        blockToggle->setOpacity(opacityOf(1 - d));
        blockToggle->setVisible(d != 1);
        blockToggleVariant->setScale(d / 2 + 0.5f);
        blockToggleVariant->setOpacity(opacityOf(d));
        blockToggleVariant->setVisible(d != 0);
    }
}

void LevelContainer::setLevelArea(MZSprite* sprite) {
    if (levelArea) levelArea->removeFromParent();
    levelArea = sprite;
    if (levelArea) addChild(levelArea, 0);
}

void LevelContainer::addToggle(eng::Node* node) {
    if (!node || blockToggle) return;
    // The count before adding is both the limit and the depth: the first marker gets z-order 0,
    // the second -1, and a sixth is dropped.
    const int count = static_cast<int>(toggleLayer->getChildrenCount());
    if (count >= MAX_TOGGLE_COUNT) return;
    // Each later marker lies behind the earlier ones, a step up and to the right.
    toggleLayer->addChild(node, -count);
    toggleLayer->alignChildren(eng::Vec2(1, 2));
    toggleLayer->alignBounding(MZAlignBounding::CenterBottom);
}

void LevelContainer::setBlockToggle(const std::string& kind) {
    if (blockToggle) return;
    // Both pictures are loaded before either pointer is set, so they exist as a pair or not at
    // all. Their first scale and opacity come from the next setLevelScale.
    MZSprite* plain = MZSprite::create("level_bubbleLevel.png");
    MZSprite* variant = MZSprite::create("level_bubbleLevel_" + kind + ".png");
    if (!plain || !variant) return;
    blockToggle = plain;
    blockToggle->setAnchorPoint(eng::Vec2(0.5f, 0));
    toggleLayer->addChild(blockToggle);
    blockToggleVariant = variant;
    blockToggleVariant->setAnchorPoint(eng::Vec2(0.5f, 0));
    blockToggleVariant->setVisible(false);
    toggleLayer->addChild(blockToggleVariant);
    // A column without height advance stands both pictures on one spot.
    toggleLayer->alignChildrenToVertical(0, MZAlignWidth::Center);
    toggleLayer->alignBounding(MZAlignBounding::CenterBottom);
}

void LevelContainer::initEnabledLevel() {
    isEnabledLevel = true;
    toggleMenu->setDirectDisabled(false);
    setLevelScale(SELECTED_SCALE);
    // Needs the width measured by setLevelState: a number 100 wide goes to x -50, which puts its
    // middle on the strip's origin.
    setPosition(eng::Vec2(-levelOriginSize.width / 2, 0));
}

void LevelContainer::enableLevel() {
    if (isEnabledLevel) return;
    isEnabledLevel = true;
    if (toggleLayer->getChildrenCount() > 0) toggleMenu->setDirectDisabled(false);

    // Starting from the scale of the moment lets a bubble that is picked again while still
    // shrinking turn round without a jump.
    MZScheduler::getInstance(this)->scheduleTween([this](float value) { setLevelScale(value); },
                                                  tweenDuration, levelScale, SELECTED_SCALE,
                                                  TweenEase::SineOut, 0, LEVEL_SCALE_KEY);

    stopActionByTag(MOVE_ACTION_TAG);
    // The target uses the width at scale 1, because that is where the scale tween ends. The strip
    // reads this position every frame, so the neighbours follow the move.
    eng::ActionInterval* move = eng::EaseSineOut::create(
        eng::MoveTo::create(tweenDuration, eng::Vec2(-levelOriginSize.width / 2, 0)));
    move->setTag(MOVE_ACTION_TAG);
    runAction(move);

    // A bubble passed over within a hundredth of a second stays silent.
    MZScheduler::getInstance(this)->scheduleOnce([] { MZAudio::getInstance()->playFX(SLIDE_SOUND); }, 0.01f,
                                                 LEVEL_SOUND_KEY);

    if (isAutoMode) {
        MZScheduler::getInstance(this)->scheduleTween(
            [this](float value) {
                if (numberFont) numberFont->setChildrenOpacity(static_cast<int>(value));
            },
            tweenDuration, 0, 255, TweenEase::Linear, 0, LEVEL_FONT_KEY);
        if (countShadow) {
            countShadow->setOpacity(0);
            countShadow->runAction(eng::FadeIn::create(tweenDuration));
        }
    }
}

void LevelContainer::disableLevel() {
    if (!isEnabledLevel) return;
    isEnabledLevel = false;
    toggleMenu->setDirectDisabled(true);
    if (isFlowtingToggle) flowtingToggle(false);

    MZScheduler::getInstance(this)->scheduleTween([this](float value) { setLevelScale(value); },
                                                  tweenDuration, levelScale, IDLE_SCALE, TweenEase::SineOut,
                                                  0, LEVEL_SCALE_KEY);
    // From here on the strip's layout places the bubble.
    stopActionByTag(MOVE_ACTION_TAG);
    MZScheduler::getInstance(this)->unschedule(LEVEL_SOUND_KEY);

    if (isAutoMode) {
        // Starting at the opacity reached so far keeps a number left during its fade-in from
        // flashing to full first.
        const float from = numberFont ? static_cast<float>(numberFont->getChildrenOpacity()) : 0;
        MZScheduler::getInstance(this)->scheduleTween(
            [this](float value) {
                if (numberFont) numberFont->setChildrenOpacity(static_cast<int>(value));
            },
            tweenDuration, from, 0, TweenEase::Linear, 0, LEVEL_FONT_KEY);
        if (countShadow) countShadow->runAction(eng::FadeOut::create(tweenDuration));
    }
}

void LevelContainer::changeGap(float gap) {
    // A tween still running would go on writing sideGap over the value taken here, so it is
    // unscheduled whenever the gap is set at once.
    if (gap == sideGap || !isVisible()) {
        sideGap = gap;
        MZScheduler::getInstance(this)->unschedule(SIDE_GAP_KEY);
        return;
    }
    MZScheduler::getInstance(this)->scheduleTween([this](float value) { sideGap = value; }, tweenDuration,
                                                  sideGap, gap, TweenEase::SineOut, 0, SIDE_GAP_KEY);
}

void LevelContainer::show() {
    if (numberFont) numberFont->setChildrenOpacity(255);
    if (countShadow) countShadow->setOpacity(255);
}

void LevelContainer::hide() {
    if (numberFont) numberFont->setChildrenOpacity(0);
    if (countShadow) countShadow->setOpacity(0);
}

void LevelContainer::flowtingToggle(bool spread) {
    if (spread && !isFlowtingToggle) {
        isFlowtingToggle = true;
        toggleLayer->alignChildrenTween(eng::Vec2(-32, 0), TOGGLE_TWEEN_DURATION, TweenEase::SineOut);
        const float count = static_cast<float>(toggleLayer->getChildrenCount());
        // The hit item widens with the row: two markers give a factor of 1.7, five give 3.8.
        toggleItem->setScaleX((count - 1) * 0.7f + 1);
    } else if (!spread && isFlowtingToggle) {
        isFlowtingToggle = false;
        toggleLayer->alignChildrenTween(eng::Vec2(-1, -2), TOGGLE_TWEEN_DURATION, TweenEase::SineOut);
        toggleItem->setScaleX(1);
    }
}

void LevelContainer::listenerToggMenu(eng::Ref*) {
    // A block preview consists of two children, so the count alone would let it through; its
    // pointer is tested as well.
    if (blockToggle || toggleLayer->getChildrenCount() <= 1) return;
    flowtingToggle(!isFlowtingToggle);
}
