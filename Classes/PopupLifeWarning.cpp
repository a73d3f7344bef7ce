#include "PopupLifeWarning.h"

#include "AppData.h"
#include "SceneDirector.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

PopupLifeWarning* PopupLifeWarning::create() {
    return eng::createAutoreleased<PopupLifeWarning>();
}

bool PopupLifeWarning::init() {
    if (!PopupBase::init()) return false;
    setupContent(MZSprite::create(CONTENT_FILE));
    return true;
}

void PopupLifeWarning::createBackground() {
    PopupBase::createBackground();
}

void PopupLifeWarning::createMenu() {
    createButtonMenu(BUTTON_FILE, BUTTON_MARGIN);
    // A delay on the popup counts only while it is on the stage, so the sound follows its appearance.
    MZScheduler::getInstance(this)->scheduleOnce([]() { MZAudio::getInstance()->playFX("life_warning.mp3"); },
                                                 WARNING_SOUND_DELAY);
}

void PopupLifeWarning::listenerMenu(eng::Ref*) {
    MZAudio::getInstance()->playFX("life_drop.mp3");
    AppData* data = AppData::getInstance();
    if (SettingData* settings = data->getSettingData()) {
        settings->loseLife();
        settings->setIsPlayingGame(false);
    }
    data->saveSettingData();
    closePopup();
    // The slide out lasts longer than this delay, so the popup is still on the stage when it fires.
    MZScheduler::getInstance(this)->scheduleOnce(
        []() { SceneDirector::getInstance()->changeScene(SceneDirector::LEVEL_SCENE); }, LEAVE_DELAY);
}
