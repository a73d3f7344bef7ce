#include "AppData.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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
constexpr const char* DAMAGED_SUFFIX = ".damaged-";

constexpr const char* SAVE_FAILED_TITLE = "Progress not saved";
constexpr const char* SAVE_FAILED_FORMAT =
    "The game could not save your progress in \"%s\": %s. It tries again at every save.";
constexpr const char* SAVE_IN_MEMORY_FORMAT =
    "The game cannot save your progress in \"%s\": %s. This run keeps it only until the game ends.";
constexpr const char* STORE_HELD_TITLE = "Progress will not be saved";
constexpr const char* STORE_HELD_FORMAT =
    "The saved progress in \"%s\" is in use: %s. You can play here, but this run saves nothing.";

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

std::string format(const char* pattern, const std::string& file, const std::string& problem) {
    std::vector<char> text(std::char_traits<char>::length(pattern) + file.size() + problem.size() + 1);
    std::snprintf(text.data(), text.size(), pattern, file.c_str(), problem.c_str());
    return text.data();
}

// The keys of every record a data-error reset deletes.
std::vector<std::string> recordKeys() {
    std::vector<std::string> keys = {KEY_SETTING};
    for (int number = 1; number <= AppData::MAX_THEME_COUNT; ++number) keys.push_back(themeKey(number));
    return keys;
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
    const std::string code = store()->getStringForKey(KEY_SETTING);
    reportStoreAtStart();
    applySettingRecord(code);
}

void AppData::reportStoreAtStart() {
    if (isStoreReported) return;
    isStoreReported = true;
    eng::UserDefault* kv = store();
    if (kv->isInMemory()) {
        // The store's file could not be opened: it is left as it is, and this run keeps its records in
        // memory only; the first save tells the player.
        eng::log(
            "AppData: the key-value store \"%s\" could not be opened (%s); this run starts from the defaults "
            "and keeps its changes in memory",
            kv->getFilePath().c_str(), kv->getProblem().c_str());
    } else if (kv->getAccess() == eng::UserDefault::Access::HeldElsewhere) {
        // Another copy of the game has the records: this one reads them but must not overwrite that
        // copy's progress, so it plays without saving, and says so now.
        eng::log("AppData: the records are in use elsewhere; this run saves nothing");
        tellSaveProblem(format(STORE_HELD_FORMAT, kv->getFilePath(), kv->getProblem()), STORE_HELD_TITLE);
    }
}

void AppData::applySettingRecord(const std::string& code) {
    if (!settingData) setSettingData(SettingData::create());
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
    // The decode charged the life of a level left running, or the clock gave lives back: saved at once, so
    // that the next start goes on with the same countdown instead of charging the life again, and a
    // restart of the device cannot take back the lives.
    savedLifeCount = settingData->getLifeCount();
    if (settingData->getIsChangedByDecode()) saveSettingData();
}

void AppData::saveSettingData() {
    if (!settingData) return;
    // Asked for, whether or not it reaches the file: a save that fails is tried again at the next change,
    // not at every tick.
    savedLifeCount = settingData->getLifeCount();
    if (isSaveHeldBack("the settings record")) return;
    eng::UserDefault* kv = store();
    bool saved = kv->setStringForKey(KEY_SETTING, settingData->getEncodeData());
    saved = kv->setStringForKey(KEY_INSTALL_VERSION, settingData->getInstallVersion()) && saved;
    saved = kv->setStringForKey(KEY_RATE_VERSION, settingData->getRateVersion()) && saved;
    kv->flush();
    checkSaved(saved, "the settings record");
}

void AppData::checkSaved(bool saved, const char* what) {
    eng::UserDefault* kv = store();
    if (saved && !kv->isInMemory()) return;
    if (kv->getAccess() == eng::UserDefault::Access::HeldElsewhere) return;  // said at the start
    eng::log("AppData: %s is not saved in \"%s\": %s", what, kv->getFilePath().c_str(),
             kv->getProblem().c_str());
    const char* pattern = kv->isInMemory() ? SAVE_IN_MEMORY_FORMAT : SAVE_FAILED_FORMAT;
    tellSaveProblem(format(pattern, kv->getFilePath(), kv->getProblem()), SAVE_FAILED_TITLE);
}

void AppData::tellSaveProblem(const std::string& message, const char* title) {
    if (isSaveProblemTold) return;
    // An alert that waits for its answer keeps its callback: this one comes with the next failed save.
    if (MZSystemUtils::_showAlertCallback) return;
    isSaveProblemTold = true;
    MZSystemUtils::showAlert(title, message);
}

void AppData::resetSettingData() {
    eng::UserDefault* kv = store();
    kv->deleteValueForKey(KEY_SETTING);
    kv->deleteValueForKey(KEY_INSTALL_VERSION);
    kv->deleteValueForKey(KEY_RATE_VERSION);
    setSettingData(nullptr);
    // The record was just deleted: the fresh one is not read back, so that a store that refused the
    // deletion cannot hand the damaged record over again.
    applySettingRecord("");
}

void AppData::loadAllThemeData() {
    applyThemeRecord(store()->getStringForKey(themeKey(1)));
}

void AppData::applyThemeRecord(const std::string& code) {
    while (themeDataVec.size() < 1) themeDataVec.pushBack(ThemeData::create());
    ThemeData* theme = themeDataVec.at(0);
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
    const bool saved = store()->setStringForKey(
        themeKey(number), themeDataVec.at(static_cast<std::size_t>(number - 1))->getEncodeData());
    store()->flush();
    checkSaved(saved, "a theme record");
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
    applyThemeRecord("");  // not read back, as with the settings
}

void AppData::keepDamagedRecordsAside() {
    eng::UserDefault* kv = store();
    const std::vector<std::string> keys = recordKeys();
    // One number for the whole set, the first that none of the records has used yet, so that the copies
    // of one reset belong together and an earlier reset's copies are never overwritten.
    int number = 1;
    auto used = [&](int n) {
        return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
            return !kv->getStringForKey(key + DAMAGED_SUFFIX + std::to_string(n)).empty();
        });
    };
    while (used(number)) ++number;
    for (const std::string& key : keys) {
        const std::string code = kv->getStringForKey(key);
        if (code.empty()) continue;
        const std::string copy = key + DAMAGED_SUFFIX + std::to_string(number);
        if (kv->setStringForKey(copy, code)) {
            eng::log("AppData: the record \"%s\" is reset; its code was kept as \"%s\"", key.c_str(),
                     copy.c_str());
        } else {
            eng::log("AppData: the record \"%s\" could not be kept as \"%s\"", key.c_str(), copy.c_str());
        }
    }
    kv->flush();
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
            // More retries than points would give a negative score, which the record's check rejects.
            theme->setLastScore(std::max(0, currentLevel * 1000 - theme->getRetryCount()));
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
        appData->keepDamagedRecordsAside();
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
    if (settingData->getLifeDelaySecond() != 0) {
        // The countdown follows the clock rather than counting ticks: ticks come late by up to a frame
        // each, and not at all while the loop stalls without going to the background.
        settingData->resetLifeData();
        if (director && !director->getIsProcessing()) {
            if (MZScene* scene = director->getCurrentScene()) scene->updateLiveSkin();
        }
        if (settingData->getLifeDelaySecond() == 0) {
            removeNotification();
        } else {
            setupNotification();
        }
    }
    saveLivesThatCameBack();
}

void AppData::catchUpLifeData() {
    if (!settingData) return;
    settingData->resetLifeData();
    saveLivesThatCameBack();
}

void AppData::saveLivesThatCameBack() {
    // The stored lives and start second would give these lives again only while the clock goes on, and a
    // restart of the device starts it again at 0.
    if (settingData && settingData->getLifeCount() > savedLifeCount) saveSettingData();
}

void AppData::setupNotification() {
    isNotificationSetup = true;
}

void AppData::removeNotification() {
    isNotificationSetup = false;
}
