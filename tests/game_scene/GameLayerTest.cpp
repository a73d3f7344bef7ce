// The game scene layer while a level is played: the scene builder, the floating map, the head-up display,
// touches and the running mark, the level-start pages and the ways out of a running level.
#include <cmath>
#include <ostream>
#include <string>

#include "GameSceneTestSupport.h"
#include "LevelLayer.h"
#include "LifeUILayer.h"
#include "PopupLifeWarning.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "support/LogCapture.h"

namespace {

using namespace gstest;

class GameSceneBuild : public GameSceneTest {};

TEST_F(GameSceneBuild, BuilderMakesAGameLayerOrTheTutorialByThePlayGuideMode) {
    GameLayer* layer = playLevel(3);
    ASSERT_NE(layer, nullptr);
    // playLevel() returns a GameLayer pointer, which alone would not tell an ordinary level from
    // the tutorial, so the cast has to fail here.
    EXPECT_EQ(dynamic_cast<GamePlayGuideLayer*>(layer), nullptr);
    EXPECT_EQ(layer->getName(), MZScene::MAIN_LAYER_NAME);
    EXPECT_EQ(layer->getLocalZOrder(), -100);
    EXPECT_NE(layer->getLifeUILayer(), nullptr);
    EXPECT_FALSE(data()->getIsPlayedGameSuccess());

    // This is the state the footer's guide button leaves behind: the mode on, the level kept as
    // the temporary one and the current level 0. The scene key stays the same, so only the mode
    // changes what the builder makes.
    data()->setIsPlayGuideMode(true);
    data()->setTempLevel(3);
    data()->setCurrentLevel(0);
    open(SceneDirector::GAME_SCENE);
    auto* guide = mainLayer<GamePlayGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getName(), MZScene::MAIN_LAYER_NAME);
    EXPECT_EQ(guide->getLifeUILayer(), nullptr);
    EXPECT_EQ(guide->getThunderMenu(), nullptr);
    EXPECT_TRUE(guide->getMapLayer()->getIsGameGuideMode());
}

TEST_F(GameSceneBuild, ALevelWithoutAMapFileOpensNoScene) {
    // The capture must exist before the scene is opened, or the message would be gone by the time
    // it is looked for.
    wtest::LogCapture log;
    data()->setCurrentLevel(99);  // beyond the last level: no file of that name anywhere
    open(SceneDirector::GAME_SCENE);
    // A failed build leaves the scene that was showing in place instead of an empty one.
    EXPECT_EQ(sceneKey(), TEST_SCENE);
    EXPECT_EQ(game(), nullptr);
    EXPECT_TRUE(log.contains("made no scene"));
}

TEST_F(GameSceneBuild, MapFloatsOverItsShadowWhichStaysPut) {
    GameLayer* layer = playLevel(3);
    MapLayer* level = layer->getMapLayer();
    // A map of 4 x 4 cells whose blocks form one row.
    EXPECT_FLOAT_EQ(layer->getMapPosX(), (W - level->getAreaWidth()) / 2 + 3);
    // With W = 568 this means an area 176 wide: (568 - 176) / 2 + 3 = 199. The base height below
    // comes to (320 - 44) / 2 - 52 = 86, so the map bobs around 86 + 25 = 111, between 107 and
    // 115.
    EXPECT_FLOAT_EQ(layer->getMapPosX(), 199);
    EXPECT_FLOAT_EQ(layer->getMapBaseY(), (H - 44) / 2 - (35 - 5 + 22));
    EXPECT_FLOAT_EQ(layer->getMapLift(), 25);
    EXPECT_FLOAT_EQ(layer->getWaveH(), 4);
    EXPECT_EQ(layer->getMapShadow()->getLocalZOrder(), -1);
    EXPECT_EQ(level->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getBackgroundLayer()->getLocalZOrder(), -100);
    EXPECT_EQ(layer->getBackgroundLayer()->getColor4B(), GameLayer::BACKGROUND_COLOR);

    // Both start far out of range, so the first frame replaces them. Their difference at the end
    // should be twice the wave height, 2 * 4 = 8; phase steps of 0.03 miss the true peaks by far
    // less than the tolerance of 0.05.
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 240; ++frame) {
        step();
        // The phase the next frame will use has grown by 0.03 once per frame; this frame used the one before.
        const double phase = static_cast<double>(layer->getWavePhase()) - 0.03;
        const float expected = layer->getMapBaseY() + 25 +
                               static_cast<float>(std::sin(phase) * static_cast<double>(layer->getWaveH()));
        ASSERT_NEAR(level->getPositionY(), expected, 1e-3) << "frame " << frame;
        ASSERT_FLOAT_EQ(level->getPositionX(), 199);
        lowest = std::min(lowest, level->getPositionY());
        highest = std::max(highest, level->getPositionY());

        const eng::Rect area = level->getAreaShapeRect();
        MZSprite* shadow = layer->getMapShadow();
        // The shadow's height leaves out both the lift and the wave, so it must read 86 - 30 = 56
        // in every frame. Its left edge and width follow the map's area, which is why they are
        // compared with the area's rectangle and not with fixed numbers.
        ASSERT_FLOAT_EQ(shadow->getPositionY(), layer->getMapBaseY() - 30);
        ASSERT_FLOAT_EQ(shadow->getPositionX(), 199 + area.origin.x - 3);
        ASSERT_FLOAT_EQ(shadow->getScaleX(), area.size.width / shadow->getContentSize().width);
    }
    // 240 frames are more than a whole turn of the bob (2 pi / 0.03 = 210 frames).
    EXPECT_NEAR(highest - lowest, 8, 0.05);
}

TEST_F(GameSceneBuild, FallingLarvaStillsTheBob) {
    GameLayer* layer = playLevel(3, SPIKE_FAIL.map);
    playRoute(SPIKE_FAIL);
    ASSERT_TRUE(runToEnd());
    // The wave is still there at the moment the level ends and dies down during the fall, so it is
    // checked both before and after the wait.
    EXPECT_GT(layer->getWaveH(), 0);
    stepSeconds(1.1);
    EXPECT_FLOAT_EQ(layer->getWaveH(), 0);
    const float y = layer->getMapLayer()->getPositionY();
    // In 30 frames the phase would grow by 0.9, enough for any wave left over to move the map
    // visibly.
    step(30);
    EXPECT_FLOAT_EQ(layer->getMapLayer()->getPositionY(), y);
}

// The head-up display by level: the thunderbolt button shows from level 5 on.
struct HudCase {
    // Levels 4 and 5 sit on the two sides of the limit at which the button appears.
    int level;
    int thunderbolts;
    bool thunderVisible;
};

void PrintTo(const HudCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.thunderbolts << " thunderbolts";
}

class GameSceneHud : public GameSceneTest, public ::testing::WithParamInterface<HudCase> {};

TEST_P(GameSceneHud, LifeDisplayLevelButtonAndThunderbolt) {
    const HudCase c = GetParam();
    settings()->setThunderboltCount(c.thunderbolts);
    settings()->setIsShowingThunderbolt(true);
    GameLayer* layer = playLevel(c.level, "t_row", 1);

    LifeUILayer* life = layer->getLifeUILayer();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->getLocalZOrder(), 100);
    // The game scene's life display has no countdown: only the heart's count is written.
    EXPECT_EQ(findAll<MZAlignmentImageFont>(life).size(), 1u);

    eng::MenuItem* level = item(GameLayer::LEVEL_TAG);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getParent()->getLocalZOrder(), 150);
    // A bounding box is in the space of the node's parent, so it is the parent's transform that
    // brings it to stage points. The button reaches one point past the top and right edges.
    const eng::Rect box = level->getParent()->getNodeToWorldTransform().apply(level->getBoundingBox());
    EXPECT_NEAR(box.getMaxX(), W + 1, 0.5);
    EXPECT_NEAR(box.getMaxY(), H + 1, 0.5);

    MZAlignmentWriggleMenu* thunder = layer->getThunderMenu();
    ASSERT_NE(thunder, nullptr);
    // Only the visibility depends on the level. The count is kept and written on the hidden button
    // as well: level 4 still has to show 2 in its font.
    EXPECT_EQ(thunder->isVisible(), c.thunderVisible);
    EXPECT_EQ(thunder->getLocalZOrder(), 100);
    EXPECT_EQ(layer->getThunderItem()->getTag(), GameLayer::THUNDER_TAG);
    EXPECT_EQ(layer->getThunderCount(), c.thunderbolts);
    EXPECT_EQ(layer->getThunderCountFont()->getTextBody(), std::to_string(c.thunderbolts));
    // Being a child of the button, the number moves and scales with it. The cast gives both sides
    // of the comparison the same pointer type.
    EXPECT_EQ(layer->getThunderCountFont()->getParent(), static_cast<eng::Node*>(layer->getThunderItem()));
}

INSTANTIATE_TEST_SUITE_P(Levels, GameSceneHud,
                         ::testing::Values(HudCase{1, 0, false}, HudCase{4, 2, false}, HudCase{5, 3, true},
                                           HudCase{40, 12, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

class GameSceneTouch : public GameSceneTest {};

TEST_F(GameSceneTouch, FirstTouchMarksTheGameRunningAndEveryTouchSteps) {
    playLevel(3);
    EXPECT_FALSE(storedRunning());
    // The touch waits until the map's own clock reads one second, not for a number of frames.
    runToClock(1.0);
    tap(PLAY_POINT);
    EXPECT_TRUE(settings()->getIsPlayingGame());
    // The mark is checked in memory and in the store, because the next start of the game can only
    // see the stored one.
    EXPECT_TRUE(storedRunning());
    EXPECT_TRUE(map()->getIsGameStarted());
    EXPECT_EQ(map()->getLarvaMoveCount(), 1);
    // The steps alternate: the first touch puts the head in step mode, the second the tail.
    EXPECT_TRUE(map()->getLarvaHead()->getIsStepMode());

    runToClock(2.0);
    tap(PLAY_POINT);
    EXPECT_EQ(map()->getLarvaMoveCount(), 2);
    EXPECT_TRUE(map()->getLarvaTail()->getIsStepMode());
    EXPECT_EQ(settings()->getLifeCount(), 5);
}

TEST_F(GameSceneTouch, AFirstTouchThatStepsNothingStillMarksAndTheLevelButtonClearsIt) {
    playLevel(3);
    runToClock(1.0);
    // Holding the larva separates the two effects of a first touch: the mark is set by the touch
    // itself, while the game counts as started only when a step is taken.
    map()->setIsHoldLarva(true);  // the larva cannot step
    tap(PLAY_POINT);
    EXPECT_FALSE(map()->getIsGameStarted());
    EXPECT_TRUE(storedRunning());

    // Nothing was at stake: the level button leaves without a warning, and no mark is left behind for the
    // next start to charge a life for.
    tapItem(GameLayer::LEVEL_TAG);
    EXPECT_TRUE(popups().empty());
    step(FADE_FRAMES);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    EXPECT_FALSE(storedRunning());
    EXPECT_EQ(storedLives(), 5);
}

// The bottom-left corner never steps the larva: on low levels the invisible blocker takes the touch, from
// level 5 on the thunderbolt button (with none left it only clicks).
TEST_F(GameSceneTouch, CornerTouchesNeverStep) {
    for (int level : {3, 6}) {
        // Without this mark a level above 5 opens the thunderbolt explanation half a second in,
        // and that page would take the touch on level 6 in place of the button.
        settings()->setIsShowingThunderbolt(true);
        playLevel(level, "t_row", 1);
        runToClock(1.0);
        // Cleared just before the tap so that the count below holds this touch's sound alone: none
        // on level 3, one on level 6.
        sounds.clear();
        tap(eng::Vec2(12, 12));
        step(30);
        EXPECT_EQ(map()->getLarvaMoveCount(), 0) << "level " << level;
        EXPECT_FALSE(settings()->getIsPlayingGame()) << "level " << level;
        EXPECT_EQ(sounds.count("menu_touch.mp3"), level >= 5 ? 1 : 0) << "level " << level;
        // Leaves the game scene between the rounds, so that level 6 is not opened as a replay from
        // level 3's scene.
        open(TEST_SCENE);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Level-start pages.

struct PageCase {
    const char* name;
    int level;
    // The frontier, the highest level unlocked. A level bonus is offered only where this equals
    // `level`: 30 against 31 gives none.
    int enabled;
    bool bonusTaken;
    int lives;
    bool explained;  // the thunderbolt page was shown before
    bool replay;     // opened again from the game scene
    // Null when no page may open; `next` is then not looked at.
    const char* page;
    const char* next;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class GameScenePages : public GameSceneTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(GameScenePages, OpenHalfASecondAfterTheBuild) {
    const PageCase c = GetParam();
    settings()->setIsShowingThunderbolt(c.explained);
    while (settings()->getLifeCount() > c.lives) settings()->loseLife();
    theme()->setIsRewardLevelBonus(c.bonusTaken);
    // The first visit gets 60 frames, past the half second after which its own page opens, before
    // the scene is opened again on top of itself. The row for this uses level 10 with 5 lives and
    // its bonus untaken, which would earn a page on a fresh start, so only the replay can explain
    // its absence.
    if (c.replay) {
        playLevel(c.level, "t_row", c.enabled);
        step(60);
        director->changeScene(SceneDirector::GAME_SCENE);
    } else {
        installLevel(c.level, "t_row");
        theme()->setEnableLevel(c.enabled);
        data()->setCurrentLevel(c.level);
        // Changed directly, so that the frames counted below start at the build.
        director->changeScene(SceneDirector::GAME_SCENE);
    }
    // 0.5 s after the build nothing is up yet; a frame later the page is sliding in.
    step(29);
    // 29 frames are 0.483 s, just short of the half second. The 2 + 31 frames that follow cover
    // the opening and the whole slide in.
    EXPECT_TRUE(popups().empty());
    step(2 + SLIDE_FRAMES);

    auto* page = topPopup<PopupBlockInfo>();
    if (!c.page) {
        EXPECT_TRUE(popups().empty());
    } else {
        ASSERT_NE(page, nullptr);
        // Only the first page may be up; a bonus that goes with it waits as its next content file
        // until this one is closed.
        EXPECT_EQ(popups().size(), 1u);
        EXPECT_EQ(page->getContentFile(), c.page);
        EXPECT_EQ(page->getNextContentFile(), c.next);
        EXPECT_TRUE(game()->isPaused());
        EXPECT_TRUE(map()->isPaused());
    }
    // The explanation marks itself as shown, in the store too; the block pages leave the mark alone.
    const bool explainedNow = c.page && std::string(c.page) == GameLayer::THUNDER_PAGE;
    // Store and memory can differ. For level 10 with two lives the test sets the mark in memory, a
    // bonus page opens, and the store must still read false, because only the explanation page
    // writes it.
    EXPECT_EQ(storedSettings()->getIsShowingThunderbolt(), explainedNow);
    EXPECT_EQ(settings()->getIsShowingThunderbolt(), c.explained || explainedNow);
}

// The rows fix an order of precedence. A block page comes first and alone: level 26 is above 5 and
// unexplained, yet shows just the bomb. Next comes the explanation, at every fresh start of level
// 5 but once for higher levels, and a bonus due as well is chained behind it. A bonus stands alone
// where the explanation is done; two lives make it lives, three make it a thunderbolt.
INSTANTIATE_TEST_SUITE_P(
    Rules, GameScenePages,
    ::testing::Values(
        PageCase{"BombLevelShowsOnlyItsBlock", 26, 26, false, 5, false, false, "popup_contentBomb.png", ""},
        PageCase{"SpikeLevelShowsOnlyItsBlock", 51, 60, false, 5, false, false, "popup_contentSpike.png", ""},
        PageCase{"Level5BonusAfterTheExplanation", 5, 5, false, 5, false, false, GameLayer::THUNDER_PAGE,
                 PopupBlockInfo::BONUS_THUNDERBOLT3},
        PageCase{"Level5ExplainsAtEveryStart", 5, 5, true, 5, true, false, GameLayer::THUNDER_PAGE, ""},
        PageCase{"Level5BelowTheFrontierExplainsToo", 5, 9, false, 5, true, false, GameLayer::THUNDER_PAGE,
                 ""},
        PageCase{"BonusLevelWithTwoLivesGivesLives", 10, 10, false, 2, true, false,
                 PopupBlockInfo::BONUS_LIFE5, ""},
        PageCase{"BonusLevelWithThreeLivesGivesAThunderbolt", 10, 10, false, 3, true, false,
                 PopupBlockInfo::BONUS_THUNDERBOLT1, ""},
        PageCase{"FirstLevelAboveFiveExplainsOnce", 12, 20, false, 5, false, false, GameLayer::THUNDER_PAGE,
                 ""},
        PageCase{"ExplanationThenBonus", 20, 20, false, 5, false, false, GameLayer::THUNDER_PAGE,
                 PopupBlockInfo::BONUS_THUNDERBOLT1},
        PageCase{"BonusTakenShowsNothing", 20, 20, true, 5, true, false, nullptr, ""},
        PageCase{"BonusOnlyOnTheFrontier", 30, 31, false, 5, true, false, nullptr, ""},
        PageCase{"LowLevelsShowNothing", 4, 4, false, 5, false, false, nullptr, ""},
        PageCase{"ReplayShowsNothing", 10, 10, false, 5, true, true, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScenePages, ChainedBonusFollowsTheExplanationAndGrantsOnce) {
    installLevel(5, "t_row");
    theme()->setEnableLevel(5);
    data()->setCurrentLevel(5);
    director->changeScene(SceneDirector::GAME_SCENE);
    step(30 + SLIDE_FRAMES);
    ASSERT_NE(topPopup<PopupBlockInfo>(), nullptr);
    closePage();
    // The bonus page is already there when closePage() returns, but it still has to slide in
    // before it can be closed in its turn.
    auto* bonus = topPopup<PopupBlockInfo>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getContentFile(), PopupBlockInfo::BONUS_THUNDERBOLT3);
    step(SLIDE_FRAMES);
    closePage();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(storedSettings()->getThunderboltCount(), 3);
    // This mark stops a second grant; the level is still the frontier in the visits below, so
    // nothing else would.
    EXPECT_TRUE(storedTheme()->getIsRewardLevelBonus());
    EXPECT_FALSE(game()->isPaused());

    // A replay of the level offers nothing again; a fresh start explains again but has no bonus.
    director->changeScene(SceneDirector::GAME_SCENE);
    step(30 + SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    // Going through the test scene makes the next visit a fresh start, where changing from the
    // game scene to itself counts as a replay.
    open(TEST_SCENE);
    director->changeScene(SceneDirector::GAME_SCENE);
    step(30 + SLIDE_FRAMES);
    ASSERT_NE(topPopup<PopupBlockInfo>(), nullptr);
    EXPECT_EQ(topPopup<PopupBlockInfo>()->getNextContentFile(), "");
}

// ---------------------------------------------------------------------------------------------------------
// Leaving a level: the level button and the back key.

// TouchedNoStep: a first touch that started no step (the larva was held), so nothing is at stake yet.
enum class Stage { Fresh, TouchedNoStep, Running, Won, Failed };
// Both ways must give the same outcome at each stage, so the table lists all 5 stages for each.
enum class Way { LevelButton, BackKey };

struct LeaveCase {
    const char* name;
    Stage stage;
    Way way;
    bool warns;
    // Looked at only when no warning is expected, since the test stops at the warning otherwise.
    bool slideNext;  // the level selection slides on to the next level
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class GameSceneLeave : public GameSceneTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GameSceneLeave, WarnsOnlyWhileALifeIsAtStake) {
    const LeaveCase c = GetParam();
    // The map has to be chosen before the level opens, so a failure needs the spike map from the
    // start; the other stages share the row map.
    const Route& route = c.stage == Stage::Failed ? SPIKE_FAIL : ROW_WIN;
    playLevel(3, route.map);
    if (c.stage == Stage::Running || c.stage == Stage::TouchedNoStep) {
        runToClock(1.0);
        if (c.stage == Stage::TouchedNoStep) map()->setIsHoldLarva(true);
        tap(PLAY_POINT);
        // Makes sure the intended stage was reached: both stages tap alike, and only the held
        // larva keeps the second from starting the game.
        ASSERT_EQ(map()->getIsGameStarted(), c.stage == Stage::Running);
    } else if (c.stage != Stage::Fresh) {
        playRoute(route);
        ASSERT_TRUE(runToEnd());
        // Long enough for the footer to have come, which takes 0.6 s after a win and 1.8 s after a
        // failure.
        stepSeconds(2);
    }
    // Read after the level has ended, so the life a failure takes (5 to 4) is already gone and the
    // checks below see only what leaving costs.
    const int lives = settings()->getLifeCount();

    if (c.way == Way::LevelButton) {
        tapItem(GameLayer::LEVEL_TAG);
    } else {
        pressBack();
    }
    // 31 frames are enough for either outcome, the warning's slide or the 25-frame fade to the
    // level selection.
    step(SLIDE_FRAMES);
    if (c.warns) {
        ASSERT_NE(topPopup<PopupLifeWarning>(), nullptr);
        EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
        EXPECT_TRUE(map()->isPaused());
        EXPECT_EQ(settings()->getLifeCount(), lives);
        return;
    }
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    auto* selection = mainLayer<LevelLayer>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getIsSlideNextMode(), c.slideNext);
    EXPECT_EQ(settings()->getLifeCount(), lives);
    EXPECT_EQ(storedLives(), lives);
    EXPECT_FALSE(storedRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GameSceneLeave,
    ::testing::Values(LeaveCase{"ButtonBeforeTheFirstTouch", Stage::Fresh, Way::LevelButton, false, false},
                      LeaveCase{"ButtonAfterATouchThatSteppedNothing", Stage::TouchedNoStep, Way::LevelButton,
                                false, false},
                      LeaveCase{"ButtonWhileRunning", Stage::Running, Way::LevelButton, true, false},
                      LeaveCase{"ButtonAfterAWin", Stage::Won, Way::LevelButton, false, true},
                      LeaveCase{"ButtonAfterAFailure", Stage::Failed, Way::LevelButton, false, false},
                      LeaveCase{"BackBeforeTheFirstTouch", Stage::Fresh, Way::BackKey, false, false},
                      LeaveCase{"BackAfterATouchThatSteppedNothing", Stage::TouchedNoStep, Way::BackKey,
                                false, false},
                      LeaveCase{"BackWhileRunning", Stage::Running, Way::BackKey, true, false},
                      LeaveCase{"BackAfterAWin", Stage::Won, Way::BackKey, false, true},
                      LeaveCase{"BackAfterAFailure", Stage::Failed, Way::BackKey, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneLeave, TheWarningsExitCostsOneLifeAndItsDismissalNone) {
    playLevel(3);
    runToClock(1.0);
    tap(PLAY_POINT);

    // Dismissed with the back key: the level goes on, no life lost.
    tapItem(GameLayer::LEVEL_TAG);
    step(SLIDE_FRAMES);
    ASSERT_NE(topPopup<PopupLifeWarning>(), nullptr);
    // With the warning on top the back key closes it and does not reach the level, which would ask
    // again.
    pressBack();
    step(SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(map()->isPaused());
    EXPECT_EQ(storedLives(), 5);

    // Confirmed: one life, the mark cleared, the level selection.
    pressBack();
    step(SLIDE_FRAMES);
    auto* warning = topPopup<PopupLifeWarning>();
    ASSERT_NE(warning, nullptr);
    // Takes the last menu item found in the warning as its exit button, so the test depends on the
    // order of the popup's items.
    eng::MenuItem* exit = findAll<eng::MenuItem>(warning).back();
    tap(worldCentre(exit));
    // Allows for the warning's slide out and the scene's fade one after the other.
    step(SLIDE_FRAMES + FADE_FRAMES);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    EXPECT_EQ(storedLives(), 4);
    EXPECT_FALSE(storedRunning());
    // Giving up costs a life like a failure but is not counted as a retry, although level 3 is the
    // frontier here.
    EXPECT_EQ(storedTheme()->getRetryCount(), 0);
}

}  // namespace
