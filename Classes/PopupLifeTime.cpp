/*
 * Builds a popup whose pictures follow the stored life count, and offers a video reward when that
 * count is zero. init lays everything out once; afterwards updateLiveSkin rereads the records and
 * swaps the pictures in place. A press on the reward item sets a flag and requests the video, and
 * a later updateProduct reads that flag and removes the item. The lives are added in the video's
 * callback, through the stored records. The pop-in timer and the removal share rewardItem, where
 * null means there is nothing to act on.
 */
#include "PopupLifeTime.h"

#include <cstdio>
#include <string>

#include "AppData.h"
#include "LifeUILayer.h"
#include "SceneDirector.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/app/Director.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

namespace {

// A wriggle menu at `position` with one sprite button of `file` and a transparent touch margin, centred
// on the menu and snapped to whole points; null when the menu cannot be made.
MZAlignmentWriggleMenu* buttonMenu(eng::Vec2 position, const std::string& file, eng::Size margin,
                                   eng::MenuItem::Callback callback, eng::MenuItem** made) {
    MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create();
    if (!menu) return nullptr;
    menu->setPosition(position);
    if (MZSprite* image = MZSprite::create(file, margin, eng::Vec2(0, 0))) {
        if (eng::MenuItemSprite* item = eng::MenuItemSprite::create(image, nullptr, std::move(callback))) {
            menu->addChild(item);
            // Written only on success, so a caller that passes a pointer must set it to null
            // beforehand to tell a missing item apart.
            if (made) *made = item;
        }
    }
    menu->alignBounding(MZAlignBounding::Center);
    menu->setChildrenPositionToInt();
    // A menu without an item is still returned when the image or the item could not be made.
    return menu;
}

// Number of decimal digits of a non-negative number (1 for 0).
int digitCount(int32_t value) {
    // Each division by 10 drops one digit: 125 becomes 12, then 1, which gives 3.
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

PopupLifeTime* PopupLifeTime::create() {
    return eng::createAutoreleased<PopupLifeTime>();
}

bool PopupLifeTime::init() {
    if (!PopupAbstract::init()) return false;
    createBackground();
    // Must follow the base init and ends in a first redraw, so the popup already shows the current
    // count when init returns.
    createElements();
    createMenu();
    return true;
}

void PopupLifeTime::createBackground() {
    createPanel("popup_bgA.png");
}

void PopupLifeTime::createElements() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    timeFont = MZAlignmentImageFont::create("popup_timeCountA_", ".png");
    if (timeFont) {
        timeFont->setPosition(eng::Vec2(win.width / 2, win.height / 2 + 51));
        timeFont->setFontSpacing(1.5f);
        timeFont->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
        timeFont->alignBounding(MZAlignBounding::Center);
        addChild(timeFont, 0);
    }
    lifeTextSprite = MZSprite::create("popup_txtLife1.png");
    if (lifeTextSprite) {
        lifeTextSprite->setPosition(eng::Vec2(win.width / 2, win.height / 2 + 25));
        lifeTextSprite->fixAnchorFocus();
        addChild(lifeTextSprite, 0);
    }
    lifeStateSprite = MZSprite::create("popup_lifeState0.png");
    if (lifeStateSprite) {
        lifeStateSprite->setPosition(eng::Vec2(win.width / 2, win.height / 2 - 3));
        lifeStateSprite->fixAnchorFocus();
        addChild(lifeStateSprite, 0);
    }
    // Comes after all three nodes exist, because it replaces the starting pictures with those for
    // the real life count. Without a settings record the starting pictures stay.
    updateLiveSkin();
}

void PopupLifeTime::createMenu() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    MZAlignmentWriggleMenu* closeMenu = buttonMenu(
        eng::Vec2(win.width / 2 + 82, win.height / 2 + 107), "popup_btnClose.png", eng::Size(30, 30),
        [this](eng::Ref* sender) { listenerCloseMenu(sender); }, nullptr);
    if (closeMenu) {
        addChild(closeMenu, 0);
        getMenuChildVec().pushBack(closeMenu);
    }

    // The reward is offered only to a player who has no life left when the popup opens.
    SettingData* settings = AppData::getInstance()->getSettingData();
    // The count is read once, here: a player who runs out of lives while the popup is open gets no
    // offer until it is opened again.
    if (!settings || settings->getLifeCount() != 0) return;
    eng::MenuItem* item = nullptr;
    MZAlignmentWriggleMenu* rewardMenu = buttonMenu(
        eng::Vec2(win.width / 2 - 80, win.height / 2 + 105), "popup_btnRewardVideo5.png", eng::Size(20, 20),
        [this](eng::Ref* sender) { listenerReward(sender); }, &item);
    if (!rewardMenu) return;
    addChild(rewardMenu, 0);
    getMenuChildVec().pushBack(rewardMenu);
    // The menu is already a child and in the list at this point; without an item there is just
    // nothing to tag or pop in.
    if (!item) return;
    rewardItem = item;
    // listenerReward reads this tag back from its sender to learn which kind was pressed.
    rewardItem->setTag(LifeRewardKind::Video5);
    rewardItem->setVisible(false);
    MZScheduler::getInstance(this)->scheduleOnce(
        [this]() {
            if (!rewardItem) return;  // already taken away
            rewardItem->setScale(0.4f);
            rewardItem->setVisible(true);
            // The item grows from 0.4 to full size, and the back easing carries it slightly past 1
            // before it settles.
            rewardItem->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(REWARD_POP_DURATION, 1)));
        },
        REWARD_POP_DELAY);
}

void PopupLifeTime::updateProduct() {
    // A refresh without a press before it changes nothing, and clearing the flag makes one press
    // count for one removal.
    if (!isRewardPressed) return;
    isRewardPressed = false;
    // Covers tags 0 to 2; Rate5, with tag 3, would leave the item where it is.
    if (pressedRewardKind >= LifeRewardKind::Daily5 && pressedRewardKind <= LifeRewardKind::Video5) {
        removeRewardItem();
    }
}

void PopupLifeTime::updateLiveSkin() {
    SettingData* settings = AppData::getInstance()->getSettingData();
    if (!settings) return;  // the records are being rebuilt after a data error
    const int32_t lives = settings->getLifeCount();
    // With full lives there is no countdown to read, so this branch returns before the delay is
    // asked for and before the tick.
    if (lives >= SettingData::MAX_LIFE) {
        if (timeFont) timeFont->writeString("f");
        if (lifeTextSprite) lifeTextSprite->replaceSkinByFile("popup_txtLife2.png");
        if (lifeStateSprite) lifeStateSprite->replaceSkinByFile("popup_lifeState5.png");
        return;
    }

    const int32_t seconds = settings->getLifeDelaySecond();
    if (timeFont) {
        timeFont->writeString(LifeUILayer::getLifeTimeText(seconds));
        // Minutes of more than two digits would widen the text: 7 % smaller for every further digit.
        const int digits = digitCount(seconds / 60);
        // 7500 seconds are 125 minutes, three digits, so the scale is 0.93; 1000 minutes give
        // 0.86. Up to 99 minutes it stays 1.
        const float scale = digits < 3 ? 1.0f : static_cast<float>(1.0 - (digits - 2) * 0.07);
        // Also brings the text back to full size once the minutes drop from 100 to 99. The exact
        // comparison works because the same digit count yields the same float.
        if (timeFont->getScale() != scale) timeFont->setScale(scale);
    }
    if (lifeTextSprite) lifeTextSprite->replaceSkinByFile("popup_txtLife1.png");
    if (lifeStateSprite) {
        char file[64];
        // The picture is chosen by number, so 2 lives load popup_lifeState2.png. The full state
        // was handled above and does not reach this line.
        std::snprintf(file, sizeof file, "popup_lifeState%i.png", static_cast<int>(lives));
        lifeStateSprite->replaceSkinByFile(file);
    }
    if (!SceneDirector::getInstance()->getIsProcessing()) {
        // The block of 0.9 seconds is shorter than the one-second redraw, so regular ticks get
        // through while an extra redraw in between stays silent.
        MZAudio::getInstance()->playFX("score_counting.mp3", TICK_VOLUME, TICK_BLOCK_SECONDS);
    }
}

void PopupLifeTime::listenerReward(eng::Ref* sender) {
    MZAudio::getInstance()->playFX("menu_touch.mp3");
    auto* item = dynamic_cast<eng::Node*>(sender);
    // The cast gives null for a null sender or one that is not a node, and the press then counts
    // as the video kind.
    pressedRewardKind = item ? item->getTag() : LifeRewardKind::Video5;
    // Recorded before the video is requested, so a refresh that arrives at any moment after that
    // finds the press.
    isRewardPressed = true;
    if (pressedRewardKind != LifeRewardKind::Video5) return;
    // The reward may come after this popup has gone, so the callback holds nothing of it.
    MZAdsUnity::getInstance()->showWithRewardCallback([]() {
        // The records are fetched when the reward arrives, not when the button is pressed. The
        // lives are granted and saved first, so the scene's refresh works from the new count.
        AppData* data = AppData::getInstance();
        if (SettingData* settings = data->getSettingData()) settings->applyRewardAdsLife();
        data->saveSettingData();
        if (MZScene* scene = SceneDirector::getInstance()->getCurrentScene()) scene->updateProduct();
    });
}

void PopupLifeTime::listenerCloseMenu(eng::Ref*) {
    MZAudio::getInstance()->playFX("menu_touch.mp3");
    closePopup();
}

void PopupLifeTime::removeRewardItem() {
    if (!rewardItem) return;
    // Done before the shrink starts, so the item cannot be pressed again while it is on its way
    // out.
    if (auto* menu = dynamic_cast<MZAlignmentMenu*>(rewardItem->getParent())) menu->setDirectDisabled(true);
    eng::MenuItem* item = rewardItem;
    rewardItem = nullptr;  // forgotten now: the pop-in, should it still be due, leaves it alone
    // Ends a pop-in that is still running; otherwise two scale actions would set the item's size
    // in the same frames.
    item->stopAllActions();
    // RemoveSelf has to come last, since it detaches the item from its menu. Half size is still
    // visible, so Hide comes before it.
    item->runAction(
        eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(REWARD_REMOVE_DURATION, 0.5f)),
                              eng::Hide::create(), eng::RemoveSelf::create()));
}
