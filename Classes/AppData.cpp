#include "AppData.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BodyDataXMLParser.h"
#include "MapDataXMLParser.h"
#include "RecordCodec.h"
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
constexpr const char* STORE_UNREADABLE_FORMAT =
    "The game cannot read your saved progress in \"%s\": %s. The file is left as it is; this run saves "
    "nothing.";
constexpr const char* STORE_DAMAGED_TITLE = "Saved game damaged";
constexpr const char* STORE_DAMAGED_FORMAT = "The saved game in \"%s\" was damaged. %s";
constexpr const char* COPY_KEPT_TITLE = "Progress of another copy kept";
constexpr const char* COPY_KEPT_FORMAT =
    "Another copy of the game saved its progress in \"%s\" while this one ran: that progress was kept, "
    "and this run goes on from it.";
constexpr const char* SETTINGS_NAME = "your settings and lives";
constexpr const char* THEME_NAME = "your progress in the levels";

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

// The stored code under `key`; "" with a log line when its check value says it was damaged in place, and
// `damaged` set.
std::string readRecord(const std::string& key, bool* damaged) {
    const std::string code = store()->getStringForKey(key);
    *damaged = !record::matchesCheck(code, store()->getStringForKey(record::checkKey(key)));
    if (*damaged) eng::log("AppData: the record \"%s\" does not match its check value", key.c_str());
    return code;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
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
    reportStoreAtStart();
    return true;
}

bool AppData::isSaveHeldBack(const char* what) const {
    if (!isWaitingDataErrorAnswer) return false;
    eng::log("AppData: %s is not saved while the data-error alert waits for the player", what);
    return true;
}

void AppData::loadSettingData() {
    bool damaged = false;
    const std::string code = readRecord(KEY_SETTING, &damaged);
    applySettingRecord(code, damaged);
}

void AppData::reportStoreAtStart() {
    if (isStoreReported) return;
    isStoreReported = true;
    eng::UserDefault* kv = store();
    // Everything the store found at the start comes as one notice; the data-error alert of a damaged
    // record keeps its own place and buttons.
    std::vector<std::string> problems;
    const char* title = nullptr;
    if (const eng::UserDefault::Salvage* salvage = kv->getSalvage()) {
        title = STORE_DAMAGED_TITLE;
        problems.push_back(format(STORE_DAMAGED_FORMAT, kv->getFilePath(), describeSalvage(*salvage)));
    }
    if (kv->isInMemory()) {
        // The store's file could not be opened or read: it is left as it is, and this run keeps its
        // records in memory only.
        eng::log(
            "AppData: the key-value store \"%s\" cannot be used (%s); this run starts from the defaults "
            "and keeps its changes in memory",
            kv->getFilePath().c_str(), kv->getProblem().c_str());
        title = title ? title : STORE_HELD_TITLE;
        problems.push_back(format(kv->isUnreadable() ? STORE_UNREADABLE_FORMAT : SAVE_IN_MEMORY_FORMAT,
                                  kv->getFilePath(), kv->getProblem()));
    } else if (kv->getAccess() == eng::UserDefault::Access::HeldElsewhere) {
        // Another copy of the game has the records: this one reads them but must not overwrite that
        // copy's progress, so it plays without saving, and says so now.
        eng::log("AppData: the records are in use elsewhere; this run saves nothing");
        title = title ? title : STORE_HELD_TITLE;
        problems.push_back(format(STORE_HELD_FORMAT, kv->getFilePath(), kv->getProblem()));
    }
    if (problems.empty()) return;
    std::string message;
    for (const std::string& problem : problems) message += (message.empty() ? "" : "\n\n") + problem;
    tellSaveProblem(message, title);
}

std::string AppData::describeSalvage(const eng::UserDefault::Salvage& salvage) const {
    // The records the game decides on: carried from the damaged file and accepted by their own checks. A
    // record they reject takes every record through the data-error reset: then nothing is kept.
    const auto carried = [&salvage](const std::string& key) {
        return std::find(salvage.keys.begin(), salvage.keys.end(), key) != salvage.keys.end();
    };
    std::vector<std::string> kept;
    std::vector<std::string> lost;
    (carried(KEY_SETTING) && !isDataError ? kept : lost).push_back(SETTINGS_NAME);
    const ThemeData* theme = themeDataVec.empty() ? nullptr : themeDataVec.at(0);
    if (carried(themeKey(1)) && !isDataError && theme) {
        const int32_t level = std::min(theme->getEnableLevel(), ThemeData::MAX_ENABLE_LEVEL - 1);
        kept.push_back(std::string(THEME_NAME) + " (up to level " + std::to_string(level) + ")");
    } else {
        lost.push_back(THEME_NAME);
    }
    std::string text = kept.empty() ? "Nothing of it could be kept." : "Kept: " + listed(kept) + ".";
    if (!lost.empty()) text += " Not kept: " + listed(lost) + " (started again).";
    text += " The damaged copy is kept as \"" + salvage.keptAs + "\".";
    eng::log("AppData: the damaged store was salvaged: %s", text.c_str());
    return text;
}

void AppData::applySettingRecord(const std::string& code, bool damaged) {
    if (!settingData) setSettingData(SettingData::create());
    if (!damaged && !code.empty()) settingData->setEncodeData(code);
    if (damaged || settingData->getIsDataError()) {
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
    // The record and its check value go in one transaction: a kill between them cannot make a sound
    // record read as damaged.
    const std::string code = settingData->getEncodeData();
    const bool saved = kv->setStringsForKeys({{KEY_SETTING, code},
                                              {record::checkKey(KEY_SETTING), record::checkOf(code)},
                                              {KEY_INSTALL_VERSION, settingData->getInstallVersion()},
                                              {KEY_RATE_VERSION, settingData->getRateVersion()}}) &&
                       kv->flush();
    checkSaved(saved, "the settings record");
}

void AppData::checkSaved(bool saved, const char* what) {
    eng::UserDefault* kv = store();
    if (kv->takeChangedElsewhere()) {
        readRecordsAgain();
        return;
    }
    if (saved && !kv->isInMemory()) {
        if (isSaveOwed) {
            // Saves failed earlier in the run: everything the run holds goes in now.
            isSaveOwed = false;
            saveSettingData();
            saveAllThemeData();
        }
        return;
    }
    isSaveOwed = !kv->isInMemory();
    if (kv->getAccess() == eng::UserDefault::Access::HeldElsewhere) return;  // said at the start
    eng::log("AppData: %s is not saved in \"%s\": %s", what, kv->getFilePath().c_str(),
             kv->getProblem().c_str());
    const char* pattern = kv->isInMemory() ? SAVE_IN_MEMORY_FORMAT : SAVE_FAILED_FORMAT;
    tellSaveProblem(format(pattern, kv->getFilePath(), kv->getProblem()), SAVE_FAILED_TITLE);
}

void AppData::readRecordsAgain() {
    // Another copy saved while this one could not: its records are the player's latest progress.
    eng::log("AppData: another copy saved its records meanwhile; they are read again");
    // The flag of an earlier damaged record of the run stays set; only these records decide here.
    const bool earlierDataError = isDataError;
    isDataError = false;
    setSettingData(nullptr);
    loadSettingData();
    themeDataVec.clear();
    if (!isDataError) loadAllThemeData();
    const bool damaged = isDataError;
    isDataError = earlierDataError || damaged;
    if (damaged) {
        if (!isWaitingDataErrorAnswer) showDataErrorAlert();
        return;
    }
    showNotice(format(COPY_KEPT_FORMAT, store()->getFilePath(), ""), COPY_KEPT_TITLE);
}

void AppData::tellSaveProblem(const std::string& message, const char* title) {
    if (isSaveProblemTold) return;
    isSaveProblemTold = true;
    showNotice(message, title);
}

void AppData::showNotice(const std::string& message, const char* title) {
    // An alert that waits for its answer keeps its callback: this one waits until it is answered.
    if (MZSystemUtils::_showAlertCallback) {
        pendingNotice = {title, message};
        return;
    }
    MZSystemUtils::showAlert(title, message);
}

void AppData::showPendingNotice() {
    if (pendingNotice.first.empty() || MZSystemUtils::_showAlertCallback) return;
    const std::pair<std::string, std::string> notice = std::move(pendingNotice);
    pendingNotice = {};
    MZSystemUtils::showAlert(notice.first, notice.second);
}

void AppData::resetSettingData() {
    store()->deleteValuesForKeys(
        {KEY_SETTING, record::checkKey(KEY_SETTING), KEY_INSTALL_VERSION, KEY_RATE_VERSION});
    setSettingData(nullptr);
    // The record was just deleted: the fresh one is not read back, so that a store that refused the
    // deletion cannot hand the damaged record over again.
    applySettingRecord("", false);
}

void AppData::loadAllThemeData() {
    bool damaged = false;
    const std::string code = readRecord(themeKey(1), &damaged);
    applyThemeRecord(code, damaged);
}

void AppData::applyThemeRecord(const std::string& code, bool damaged) {
    while (themeDataVec.size() < 1) themeDataVec.pushBack(ThemeData::create());
    ThemeData* theme = themeDataVec.at(0);
    if (damaged) {
        isDataError = true;
        return;
    }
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
    const std::string key = themeKey(number);
    const std::string code = themeDataVec.at(static_cast<std::size_t>(number - 1))->getEncodeData();
    const bool saved =
        store()->setStringsForKeys({{key, code}, {record::checkKey(key), record::checkOf(code)}}) &&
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
    std::vector<std::string> keys;
    for (int number = 1; number <= MAX_THEME_COUNT; ++number) {
        keys.push_back(themeKey(number));
        keys.push_back(record::checkKey(themeKey(number)));
    }
    store()->deleteValuesForKeys(keys);
    applyThemeRecord("", false);  // not read back, as with the settings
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
        appData->showPendingNotice();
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
    showPendingNotice();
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
