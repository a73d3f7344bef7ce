// The end of a level in the game scene: lives, the running mark and the theme's progress settled once, the
// score panel with its count-up, the footer and where its buttons lead.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameSceneTestSupport.h"
#include "LevelLayer.h"
#include "LifeUILayer.h"
#include "PopupLifeTime.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"

namespace {

using namespace gstest;

class GameEnd : public GameSceneTest {
protected:
    /// Plays `route` on `level` (the frontier unless `enabled` says otherwise) to its end.
    GameLayer* finish(int level, const Route& route, int enabled = -1) {
        GameLayer* layer = playLevel(level, route.map, enabled);
        playRoute(route);
        EXPECT_TRUE(runToEnd());
        return layer;
    }
    /// The footer menu: the menu holding the next or replay button.
    MZAlignmentWriggleMenu* footer() {
        eng::MenuItem* last = item(GameLayer::NEXT_REPLAY_TAG);
        return last ? dynamic_cast<MZAlignmentWriggleMenu*>(last->getParent()) : nullptr;
    }
};

TEST_F(GameEnd, AWinOnTheFrontierUnlocksTheNextLevelOnce) {
    theme()->setRetryCount(7);
    platform.connected = true;
    finish(3, ROW_WIN);
    EXPECT_TRUE(map()->getIsCompletedLevel());
    EXPECT_TRUE(data()->getIsPlayedGameSuccess());
    EXPECT_FALSE(storedRunning());
    EXPECT_EQ(storedLives(), 5);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 4);
    EXPECT_EQ(storedTheme()->getLastScore(), 3000 - 7);
    EXPECT_EQ(storedTheme()->getRetryCount(), 7);
    EXPECT_EQ(storedTheme()->getDropCount(), 0);
    ASSERT_EQ(callsOf("saveScore").size(), 1u);
    EXPECT_EQ(callsOf("saveScore").back()[0], "2993");
    EXPECT_EQ(callsOf("saveScore").back()[1], AppData::LEADERBOARD_TOTAL_SCORE);

    // Later frames, taps and the end of the larva's fall change nothing more.
    for (int i = 0; i < 4; ++i) {
        stepSeconds(1);
        tap(PLAY_POINT);
    }
    EXPECT_FALSE(storedRunning());
    EXPECT_EQ(storedTheme()->getEnableLevel(), 4);
    EXPECT_EQ(storedTheme()->getLastScore(), 2993);
    EXPECT_EQ(callsOf("saveScore").size(), 1u);
    EXPECT_EQ(game()->getTotalScore(), 2993);
}

TEST_F(GameEnd, AWinBelowTheFrontierChangesNoProgress) {
    theme()->setLastScore(7000);
    platform.connected = true;
    finish(3, ROW_WIN, 8);
    EXPECT_EQ(storedTheme()->getEnableLevel(), 8);
    EXPECT_EQ(storedTheme()->getLastScore(), 7000);
    EXPECT_EQ(storedLives(), 5);
    EXPECT_EQ(callsOf("saveScore").size(), 0u);
}

// A failure takes one life (never below zero) and counts a retry on the frontier.
struct FailCase {
    int lives;
    int enabled;
    int livesAfter;
    int retries;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.lives << " lives, frontier " << c.enabled;
}

class GameEndFailure : public GameEnd, public ::testing::WithParamInterface<FailCase> {};

TEST_P(GameEndFailure, TakesOneLifeOnce) {
    const FailCase c = GetParam();
    while (settings()->getLifeCount() > c.lives) settings()->loseLife();
    finish(3, SPIKE_FAIL, c.enabled);
    EXPECT_FALSE(map()->getIsCompletedLevel());
    EXPECT_FALSE(data()->getIsPlayedGameSuccess());
    EXPECT_EQ(settings()->getLifeCount(), c.livesAfter);
    EXPECT_EQ(storedLives(), c.livesAfter);
    EXPECT_FALSE(storedRunning());
    EXPECT_EQ(storedTheme()->getRetryCount(), c.retries);
    EXPECT_EQ(storedTheme()->getDropCount(), 1);
    EXPECT_EQ(storedTheme()->getEnableLevel(), c.enabled);

    stepSeconds(3);
    tap(PLAY_POINT);
    stepSeconds(1);
    EXPECT_EQ(storedLives(), c.livesAfter);
    EXPECT_FALSE(storedRunning());
    EXPECT_EQ(storedTheme()->getDropCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lives, GameEndFailure,
                         ::testing::Values(FailCase{5, 3, 4, 1}, FailCase{1, 3, 0, 1}, FailCase{0, 3, 0, 1},
                                           FailCase{5, 9, 4, 0}),
                         [](const auto& info) {
                             return "Lives" + std::to_string(info.param.lives) + "Frontier" +
                                    std::to_string(info.param.enabled);
                         });

TEST_F(GameEnd, RisenScoreFadesTheLifeDisplayAndCountsUp) {
    theme()->setLastScore(2000);
    GameLayer* layer = finish(3, ROW_WIN);
    LifeUILayer* life = layer->getLifeUILayer();
    EXPECT_EQ(layer->getTotalScore(), 2000);
    EXPECT_EQ(layer->getScoreFont(), nullptr);

    step(9);  // 0.15 s: the life display is half faded
    EXPECT_NEAR(life->getChildOpacity(), 127, 10);
    EXPECT_TRUE(life->isVisible());
    sounds.clear();
    step(10);  // past 0.3 s: the panel is up with the old score, fading in
    EXPECT_FALSE(life->isVisible());
    EXPECT_EQ(life->getChildOpacity(), 0);
    MZAlignmentImageFont* score = layer->getScoreFont();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getTextBody(), "2000");
    EXPECT_LT(score->getChildrenOpacity(), 255);
    EXPECT_FLOAT_EQ(score->getPositionX(), 6);
    EXPECT_FLOAT_EQ(score->getPositionY(), H - 22);

    stepSeconds(0.3);
    EXPECT_EQ(score->getChildrenOpacity(), 255);
    EXPECT_EQ(score->getTextBody(), "2000");
    stepSeconds(0.7);  // half way through the one-second count
    EXPECT_GT(layer->getTotalScore(), 2200);
    EXPECT_LT(layer->getTotalScore(), 2800);
    EXPECT_EQ(score->getTextBody(), std::to_string(layer->getTotalScore()));
    stepSeconds(0.6);
    EXPECT_EQ(layer->getTotalScore(), 3000);
    EXPECT_EQ(score->getTextBody(), "3000");
    // The counting sound is held to one play per 0.05 s: about 20 in the second of counting.
    const int counts = sounds.count("score_counting.mp3");
    EXPECT_GE(counts, 15);
    EXPECT_LE(counts, 22);
}

TEST_F(GameEnd, NoPanelWhenTheScoreDidNotRise) {
    for (const Route* route : {&ROW_WIN, &SPIKE_FAIL}) {
        GameLayer* layer = finish(3, *route, route == &ROW_WIN ? 9 : 3);
        stepSeconds(2.5);
        EXPECT_EQ(layer->getScoreFont(), nullptr) << route->map;
        EXPECT_TRUE(layer->getLifeUILayer()->isVisible()) << route->map;
        EXPECT_NE(footer(), nullptr) << route->map;
        open(TEST_SCENE);
    }
}

// The footer: when it comes, what it offers, how its buttons pop in.
struct FooterCase {
    const char* name;
    const Route* route;
    int level;
    int lives;
    float delay;
    bool guide;
};

void PrintTo(const FooterCase& c, std::ostream* os) {
    *os << c.name;
}

class GameEndFooter : public GameEnd, public ::testing::WithParamInterface<FooterCase> {};

TEST_P(GameEndFooter, ComesAfterTheLevelWithItsButtons) {
    const FooterCase c = GetParam();
    while (settings()->getLifeCount() > c.lives) settings()->loseLife();
    GameLayer* layer = finish(c.level, *c.route);
    MZAlignmentWriggleMenu* thunder = layer->getThunderMenu();
    EXPECT_TRUE(thunder->getDirectDisabled());

    stepSeconds(c.delay - 0.05);
    EXPECT_EQ(footer(), nullptr);
    step(4);
    MZAlignmentWriggleMenu* menu = footer();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 150);
    EXPECT_TRUE(menu->getDirectDisabled());
    EXPECT_EQ(layer->getIsGuideFooter(), c.guide);

    // Next or replay pops in first, then guide or share, then the ranking.
    eng::MenuItem* rank = item(GameLayer::RANK_TAG);
    eng::MenuItem* middle = item(GameLayer::GUIDE_SHARE_TAG);
    eng::MenuItem* last = item(GameLayer::NEXT_REPLAY_TAG);
    ASSERT_TRUE(rank && middle && last);
    EXPECT_FALSE(rank->isVisible() || middle->isVisible() || last->isVisible());
    stepSeconds(0.15);
    EXPECT_TRUE(last->isVisible());
    EXPECT_FALSE(middle->isVisible());
    stepSeconds(0.2);
    EXPECT_TRUE(middle->isVisible());
    EXPECT_FALSE(rank->isVisible());
    stepSeconds(0.2);
    EXPECT_TRUE(rank->isVisible());
    EXPECT_TRUE(menu->getDirectDisabled());
    stepSeconds(0.3);
    EXPECT_FALSE(menu->getDirectDisabled());
    stepSeconds(0.3);
    EXPECT_EQ(last->getOpacity(), 255);
    EXPECT_FLOAT_EQ(last->getScale(), 1);

    // A row, left to right: ranking, guide or share, next or replay, ending at the right edge.
    const auto box = [](eng::Node* node) {
        return node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox());
    };
    EXPECT_LT(box(rank).getMaxX(), box(middle).getMaxX());
    EXPECT_LT(box(middle).getMaxX(), box(last).getMaxX());
    EXPECT_NEAR(box(last).getMaxX(), W - 4, 0.5);
    EXPECT_NEAR(box(last).getMinY(), 2, 0.5);

    // The thunderbolt button went half a second before the footer.
    EXPECT_EQ(layer->getThunderItem()->getOpacity(), 0);
    EXPECT_NEAR(layer->getThunderItem()->getScale(), 0.3f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Results, GameEndFooter,
    ::testing::Values(FooterCase{"WinOffersNextAndShare", &ROW_WIN, 3, 5, 0.6f, false},
                      FooterCase{"EarlyFailureOffersTheGuide", &SPIKE_FAIL, 2, 5, 1.8f, true},
                      FooterCase{"EarlyFailureWithTheLastLifeOffersShare", &SPIKE_FAIL, 3, 1, 1.8f, false},
                      FooterCase{"FailureOnLevel4OffersShare", &SPIKE_FAIL, 4, 5, 1.8f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the footer leads.
TEST_F(GameEnd, NextSlidesToTheNextLevelAndStartsIt) {
    installLevel(4, "t_row");
    finish(3, ROW_WIN);
    stepSeconds(1.5);
    sounds.clear();
    tapItem(GameLayer::NEXT_REPLAY_TAG);
    EXPECT_EQ(sounds.count("menu_touch.mp3"), 1);
    step(FADE_FRAMES);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    auto* selection = mainLayer<LevelLayer>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->getIsAutoNextMode());
    stepSeconds(2.5);
    step(FADE_FRAMES);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_EQ(data()->getCurrentLevel(), 4);
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(map()->getIsGameFinished());
}

TEST_F(GameEnd, ReplayReopensTheLevelWithoutItsPages) {
    GameLayer* first = finish(3, SPIKE_FAIL);
    stepSeconds(2.7);
    tapItem(GameLayer::NEXT_REPLAY_TAG);
    step(FADE_FRAMES);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    GameLayer* second = game();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(director->getPrevSceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_EQ(storedLives(), 4);
    stepSeconds(1);
    EXPECT_TRUE(popups().empty());

    // Out of lives, replay opens the life timer instead.
    while (settings()->getLifeCount() > 1) settings()->loseLife();
    playRoute(SPIKE_FAIL);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(settings()->getLifeCount(), 0);
    stepSeconds(2.7);
    tapItem(GameLayer::NEXT_REPLAY_TAG);
    step(SLIDE_FRAMES);
    EXPECT_NE(topPopup<PopupLifeTime>(), nullptr);
    EXPECT_EQ(game(), second);
}

TEST_F(GameEnd, GuideOpensTheTutorialAndRankTheLeaderboard) {
    finish(2, SPIKE_FAIL);
    stepSeconds(2.7);
    tapItem(GameLayer::RANK_TAG);
    EXPECT_EQ(callsOf("showLeaderboard").size(), 1u);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);

    stepSeconds(0.5);
    tapItem(GameLayer::GUIDE_SHARE_TAG);
    step(FADE_FRAMES);
    EXPECT_NE(mainLayer<GamePlayGuideLayer>(), nullptr);
    EXPECT_TRUE(data()->getIsPlayGuideMode());
    EXPECT_EQ(data()->getTempLevel(), 2);
    EXPECT_EQ(data()->getCurrentLevel(), 0);
    EXPECT_EQ(callsOf("sharePost").size(), 0u);
}

// The game's own levels, as many as have landed, each played in its scene by touches at the times of its
// first winning solution (recorded in the map file, where the game's reader passes over it). Pages that
// open on the way hold the map clock, so they are closed and the taps go on.
TEST_F(GameEnd, EveryLevelWinsInItsSceneByItsRecordedSolution) {
    const std::regex solution(R"re(<solution name="([^"]*)" expect="win" taps="([^"]*)")re");
    int played = 0;
    for (int level = 1; level <= 75; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "m_%03d.xml", level);
        const std::string path = std::string(WRIMBLE_RESOURCE_ROOT) + "/app_xml/" + name;
        if (!std::filesystem::exists(path)) continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        std::smatch match;
        if (!std::regex_search(content, match, solution)) {
            ADD_FAILURE() << name << " records no winning solution";
            continue;
        }
        SCOPED_TRACE(std::string(name) + " solution " + match[1].str());
        Route route{name, {}};
        std::istringstream taps(match[2].str());
        for (double t; taps >> t;) route.taps.push_back(t);

        theme()->setEnableLevel(level);
        data()->setCurrentLevel(level);
        open(TEST_SCENE);
        open(SceneDirector::GAME_SCENE);
        ASSERT_NE(game(), nullptr);
        for (double t : route.taps) {
            for (int i = 0; i < 60 * FPS && map()->getMapClock() + 1e-4 < t; ++i) {
                step();
                if (!popups().empty()) {
                    step(SLIDE_FRAMES);
                    while (topPopup<PopupBlockInfo>()) {
                        closePage();
                        step(SLIDE_FRAMES);
                    }
                }
            }
            tap(PLAY_POINT);
        }
        ASSERT_TRUE(runToEnd(3));
        EXPECT_TRUE(map()->getIsCompletedLevel());
        EXPECT_EQ(storedTheme()->getEnableLevel(), level + 1);
        EXPECT_EQ(storedLives(), 5);
        EXPECT_FALSE(storedRunning());
        ++played;
    }
    EXPECT_GE(played, 1) << "no level of the game has landed";
}

}  // namespace
