/*
 * Keeps the player's lives, rewards and play flags in memory and converts them to and from one
 * encoded record. Lives come back through a countdown whose anchor is the stamp lifeLostSecond:
 * setLifeDelaySecond moves it while the game runs, and resetLifeData recomputes it from the clock
 * after a gap. Decoding runs the same catch-up, after charging a life for a level that was still
 * marked as running. The encoder's form must be the same for getEncodeData and setEncodeData,
 * since flags are stored as integers of that form.
 */
#include "SettingData.h"

#include <vector>

#include "RecordCodec.h"
#include "engine/io/UserDefault.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"

namespace {

constexpr const char* KEY_INSTALL_VERSION = "_inVer";
constexpr const char* KEY_RATE_VERSION = "_raVer";
constexpr int32_t LIFE_CHARGE_SECOND = 60;
constexpr int32_t DAILY_REWARD_SECOND = 24 * 60 * 60;

int32_t now() {
    return MZSystemUtils::getSystemAbsoluteTime();
}

}  // namespace

SettingData* SettingData::create() {
    return eng::createAutoreleased<SettingData>();
}

SettingData::~SettingData() = default;

bool SettingData::init() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    updateVersion = MZSystemUtils::getBuildVersion();
    rateVersion = store->getStringForKey(KEY_RATE_VERSION);
    installVersion = store->getStringForKey(KEY_INSTALL_VERSION);
    if (installVersion.empty()) {
        // The first run: remember which build the player started with (made durable by the next save).
        installVersion = updateVersion;
        store->setStringForKey(KEY_INSTALL_VERSION, installVersion);
    }
    lifeChargeSecond = LIFE_CHARGE_SECOND;
    thunderboltCount = 0;
    lifeCount = MAX_LIFE;
    lifeDelaySecond = 0;
    return true;
}

// The stamp and the remaining seconds are set together because only the stamp goes into the
// record; resetLifeData derives the remainder from it.
void SettingData::startCountdown() {
    lifeLostSecond = now();
    lifeDelaySecond = lifeChargeSecond;
}

void SettingData::loseLife() {
    if (lifeCount <= 0) return;
    --lifeCount;
    // Only the first life lost from full lives starts a countdown; otherwise the running one goes on.
    if (lifeCount == MAX_LIFE - 1) startCountdown();
}

// Reaching 0 is what grants a life. The equality check keeps a repeated 0 from granting a second
// one, and while lives are still missing startCountdown replaces the 0 with a full interval.
void SettingData::setLifeDelaySecond(int32_t seconds) {
    if (seconds == lifeDelaySecond) return;
    lifeDelaySecond = seconds;
    if (seconds == 0 && lifeCount < MAX_LIFE) {
        ++lifeCount;
        if (lifeCount < MAX_LIFE) startCountdown();
    }
}

void SettingData::resetLifeData() {
    if (lifeCount >= MAX_LIFE) return;
    const int32_t current = now();
    // A stamp from the future means the device restarted and its clock began again at 0.
    if (lifeLostSecond > current) lifeLostSecond = 0;
    // The difference is taken in 64 bits because the decoded stamp is not range-checked.
    const int64_t elapsed = static_cast<int64_t>(current) - lifeLostSecond;
    if (elapsed >= static_cast<int64_t>(lifeChargeSecond) * (MAX_LIFE - lifeCount)) {
        lifeCount = MAX_LIFE;
        lifeDelaySecond = 0;
        return;
    }
    // The full case has returned above, so gained stays below the number of missing lives. With 60
    // seconds per life, three lives missing and 130 seconds elapsed, gained is 2 and rest is 10:
    // the stamp moves to 10 seconds ago and 50 seconds remain. Keeping the rest in the stamp means
    // a second call does not count the same time twice.
    const int32_t gained = static_cast<int32_t>(elapsed / lifeChargeSecond);
    const int32_t rest = static_cast<int32_t>(elapsed % lifeChargeSecond);
    if (gained > 0) {
        lifeCount += gained;
        lifeLostSecond = current - rest;
    }
    lifeDelaySecond = lifeChargeSecond - rest;
}

// A partial charge leaves the running countdown alone; reaching the maximum caps the count and
// stops it.
void SettingData::applyChargeLife(int32_t count) {
    if (lifeCount + count < MAX_LIFE) {
        lifeCount += count;
    } else {
        lifeCount = MAX_LIFE;
        lifeDelaySecond = 0;
    }
    MZAudio::getInstance()->playFX("life_chargeAll.mp3", 1.0f);
}

void SettingData::applyRewardAdsLife() {
    rewardAdsSecond = now();
    ++adCount;
    applyChargeLife(MAX_LIFE);
}

void SettingData::applyThunderbolt(int32_t count) {
    thunderboltCount += count;
    MZAudio::getInstance()->playFX("item_buy.mp3", 1.0f);
}

// A stamp of 0 means no reward was taken yet. A stamp ahead of the clock also counts as due, since
// the difference would otherwise be negative and hold the reward back. Taken at 1000, it is due
// again from 87400.
bool SettingData::getIsRewardDaily() const {
    const int32_t current = now();
    return rewardDailySecond == 0 || rewardDailySecond > current ||
           current - rewardDailySecond >= DAILY_REWARD_SECOND;
}

bool SettingData::getIsRewardAds() const {
    return lifeCount < MAX_LIFE;
}

bool SettingData::getIsRewardRate() const {
    return rateVersion != updateVersion;
}

// The running countdown covers one missing life and each further one adds a full interval: two
// lives missing with 20 seconds left gives 20 + 60 = 80.
int32_t SettingData::getLifeFullTime() const {
    if (lifeCount >= MAX_LIFE) return 0;
    return lifeDelaySecond + lifeChargeSecond * (MAX_LIFE - 1 - lifeCount);
}

void SettingData::applyRewardDailyLife() {
    rewardDailySecond = now();
    applyChargeLife(MAX_LIFE);
}

void SettingData::applyRewardRateLife() {
    rateVersion = updateVersion;
    applyChargeLife(MAX_LIFE);
}

std::string SettingData::getEncodeData() const {
    MZEncoder* encoder = MZEncoder::getInstance();
    const int32_t no = encoder->getFormIntegerFromBoolean(false);
    // The order is the storage format: each position must match its case in setEncodeData, and it
    // also selects the weight. A lifeCount of 4 at position 3 is stored as 20. Positions 2 and 9
    // hold an encoded false because decoding rejects a non-flag there.
    const std::vector<int32_t> values = {
        encoder->getFormIntegerFromBoolean(isMuteSound),
        encoder->getFormIntegerFromBoolean(isMuteMusic),
        no,
        lifeCount,
        adCount,
        encoder->getFormIntegerFromBoolean(isPlayingGame),
        encoder->getFormIntegerFromBoolean(isShowingRate),
        lifeLostSecond,
        thunderboltCount,
        no,
        0,
        0,
        rewardDailySecond,
        rewardAdsSecond,
        encoder->getFormIntegerFromBoolean(isShowingThunderbolt),
        0,
    };
    return record::encode(values, RECORD_KEY);
}

void SettingData::setEncodeData(const std::string& code) {
    MZEncoder* encoder = MZEncoder::getInstance();
    const std::vector<int32_t> values = record::decode(code, RECORD_KEY, RECORD_SIZE);
    isDataError = false;
    isChangedByDecode = false;
    // A shorter record leaves the fields of its absent positions as they were. Fields are assigned
    // before their check counts, so an invalid value stays in its field and is reported through
    // isDataError.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int32_t value = values[i];
        // Computed for every position, but only the flag cases use the two results.
        const bool isFlag = encoder->isContainFromFormInteger(value);
        const bool flag = encoder->getBooleanFromFormInteger(value);
        bool valid = true;
        switch (i) {
            case 0:
                isMuteSound = flag;
                valid = isFlag;
                break;
            case 1:
                isMuteMusic = flag;
                valid = isFlag;
                break;
            case 2:
            case 9:
                valid = isFlag;
                break;
            case 3:
                lifeCount = value;
                valid = value >= 0 && value <= MAX_LIFE;
                break;
            case 4:
                adCount = value;
                valid = value >= 0;
                break;
            case 5:
                isPlayingGame = flag;
                valid = isFlag;
                break;
            case 6:
                isShowingRate = flag;
                valid = isFlag;
                break;
            case 7:
                lifeLostSecond = value;
                break;
            case 8:
                thunderboltCount = value;
                valid = value >= 0;
                break;
            case 12:
                rewardDailySecond = value;
                break;
            case 13:
                rewardAdsSecond = value;
                break;
            case 14:
                isShowingThunderbolt = flag;
                valid = isFlag;
                break;
            default:  // 10, 11, 15: reserved, ignored
                break;
        }
        if (!valid) isDataError = true;
    }
    if (isDataError) return;
    // Taken before the loss and the catch-up, so that the comparison at the end notices a change
    // made by either.
    const int32_t storedLives = lifeCount;
    const int32_t storedStamp = lifeLostSecond;
    if (isPlayingGame) {
        // The program ended during a level: that level's life is lost now.
        loseLife();
        // Cleared so that the same interrupted level is not charged again once the record is
        // saved.
        isPlayingGame = false;
        isChangedByDecode = true;
    }
    // Runs after the loss, so time elapsed since an older stamp can already win that life back; a
    // loss from full lives has just set a new stamp and gains nothing yet.
    resetLifeData();
    // A stamp from before a device restart is reset too: unsaved, a later start past the old stamp would
    // count from it again and withhold lives.
    if (lifeCount != storedLives || lifeLostSecond != storedStamp) isChangedByDecode = true;
}
