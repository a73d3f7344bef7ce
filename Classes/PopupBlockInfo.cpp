#include "PopupBlockInfo.h"

#include <utility>

#include "AppData.h"
#include "SceneDirector.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"

PopupBlockInfo* PopupBlockInfo::create() {
    return eng::createAutoreleased<PopupBlockInfo>();
}

PopupBlockInfo* PopupBlockInfo::createWithContentFile(std::string file) {
    PopupBlockInfo* page = create();
    if (!page) return nullptr;
    page->setContentFile(file);
    page->setupContent(MZSprite::create(file));
    return page;
}

std::string PopupBlockInfo::getContentFile() const {
    return contentFile;
}

void PopupBlockInfo::setContentFile(std::string file) {
    contentFile = std::move(file);
}

std::string PopupBlockInfo::getNextContentFile() const {
    return nextContentFile;
}

void PopupBlockInfo::setNextContentFile(std::string file) {
    nextContentFile = std::move(file);
}

bool PopupBlockInfo::init() {
    return PopupBase::init();
}

void PopupBlockInfo::createBackground() {
    PopupBase::createBackground();
}

void PopupBlockInfo::createMenu() {
    isEnableBackgroundTouch = false;
    createButtonMenu(BUTTON_FILE, BUTTON_MARGIN);
}

void PopupBlockInfo::listenerMenu(eng::Ref*) {
    AppData* data = AppData::getInstance();
    SettingData* settings = data->getSettingData();

    // The grant goes by the whole image name; the grants play their own sound.
    if (settings && contentFile == BONUS_LIFE5) {
        settings->applyChargeLife(5);
    } else if (settings && contentFile == BONUS_THUNDERBOLT3) {
        settings->applyThunderbolt(3);
    } else if (settings && contentFile == BONUS_THUNDERBOLT1) {
        settings->applyThunderbolt(1);
    } else {
        MZAudio::getInstance()->playFX("menu_touch.mp3");
    }

    // Any bonus page marks the theme's bonus as taken, even one whose name grants nothing. The grant is
    // saved before the mark: a game that ends between the two saves may offer the bonus again, but never
    // keeps it marked as taken without what it gave.
    if (contentFile.starts_with(BONUS_PREFIX)) {
        if (ThemeData* theme = data->getCurrentThemeData()) theme->setIsRewardLevelBonus(true);
        data->saveSettingData();
        data->saveCurrentThemeData();
        if (MZScene* scene = SceneDirector::getInstance()->getCurrentScene()) scene->updateProduct();
    }

    if (nextContentFile.empty()) {
        closePopup();
        return;
    }
    // This page is gone when the callback runs: it keeps only the name of the next one.
    std::string next = nextContentFile;
    SceneDirector::getInstance()->hidePopupTween([next]() {
        if (PopupBlockInfo* page = PopupBlockInfo::createWithContentFile(next)) {
            SceneDirector::getInstance()->showPopupTween(page);
        }
    });
}
