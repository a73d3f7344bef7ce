#pragma once
// The player's progress in one theme of levels, and its stored record.
//
// The record is a list of eight integers encoded under the theme record key (stored by the application data
// under "ssd" followed by the theme number). Reading a record never fails: each value is checked, stored
// whatever the check says, and a failed check sets the data-error flag, which makes the application data
// treat the record as damaged.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class ThemeData : public eng::Ref {
public:
    /// Key the theme record is encoded under. Stored records depend on it: never change it.
    static constexpr const char* RECORD_KEY = "T4KW9RN";
    /// Number of values in the record.
    static constexpr int RECORD_SIZE = 8;
    /// Highest value of the enabled level: every level of the theme won.
    static constexpr int32_t MAX_ENABLE_LEVEL = 76;

    /// A new record with the defaults (autoreleased).
    static ThemeData* create();

    /// The record's checks, also for values made elsewhere (the progress restored from the leaderboard):
    /// counts and the score are never negative, and the enabled level lies between 1 and 76.
    static bool isValidCount(int32_t value) { return value >= 0; }
    static bool isValidEnableLevel(int32_t value) { return value >= 1 && value <= MAX_ENABLE_LEVEL; }

    ThemeData() = default;
    ~ThemeData() override;

    /// Failures on the level that was the highest enabled one at the time; never reset.
    virtual int32_t getRetryCount() const { return retryCount; }
    virtual void setRetryCount(int32_t value) { retryCount = value; }
    /// Every failure in the theme.
    virtual int32_t getDropCount() const { return dropCount; }
    virtual void setDropCount(int32_t value) { dropCount = value; }
    /// Highest enabled level, 1 to 76.
    virtual int32_t getEnableLevel() const { return enableLevel; }
    virtual void setEnableLevel(int32_t value) { enableLevel = value; }
    /// The score last sent to the total-score leaderboard.
    virtual int32_t getLastScore() const { return lastScore; }
    virtual void setLastScore(int32_t value) { lastScore = value; }
    /// Whether the level bonus of the highest enabled level has been taken.
    virtual bool getIsRewardLevelBonus() const { return isRewardLevelBonus; }
    virtual void setIsRewardLevelBonus(bool value) { isRewardLevelBonus = value; }
    /// Whether the last decode found a bad value.
    virtual bool getIsDataError() const { return isDataError; }
    /// Sets the enabled level to 1; always succeeds.
    virtual bool init();

    /// The record encoded as a code text.
    std::string getEncodeData() const;
    /// Reads a record from its code, checking every value (see the class comment).
    void setEncodeData(const std::string& code);

protected:
    int32_t retryCount = 0;
    int32_t dropCount = 0;
    int32_t enableLevel = 1;
    int32_t lastScore = 0;
    bool isRewardLevelBonus = false;
    bool isDataError = false;
};
