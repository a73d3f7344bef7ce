// The game's XML files damaged part way (cut short, garbled, a number that is not finite): the level they
// make is refused like one whose map is missing, with a line that names the file. The player never gets a
// level with blocks or larva parts left out, and nothing stored changes.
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

std::string cutAt(const std::string& text, size_t num, size_t den) {
    return text.substr(0, text.size() * num / den);
}

// `text` with the first `from` after `after` replaced by `to` ("" when there is none, so that a case whose
// file changed fails rather than passes undamaged).
std::string replaced(const std::string& text, const std::string& from, const std::string& to,
                     const std::string& after = "") {
    const size_t start = text.find(after);
    const size_t at = start == std::string::npos ? start : text.find(from, start);
    if (at == std::string::npos) return "";
    return std::string(text).replace(at, from.size(), to);
}

struct Damage {
    const char* file;  // in app_xml
    const char* name;
    std::string (*apply)(const std::string& text);  // the damaged text made from the whole file
    const char* logged;                             // a part of the line that says why
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.file << ", " << damage.name;
}

const Damage kDamages[] = {
    {"m_000.xml", "cut at half", [](const std::string& t) { return cutAt(t, 1, 2); }, "m_000.xml"},
    {"m_000.xml", "cut at two thirds", [](const std::string& t) { return cutAt(t, 2, 3); }, "m_000.xml"},
    {"m_000.xml", "garbled in the middle",
     [](const std::string& t) {
         std::string out = t;
         for (size_t i = out.size() / 2; i < out.size() / 2 + 16 && i < out.size(); ++i) out[i] = '\x01';
         return out;
     },
     "m_000.xml"},
    {"m_000.xml", "a second document after the first", [](const std::string& t) { return t + "<map/>"; },
     "m_000.xml"},
    // A block away from the larva (the tutorial's at x 220), so that only the number is at fault.
    {"m_000.xml", "a block placed at nan",
     [](const std::string& t) { return replaced(t, " x=\"220\"", " x=\"nan\""); }, "x=\"nan\""},
    // The larva's middle parts: without their body a larva of a head and a tail would be played.
    {"bodyData.xml", "a larva part of radius nan",
     [](const std::string& t) {
         return replaced(t, "radius=\"", "radius=\"nan\" r=\"", "bodyID=\"larvaBody\"");
     },
     "no body definition \"larvaBody\""},
    {"bodyData.xml", "cut before the last bodies", [](const std::string& t) { return cutAt(t, 2, 3); },
     "the level is not built"},
    // Finite values Box2D cannot build: the level that uses them is refused before they reach it.
    {"bodyData.xml", "a larva part of radius 1e30",
     [](const std::string& t) {
         return replaced(t, "radius=\"", "radius=\"1e30\" r=\"", "bodyID=\"larvaBody\"");
     },
     "body \"larvaBody\" of item"},
    {"bodyData.xml", "a second body of the larva part's identifier",
     [](const std::string& t) { return replaced(t, "</bodies>", "<body bodyID=\"larvaBody\"/></bodies>"); },
     "is defined twice in the body file"},
};

class DamagedContentTest : public FlowTest, public ::testing::WithParamInterface<Damage> {
protected:
    // The build tree's content in a folder of the test's own, with the case's file damaged.
    void useDamagedContent() {
        const fs::path source(WRIMBLE_RESOURCE_ROOT);
        const fs::path root = fs::path(wtest::scratchDir("content_damage")) / "content";
        fs::create_directories(root / "app_xml");
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() != "app_xml")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "app_xml")) {
            const fs::path copy = root / "app_xml" / entry.path().filename();
            if (entry.path().filename() != GetParam().file) {
                fs::create_symlink(entry.path(), copy);
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string damaged = GetParam().apply(text);
            ASSERT_FALSE(damaged.empty()) << "the case no longer fits " << GetParam().file;
            std::ofstream(copy, std::ios::binary) << damaged;
        }
        eng::FileUtils::getInstance()->setResourceRoot(root.string());
    }
};

TEST_P(DamagedContentTest, TheTutorialIsNotStarted) {
    ASSERT_NO_FATAL_FAILURE(useDamagedContent());
    runToTouchableMainMenu();
    wtest::LogCapture logs;
    tapAt(centre());
    stepSeconds(1);
    EXPECT_EQ(sceneKey(), SceneDirector::MAIN_SCENE) << "no level with part of its content";
    EXPECT_TRUE(logs.contains(GetParam().logged)) << "the line says why";
    EXPECT_FALSE(data()->getIsPlayGuideMode());
    EXPECT_EQ(settings()->getLifeCount(), SettingData::MAX_LIFE);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 1);
    EXPECT_FALSE(storedSettings()->getIsPlayingGame());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedContentTest, ::testing::ValuesIn(kDamages),
                         wtest::namedBy([](const Damage& d) { return std::string(d.file) + " " + d.name; }));

}  // namespace
