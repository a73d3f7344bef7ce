#pragma once
// The player's settings and lives, with the life rules, and the stored settings record.
//
// Lives: at most 5; a lost life starts a 60-second countdown (lifeDelaySecond), one life comes back each
// time it runs out, and time spent away is credited from the second the countdown started
// (lifeLostSecond). Every time is a second of MZSystemUtils::getSystemAbsoluteTime.
//
// The record is a list of sixteen integers encoded under the settings record key (stored by the application
// data under "ssd0"); it holds neither the versions (kept under keys of their own) nor the countdown, which
// is recomputed from the lives and lifeLostSecond after every decode. Nothing here saves: whoever changes the
// record asks the application data to save it (also after a decode that changed the lives).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class SettingData : public eng::Ref {
public:
    /// Key the settings record is encoded under. Stored records depend on it: never change it.
    static constexpr const char* RECORD_KEY = "S7QX2MB";
    /// Number of values in the record.
    static constexpr int RECORD_SIZE = 16;
    /// The most lives a player can have.
    static constexpr int32_t MAX_LIFE = 5;

    /// A new record with the defaults (autoreleased); reads the version keys of the store.
    static SettingData* create();

    SettingData() = default;
    ~SettingData() override;

    /// Build version of the first run (store key "_inVer").
    virtual const std::string& getInstallVersion() const { return installVersion; }
    virtual void setInstallVersion(const std::string& value) { installVersion = value; }
    /// The running build's version.
    virtual const std::string& getUpdateVersion() const { return updateVersion; }
    virtual void setUpdateVersion(const std::string& value) { updateVersion = value; }
    /// Build version at which the player rated the game (store key "_raVer").
    virtual const std::string& getRateVersion() const { return rateVersion; }
    virtual void setRateVersion(const std::string& value) { rateVersion = value; }
    /// Sound effects muted.
    virtual bool getIsMuteSound() const { return isMuteSound; }
    virtual void setIsMuteSound(bool value) { isMuteSound = value; }
    /// Background music muted.
    virtual bool getIsMuteMusic() const { return isMuteMusic; }
    virtual void setIsMuteMusic(bool value) { isMuteMusic = value; }
    /// Lives, 0 to 5.
    virtual int32_t getLifeCount() const { return lifeCount; }
    virtual void setLifeCount(int32_t value) { lifeCount = value; }
    /// Rewarded videos watched to the end.
    virtual int32_t getAdCount() const { return adCount; }
    virtual void setAdCount(int32_t value) { adCount = value; }
    /// A level is running and a life is at stake.
    virtual bool getIsPlayingGame() const { return isPlayingGame; }
    virtual void setIsPlayingGame(bool value) { isPlayingGame = value; }
    /// The rating prompt flag, carried in the record.
    virtual bool getIsShowingRate() const { return isShowingRate; }
    virtual void setIsShowingRate(bool value) { isShowingRate = value; }
    /// Clock second at which the running next-life countdown started.
    virtual int32_t getLifeLostSecond() const { return lifeLostSecond; }
    virtual void setLifeLostSecond(int32_t value) { lifeLostSecond = value; }
    /// Thunderbolt items owned.
    virtual int32_t getThunderboltCount() const { return thunderboltCount; }
    virtual void setThunderboltCount(int32_t value) { thunderboltCount = value; }
    /// Clock second of the last daily reward.
    virtual int32_t getRewardDailySecond() const { return rewardDailySecond; }
    virtual void setRewardDailySecond(int32_t value) { rewardDailySecond = value; }
    /// Clock second of the last rewarded video.
    virtual int32_t getRewardAdsSecond() const { return rewardAdsSecond; }
    virtual void setRewardAdsSecond(int32_t value) { rewardAdsSecond = value; }
    /// The page that explains the thunderbolt has been shown.
    virtual bool getIsShowingThunderbolt() const { return isShowingThunderbolt; }
    virtual void setIsShowingThunderbolt(bool value) { isShowingThunderbolt = value; }
    /// Seconds left until the next life; 0 while the lives are full.
    virtual int32_t getLifeDelaySecond() const { return lifeDelaySecond; }
    /// Whether the last decode found a bad value.
    virtual bool getIsDataError() const { return isDataError; }
    /// Whether the last decode changed the lives the record holds: it charged the life of a level left
    /// running, the clock gave lives back, or a countdown stamp from before a device restart was reset. The
    /// record then needs saving: a restart of the device starts the clock again at 0, and lives that only the
    /// clock remembers would be gone.
    bool getIsChangedByDecode() const { return isChangedByDecode; }
    /// Reads the versions (writing the install version on the first run) and sets the defaults; always
    /// succeeds.
    virtual bool init();

    /// Sets the countdown; reaching 0 below full lives adds a life and starts the next countdown.
    void setLifeDelaySecond(int32_t seconds);
    /// One life less; losing the first of full lives starts the countdown.
    void loseLife();
    /// Catches the lives up with the clock: every whole countdown since lifeLostSecond gives a life. The
    /// life tick runs it once a second, so that the countdown follows the clock.
    void resetLifeData();
    /// Adds `count` lives up to the maximum and plays the charge sound.
    void applyChargeLife(int32_t count);
    /// Counts a watched rewarded video and fills the lives.
    void applyRewardAdsLife();
    /// Adds `count` thunderbolt items and plays the item sound.
    void applyThunderbolt(int32_t count);

    /// Whether a daily reward is due: a day has passed since the last one (or there was none).
    bool getIsRewardDaily() const;
    /// Whether a rewarded video may give lives now: the lives are not full.
    bool getIsRewardAds() const;
    /// Whether the rating reward is due: the player has not rated this build.
    bool getIsRewardRate() const;
    /// Seconds until the lives are full; 0 when they are.
    int32_t getLifeFullTime() const;
    /// Takes the daily reward: stamps it and fills the lives.
    void applyRewardDailyLife();
    /// Takes the rating reward: marks this build as rated and fills the lives.
    void applyRewardRateLife();

    /// The record encoded as a code text.
    std::string getEncodeData() const;
    /// Reads a record from its code, checking every value. Without a failed check, a game left running
    /// costs its life and the lives are caught up with the clock; with one, only isDataError is set.
    void setEncodeData(const std::string& code);

protected:
    std::string installVersion;
    std::string updateVersion;
    std::string rateVersion;
    bool isMuteSound = false;
    bool isMuteMusic = false;
    int32_t lifeCount = 0;
    int32_t adCount = 0;
    bool isPlayingGame = false;
    bool isShowingRate = false;
    int32_t lifeLostSecond = 0;
    int32_t thunderboltCount = 0;
    int32_t rewardDailySecond = 0;
    int32_t rewardAdsSecond = 0;
    bool isShowingThunderbolt = false;
    int32_t lifeDelaySecond = 0;
    bool isDataError = false;

private:
    // Starts a full countdown now.
    void startCountdown();

    int32_t lifeChargeSecond = 0;
    bool isChangedByDecode = false;
};
