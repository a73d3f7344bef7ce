/*
 * Builds a popup in fixed steps during init and gives subclasses the shared pieces to fill them.
 * The steps are virtual and run from init, not the constructor, so a subclass's overrides are the
 * ones called. setupContent and createButtonMenu are not called here; a subclass uses them where
 * it needs them.
 */
#include "PopupBase.h"

#include "engine/app/Director.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"

bool PopupBase::init() {
    if (!PopupAbstract::init()) return false;
    createBackground();
    createElements();
    createMenu();
    return true;
}

void PopupBase::createBackground() {
    createPanel(BACKGROUND_FILE);
}

void PopupBase::createElements() {}

void PopupBase::createMenu() {}

void PopupBase::setupContent(MZSprite* content) {
    // Lets a caller pass the result of MZSprite::create directly, even when it is null.
    if (!content) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    content->setPosition(eng::Vec2(win.width / 2, win.height / 2 + CONTENT_OFFSET_Y));
    content->fixAnchorFocus();
    addChild(content, 0);
}

void PopupBase::listenerMenu(eng::Ref*) {
    MZAudio::getInstance()->playFX("menu_touch.mp3");
    closePopup();
}

void PopupBase::createButtonMenu(const std::string& file, eng::Size margin) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create();
    if (!menu) return;
    menu->setPosition(eng::Vec2(win.width / 2, win.height / 2 - BUTTON_OFFSET_Y));
    // The menu joins the popup before its image is loaded, so a failed image leaves an empty menu
    // in place.
    addChild(menu, 0);
    getMenuChildVec().pushBack(menu);

    MZSprite* image = MZSprite::create(file, margin, eng::Vec2(0, 0));
    if (!image) return;
    image->fixAnchorFocus();
    // listenerMenu is virtual, so a subclass changes what the button does by overriding it,
    // without rebuilding the menu.
    eng::MenuItemSprite* item =
        eng::MenuItemSprite::create(image, nullptr, [this](eng::Ref* sender) { listenerMenu(sender); });
    if (!item) return;
    MZDisplayUtils::fixAnchorFocus(item);
    menu->addChild(item);
    menu->alignBounding(MZAlignBounding::Center);
    menu->setChildrenPositionToInt();
}
