// A level map that is damaged part way (cut short, garbled) is refused like a missing one: the player
// never gets a level with the blocks after the fault left out, and nothing stored changes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "game_flow/FlowTestSupport.h"
#include "support/LogCapture.h"
#include "support/ParamName.h"

namespace {

using namespace flowtest;
namespace fs = std::filesystem;

struct Damage {
    const char* name;
    // The damaged text made from the whole file.
    std::string (*apply)(const std::string& text);
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const Damage kDamages[] = {
    {"cut at half", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
    {"cut at two thirds", [](const std::string& t) { return t.substr(0, t.size() * 2 / 3); }},
    {"garbled in the middle",
     [](const std::string& t) {
         std::string out = t;
         for (size_t i = out.size() / 2; i < out.size() / 2 + 16 && i < out.size(); ++i) out[i] = '\x01';
         return out;
     }},
    {"a second document after the first", [](const std::string& t) { return t + "<map/>"; }},
    // A block away from the larva (the tutorial's at x 220), so that only the number is at fault.
    {"a block placed at nan",
     [](const std::string& t) {
         std::string out = t;
         const size_t x = out.find(" x=\"220\"");
         return x == std::string::npos ? std::string() : out.replace(x, 8, " x=\"nan\"");
     }},
};

class DamagedMapTest : public FlowTest, public ::testing::WithParamInterface<Damage> {
protected:
    // The build tree's content in a folder of the test's own, with the map of `level` damaged.
    void useContentWithDamagedMap(int level) {
        const fs::path source(WRIMBLE_RESOURCE_ROOT);
        const fs::path root = fs::path(wtest::scratchDir("content_damage")) / "content";
        fs::create_directories(root / "app_xml");
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() != "app_xml")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        const std::string damaged = fs::path(levelMapPath(level)).filename().string();
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "app_xml")) {
            const fs::path copy = root / "app_xml" / entry.path().filename();
            if (entry.path().filename() != damaged) {
                fs::create_symlink(entry.path(), copy);
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(copy, std::ios::binary) << GetParam().apply(text);
        }
        eng::FileUtils::getInstance()->setResourceRoot(root.string());
    }
};

TEST_P(DamagedMapTest, TheTutorialIsNotStartedOnADamagedMap) {
    useContentWithDamagedMap(0);
    runToTouchableMainMenu();
    wtest::LogCapture logs;
    tapAt(centre());
    stepSeconds(1);
    EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE) << "no level with part of its blocks";
    EXPECT_TRUE(logs.contains("m_000.xml")) << "the damaged file is named";
    EXPECT_FALSE(data()->getIsPlayGuideMode());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 1);
    EXPECT_FALSE(storedSettings()->getIsPlayingGame());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedMapTest, ::testing::ValuesIn(kDamages),
                         wtest::namedBy([](const Damage& d) { return std::string(d.name); }));

}  // namespace
