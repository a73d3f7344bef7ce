#include "display/MZAlignmentMenu.h"

#include "scheduling/MZScheduler.h"
#include "utils/MZDisplayUtils.h"

MZAlignmentMenu* MZAlignmentMenu::create() {
    return eng::createAutoreleased<MZAlignmentMenu>();
}

MZAlignmentMenu::~MZAlignmentMenu() {
    MZDisplayUtils::logChildenOverReferenceCount(this);
}

bool MZAlignmentMenu::init() {
    if (!eng::Menu::init() || !initAlignment()) return false;
    owner = this;
    return true;
}

bool MZAlignmentMenu::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (isRefusing()) return false;
    const bool claimed = eng::Menu::onTouchBegan(touch, event);
    if (getSelectedItem()) selected = true;
    return claimed;
}

void MZAlignmentMenu::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (isRefusing()) return;
    eng::Menu::onTouchMoved(touch, event);
}

void MZAlignmentMenu::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (isRefusing()) {
        dropTrackedTouch(touch, event);
        return;
    }
    if (getSelectedItem() && selected && touchDelay > 0) {
        locked = true;
        MZScheduler::getInstance(this)->scheduleOnce([this]() { locked = false; }, touchDelay);
    }
    eng::Menu::onTouchEnded(touch, event);
    selected = false;
}

void MZAlignmentMenu::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    if (isRefusing()) {
        dropTrackedTouch(touch, event);
        return;
    }
    eng::Menu::onTouchCancelled(touch, event);
    selected = false;
}

void MZAlignmentMenu::dropTrackedTouch(eng::Touch* touch, eng::Event* event) {
    // A touch that began before the menu was disabled would otherwise keep the engine menu tracking,
    // and the menu would refuse every later touch.
    if (getState() == State::TrackingTouch) eng::Menu::onTouchCancelled(touch, event);
    selected = false;
}

void MZAlignmentMenu::onExit() {
    // The unlock is part of the work cancelled here; a lock left standing would refuse every touch once the
    // menu is back on the stage.
    MZScheduler::getInstance()->unscheduleTarget(this);
    locked = false;
    eng::Menu::onExit();
}
