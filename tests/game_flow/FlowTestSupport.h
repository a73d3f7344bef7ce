#pragma once
// The whole game played headless as a player meets it: the application host's start, the intro and the
// start sequence, the game's scene director with every scene, the generated content (skin, sounds, body
// definitions, the level maps with their recorded solutions), the real store in a file of the test's own
// and the desktop's platform side (rewarded video, local leaderboard, headless alerts).
//
// Time: every frame is 1/60 s and the system clock moves on one second every 60 frames, so the life timers
// count as on a phone; a restart keeps the clock going (a process started later on the same device).
//
// Frames: a test can draw the running scene with the software renderer and save it as a PNG file in the
// build tree (test-tmp/game_flow/<test>/) to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ActorBlock.h"
#include "ActorLarvaLegBody.h"
#include "GameLayer.h"
#include "GamePlayGuideLayer.h"
#include "LevelLayer.h"
#include "MapLayer.h"
#include "PopupBlockInfo.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/core/RefPtr.h"
#include "engine/io/SAXParser.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/SdlRenderer.h"
#include "game_shell/ShellTestSupport.h"
#include "support/NodeQuery.h"
#include "support/ScratchDir.h"

namespace flowtest {

constexpr int FPS = 60;
/// The frame of the fixture unless a test asks for another: 568 x 320 points, the "hd" skin.
constexpr eng::Size DEFAULT_FRAME{1136, 640};

/// One recorded way through a level, as its map carries it.
struct Solution {
    std::string name;
    /// "win", "fail" or "none".
    std::string expect;
    /// Tap times in seconds of the level's clock.
    std::vector<double> taps;
};

/// The map file of `level` in the build tree's content.
inline std::string levelMapPath(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "m_%03d.xml", level);
    return std::string(WRIMBLE_RESOURCE_ROOT) + "/app_xml/" + name;
}

/// The solutions recorded in the map of `level` (empty when the map is missing).
inline std::vector<Solution> readSolutions(int level) {
    struct Reader : eng::SAXDelegator {
        std::vector<Solution> found;
        void startElement(const std::string& name, const eng::SAXAttributes& attrs) override {
            if (name != "solution") return;
            Solution s;
            for (const auto& [key, value] : attrs) {
                if (key == "name") s.name = value;
                if (key == "expect") s.expect = value;
                if (key == "taps") {
                    std::istringstream in(value);
                    for (double t = 0; in >> t;) s.taps.push_back(t);
                }
            }
            found.push_back(s);
        }
        void endElement(const std::string&) override {}
        void textHandler(const char*, int) override {}
    } reader;
    eng::SAXParser parser;
    parser.setDelegator(&reader);
    if (!parser.parse(levelMapPath(level))) return {};
    return reader.found;
}

/// The first solution of `level` that ends as `expect`; an empty one when there is none.
inline Solution findSolution(int level, const std::string& expect) {
    for (const Solution& s : readSolutions(level))
        if (s.expect == expect) return s;
    return {};
}

using wtest::findAll;
using wtest::worldCentre;

/// The game from its start, on a frame of `frame` pixels.
class FlowTest : public shelltest::ShellTest {
protected:
    explicit FlowTest(eng::Size frame = DEFAULT_FRAME) : ShellTest(frame), frameSize(frame) {}

    void SetUp() override {
        ShellTest::SetUp();
        eng::setUptimeOverride(now);
        if (framesDir.empty()) framesDir = wtest::scratchDir("game_flow");
        renderer = eng::SdlRenderer::createHeadless(static_cast<int>(frameSize.width),
                                                    static_cast<int>(frameSize.height));
        ASSERT_NE(renderer, nullptr);
        harness.setRenderer(renderer.get());
    }

    void TearDown() override {
        harness.setRenderer(nullptr);
        renderer.reset();
        ShellTest::TearDown();
    }

    /// Ends this process and starts the next one `later` seconds afterwards on the same device: the same
    /// store, fresh singletons. The new process is not launched yet.
    void restartLater(int32_t later) {
        restart();
        now += later;
        eng::setUptimeOverride(now);
    }

    /// Steps `frames` frames; the clock moves on one second every 60 frames.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            harness.step(1, shelltest::FRAME);
            if (++frameCount % FPS == 0) eng::setUptimeOverride(++now);
        }
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * FPS + 0.999)); }

    /// Steps until the scene under `key` is shown and its fade is over (at most `seconds`).
    bool stepUntilShown(const std::string& key, double seconds = 5) {
        for (int i = 0; i < seconds * FPS; ++i) {
            if (sceneKey() == key && !harness.director()->isInTransition() &&
                harness.director()->getRunningScene() == scene())
                return true;
            step();
        }
        return false;
    }

    /// The host's start, then the intro and the start sequence up to the main menu with its label (taps
    /// are taken from then on).
    void runToTouchableMainMenu() {
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        step();
        ASSERT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
        stepSeconds(MainLayer::BUSY_SECONDS + MainLayer::BUSY_FADE_OUT + 0.1);
    }

    /// The middle of the screen, in design points.
    eng::Vec2 centre() const {
        const eng::Size win = harness.director()->getWinSize();
        return {win.width / 2, win.height / 2};
    }
    /// A point of the playing field away from every button: a touch there asks for a larva step.
    eng::Vec2 playPoint() const { return centre() + eng::Vec2(0, 40); }

    /// A tap in place at `point`: down, one frame, up.
    void tapAt(eng::Vec2 point, intptr_t id = 1) {
        harness.touchBegan(id, point);
        step();
        harness.touchEnded(id, point);
        step();
    }
    /// Taps the centre of `item`.
    void tapItem(eng::Node* item) {
        ASSERT_NE(item, nullptr);
        tapAt(worldCentre(item));
    }
    /// The back key, delivered in the next frame.
    void pressBack() {
        harness.keyReleased(eng::KeyCode::KEY_ESCAPE);
        step();
    }

    // What is on the screen.

    template <class T>
    T* mainLayerAs() const {
        MZScene* current = scene();
        return current ? dynamic_cast<T*>(current->getMainLayer()) : nullptr;
    }
    GameLayer* game() const { return mainLayerAs<GameLayer>(); }
    MapLayer* map() const {
        GameLayer* layer = game();
        return layer ? layer->getMapLayer() : nullptr;
    }
    LevelLayer* levelSelection() const { return mainLayerAs<LevelLayer>(); }
    /// The menu item with `tag` below `root` (the last one found), or null.
    static eng::MenuItem* itemWithTag(eng::Node* root, int tag) {
        eng::MenuItem* found = nullptr;
        for (eng::MenuItem* candidate : findAll<eng::MenuItem>(root))
            if (candidate->getTag() == tag) found = candidate;
        return found;
    }
    /// The popups over the current scene (z-order 9000, backgrounds left out), bottom to top.
    std::vector<MZLayer*> popups() const {
        std::vector<MZLayer*> out;
        if (!scene()) return out;
        for (eng::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == MZSceneDirector::POPUP_Z_ORDER)
                if (auto* layer = dynamic_cast<MZLayer*>(child)) out.push_back(layer);
        return out;
    }
    template <class T>
    T* topPopup() const {
        const std::vector<MZLayer*> all = popups();
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }

    // Playing a level.

    /// Runs until the level's clock reaches `seconds` (at most a minute of frames).
    void runToClock(double seconds) {
        for (int i = 0; i < 60 * FPS && map() && map()->getMapClock() + 1e-4 < seconds; ++i) step();
    }
    /// Taps the playing field at each of the solution's times of the level's clock; `afterTap` runs after
    /// each tap with its index.
    void playSolution(const Solution& solution, const std::function<void(size_t)>& afterTap = nullptr) {
        for (size_t i = 0; i < solution.taps.size(); ++i) {
            runToClock(solution.taps[i]);
            tapAt(playPoint());
            if (afterTap) afterTap(i);
        }
    }
    /// Runs until the level has ended (at most `seconds`); whether it did.
    bool runToEnd(double seconds = 10) {
        for (int i = 0; i < seconds * FPS; ++i) {
            if (map() && map()->getIsGameFinished()) return true;
            step();
        }
        return map() && map()->getIsGameFinished();
    }

    /// Presses the button of the popup on top once it has slid in, and lets it slide out.
    void pressPopupButton() {
        MZLayer* popup = popups().empty() ? nullptr : popups().back();
        ASSERT_NE(popup, nullptr);
        stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
        std::vector<eng::MenuItem*> items = findAll<eng::MenuItem>(popup);
        ASSERT_FALSE(items.empty());
        tapItem(items.back());
        stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
    }
    /// Closes the level-start pages (block information, thunderbolt, bonus) one after the other; how many.
    /// With `framePrefix` set, each page is saved as a frame "<prefix>_page<n>.png" once it has slid in.
    int closeLevelPages(const std::string& framePrefix = "") {
        int closed = 0;
        while (closed < 4 && topPopup<PopupBlockInfo>()) {
            if (!framePrefix.empty()) {
                stepSeconds(MZSceneDirector::POPUP_TWEEN_DURATION + 0.1);
                saveFrame(framePrefix + "_page" + std::to_string(closed + 1) + ".png");
            }
            pressPopupButton();
            ++closed;
        }
        return closed;
    }
    /// On a level just shown: lets its start pages open and closes them, then taps `solution` and runs to
    /// the end of the level; whether it ended. With `framePrefix` set, the pages and the level in the
    /// middle of the solution are saved as frames.
    bool playLevel(const Solution& solution, int* pagesClosed = nullptr,
                   const std::string& framePrefix = "") {
        stepSeconds(GameLayer::LEVEL_PAGE_DELAY + 0.05);
        const int closed = closeLevelPages(framePrefix);
        if (pagesClosed) *pagesClosed = closed;
        playSolution(solution, [&](size_t i) {
            if (!framePrefix.empty() && i == solution.taps.size() / 2)
                saveFrame(framePrefix + "_mid_walk.png");
        });
        return runToEnd(3);
    }
    /// From the main menu of a first run: the tap opens the tutorial, whose check button (once it shows)
    /// opens level 1.
    void playTutorialToLevelOne() {
        tapAt(centre());
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
        auto* guide = mainLayerAs<GamePlayGuideLayer>();
        ASSERT_NE(guide, nullptr);
        stepSeconds(GamePlayGuideLayer::CHECK_POP_DELAY + 0.6);
        tapItem(itemWithTag(guide, GamePlayGuideLayer::CHECK_TAG));
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE));
        ASSERT_EQ(data()->getCurrentLevel(), 1);
    }
    /// On a won level: waits for the footer and presses next.
    void pressNext() {
        for (int i = 0; i < 3 * FPS && !itemWithTag(game(), GameLayer::NEXT_REPLAY_TAG); ++i) step();
        stepSeconds(GameLayer::FOOTER_LOCK_SECONDS + 0.1);
        tapItem(itemWithTag(game(), GameLayer::NEXT_REPLAY_TAG));
    }
    /// On a won level: next, and the level selection's slide to the next level and its start.
    void nextLevel() {
        pressNext();
        ASSERT_TRUE(stepUntilShown(SceneDirector::LEVEL_SCENE));
        ASSERT_TRUE(stepUntilShown(SceneDirector::GAME_SCENE, LevelLayer::AUTO_START_DELAY + 1));
    }

    /// Taps the bubble of `level` on the level selection strip.
    void tapBubble(int level) {
        LevelLayer* strip = levelSelection();
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->getLevelAreaVec().size(), static_cast<size_t>(LevelLayer::LEVEL_COUNT));
        tapItem(strip->getLevelAreaVec().at(static_cast<size_t>(level - 1)));
    }

    // The records.

    AppData* data() const { return AppData::getInstance(); }
    SettingData* settings() const { return data()->getSettingData(); }
    ThemeData* theme() const { return data()->getCurrentThemeData(); }
    /// The records as the next start would read them from the store (the life of a game left running is
    /// charged by that reading, as it is at a start).
    eng::RefPtr<SettingData> storedSettings() const {
        eng::RefPtr<SettingData> record(SettingData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd0"));
        return record;
    }
    eng::RefPtr<ThemeData> storedTheme() const {
        eng::RefPtr<ThemeData> record(ThemeData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd1"));
        return record;
    }

    // Frames.

    /// Draws the running scene and saves it as `name` in the test's folder; the file's path.
    std::string saveFrame(const std::string& name) {
        harness.drawFrame();
        const std::string path = framesDir + name;
        EXPECT_TRUE(renderer->saveFrame(path)) << path;
        return path;
    }
    /// The colour drawn at a design point in the last frame drawn.
    eng::Color4B pixelAt(eng::Vec2 point) const { return renderer->readPixelAtPoint(point); }

    eng::Size frameSize;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::string framesDir;
    int32_t now = shelltest::START_SECOND;
    int frameCount = 0;
};

}  // namespace flowtest
