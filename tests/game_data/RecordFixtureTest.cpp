// Records as the game writes them, checked in as text: they must read back as the values they were made
// from. A change to a record key, to the weights or to the encoder's live form passes every round trip, but
// would make every player's stored records read as damaged (and reset) or as other numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/core/RefPtr.h"
#include "game_data/GameDataTestSupport.h"
#include "mezarinCppLibs/encoding/MZEncodeForm.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"

namespace {

constexpr const char* FIXTURE = WRIMBLE_FIXTURES_DIR "/game_data/records.txt";

// The records of the fixture by store key: "<key> <code>" lines; lines starting with '#' are comments.
std::map<std::string, std::string> readFixture() {
    std::map<std::string, std::string> records;
    std::ifstream in(FIXTURE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        if (space != std::string::npos) records[line.substr(0, space)] = line.substr(space + 1);
    }
    return records;
}

// The stored records were written under the encoder's live form, as the game installs it at its start.
class RecordFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { SceneDirector::installEncoderForm(); }
    void TearDown() override { MZEncoder::getInstance()->setForm(MZEncodeForm::create()); }

    gamedata::DataEnvironment env{123456 + 10};
};

TEST_F(RecordFixtureTest, TheCheckedInRecordsReadAsTheValuesTheyWereMadeFrom) {
    const std::map<std::string, std::string> records = readFixture();
    ASSERT_EQ(records.size(), 2u) << FIXTURE;

    // Read 10 s into the countdown: the lives stay as stored.
    eng::RefPtr<SettingData> settings = SettingData::create();
    settings->setEncodeData(records.at("ssd0"));
    EXPECT_FALSE(settings->getIsDataError());
    EXPECT_TRUE(settings->getIsMuteSound());
    EXPECT_FALSE(settings->getIsMuteMusic());
    EXPECT_EQ(settings->getLifeCount(), 2);
    EXPECT_EQ(settings->getAdCount(), 7);
    EXPECT_FALSE(settings->getIsPlayingGame());
    EXPECT_TRUE(settings->getIsShowingRate());
    EXPECT_EQ(settings->getLifeLostSecond(), 123456);
    EXPECT_EQ(settings->getLifeDelaySecond(), 50);
    EXPECT_EQ(settings->getThunderboltCount(), 11);
    EXPECT_EQ(settings->getRewardDailySecond(), 86400);
    EXPECT_EQ(settings->getRewardAdsSecond(), 99999);
    EXPECT_TRUE(settings->getIsShowingThunderbolt());

    eng::RefPtr<ThemeData> theme = ThemeData::create();
    theme->setEncodeData(records.at("ssd1"));
    EXPECT_FALSE(theme->getIsDataError());
    EXPECT_EQ(theme->getRetryCount(), 37);
    EXPECT_EQ(theme->getDropCount(), 120);
    EXPECT_EQ(theme->getEnableLevel(), 11);
    EXPECT_EQ(theme->getLastScore(), 9963);
    EXPECT_TRUE(theme->getIsRewardLevelBonus());
}

}  // namespace
