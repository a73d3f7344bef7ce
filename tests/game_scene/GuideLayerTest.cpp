// The tutorial layer: its scripted demonstration on the tutorial's own map (level 0), the hand, the loop,
// the ways out, and that it never costs a life or changes progress.
#include <algorithm>
#include <ostream>
#include <string>

#include "GameSceneTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace {

using namespace gstest;

class GuideLayer : public GameSceneTest {
protected:
    /// Enters the tutorial from the scene of `from` (opened first unless it is current), to return to
    /// level `back`; the scene change is asked for but no frame has run yet.
    GamePlayGuideLayer* enter(const std::string& from = TEST_SCENE, int back = 3) {
        if (sceneKey() != from) open(from);
        data()->setIsPlayGuideMode(true);
        data()->setTempLevel(back);
        data()->setCurrentLevel(0);
        director->changeScene(SceneDirector::GAME_SCENE);
        return mainLayer<GamePlayGuideLayer>();
    }
    GamePlayGuideLayer* guide() { return mainLayer<GamePlayGuideLayer>(); }
    /// Runs until the script has taken its next cell (at most a second).
    void runToNextCell() {
        const int from = guide()->getMovieStep();
        for (int i = 0; i < FPS && guide()->getMovieStep() == from; ++i) step();
    }
    /// Runs until a new tutorial layer has replaced `old` (at most `seconds`).
    GamePlayGuideLayer* runToNewPass(GamePlayGuideLayer* old, double seconds) {
        for (int i = 0; i < seconds * FPS; ++i) {
            step();
            if (guide() && guide() != old) return guide();
        }
        return nullptr;
    }
    /// The check button.
    eng::MenuItem* check() {
        for (eng::MenuItem* candidate : findAll<eng::MenuItem>(guide()))
            if (candidate->getTag() == GamePlayGuideLayer::CHECK_TAG) return candidate;
        return nullptr;
    }
    /// What the tutorial must leave alone: the stored records and the live lives and progress.
    struct Records {
        std::string settings;
        std::string theme;
        int lives;
        int enabled;
        int lastScore;
    };
    Records records() {
        return {eng::UserDefault::getInstance()->getStringForKey("ssd0"),
                eng::UserDefault::getInstance()->getStringForKey("ssd1"), settings()->getLifeCount(),
                theme()->getEnableLevel(), theme()->getLastScore()};
    }
    void expectUntouched(const Records& before) {
        const Records now = records();
        EXPECT_EQ(now.settings, before.settings);
        EXPECT_EQ(now.theme, before.theme);
        EXPECT_EQ(now.lives, before.lives);
        EXPECT_EQ(now.enabled, before.enabled);
        EXPECT_EQ(now.lastScore, before.lastScore);
        EXPECT_FALSE(settings()->getIsPlayingGame());
        EXPECT_FALSE(data()->getIsPlayedGameSuccess());
        EXPECT_TRUE(callsOf("saveScore").empty());
    }
};

TEST_F(GuideLayer, BuildsTheDemonstration) {
    GamePlayGuideLayer* layer = enter();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMovieStep(), 6);
    const std::vector<std::string>& track = layer->getMovieTrack();
    ASSERT_EQ(track.size(), 48u);
    std::vector<int> taps;
    for (int i = 0; i < static_cast<int>(track.size()); ++i)
        if (track[static_cast<std::size_t>(i)] == "o") taps.push_back(i);
    EXPECT_EQ(taps, (std::vector<int>{7,  9,  11, 15, 17, 19, 21, 22, 23, 24,
                                      31, 33, 35, 39, 41, 43, 44, 45, 46, 47}));

    EXPECT_TRUE(layer->getMapLayer()->getIsGameGuideMode());
    EXPECT_EQ(layer->getLifeUILayer(), nullptr);
    EXPECT_EQ(layer->getThunderMenu(), nullptr);
    EXPECT_EQ(layer->getListenerSingleTouch(), nullptr);

    // The hand rests 10 points below the top of its tap; the tapping hand waits hidden.
    EXPECT_EQ(layer->getHandRestPosition(), eng::Vec2(W / 2 + 168, H / 2 - 33));
    EXPECT_EQ(layer->getHandSprite()->getPosition(), eng::Vec2(W / 2 + 168, H / 2 - 43));
    EXPECT_FALSE(layer->getHandTapSprite()->isVisible());
    EXPECT_EQ(layer->getCaptionSprite()->getOpacity(), 0);
    EXPECT_EQ(layer->getCaptionSprite()->getPosition(), eng::Vec2(W / 2, H / 2 - 110));
    ASSERT_NE(check(), nullptr);
    EXPECT_TRUE(check()->isVisible());

    // 0.3 s later the caption fades in over 0.3 s.
    step(FADE_FRAMES);
    stepSeconds(0.25);
    EXPECT_EQ(layer->getCaptionSprite()->getOpacity(), 255);
}

TEST_F(GuideLayer, MapFloatsHigherThanInPlay) {
    data()->setCurrentLevel(0);
    open(SceneDirector::GAME_SCENE);
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(guide(), nullptr);
    const float inPlay = game()->getMapBaseY();
    enter();
    step(FADE_FRAMES);
    EXPECT_FLOAT_EQ(guide()->getMapBaseY(), inPlay + 7);
}

// The first cell: the blocks move, the hand taps 0.25 s later, the larva steps 0.33 s later.
TEST_F(GuideLayer, FirstCellMovesTheBlocksAndTapsTheHand) {
    GamePlayGuideLayer* layer = enter();
    step();
    runToNextCell();
    EXPECT_EQ(layer->getMovieStep(), 7);
    EXPECT_TRUE(map()->getIsBlockMoveTime());
    const float moved = map()->getLastBlockMoveTime();
    EXPECT_NEAR(moved, 0.5, 0.05);
    EXPECT_EQ(map()->getLarvaMoveCount(), 0);

    MZSprite* hand = layer->getHandSprite();
    MZSprite* tapping = layer->getHandTapSprite();
    step(15 + 9);  // the tap began at 0.25 s; 0.1 s later the hand is down
    EXPECT_FALSE(hand->isVisible());
    EXPECT_TRUE(tapping->isVisible());
    EXPECT_EQ(map()->getLarvaMoveCount(), 1);
    EXPECT_TRUE(map()->getLarvaHead()->getIsStepMode());
    step(12);  // 0.2 s of touching, then back up
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FALSE(tapping->isVisible());
    step(8);
    EXPECT_EQ(hand->getPosition(), layer->getHandRestPosition() - eng::Vec2(0, 10));

    // Blocks move on every second cell only: none at the cell of 1.0 s, again at the one of 1.5 s.
    EXPECT_EQ(layer->getMovieStep(), 8);
    EXPECT_FLOAT_EQ(map()->getLastBlockMoveTime(), moved);
    runToNextCell();
    EXPECT_EQ(layer->getMovieStep(), 9);
    EXPECT_NEAR(map()->getLastBlockMoveTime(), moved + 1, 0.05);
}

TEST_F(GuideLayer, PlayerTouchesStepNothing) {
    enter();
    step(FADE_FRAMES);
    tap(PLAY_POINT);
    EXPECT_EQ(map()->getLarvaMoveCount(), 0);
    EXPECT_FALSE(settings()->getIsPlayingGame());
    EXPECT_FALSE(map()->getIsGameStarted());
}

// The script takes the larva to the finish, and the tutorial starts over, again and again, at no cost.
TEST_F(GuideLayer, PlaysToTheFinishAndStartsOver) {
    platform.connected = true;
    const Records before = records();
    GamePlayGuideLayer* pass = enter();
    for (int round = 1; round <= 2; ++round) {
        ASSERT_NE(pass, nullptr);
        MapLayer* level = pass->getMapLayer();
        // The finish comes with the twentieth tap, 21.23 s into the pass.
        for (int i = 0; i < 23 * FPS && !level->getIsGameFinished(); ++i) step();
        ASSERT_TRUE(level->getIsGameFinished()) << "pass " << round;
        EXPECT_TRUE(level->getIsCompletedLevel()) << "pass " << round;
        EXPECT_EQ(level->getLarvaMoveCount(), 20) << "pass " << round;
        EXPECT_NEAR(level->getMapClock(), 21.23, 0.1) << "pass " << round;

        // The next cell (21.5 s) sees the end; a second later a fresh tutorial is built.
        GamePlayGuideLayer* next = runToNewPass(pass, 2.0);
        ASSERT_NE(next, nullptr) << "pass " << round;
        EXPECT_TRUE(data()->getIsPlayGuideMode());
        EXPECT_EQ(data()->getCurrentLevel(), 0);
        EXPECT_EQ(director->getPrevSceneKey(), SceneDirector::GAME_SCENE);
        EXPECT_EQ(next->getMovieStep(), 6);
        EXPECT_TRUE(check()->isVisible());
        pass = next;
    }
    expectUntouched(before);
}

TEST_F(GuideLayer, AFallCostsNothingAndStartsOver) {
    platform.connected = true;
    const Records before = records();
    GamePlayGuideLayer* first = enter();
    step(FADE_FRAMES);
    stepSeconds(1.5);
    map()->dropLarva();
    EXPECT_TRUE(map()->getIsGameFinished());
    EXPECT_FALSE(map()->getIsCompletedLevel());
    ASSERT_NE(runToNewPass(first, 2.5), nullptr);
    expectUntouched(before);
}

// The check button returns to where the tutorial was opened from: the settings, or the game scene of the
// level it was entered for.
struct CheckCase {
    const char* name;
    const char* from;
    bool afterARestart;
    const char* to;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class GuideLayerCheck : public GuideLayer, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(GuideLayerCheck, LeavesTheTutorial) {
    const CheckCase c = GetParam();
    installLevel(4, "t_row");
    GamePlayGuideLayer* first = enter(c.from, 4);
    step(FADE_FRAMES);
    if (c.afterARestart) {
        // A fall ends the first pass quickly.
        map()->dropLarva();
        ASSERT_NE(runToNewPass(first, 2.5), nullptr);
        step(FADE_FRAMES);
    }
    const int lives = settings()->getLifeCount();
    MapLayer* tutorialMap = map();
    sounds.clear();
    tap(worldCentre(check()));
    EXPECT_EQ(sounds.count("menu_touch.mp3"), 1);
    EXPECT_TRUE(tutorialMap->isPaused());
    EXPECT_FALSE(data()->getIsPlayGuideMode());
    EXPECT_EQ(data()->getCurrentLevel(), 4);
    step(FADE_FRAMES);
    EXPECT_EQ(sceneKey(), c.to);
    if (std::string(c.to) == SceneDirector::GAME_SCENE) {
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(guide(), nullptr);
        EXPECT_EQ(data()->getCurrentLevel(), 4);
    }
    EXPECT_EQ(settings()->getLifeCount(), lives);
}

INSTANTIATE_TEST_SUITE_P(From, GuideLayerCheck,
                         ::testing::Values(CheckCase{"Settings", SceneDirector::SETTING_SCENE, false,
                                                     SceneDirector::SETTING_SCENE},
                                           CheckCase{"SettingsAfterARestart", SceneDirector::SETTING_SCENE,
                                                     true, SceneDirector::GAME_SCENE},
                                           CheckCase{"LevelSelection", SceneDirector::LEVEL_SCENE, false,
                                                     SceneDirector::GAME_SCENE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideLayer, FromTheMainMenuTheCheckButtonComesAfterFiveSeconds) {
    GamePlayGuideLayer* first = enter(SceneDirector::MAIN_SCENE, 1);
    ASSERT_FALSE(check()->isVisible());
    stepSeconds(4.9);
    EXPECT_FALSE(check()->isVisible());
    tap(worldCentre(check()));
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_TRUE(data()->getIsPlayGuideMode());
    stepSeconds(0.2);
    EXPECT_TRUE(check()->isVisible());
    stepSeconds(0.6);
    EXPECT_EQ(check()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(check()->getScale(), 1);

    // Only the first pass hides it.
    map()->dropLarva();
    ASSERT_NE(runToNewPass(first, 2.5), nullptr);
    EXPECT_TRUE(check()->isVisible());
}

// On every pass: a pass that started over was opened by the tutorial itself, not by the player.
TEST_F(GuideLayer, BackKeyReturnsToWhereItCameFrom) {
    for (const bool afterARestart : {false, true}) {
        for (const char* from :
             {SceneDirector::SETTING_SCENE, SceneDirector::MAIN_SCENE, SceneDirector::LEVEL_SCENE}) {
            SCOPED_TRACE(std::string(from) + (afterARestart ? " after a restart" : ""));
            GamePlayGuideLayer* first = enter(from, 2);
            step(FADE_FRAMES);
            if (afterARestart) {
                map()->dropLarva();
                ASSERT_NE(runToNewPass(first, 2.5), nullptr);
                step(FADE_FRAMES);
            }
            stepSeconds(1);
            MapLayer* tutorialMap = map();
            pressBack();
            EXPECT_TRUE(tutorialMap->isPaused());
            step(FADE_FRAMES);
            EXPECT_EQ(sceneKey(), from);
            EXPECT_FALSE(data()->getIsPlayGuideMode());
            EXPECT_EQ(data()->getCurrentLevel(), 2);
            EXPECT_EQ(settings()->getLifeCount(), 5);
            open(TEST_SCENE);
        }
    }
}

}  // namespace
