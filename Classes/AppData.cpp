#include "AppData.h"

#include <cstdio>

#include "BodyDataXMLParser.h"
#include "MapDataXMLParser.h"
#include "engine/core/Log.h"
#include "engine/io/UserDefault.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSceneDirector.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

namespace {

constexpr const char* KEY_SETTING = "ssd0";
constexpr const char* KEY_THEME_FORMAT = "ssd%i";
constexpr const char* KEY_INSTALL_VERSION = "_inVer";
constexpr const char* KEY_RATE_VERSION = "_raVer";

constexpr const char* DATA_ERROR_TITLE = "Game data error!";
constexpr const char* DATA_ERROR_MESSAGE = "All the records are reset because of some problems on game data!";

constexpr float LIFE_TICK_INTERVAL = 1.0f;

AppData* s_instance = nullptr;

std::string themeKey(int number) {
    char key[32];
    std::snprintf(key, sizeof key, KEY_THEME_FORMAT, number);
    return key;
}

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

}  // namespace

AppData* AppData::getInstance() {
    if (!s_instance) {
        // The instance is in place before its initialisation runs, so that the readers and records reached
        // from the initialisation find this same object.
        s_instance = new AppData();
        s_instance->init();
    }
    return s_instance;
}

void AppData::destroyInstance() {
    AppData* instance = s_instance;
    if (!instance) return;
    s_instance = nullptr;
    if (instance->isLifeTickScheduled) MZScheduler::getInstance()->unschedule(instance->lifeTickKey);
    instance->release();
}

AppData::~AppData() {
    bodyDataMp.clear();
    assembleDataMp.clear();
    mapDataVec.clear();
    themeDataVec.clear();
    setSettingData(nullptr);
}

void AppData::setSettingData(SettingData* value) {
    if (value) value->retain();
    if (settingData) settingData->release();
    settingData = value;
}

bool AppData::init() {
    currentTheme = 1;
    currentLevel = 1;
    typeRewardBeginner = 0;
    playedDuration = 0;
    storeAppURL = STORE_APP_URL;
    storeHttpURL = STORE_HTTP_URL;
    removeNotification();
    loadSettingData();
    if (!isDataError) loadAllThemeData();
    if (isDataError) showDataErrorAlert();
    return true;
}

bool AppData::isSaveHeldBack(const char* what) const {
    if (!isWaitingDataErrorAnswer) return false;
    eng::log("AppData: %s is not saved while the data-error alert waits for the player", what);
    return true;
}

void AppData::loadSettingData() {
    if (!settingData) setSettingData(SettingData::create());
    const std::string code = store()->getStringForKey(KEY_SETTING);
    if (store()->isInMemory() && !isStoreReported) {
        // The store's file could not be opened: it is left as it is, and this run keeps its records in
        // memory only.
        isStoreReported = true;
        eng::log(
            "AppData: the key-value store could not be opened; this run starts from the defaults and "
            "keeps its changes in memory");
    }
    if (!code.empty()) settingData->setEncodeData(code);
    if (settingData->getIsDataError()) {
        isDataError = true;
        return;
    }
    MZAudio::getInstance()->setIsMuteFX(settingData->getIsMuteSound());
    MZAudio::getInstance()->setIsMuteBGM(settingData->getIsMuteMusic());
    if (!isLifeTickScheduled) {
        isLifeTickScheduled = true;
        lifeTickKey = MZScheduler::getInstance()->scheduleInterval(
            [](float) {
                if (s_instance) s_instance->updateLifeTick();
            },
            LIFE_TICK_INTERVAL);
    }
}

void AppData::saveSettingData() {
    if (!settingData || isSaveHeldBack("the settings record")) return;
    eng::UserDefault* kv = store();
    kv->setStringForKey(KEY_SETTING, settingData->getEncodeData());
    kv->setStringForKey(KEY_INSTALL_VERSION, settingData->getInstallVersion());
    kv->setStringForKey(KEY_RATE_VERSION, settingData->getRateVersion());
    kv->flush();
}

void AppData::resetSettingData() {
    eng::UserDefault* kv = store();
    kv->deleteValueForKey(KEY_SETTING);
    kv->deleteValueForKey(KEY_INSTALL_VERSION);
    kv->deleteValueForKey(KEY_RATE_VERSION);
    setSettingData(nullptr);
    loadSettingData();
}

void AppData::loadAllThemeData() {
    while (themeDataVec.size() < 1) themeDataVec.pushBack(ThemeData::create());
    ThemeData* theme = themeDataVec.at(0);
    const std::string code = store()->getStringForKey(themeKey(1));
    if (!code.empty()) {
        theme->setEncodeData(code);
        if (theme->getIsDataError()) {
            isDataError = true;
            return;
        }
    }
    if (!isGameServiceUpdated) {
        isGameServiceUpdated = true;
        updateAllGameService();
    }
}

void AppData::saveThemeData(int number) {
    if (number < 1 || static_cast<std::size_t>(number) > themeDataVec.size()) return;
    if (isSaveHeldBack("a theme record")) return;
    store()->setStringForKey(themeKey(number),
                             themeDataVec.at(static_cast<std::size_t>(number - 1))->getEncodeData());
    store()->flush();
}

void AppData::saveAllThemeData() {
    for (std::size_t number = 1; number <= themeDataVec.size(); ++number)
        saveThemeData(static_cast<int>(number));
}

void AppData::saveCurrentThemeData() {
    saveThemeData(currentTheme);
}

void AppData::resetAllThemeData() {
    themeDataVec.clear();
    for (int number = 1; number <= MAX_THEME_COUNT; ++number) store()->deleteValueForKey(themeKey(number));
    loadAllThemeData();
}

ThemeData* AppData::getCurrentThemeData() const {
    if (currentTheme < 1 || static_cast<std::size_t>(currentTheme) > themeDataVec.size()) return nullptr;
    return themeDataVec.at(static_cast<std::size_t>(currentTheme - 1));
}

void AppData::updateAndSaveCurrentThemeData() {
    ThemeData* theme = getCurrentThemeData();
    if (!theme) return;
    const bool onFrontier = theme->getEnableLevel() == currentLevel;
    if (isPlayedGameSuccess) {
        // Only winning the highest enabled level unlocks the next one and raises the score.
        if (onFrontier) {
            theme->setEnableLevel(theme->getEnableLevel() + 1);
            theme->setIsRewardLevelBonus(false);
            theme->setLastScore(currentLevel * 1000 - theme->getRetryCount());
            updateAllGameService();
        }
    } else {
        if (onFrontier) theme->setRetryCount(theme->getRetryCount() + 1);
        theme->setDropCount(theme->getDropCount() + 1);
    }
    saveCurrentThemeData();
}

void AppData::updateAllGameService() {
    ThemeData* theme = getCurrentThemeData();
    if (!theme) return;
    MZGameService::getInstance()->saveScore(theme->getLastScore(), LEADERBOARD_TOTAL_SCORE);
}

void AppData::showDataErrorAlert() {
    isWaitingDataErrorAnswer = true;
    MZSystemUtils::showAlert(DATA_ERROR_TITLE, DATA_ERROR_MESSAGE, [](MZAlertReturn) {
        AppData* appData = s_instance;
        if (!appData) return;
        appData->isWaitingDataErrorAnswer = false;
        appData->resetSettingData();
        appData->resetAllThemeData();
    });
}

void AppData::loadBodyData() {
    BodyDataXMLParser* parser = BodyDataXMLParser::create();
    if (parser) parser->parseWithFile(BodyDataXMLParser::FILE_NAME);
}

void AppData::loadAssembleData(const std::string& fileName, const std::string& key) {
    MapDataXMLParser* parser = MapDataXMLParser::create();
    if (!parser) return;
    parser->setAssembleKey(key);
    parser->parseWithFile(fileName);
}

void AppData::loadMapData() {
    mapDataVec.clear();
    MapDataXMLParser* parser = MapDataXMLParser::create();
    if (parser) parser->parseWithFile(MapDataXMLParser::getLevelFileName(currentLevel));
}

MZMapData* AppData::getCurrentMapData() const {
    return mapDataVec.empty() ? nullptr : mapDataVec.at(0);
}

void AppData::updateLifeTick() {
    MZSceneDirector* director = MZSceneDirector::getFinalInstance();
    if (director && director->getIsLeave()) return;
    if (!settingData) return;
    const int32_t delay = settingData->getLifeDelaySecond();
    if (delay == 0) return;
    settingData->setLifeDelaySecond(delay - 1);
    if (director && !director->getIsProcessing()) {
        if (MZScene* scene = director->getCurrentScene()) scene->updateLiveSkin();
    }
    if (settingData->getLifeDelaySecond() == 0) {
        // Full lives are saved; a countdown that restarted is not, since the stored lives and start second
        // give the same lives again when they are caught up with the clock.
        removeNotification();
        saveSettingData();
    } else {
        setupNotification();
    }
}

void AppData::setupNotification() {
    isNotificationSetup = true;
}

void AppData::removeNotification() {
    isNotificationSetup = false;
}
