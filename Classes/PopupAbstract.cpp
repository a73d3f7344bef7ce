/*
 * Sorts finished touches into taps and drags, and closes the popup on a tap beside its panel. The
 * begin handler stores the touch and its start point, and the end handler measures against both.
 * createPanel supplies the node whose bounding box separates inside from outside.
 */
#include "PopupAbstract.h"

#include "SceneDirector.h"
#include "engine/app/Director.h"
#include "engine/event/Touch.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"

bool PopupAbstract::getIsEnableBackgroundTouch() const {
    return isEnableBackgroundTouch;
}

void PopupAbstract::setIsEnableBackgroundTouch(bool on) {
    isEnableBackgroundTouch = on;
}

void PopupAbstract::closePopup() {
    SceneDirector::getInstance()->hidePopupTween();
}

bool PopupAbstract::init() {
    if (!MZLayer::init()) return false;
    // The field starts out false, so a subclass that wants the rule off has to clear it after this
    // init has run.
    isEnableBackgroundTouch = true;
    setEnableSingleTouch(true);
    setEnableBackScene(true);
    return true;
}

void PopupAbstract::createPanel(const std::string& file) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    MZSprite* panel = MZSprite::create(file);
    if (!panel) return;
    panel->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    panel->fixAnchorFocus();
    contentNode = panel;
    addChild(panel, 0);
}

bool PopupAbstract::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setCurrentSingleTouch(touch);
    touchBeganPoint = touch->getLocation();
    return true;
}

void PopupAbstract::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!getIsCurrentSingleTouch(touch)) return;
    const eng::Vec2 end = touch->getLocation();
    // From (100, 100) to (124, 132) is exactly 40 points, which already counts as a drag.
    if (MZMathUtils::getDistance(end, touchBeganPoint) >= TAP_DISTANCE) return;
    if (!isEnableBackgroundTouch || !contentNode) return;
    // The popup stands at (0, 0) once it has slid in, so its space is the screen's; the box's edges count
    // as inside.
    if (!contentNode->getBoundingBox().containsPoint(end)) closePopup();
}
