// The settings record: its initialisation, the life rules, the stored record and its checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingData.h"
#include "engine/core/RefPtr.h"
#include "game_data/GameDataTestSupport.h"
#include "support/LogCapture.h"

namespace {

using gamedata::DataEnvironment;
using gamedata::encodeRecord;
using gamedata::flag;
using gamedata::settingValues;

// Checks SettingData against a clock that stands still unless a test moves it, so each expected
// second can be worked out by hand. Lives run from 0 to 5; below 5 a countdown of 60 s leads to
// the next life, and the lost second records when that countdown started. The first tests drive
// these rules through the setters and resetLifeData(), the later ones through setEncodeData(),
// which checks a record and then applies the same rules to it. Raw records come from
// settingValues(), where a test overwrites single positions: 3 holds the lives, 5 the running
// game, 7 the lost second and 8 the thunderbolts.
constexpr int32_t NOW = DataEnvironment::START_SECOND;

class SettingDataTest : public ::testing::Test {
protected:
    // A fresh record whose lives, countdown and countdown start are set as given.
    eng::RefPtr<SettingData> recordWith(int32_t lives, int32_t delay, int32_t lost) {
        eng::RefPtr<SettingData> data = SettingData::create();
        // The countdown has no plain setter: its value comes from catching up a countdown started
        // 60 - delay seconds ago.
        data->setLifeCount(lives);
        // A delay of 1 to 60 puts the start less than a minute back, so no life is credited: for
        // 25 the start is NOW - 35, which leaves 25. A delay of 0 must skip this, since a start 60
        // s ago would add a life.
        if (lives < SettingData::MAX_LIFE && delay > 0) {
            data->setLifeLostSecond(NOW - (60 - delay));
            data->resetLifeData();
        }
        // Set last, because the catch-up needed its own start. The given value need not match the
        // countdown, which lets a test tell a kept stamp from a recomputed one.
        data->setLifeLostSecond(lost);
        // These are EXPECT checks because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(data->getLifeCount(), lives);
        EXPECT_EQ(data->getLifeDelaySecond(), delay);
        return data;
    }

    // The framework builds a new fixture object for each test, so a stored version or a moved
    // clock does not carry over to the next.
    DataEnvironment env;
};

TEST_F(SettingDataTest, AFirstRunStartsWithFullLivesAndWritesTheInstallVersion) {
    eng::RefPtr<SettingData> data = SettingData::create();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getUpdateVersion(), "1.2.0");
    EXPECT_EQ(data->getInstallVersion(), "1.2.0");
    // The install version must reach the store at creation, without any save call, for a later run
    // to find it.
    EXPECT_EQ(env.store()->getStringForKey("_inVer"), "1.2.0");
    EXPECT_EQ(data->getRateVersion(), "");
    EXPECT_EQ(data->getLifeCount(), 5);
    EXPECT_EQ(data->getLifeDelaySecond(), 0);
    EXPECT_EQ(data->getThunderboltCount(), 0);
    EXPECT_EQ(data->getAdCount(), 0);
    EXPECT_EQ(data->getLifeLostSecond(), 0);
    EXPECT_FALSE(data->getIsMuteSound());
    EXPECT_FALSE(data->getIsMuteMusic());
    EXPECT_FALSE(data->getIsPlayingGame());
    EXPECT_FALSE(data->getIsShowingThunderbolt());
    EXPECT_FALSE(data->getIsDataError());
}

// Only the update version follows the running build; the stored install version must survive
// creation, both in the object and in the store.
TEST_F(SettingDataTest, ALaterRunKeepsTheStoredVersions) {
    env.store()->setStringForKey("_inVer", "0.9.0");
    env.store()->setStringForKey("_raVer", "1.1.0");
    eng::RefPtr<SettingData> data = SettingData::create();
    EXPECT_EQ(data->getInstallVersion(), "0.9.0");
    EXPECT_EQ(data->getRateVersion(), "1.1.0");
    EXPECT_EQ(data->getUpdateVersion(), "1.2.0");
    EXPECT_EQ(env.store()->getStringForKey("_inVer"), "0.9.0");
}

TEST_F(SettingDataTest, LosingALife) {
    struct Case {
        int32_t lives, delay, lost;
        int32_t wantLives, wantDelay, wantLost;
    };
    // The stamp moves only when the countdown starts, that is when leaving full lives. Later
    // losses keep it, otherwise a player would lose the seconds already waited.
    const std::vector<Case> cases = {
        {5, 0, 0, 4, 60, NOW},               // full lives: the countdown starts now
        {3, 25, NOW - 35, 2, 25, NOW - 35},  // a running countdown goes on
        {1, 10, NOW - 50, 0, 10, NOW - 50},
        {0, 30, NOW - 30, 0, 30, NOW - 30},  // no life to lose
    };
    for (const Case& c : cases) {
        eng::RefPtr<SettingData> data = recordWith(c.lives, c.delay, c.lost);
        data->loseLife();
        EXPECT_EQ(data->getLifeCount(), c.wantLives) << "from " << c.lives;
        EXPECT_EQ(data->getLifeDelaySecond(), c.wantDelay) << "from " << c.lives;
        EXPECT_EQ(data->getLifeLostSecond(), c.wantLost) << "from " << c.lives;
    }
}

TEST_F(SettingDataTest, SettingTheCountdown) {
    struct Case {
        int32_t lives, delay, value;
        int32_t wantLives, wantDelay, wantLost;
    };
    // The start that fits a countdown with 1 s left. A case expecting this value checks that the
    // setter left the stamp alone, one expecting NOW that a new countdown was stamped.
    const int32_t before = NOW - 59;
    const std::vector<Case> cases = {
        {4, 1, 0, 5, 0, before},  // the fifth life ends the countdown
        {3, 1, 0, 4, 60, NOW},    // below full lives the next countdown starts now
        {0, 1, 0, 1, 60, NOW},      {5, 0, 0, 5, 0, before},  // already 0: no life is added
        {3, 10, 9, 3, 9, before},                             // an ordinary second
        {3, 10, 10, 3, 10, before},                           // the same value changes nothing
    };
    for (const Case& c : cases) {
        eng::RefPtr<SettingData> data = recordWith(c.lives, c.delay, before);
        // Going from above 0 to 0 is what earns a life, so setting 0 twice must not earn two. The
        // setter takes the value as given and does not derive it from the stamp: 10 to 9 stays 9
        // although the stamp alone would say 1.
        data->setLifeDelaySecond(c.value);
        EXPECT_EQ(data->getLifeCount(), c.wantLives) << c.lives << " lives, " << c.delay << " -> " << c.value;
        EXPECT_EQ(data->getLifeDelaySecond(), c.wantDelay)
            << c.lives << " lives, " << c.delay << " -> " << c.value;
        EXPECT_EQ(data->getLifeLostSecond(), c.wantLost)
            << c.lives << " lives, " << c.delay << " -> " << c.value;
    }
}

TEST_F(SettingDataTest, ACountdownTickedToTheEndFillsTheLivesOneMinuteEach) {
    eng::RefPtr<SettingData> data = recordWith(2, 60, NOW);
    int32_t seconds = 0;
    while (data->getLifeDelaySecond() > 0) {
        // The clock moves before the tick, so a countdown that restarts is stamped with the second
        // in which it does.
        env.setNow(NOW + ++seconds);
        data->setLifeDelaySecond(data->getLifeDelaySecond() - 1);
        if (seconds == 60) {
            EXPECT_EQ(data->getLifeCount(), 3);
        }
        if (seconds == 120) {
            EXPECT_EQ(data->getLifeCount(), 4);
        }
    }
    // Three missing lives at 60 s each. The loop ends only when the countdown stays at 0, so a
    // countdown that failed to restart at 60 would stop it after one minute.
    EXPECT_EQ(seconds, 180);
    EXPECT_EQ(data->getLifeCount(), 5);
}

TEST_F(SettingDataTest, CatchingUpWithTheClock) {
    struct Case {
        int32_t lives;
        int32_t lostAgo;  // seconds before now
        int32_t wantLives, wantDelay, wantLostAgo;
    };
    // Whole minutes become lives and move the stamp forward by as much: 299 s from 0 lives gives 4
    // lives for 240 s, and the other 59 leave a countdown of 1. Once the lives are full the stamp
    // stays where it was, so 180 and 600 s ago are kept unchanged.
    const std::vector<Case> cases = {
        {2, 150, 4, 30, 30},  // two whole minutes credited, the rest shortens the next countdown
        {2, 180, 5, 0, 180},  // enough for every missing life
        {2, 600, 5, 0, 600}, {2, 45, 2, 15, 45},  // no whole minute: only the countdown is recomputed
        {4, 0, 4, 60, 0},    {0, 299, 4, 1, 59}, {0, 300, 5, 0, 300},
    };
    for (const Case& c : cases) {
        eng::RefPtr<SettingData> data = SettingData::create();
        data->setLifeCount(c.lives);
        data->setLifeLostSecond(NOW - c.lostAgo);
        data->resetLifeData();
        EXPECT_EQ(data->getLifeCount(), c.wantLives) << c.lives << " lives, " << c.lostAgo << " s ago";
        EXPECT_EQ(data->getLifeDelaySecond(), c.wantDelay) << c.lives << " lives, " << c.lostAgo << " s ago";
        EXPECT_EQ(data->getLifeLostSecond(), NOW - c.wantLostAgo)
            << c.lives << " lives, " << c.lostAgo << " s ago";
    }
}

TEST_F(SettingDataTest, CatchingUpAfterTheDeviceRestartedCountsFromZero) {
    // The clock counts from the start of the device, so a stamp of 5000 at second 100 lies in the
    // future. The loss is then taken as made at 0: 100 s give one life, the stamp moves to 60 and
    // 40 s of the next minute are used, leaving 20.
    env.setNow(100);
    eng::RefPtr<SettingData> data = SettingData::create();
    data->setLifeCount(2);
    data->setLifeLostSecond(5000);  // stamped before the restart
    data->resetLifeData();
    EXPECT_EQ(data->getLifeCount(), 3);
    EXPECT_EQ(data->getLifeLostSecond(), 60);
    EXPECT_EQ(data->getLifeDelaySecond(), 20);
}

TEST_F(SettingDataTest, CatchingUpWithFullLivesChangesNothing) {
    eng::RefPtr<SettingData> data = SettingData::create();
    // Nearly 10000 s have passed since this stamp, yet with no life missing there is nothing to
    // credit and even the stamp stays.
    data->setLifeLostSecond(5);
    data->resetLifeData();
    EXPECT_EQ(data->getLifeCount(), 5);
    EXPECT_EQ(data->getLifeDelaySecond(), 0);
    EXPECT_EQ(data->getLifeLostSecond(), 5);
}

TEST_F(SettingDataTest, ChargingLivesPlaysTheChargeSound) {
    struct Case {
        int32_t lives, delay, count;
        int32_t wantLives, wantDelay;
    };
    // The sum is capped at 5, so 1 + 5 gives 5, and reaching the cap stops the countdown. A charge
    // that adds nothing, 5 + 5, must still play the sound.
    const std::vector<Case> cases = {
        {1, 40, 5, 5, 0},   // filled: the countdown ends
        {3, 25, 1, 4, 25},  // still below full: the countdown goes on
        {4, 25, 1, 5, 0},  {0, 10, 4, 4, 10}, {5, 0, 5, 5, 0},
    };
    for (const Case& c : cases) {
        eng::RefPtr<SettingData> data = recordWith(c.lives, c.delay, NOW);
        // Fetched right before the call under test: the id is a prediction, and any playback in
        // between would take it.
        const int sound = gamedata::nextPlaybackId();
        data->applyChargeLife(c.count);
        EXPECT_EQ(data->getLifeCount(), c.wantLives) << c.lives << " + " << c.count;
        EXPECT_EQ(data->getLifeDelaySecond(), c.wantDelay) << c.lives << " + " << c.count;
        EXPECT_TRUE(gamedata::isPlaying(sound)) << c.lives << " + " << c.count;
        // The tones last 2 s, so without this the sounds of earlier cases would still be running
        // in the next ones.
        eng::AudioEngine::stopAll();
    }
}

TEST_F(SettingDataTest, RewardsAndItems) {
    eng::RefPtr<SettingData> data = recordWith(1, 40, NOW - 20);
    data->setAdCount(2);
    // One call does three things: it stamps the clock, counts the ad (2 becomes 3) and fills the
    // lives, which ends the countdown.
    data->applyRewardAdsLife();
    EXPECT_EQ(data->getRewardAdsSecond(), NOW);
    EXPECT_EQ(data->getAdCount(), 3);
    EXPECT_EQ(data->getLifeCount(), 5);
    EXPECT_EQ(data->getLifeDelaySecond(), 0);

    // Asked for only after the ad reward, so a sound played by that call cannot take the predicted
    // id. The check further down is therefore about the first thunderbolt call.
    const int sound = gamedata::nextPlaybackId();
    data->applyThunderbolt(3);
    data->applyThunderbolt(1);
    EXPECT_EQ(data->getThunderboltCount(), 4);
    EXPECT_TRUE(gamedata::isPlaying(sound));
    eng::AudioEngine::stopAll();
}

TEST_F(SettingDataTest, TheRecordRoundTrips) {
    eng::RefPtr<SettingData> written = SettingData::create();
    // Neighbouring flags get opposite values and the numbers all differ, so two positions swapped
    // between writing and reading would show.
    written->setIsMuteSound(true);
    written->setIsMuteMusic(false);
    written->setAdCount(12);
    written->setIsShowingRate(true);
    written->setThunderboltCount(7);
    written->setRewardDailySecond(123456);
    written->setRewardAdsSecond(654321);
    written->setIsShowingThunderbolt(true);
    written->setLifeLostSecond(NOW - 10);
    // Full lives keep the catch-up at decoding from moving the lost second, so it can be compared
    // unchanged.
    written->setLifeCount(5);

    const std::string code = written->getEncodeData();
    ASSERT_FALSE(code.empty());
    EXPECT_NE(code, written->getEncodeData()) << "two codes of one record differ";

    eng::RefPtr<SettingData> read = SettingData::create();
    read->setEncodeData(code);
    EXPECT_FALSE(read->getIsDataError());
    EXPECT_TRUE(read->getIsMuteSound());
    EXPECT_FALSE(read->getIsMuteMusic());
    EXPECT_EQ(read->getLifeCount(), 5);
    EXPECT_EQ(read->getAdCount(), 12);
    EXPECT_FALSE(read->getIsPlayingGame());
    EXPECT_TRUE(read->getIsShowingRate());
    EXPECT_EQ(read->getLifeLostSecond(), NOW - 10);
    EXPECT_EQ(read->getThunderboltCount(), 7);
    EXPECT_EQ(read->getRewardDailySecond(), 123456);
    EXPECT_EQ(read->getRewardAdsSecond(), 654321);
    EXPECT_TRUE(read->getIsShowingThunderbolt());
    EXPECT_EQ(read->getLifeDelaySecond(), 0);
}

TEST_F(SettingDataTest, DecodingCatchesTheLivesUpWithTheClock) {
    std::vector<int32_t> values = settingValues(NOW - 150);  // 3 lives, lost 150 s ago
    eng::RefPtr<SettingData> data = SettingData::create();
    data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
    EXPECT_FALSE(data->getIsDataError());
    // The 150 s hold two whole minutes, which bring the 3 stored lives to 5; the 30 s left over
    // are dropped because full lives have no countdown.
    EXPECT_EQ(data->getLifeCount(), 5);
    EXPECT_EQ(data->getLifeDelaySecond(), 0);

    values[3] = 2;
    values[7] = NOW - 45;
    data = SettingData::create();
    data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
    EXPECT_EQ(data->getLifeCount(), 2);
    // 45 s are less than a minute, so the 2 lives stay and only the countdown is worked out: 60 -
    // 45.
    EXPECT_EQ(data->getLifeDelaySecond(), 15);
}

TEST_F(SettingDataTest, AGameLeftRunningCostsItsLifeWhenDecoded) {
    std::vector<int32_t> values = settingValues();
    values[3] = 5;
    // The record says a level was being played when it was saved. Decoding charges the life as
    // loseLife() would from full lives, stamping NOW, and takes the flag down so that the same
    // game is not charged twice.
    values[5] = flag(true);
    eng::RefPtr<SettingData> data = SettingData::create();
    data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_FALSE(data->getIsPlayingGame());
    EXPECT_EQ(data->getLifeCount(), 4);
    EXPECT_EQ(data->getLifeDelaySecond(), 60);
    EXPECT_EQ(data->getLifeLostSecond(), NOW);
}

TEST_F(SettingDataTest, EachCheckFailsOnItsOwn) {
    struct Case {
        int position;
        int32_t value;
    };
    // Flags are stored in the encoder's own integer forms, not as 0 and 1; the cases with a plain
    // 0 at position 9 and a plain 1 at position 14 must fail for that reason.
    const int32_t notAFlag = flag(true) + 1;
    const std::vector<Case> cases = {
        {0, notAFlag}, {1, notAFlag}, {2, notAFlag}, {3, 6}, {3, -1},        {4, -1},
        {5, notAFlag}, {6, notAFlag}, {8, -1},       {9, 0}, {14, notAFlag}, {14, 1},
    };
    for (const Case& c : cases) {
        // A loss 150 s ago would raise the 3 lives to 5 if the catch-up ran. Finding 3 lives and
        // no countdown below shows that it did not.
        std::vector<int32_t> values = settingValues(NOW - 150);
        values[5] = flag(true);  // a game left running: no life rule may run on a damaged record
        // Written after the running game flag, so that the case for position 5 replaces it. That
        // is also why the flag is not checked for that case.
        values[c.position] = c.value;
        eng::RefPtr<SettingData> data = SettingData::create();
        data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
        EXPECT_TRUE(data->getIsDataError()) << "position " << c.position << " = " << c.value;
        if (c.position == 3) {
            EXPECT_EQ(data->getLifeCount(), c.value) << "the value is kept even when it fails";
        } else {
            EXPECT_EQ(data->getLifeCount(), 3) << "position " << c.position;
        }
        EXPECT_EQ(data->getLifeDelaySecond(), 0) << "position " << c.position;
        if (c.position != 5) {
            EXPECT_TRUE(data->getIsPlayingGame()) << "position " << c.position;
        }
    }
}

TEST_F(SettingDataTest, ReservedPositionsAreIgnoredAndBoundaryValuesPass) {
    struct Case {
        int position;
        int32_t value;
    };
    // Positions 10, 11 and 15 may hold anything. The lost second and the two reward stamps have no
    // lower bound, so negative values pass there, while the counts accept 0 and the lives both 0
    // and 5.
    const std::vector<Case> cases = {
        {10, -999}, {11, 123456}, {15, -1}, {2, flag(true)}, {9, flag(true)}, {3, 0},
        {3, 5},     {4, 0},       {8, 0},   {7, -50},        {12, -3},        {13, 0},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values = settingValues(NOW);
        values[c.position] = c.value;
        eng::RefPtr<SettingData> data = SettingData::create();
        data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
        EXPECT_FALSE(data->getIsDataError()) << "position " << c.position << " = " << c.value;
    }
}

TEST_F(SettingDataTest, ShortAndLongRecordsAreNotErrors) {
    // A short record: the missing positions keep the defaults.
    eng::RefPtr<SettingData> data = SettingData::create();
    // Four values reach just as far as the lives; thunderbolts and ads come later in the record
    // and so keep their 0.
    data->setEncodeData(encodeRecord({flag(true), flag(true), flag(false), 5}, SettingData::RECORD_KEY));
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_TRUE(data->getIsMuteSound());
    EXPECT_TRUE(data->getIsMuteMusic());
    EXPECT_EQ(data->getLifeCount(), 5);
    EXPECT_EQ(data->getThunderboltCount(), 0);
    EXPECT_EQ(data->getAdCount(), 0);

    // An empty code.
    data = SettingData::create();
    data->setEncodeData("");
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_EQ(data->getLifeCount(), 5);

    // Positions beyond the record are ignored, whatever they hold.
    std::vector<int32_t> values = settingValues(NOW);
    // These land at positions 16 to 18, behind the sixteen the record uses. The thunderbolt count
    // still reads 4, so the extra values do not disturb the earlier ones.
    values.insert(values.end(), {-1, -2, 999999});
    data = SettingData::create();
    data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
    EXPECT_FALSE(data->getIsDataError());
    EXPECT_EQ(data->getThunderboltCount(), 4);
}

TEST_F(SettingDataTest, ARecordUnderAnotherKeyOrOfAnotherKindReadsAsDamaged) {
    eng::RefPtr<SettingData> data = SettingData::create();
    // The values are the ones that pass elsewhere and only the key differs, so it is the key alone
    // that makes this record unreadable.
    data->setEncodeData(encodeRecord(settingValues(NOW), ThemeData::RECORD_KEY));
    EXPECT_TRUE(data->getIsDataError());

    data = SettingData::create();
    data->setEncodeData("NOT A RECORD AT ALL");
    EXPECT_TRUE(data->getIsDataError());
}

TEST_F(SettingDataTest, ValuesTooLargeToWeighStayLargeInsteadOfWrapping) {
    std::string code;
    {
        // Captures the log for the encoding only, where the one value that is too large must be
        // reported exactly once.
        wtest::LogCapture log;
        eng::RefPtr<SettingData> written = SettingData::create();
        written->setThunderboltCount(2000000000);
        code = written->getEncodeData();
        EXPECT_EQ(log.lines.size(), 1u);
    }

    eng::RefPtr<SettingData> read = SettingData::create();
    read->setEncodeData(code);
    EXPECT_FALSE(read->getIsDataError()) << "a wrapped product would read as a negative count";
    // The product of value and weight is held at INT32_MAX when encoding, and decoding divides by
    // the weight again. Without the limit, a weight of 2 would already turn 4000000000 into
    // -294967296, which fails the check for negative counts.
    EXPECT_EQ(read->getThunderboltCount(), INT32_MAX / record::weightAt(8));
}

TEST_F(SettingDataTest, ALaterGoodDecodeClearsTheErrorFlag) {
    eng::RefPtr<SettingData> data = SettingData::create();
    std::vector<int32_t> values = settingValues(NOW);
    // Nine lives are over the limit of 5, so the first decode fails. The same object is then used
    // again on purpose, since a new one would start without the error.
    values[3] = 9;
    data->setEncodeData(encodeRecord(values, SettingData::RECORD_KEY));
    ASSERT_TRUE(data->getIsDataError());
    data->setEncodeData(encodeRecord(settingValues(NOW), SettingData::RECORD_KEY));
    EXPECT_FALSE(data->getIsDataError());
}

}  // namespace
