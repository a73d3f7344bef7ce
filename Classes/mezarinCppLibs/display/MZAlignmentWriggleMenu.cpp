/*
 * Plays a wriggle on the menu item under a finger as a touch begins, and leaves every other touch
 * step to MZAlignmentMenu.
 */
#include "display/MZAlignmentWriggleMenu.h"

#include "utils/MZDisplayUtils.h"

MZAlignmentWriggleMenu* MZAlignmentWriggleMenu::create() {
    return eng::createAutoreleased<MZAlignmentWriggleMenu>();
}

bool MZAlignmentWriggleMenu::init() {
    if (!MZAlignmentMenu::init()) return false;
    setWriggle(eng::Size(6, -6), 0.6f);
    return true;
}

// Both values are read as a touch begins, so a change counts from the next touch.
void MZAlignmentWriggleMenu::setWriggle(eng::Size size, float duration) {
    wriggleSize = size;
    wriggleDuration = duration;
}

bool MZAlignmentWriggleMenu::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // The base refuses too, but without this check an item still selected from an earlier touch
    // would wriggle on a refused one.
    if (isRefusing()) return false;
    const bool claimed = MZAlignmentMenu::onTouchBegan(touch, event);
    if (eng::MenuItem* item = getSelectedItem(); item && isEnabled()) {
        MZDisplayUtils::effectWriggle(item, wriggleDuration, wriggleSize.width, wriggleSize.height,
                                      eng::Vec2(1, 1));
    }
    return claimed;
}

void MZAlignmentWriggleMenu::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    MZAlignmentMenu::onTouchMoved(touch, event);
}

void MZAlignmentWriggleMenu::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    MZAlignmentMenu::onTouchEnded(touch, event);
}

void MZAlignmentWriggleMenu::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    MZAlignmentMenu::onTouchCancelled(touch, event);
}
