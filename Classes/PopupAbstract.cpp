#include "PopupAbstract.h"

#include "SceneDirector.h"
#include "engine/event/Touch.h"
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
    isEnableBackgroundTouch = true;
    setEnableSingleTouch(true);
    setEnableBackScene(true);
    return true;
}

bool PopupAbstract::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setCurrentSingleTouch(touch);
    touchBeganPoint = touch->getLocation();
    return true;
}

void PopupAbstract::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!getIsCurrentSingleTouch(touch)) return;
    const eng::Vec2 end = touch->getLocation();
    if (MZMathUtils::getDistance(end, touchBeganPoint) >= TAP_DISTANCE) return;
    if (!isEnableBackgroundTouch || !contentNode) return;
    // The popup stands at (0, 0) once it has slid in, so its space is the screen's; the box's edges count
    // as inside.
    if (!contentNode->getBoundingBox().containsPoint(end)) closePopup();
}
