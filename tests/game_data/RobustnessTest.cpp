// Damaged input never crashes the game's data: thousands of mutated record codes and mutated XML files,
// from a fixed seed so that every run sees the same cases.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AppData.h"
#include "BodyDataXMLParser.h"
#include "MapDataXMLParser.h"
#include "game_data/GameDataTestSupport.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using gamedata::DataEnvironment;

// Builds valid record codes and reads sample XML files, damages copies of them with mutate() and
// gives each copy to the code that reads it. One test decodes the codes directly, one puts them in
// the store for AppData to load, and one runs the XML parsers and looks at what they left in the
// AppData instance. Damage may be reported or may still read as some value, so the assertions are
// about ranges and consistency, not exact results. AppData, the alert callback and the autorelease
// pool outlive a round, so the loops and TearDown clear them.
constexpr int32_t NOW = DataEnvironment::START_SECOND;

// Damages a text in one to four random ways: replaced, inserted and removed characters, a cut, a repeated
// piece. `pieces` are fragments worth inserting (tags, separators, digits).
std::string mutate(const std::string& text, std::mt19937& rng, const std::vector<std::string>& pieces) {
    std::string out = text;
    // An edit can miss, for example an erase at the very end, so the result may equal the input
    // and callers cannot count on every case being damaged.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size: insert, erase and resize accept that, while the cases
        // that touch an existing character check for it first.
        const size_t at = out.empty() ? 0 : rng() % (out.size() + 1);
        switch (rng() % 6) {
            case 0:
                if (at < out.size()) out[at] = static_cast<char>(rng() % 256);
                break;
            case 1:
                // The one edit that changes an empty text, so a text cut down to nothing can still
                // grow again in a later edit.
                out.insert(at, pieces[rng() % pieces.size()]);
                break;
            case 2:
                out.erase(at, 1 + rng() % 8);
                break;
            case 3:
                out.resize(at);
                break;
            case 4:
                // Copies 1 to 40 characters in front of themselves: "abcd" at position 1 with
                // length 2 becomes "abcbcd".
                if (at < out.size()) out.insert(at, out.substr(at, 1 + rng() % 40));
                break;
            default:
                // Stays among capitals and digits, a milder change than the arbitrary byte of case
                // 0.
                if (at < out.size()) out[at] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[rng() % 36];
                break;
        }
    }
    return out;
}

std::string readFixture(const std::string& name) {
    return wtest::readFile(std::string(WRIMBLE_FIXTURES_DIR) + "/game_data/" + name);
}

class RobustnessTest : public ::testing::Test {
protected:
    // The parser reports every damaged file: thousands of lines, kept out of the test output.
    void SetUp() override { log.emplace(); }
    // Runs before the members are destroyed, so AppData goes while the test's own store and clock
    // are still in place. An alert left unanswered must not reach the next test, hence the cleared
    // callback.
    void TearDown() override {
        log.reset();
        AppData::destroyInstance();
        MZSystemUtils::_showAlertCallback = nullptr;
        eng::AutoreleasePool::current().drain();
    }
    DataEnvironment env;
    std::optional<wtest::LogCapture> log;
};

TEST_F(RobustnessTest, MutatedRecordCodesAreReadOrReportedAsDamaged) {
    std::mt19937 rng(20240601);
    eng::RefPtr<SettingData> settings = SettingData::create();
    // Three lives with a loss 20 s ago give the life rules something to work out: an undamaged
    // code reads back as 3 lives with 40 s to go.
    settings->setLifeCount(3);
    settings->setLifeLostSecond(NOW - 20);
    settings->setThunderboltCount(12);
    eng::RefPtr<ThemeData> theme = ThemeData::create();
    theme->setEnableLevel(40);
    theme->setRetryCount(3);
    // The NUL piece is built with a length because the literal "\0" would turn into a string
    // without characters.
    const std::vector<std::string> pieces = {"A", "Z9", "0", " ", "|", "FIGMENT", "\n", std::string(1, '\0')};

    // Codes of one record differ from encoding to encoding: mutate several of them.
    std::vector<std::string> settingCodes, themeCodes;
    for (int i = 0; i < 16; ++i) {
        settingCodes.push_back(settings->getEncodeData());
        themeCodes.push_back(theme->getEncodeData());
    }

    int damaged = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string settingCode = mutate(settingCodes[i % settingCodes.size()], rng, pieces);
        eng::RefPtr<SettingData> readSettings = SettingData::create();
        readSettings->setEncodeData(settingCode);
        // Passing the checks does not mean the code was unharmed: a code cut down to nothing, for
        // one, is no error and leaves the defaults. That is why this branch tests ranges and not
        // the values written above.
        if (readSettings->getIsDataError()) {
            ++damaged;
        } else {
            // A record that passes its checks leaves the lives in their rules' range.
            ASSERT_GE(readSettings->getLifeCount(), 0) << i;
            ASSERT_LE(readSettings->getLifeCount(), 5) << i;
            ASSERT_GE(readSettings->getLifeDelaySecond(), 0) << i;
            ASSERT_LE(readSettings->getLifeDelaySecond(), 60) << i;
            // The two must agree both ways: full lives have no countdown, and fewer lives always
            // have one running.
            ASSERT_EQ(readSettings->getLifeDelaySecond() == 0, readSettings->getLifeCount() == 5) << i;
            ASSERT_GE(readSettings->getThunderboltCount(), 0) << i;
        }

        const std::string themeCode = mutate(themeCodes[i % themeCodes.size()], rng, pieces);
        eng::RefPtr<ThemeData> readTheme = ThemeData::create();
        readTheme->setEncodeData(themeCode);
        if (readTheme->getIsDataError()) {
            ++damaged;
        } else {
            ASSERT_GE(readTheme->getEnableLevel(), 1) << i;
            ASSERT_LE(readTheme->getEnableLevel(), 76) << i;
            ASSERT_GE(readTheme->getRetryCount(), 0) << i;
            ASSERT_GE(readTheme->getDropCount(), 0) << i;
            ASSERT_GE(readTheme->getLastScore(), 0) << i;
        }
        // Empties the pool now and then, so that released objects do not pile up over 3000 rounds.
        if (i % 100 == 0) eng::AutoreleasePool::current().drain();
    }
    // Counts settings and theme reads together, up to 6000, so the test cannot pass with checks
    // that hardly ever fire.
    EXPECT_GT(damaged, 1000) << "most damage is caught by the checks";
}

TEST_F(RobustnessTest, MutatedStoredRecordsEndInUsableDataOnceTheAlertIsClosed) {
    std::mt19937 rng(77);
    const std::vector<std::string> pieces = {"A", "9", " ", "Q"};
    eng::RefPtr<SettingData> settings = SettingData::create();
    settings->setLifeCount(2);
    eng::RefPtr<ThemeData> theme = ThemeData::create();
    theme->setEnableLevel(9);
    for (int i = 0; i < 300; ++i) {
        // Stores the code alone, without the check value that storeRecord() writes beside it. Each
        // round encodes again, so the damage starts from a new code.
        env.store()->setStringForKey("ssd0", mutate(settings->getEncodeData(), rng, pieces));
        env.store()->setStringForKey("ssd1", mutate(theme->getEncodeData(), rng, pieces));
        AppData* app = AppData::getInstance();
        // The callback is set when loading led to an alert; without one, the loaded data must be
        // usable as it is.
        if (MZSystemUtils::_showAlertCallback) {
            MZSystemUtils::AlertCallback answer = MZSystemUtils::_showAlertCallback;
            // Cleared before the answer is given, so that an alert raised by the answer itself
            // would not be wiped out, and this one cannot be answered again in a later round.
            MZSystemUtils::_showAlertCallback = nullptr;
            answer(MZAlertReturn::Positive);
            ASSERT_EQ(env.store()->getStringForKey("ssd0"), "") << i;
        }
        // Checked on the instance fetched before the answer: closing the alert has to repair the
        // data in place.
        ASSERT_TRUE(app->getSettingData()) << i;
        ASSERT_FALSE(app->getSettingData()->getIsDataError()) << i;
        ASSERT_TRUE(app->getCurrentThemeData()) << i;
        ASSERT_FALSE(app->getCurrentThemeData()->getIsDataError()) << i;
        // Without this the next getInstance() would return the same object and the newly stored
        // codes would not be loaded.
        AppData::destroyInstance();
        eng::AutoreleasePool::current().drain();
    }
}

TEST_F(RobustnessTest, MutatedXmlFilesGiveSoundDataOrNone) {
    std::mt19937 rng(4242);
    // Stray and unclosed tags, elements lacking attributes, bad entities and awkward numbers:
    // 99999999999 does not fit 32 bits, and 1e40 is beyond the range of a float.
    const std::vector<std::string> pieces = {"<body>",
                                             "</body>",
                                             "<body bodyID=\"x\">",
                                             "<fixture shape=\"edge\"/>",
                                             "<path mode=\"anchor\"/>",
                                             "<point/>",
                                             "<map>",
                                             "</map>",
                                             "<item deep=\"99999999999\"/>",
                                             "<joint jointType=\"revolute\"/>",
                                             "<motion/>",
                                             "\"",
                                             "<",
                                             ">",
                                             "/>",
                                             "&amp;",
                                             "&#0;",
                                             "&bogus;",
                                             "<![CDATA[",
                                             "]]>",
                                             "<?xml?>",
                                             "=",
                                             "1e40",
                                             "-nan",
                                             "0x1p4",
                                             std::string(1, '\0'),
                                             "\xc3\x28"};
    const std::vector<std::string> files = {readFixture("bodyData.xml"), readFixture("m_007.xml"),
                                            readFixture("assembleBlockBomb.xml"),
                                            readFixture("bodyData_nested.xml")};
    // An empty sample would leave mutate() little to damage and the rounds would prove almost
    // nothing.
    for (const std::string& file : files) ASSERT_FALSE(file.empty());

    AppData* app = AppData::getInstance();
    for (int i = 0; i < 3000; ++i) {
        const std::string xml = mutate(files[rng() % files.size()], rng, pieces);
        // Each text goes to all three parses whatever file it came from, so the parsers also meet
        // documents of the wrong kind.
        BodyDataXMLParser::create()->parseWithNodeString(xml);
        const bool mapWhole = MapDataXMLParser::create()->parseWithNodeString(xml);
        MapDataXMLParser* assembly = MapDataXMLParser::create();
        assembly->setAssembleKey("bombParts");
        assembly->parseWithNodeString(xml);

        // Whatever was read is a sound object graph; a map not read whole is not kept at all.
        ASSERT_LE(app->getMapDataVec().size(), mapWhole ? 1u : 0u) << i;
        // This map is not cleared between rounds; it holds at most one entry because the loop uses
        // a single assemble key.
        ASSERT_LE(app->getAssembleDataMp().size(), 1u) << i;
        for (const auto& [id, body] : app->getBodyDataMp()) {
            // The key in the map and the ID inside the body must stay the same, even when the
            // damage hit the ID.
            ASSERT_EQ(body->getBodyID(), id) << i;
            for (MZFixtureData* fixture : body->getFixtureDataVec()) ASSERT_TRUE(fixture) << i;
        }
        // Needed for the bound above: a map kept from an earlier round would count against the
        // next one.
        app->getMapDataVec().clear();
        app->getBodyDataMp().clear();
        eng::AutoreleasePool::current().drain();
    }
    EXPECT_FALSE(log->lines.empty()) << "damaged files are reported";
}

}  // namespace
