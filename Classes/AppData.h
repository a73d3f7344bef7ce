#pragma once
// The application data: the state that lives across scenes, the settings and theme records with their
// storage, the body definitions, the bomb assembly, the loaded level map, and the one-second life tick.
//
// The records live in the engine's key-value store as encoded texts: "ssd0" the settings, "ssd<n>" the theme
// of number n, and the plain version texts "_inVer" and "_raVer". Beside each encoded record, under
// "<key>.check", is a check value of its code, written in the same transaction: a record whose code no
// longer matches it was damaged in place. A stored record that fails its checks (or its check value) is
// not used: the player sees an alert, and once it is closed the stored codes are kept aside under
// "<key>.damaged-<n>", then every record is deleted and rebuilt with the defaults. Until then nothing is
// written over the damaged record. A record stored without a check value (by an older build) is read by
// its own checks alone.
//
// What the store found at the start (a damaged file and what could be kept of it, a file that cannot be
// read or opened, a file another copy of the game holds) is told to the player at once, as one notice; it
// waits for an alert that waits for its answer. A save that does not reach the store's file is told once
// per run, with the reason, and the next save that goes through writes every record. When another copy of
// the game saved while this one could not, its records are read again and the player is told.
//
// The first use decodes the stored records, so it must come after the encoder's form has been installed;
// the start sequence's loading of the body definitions is that first use.
#include <cstdint>
#include <set>
#include <string>

#include "SettingData.h"
#include "ThemeData.h"
#include "engine/core/Ref.h"
#include "engine/core/RefMap.h"
#include "engine/core/RefVector.h"
#include "engine/io/UserDefault.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZMapData.h"

class AppData : public eng::Ref {
public:
    // Configuration of the game's store entry and services. The identifiers are what the services know the
    // game by: never change them.
    /// The store's app link to the game's page (opened by the rating button).
    static constexpr const char* STORE_APP_URL = "market://details?id=net.wrimble.game";
    /// The store's web link to the same page (in the share text).
    static constexpr const char* STORE_HTTP_URL =
        "https://play.google.com/store/apps/details?id=net.wrimble.game";
    /// The game's identifier at the rewarded-ads service.
    static constexpr const char* ADS_GAME_IDENTIFIER = "48213";
    /// The total-score leaderboard.
    static constexpr const char* LEADERBOARD_TOTAL_SCORE = "wrimble_total_score";
    /// The bomb debris assembly: its file and its key in the assembly table.
    static constexpr const char* BOMB_ASSEMBLE_FILE = "assembleBlockBomb.xml";
    static constexpr const char* BOMB_ASSEMBLE_KEY = "bombParts";
    /// Number of theme records the store may hold (the theme keys deleted by a reset).
    static constexpr int MAX_THEME_COUNT = 75;

    /// The one instance. The first call makes it, makes it the instance later calls return, and only then
    /// initialises it; calls made during that initialisation get the same instance.
    static AppData* getInstance();
    /// Releases the instance so that the next getInstance starts afresh with the store's records; its life
    /// tick is cancelled. Only for tests: the game's instance lives for the whole process.
    static void destroyInstance();

    AppData() = default;
    /// Empties the tables and lists and releases the settings record.
    ~AppData() override;

    /// The level selection slides to the next level and starts it.
    virtual bool getIsAutoNextLevel() const { return isAutoNextLevel; }
    virtual void setIsAutoNextLevel(bool value) { isAutoNextLevel = value; }
    /// The level selection slides to the next level without starting it.
    virtual bool getIsSldeNextLevel() const { return isSldeNextLevel; }
    virtual void setIsSldeNextLevel(bool value) { isSldeNextLevel = value; }
    /// The tutorial is playing.
    virtual bool getIsPlayGuideMode() const { return isPlayGuideMode; }
    virtual void setIsPlayGuideMode(bool value) { isPlayGuideMode = value; }
    /// Theme number, from 1.
    virtual int32_t getCurrentTheme() const { return currentTheme; }
    virtual void setCurrentTheme(int32_t value) { currentTheme = value; }
    /// Level to play; 0 while the tutorial's map is loaded.
    virtual int32_t getCurrentLevel() const { return currentLevel; }
    virtual void setCurrentLevel(int32_t value) { currentLevel = value; }
    /// Level to return to when the tutorial is left.
    virtual int32_t getTempLevel() const { return tempLevel; }
    virtual void setTempLevel(int32_t value) { tempLevel = value; }
    /// Counter kept for the life timer popup.
    virtual int32_t getTypeRewardBeginner() const { return typeRewardBeginner; }
    virtual void setTypeRewardBeginner(int32_t value) { typeRewardBeginner = value; }
    /// Set by the level map layer; nothing reads it.
    virtual float getPlayedDuration() const { return playedDuration; }
    virtual void setPlayedDuration(float value) { playedDuration = value; }
    /// The last level was won.
    virtual bool getIsPlayedGameSuccess() const { return isPlayedGameSuccess; }
    virtual void setIsPlayedGameSuccess(bool value) { isPlayedGameSuccess = value; }
    /// The store's app link to the game's page.
    virtual const std::string& getStoreAppURL() const { return storeAppURL; }
    virtual void setStoreAppURL(const std::string& value) { storeAppURL = value; }
    /// The store's web link to the game's page.
    virtual const std::string& getStoreHttpURL() const { return storeHttpURL; }
    virtual void setStoreHttpURL(const std::string& value) { storeHttpURL = value; }
    /// The settings record (held); null only while a reset rebuilds it.
    virtual SettingData* getSettingData() const { return settingData; }
    virtual void setSettingData(SettingData* value);
    /// Body definitions by body identifier.
    virtual eng::RefHashMap<MZBodyData>& getBodyDataMp() { return bodyDataMp; }
    /// The body identifiers the body definition file defines more than once: the table holds the later
    /// body, and a level that names one is not built, since its author meant one of the two.
    virtual std::set<std::string>& getDoubledBodyIDs() { return doubledBodyIDs; }
    /// Assembly maps by assemble key.
    virtual eng::RefHashMap<MZMapData>& getAssembleDataMp() { return assembleDataMp; }
    /// The loaded level map; its first entry is the current map.
    virtual eng::RefVector<MZMapData>& getMapDataVec() { return mapDataVec; }
    /// One record per theme, index = theme number - 1.
    virtual eng::RefVector<ThemeData>& getThemeDataVec() { return themeDataVec; }
    /// Loads the records (see the class comment); always succeeds.
    virtual bool init();

    /// Loads the settings record from "ssd0" (a fresh record when there is none); with a valid record,
    /// hands the mute flags to the audio and starts the life tick once; a life the decode charged for a
    /// level left running is saved at once.
    void loadSettingData();
    /// Writes the settings record and the version texts, then flushes the store.
    void saveSettingData();
    /// Deletes the stored settings and versions and loads a fresh record.
    void resetSettingData();

    /// Loads the theme record of theme 1 and, the first time, sends its score to the leaderboard.
    void loadAllThemeData();
    /// Writes the record of theme `number` (from 1), then flushes the store; nothing for an unknown number.
    void saveThemeData(int number);
    /// Writes every theme record.
    void saveAllThemeData();
    /// Writes the current theme's record.
    void saveCurrentThemeData();
    /// Deletes every stored theme record and loads fresh ones.
    void resetAllThemeData();
    /// The current theme's record; null while there is none (during the data-error alert).
    ThemeData* getCurrentThemeData() const;
    /// Updates the current theme after a level by isPlayedGameSuccess, then saves it.
    void updateAndSaveCurrentThemeData();
    /// Sends the current theme's last score to the total-score leaderboard.
    void updateAllGameService();
    /// Shows the data-error alert; closing it keeps the stored codes aside and resets every record.
    void showDataErrorAlert();

    /// Reads "bodyData.xml" into the body definition table.
    void loadBodyData();
    /// Reads an assembly file into the assembly table under `key`.
    void loadAssembleData(const std::string& fileName, const std::string& key);
    /// Empties the level map list and reads the current level's map file.
    void loadMapData();
    /// The current level map; null while none is loaded.
    MZMapData* getCurrentMapData() const;

    /// One second of the life tick: catches the lives and the next-life countdown up with the clock,
    /// refreshes the life display and saves every life that came back.
    void updateLifeTick();
    /// Catches the lives up with the clock after time away (the return from the background) and saves the
    /// lives that came back.
    void catchUpLifeData();

protected:
    bool isAutoNextLevel = false;
    bool isSldeNextLevel = false;
    bool isPlayGuideMode = false;
    int32_t currentTheme = 1;
    int32_t currentLevel = 1;
    int32_t tempLevel = 0;
    int32_t typeRewardBeginner = 0;
    float playedDuration = 0;
    bool isPlayedGameSuccess = false;
    std::string storeAppURL;
    std::string storeHttpURL;
    SettingData* settingData = nullptr;
    eng::RefHashMap<MZBodyData> bodyDataMp;
    std::set<std::string> doubledBodyIDs;
    eng::RefHashMap<MZMapData> assembleDataMp;
    eng::RefVector<MZMapData> mapDataVec;
    eng::RefVector<ThemeData> themeDataVec;

private:
    void setupNotification();
    void removeNotification();
    // Whether writing records is held back because a damaged record waits for the player to close the
    // data-error alert (logged).
    bool isSaveHeldBack(const char* what) const;
    // The settings steps after a read: decode `code` (none: the defaults), then hand the mute flags to the
    // audio, start the life tick and save a life charged by the decode.
    void applySettingRecord(const std::string& code, bool damaged);
    // The theme steps after a read: decode `code` into theme 1, then send the score once.
    void applyThemeRecord(const std::string& code, bool damaged);
    // Copies the stored code of every record a reset deletes to a key of its own (logged).
    void keepDamagedRecordsAside();
    // Tells the player, once in the run, when the store cannot keep what this run does.
    void reportStoreAtStart();
    // What was kept of a damaged store, in the words of the start notice.
    std::string describeSalvage(const eng::UserDefault::Salvage& salvage) const;
    void checkSaved(bool saved, const char* what);
    // Reads the stored records again in place of this run's (another copy saved them meanwhile).
    void readRecordsAgain();
    // Shows a notice that waited for an alert's answer, once no alert waits.
    void showPendingNotice();
    // Saves the settings when lives came back since they were last read or saved.
    void saveLivesThatCameBack();
    // Tells a save problem, once in the run.
    void tellSaveProblem(const std::string& message, const char* title);
    void showNotice(const std::string& message, const char* title);

    bool isDataError = false;
    bool isGameServiceUpdated = false;
    bool isLifeTickScheduled = false;
    bool isWaitingDataErrorAnswer = false;
    bool isNotificationSetup = false;
    bool isStoreReported = false;
    bool isSaveProblemTold = false;
    bool isSaveOwed = false;
    std::pair<std::string, std::string> pendingNotice;  // title and message
    std::string lifeTickKey;
    // The lives of the settings record as last read or saved; a life that came back since is saved.
    int32_t savedLifeCount = SettingData::MAX_LIFE;
};
