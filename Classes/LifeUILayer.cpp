/*
 * Shows the player's lives in the window's top-left corner and turns a tap there into a popup.
 * init() builds the pieces once, and updateLiveSkin() then rewrites their text from the settings
 * record each time it is called. Nothing here runs a timer, so the countdown moves only when a
 * caller asks for a refresh. The pieces are kept as plain pointers that may be null, which is why
 * every use tests them first.
 */
#include "LifeUILayer.h"

#include <cstdint>
#include <cstdio>

#include "AppData.h"
#include "PopupLifeTime.h"
#include "SceneDirector.h"
#include "engine/app/Director.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZNumberUtils.h"

LifeUILayer* LifeUILayer::create() {
    return eng::createAutoreleased<LifeUILayer>();
}

// Minutes are not split into hours: 3725 seconds gives 62 and 5, written "62 : 05".
std::string LifeUILayer::getLifeTimeText(int32_t seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%s : %s", MZNumberUtils::getFillZeroString(seconds / 60, 2).c_str(),
                  MZNumberUtils::getFillZeroString(seconds % 60, 2).c_str());
    return text;
}

// Only a failure of the base layer makes this return false; a picture or font that cannot be
// created is left out and the rest is still built.
bool LifeUILayer::init() {
    if (!MZLayer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    heartSprite = MZSprite::create("common_topLife.png");
    if (heartSprite) {
        heartSprite->setPosition(eng::Vec2(17, win.height - 16));
        heartSprite->fixAnchorFocus();
        addChild(heartSprite, -10);
    }

    lifeCountFont = MZAlignmentImageFont::create("common_heartCount_", ".png");
    if (lifeCountFont) {
        lifeCountFont->setPosition(eng::Vec2(17, win.height - 15));
        lifeCountFont->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
        lifeCountFont->alignBounding(MZAlignBounding::Center);
        lifeCountFont->setChildrenPositionToInt();
        addChild(lifeCountFont, 0);
    }

    lifeTimeFont = MZAlignmentImageFont::create("common_topCount_", ".png");
    if (lifeTimeFont) {
        lifeTimeFont->setPosition(eng::Vec2(31, win.height - 15));
        lifeTimeFont->setFontSpacing(0.5f);
        lifeTimeFont->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
        lifeTimeFont->alignBounding(MZAlignBounding::LeftMiddle);
        addChild(lifeTimeFont, 0);
    }

    // The tap area is a transparent picture in a plain menu, hung from the window's top-left corner.
    tapMenu = MZAlignmentMenu::create();
    if (tapMenu) {
        tapMenu->setAnchorPoint(eng::Vec2(0, 0));
        tapMenu->setPosition(eng::Vec2(-1, win.height + 1));
        addChild(tapMenu, 0);
        getMenuChildVec().pushBack(tapMenu);
        if (MZSprite* area = MZSprite::createWithTextureSize(TAP_AREA_SIZE, eng::Color4B(0, 0, 0, 0))) {
            area->setAnchorPoint(eng::Vec2(0, 0));
            eng::MenuItemSprite* item = eng::MenuItemSprite::create(
                area, nullptr, [this](eng::Ref* sender) { listenerMenu(sender); });
            if (item) tapMenu->addChild(item);
        }
        tapMenu->alignBounding(MZAlignBounding::LeftTop);
    }

    // Comes last because it writes into the two fonts created above, which hold no text until
    // then.
    updateLiveSkin();
    return true;
}

void LifeUILayer::updateLiveSkin() {
    SettingData* settings = AppData::getInstance()->getSettingData();
    if (!settings) return;  // the records are being rebuilt after a data error
    const int32_t lives = settings->getLifeCount();
    if (lifeCountFont) lifeCountFont->writeInt(lives);
    // After hideLifeTime() the pointer is null, so a refresh ends here with just the count
    // written.
    if (!lifeTimeFont) return;
    // At the maximum or above there is no next life to wait for, so "f" takes the place of the
    // countdown.
    if (lives >= SettingData::MAX_LIFE) {
        lifeTimeFont->writeString("f");
    } else {
        lifeTimeFont->writeString(getLifeTimeText(settings->getLifeDelaySecond()));
    }
    if (!lifeTimeFont->isVisible()) lifeTimeFont->setVisible(true);
}

int LifeUILayer::getChildOpacity() const {
    return childOpacity;
}

// Keep `opacity` within 0 to 255: the heart's value is cut to eight bits, so 256 would reach it as
// 0, while the fonts receive the full int.
void LifeUILayer::setChildOpacity(int opacity) {
    childOpacity = opacity;
    if (heartSprite) heartSprite->setOpacity(static_cast<uint8_t>(opacity));
    if (lifeCountFont) lifeCountFont->setChildrenOpacity(opacity);
    if (lifeTimeFont) lifeTimeFont->setChildrenOpacity(opacity);
}

void LifeUILayer::hideLifeTime() {
    if (lifeTimeFont) {
        // The layer does not own the font, so the pointer must be cleared once it is removed, or
        // the next refresh would use a dead object.
        lifeTimeFont->removeFromParentAndCleanup(true);
        lifeTimeFont = nullptr;
    }
    // The scale is set, not multiplied, so a second call changes nothing: the 80 point width
    // becomes 48 and stays there.
    if (tapMenu) tapMenu->setScaleX(NARROW_TAP_SCALE);
}

// The number of lives is not checked, so the popup is also requested when they are full.
void LifeUILayer::listenerMenu(eng::Ref*) {
    MZAudio::getInstance()->playFX("menu_touch.mp3");
    if (PopupLifeTime* popup = PopupLifeTime::create()) SceneDirector::getInstance()->showPopupTween(popup);
}
