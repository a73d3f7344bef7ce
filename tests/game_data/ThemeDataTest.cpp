// The theme record: defaults, the stored record and its checks.
#include <gtest/gtest.h>

#include <vector>

#include "ThemeData.h"
#include "engine/core/RefPtr.h"
#include "game_data/GameDataTestSupport.h"

namespace {

using gamedata::encodeRecord;
using gamedata::flag;
using gamedata::themeValues;

// Turns plain value lists into stored theme records and checks what ThemeData reads back from
// them. Most tests take the valid list from themeValues(), change some positions and hand it to
// decode(), which encodes it under the theme key and feeds a new record. The list runs guard,
// retry count, drop count, guard, enabled level, guard, last score, bonus flag. The round-trip
// tests skip the list and pass one record's own encoded text to another.
eng::RefPtr<ThemeData> decode(const std::vector<int32_t>& values) {
    eng::RefPtr<ThemeData> data = ThemeData::create();
    data->setEncodeData(encodeRecord(values, ThemeData::RECORD_KEY));
    return data;
}

TEST(ThemeDataTest, ANewRecordStartsAtLevelOneAndRoundTrips) {
    eng::RefPtr<ThemeData> fresh = ThemeData::create();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getEnableLevel(), 1);
    EXPECT_EQ(fresh->getRetryCount(), 0);
    EXPECT_EQ(fresh->getDropCount(), 0);
    EXPECT_EQ(fresh->getLastScore(), 0);
    EXPECT_FALSE(fresh->getIsRewardLevelBonus());
    EXPECT_FALSE(fresh->getIsDataError());

    // The text written from untouched defaults must itself pass the checks, or a player's first
    // save would read as damaged.
    eng::RefPtr<ThemeData> read = ThemeData::create();
    read->setEncodeData(fresh->getEncodeData());
    EXPECT_FALSE(read->getIsDataError());
    EXPECT_EQ(read->getEnableLevel(), 1);
    EXPECT_EQ(read->getLastScore(), 0);
}

TEST(ThemeDataTest, TheRecordRoundTrips) {
    eng::RefPtr<ThemeData> written = ThemeData::create();
    // Each value differs from its default, so a field that was not written or not read shows up as
    // a mismatch.
    written->setRetryCount(17);
    written->setDropCount(230);
    written->setEnableLevel(76);
    written->setLastScore(74983);
    written->setIsRewardLevelBonus(true);
    eng::RefPtr<ThemeData> read = ThemeData::create();
    read->setEncodeData(written->getEncodeData());
    EXPECT_FALSE(read->getIsDataError());
    EXPECT_EQ(read->getRetryCount(), 17);
    EXPECT_EQ(read->getDropCount(), 230);
    EXPECT_EQ(read->getEnableLevel(), 76);
    EXPECT_EQ(read->getLastScore(), 74983);
    EXPECT_TRUE(read->getIsRewardLevelBonus());
}

TEST(ThemeDataTest, EnabledLevelMustLieBetweenOneAndSeventySix) {
    const std::vector<std::pair<int32_t, bool>> cases = {
        {1, true}, {12, true}, {75, true}, {76, true}, {0, false}, {77, false}, {-1, false}, {1000, false},
    };
    for (const auto& [level, valid] : cases) {
        std::vector<int32_t> values = themeValues();
        values[4] = level;
        eng::RefPtr<ThemeData> data = decode(values);
        EXPECT_EQ(data->getIsDataError(), !valid) << "level " << level;
        // A refused level still reaches the field: 77 sets the error flag and getEnableLevel()
        // returns 77. Callers have to look at the flag, not at the level.
        EXPECT_EQ(data->getEnableLevel(), level) << "the value is kept either way";
    }
}

TEST(ThemeDataTest, EachCheckFailsOnItsOwn) {
    // A number that matches neither form of a flag. Plain 1 and 0 are refused at guard positions 0
    // and 5 as well, so a bare boolean does not count as a flag.
    const int32_t notAFlag = flag(false) + 3;
    const std::vector<std::pair<int, int32_t>> cases = {
        {0, notAFlag}, {0, 1}, {3, notAFlag}, {5, 0}, {1, -1}, {2, -5}, {6, -1}, {7, notAFlag},
    };
    for (const auto& [position, value] : cases) {
        std::vector<int32_t> values = themeValues();
        values[position] = value;
        eng::RefPtr<ThemeData> data = decode(values);
        EXPECT_TRUE(data->getIsDataError()) << "position " << position << " = " << value;
        // The other values are read all the same.
        if (position != 4) {
            // Position 4 is read after the faults at 0 to 3, so getting 12 shows that a failed
            // check does not stop the decoding.
            EXPECT_EQ(data->getEnableLevel(), 12);
        }
    }
}

TEST(ThemeDataTest, GuardsOnlyHaveToBeFormIntegers) {
    std::vector<int32_t> values = themeValues();
    values[0] = flag(false);
    values[3] = flag(true);
    values[5] = flag(false);
    eng::RefPtr<ThemeData> data = decode(values);
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_EQ(data->getRetryCount(), 7);
    EXPECT_EQ(data->getDropCount(), 9);
    EXPECT_EQ(data->getEnableLevel(), 12);
    EXPECT_EQ(data->getLastScore(), 10993);
    EXPECT_TRUE(data->getIsRewardLevelBonus());
}

TEST(ThemeDataTest, ShortLongAndForeignRecords) {
    // Short: the missing positions keep the defaults.
    eng::RefPtr<ThemeData> data = decode({flag(true), 4, 6});
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_EQ(data->getRetryCount(), 4);
    EXPECT_EQ(data->getDropCount(), 6);
    EXPECT_EQ(data->getEnableLevel(), 1);

    data = ThemeData::create();
    data->setEncodeData("");
    EXPECT_FALSE(data->getIsDataError());

    // Long: positions beyond the record are ignored.
    std::vector<int32_t> values = themeValues();
    // The additions start at position 8, past the bonus flag. Even -7, negative like the values
    // refused at positions 1, 2 and 6, raises no error there.
    values.insert(values.end(), {-7, 0, 123});
    data = decode(values);
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_EQ(data->getEnableLevel(), 12);

    // A settings record, or a theme record under the settings key, reads as damaged.
    data = ThemeData::create();
    // Key and content are varied separately: first theme values under the wrong key, then setting
    // values under the right one.
    data->setEncodeData(encodeRecord(themeValues(), SettingData::RECORD_KEY));
    EXPECT_TRUE(data->getIsDataError());
    data = ThemeData::create();
    data->setEncodeData(encodeRecord(gamedata::settingValues(), ThemeData::RECORD_KEY));
    EXPECT_TRUE(data->getIsDataError());
}

}  // namespace
