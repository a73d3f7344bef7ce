// The thunderbolt item in the game scene: using one, the freeze of the dangerous blocks with its flash and
// timer, the explanation page on the first use, the count-up after a grant, and a level that ends during
// a freeze.
#include <ostream>
#include <string>

#include "ActorBlockBomb.h"
#include "ActorBlockDynamic.h"
#include "ActorSpike.h"
#include "GameSceneTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

using namespace gstest;

// Whether the actor's skin shows the image file (the cache holds one texture per file; unused ones may
// have been purged, so the texture is looked up when asked).
bool shows(ActorBase* actor, const std::string& file) {
    return actor->getActorSkin()->getTexture() == eng::TextureCache::getInstance()->addImage(file);
}

class Thunderbolt : public GameSceneTest {
protected:
    /// Opens `level` on the test map `stem` with `count` thunderbolts, the explanation already seen.
    GameLayer* playWith(int count, const std::string& stem, int level = 6) {
        settings()->setThunderboltCount(count);
        settings()->setIsShowingThunderbolt(true);
        return playLevel(level, stem, level);
    }
    void tapThunder() { tap(worldCentre(game()->getThunderItem())); }
    /// The full-window white layers of the flash over the level.
    int flashCount() {
        int n = 0;
        for (eng::Node* child : game()->getChildren())
            if (dynamic_cast<eng::LayerColor*>(child) && child->getLocalZOrder() == 1000) ++n;
        return n;
    }
    /// The freeze's timer sprite, or null.
    MZSprite* timer() {
        for (eng::Node* child : game()->getChildren())
            if (auto* sprite = dynamic_cast<MZSprite*>(child); sprite && child->getLocalZOrder() == 100)
                return sprite;
        return nullptr;
    }
    /// The first moving block that is not a bomb, and the first bomb.
    ActorBlockDynamic* ferry() {
        for (ActorBase* actor : map()->getDynamicBlockVec())
            if (!dynamic_cast<ActorBlockBomb*>(actor)) return dynamic_cast<ActorBlockDynamic*>(actor);
        return nullptr;
    }
    ActorBlockBomb* bomb() {
        for (ActorBase* actor : map()->getDynamicBlockVec())
            if (auto* found = dynamic_cast<ActorBlockBomb*>(actor)) return found;
        return nullptr;
    }
    /// The count shown on the bomb.
    MZAlignmentImageFont* bombCount() {
        std::vector<MZAlignmentImageFont*> fonts = findAll<MZAlignmentImageFont>(bomb()->getActorSkin());
        return fonts.empty() ? nullptr : fonts.front();
    }
};

TEST_F(Thunderbolt, WithNoneLeftTheButtonOnlyClicks) {
    playWith(0, "t_ferry");
    runToClock(1.0);
    sounds.clear();
    tapThunder();
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"menu_touch.mp3"});
    stepSeconds(1);
    EXPECT_FALSE(map()->getIsStoppedAutoMove());
    EXPECT_EQ(flashCount(), 0);
    EXPECT_FALSE(game()->getThunderMenu()->getDirectDisabled());
    EXPECT_EQ(settings()->getThunderboltCount(), 0);
    EXPECT_EQ(map()->getLarvaMoveCount(), 0);
}

// The whole timeline of one thunderbolt on a level with a moving block, from the tap.
TEST_F(Thunderbolt, FreezeHoldsTheMovingBlockForItsTime) {
    GameLayer* layer = playWith(2, "t_ferry");
    MZAlignmentWriggleMenu* menu = layer->getThunderMenu();
    ActorBlockDynamic* block = ferry();
    ASSERT_NE(block, nullptr);
    const std::string ownImage = block->getImagePath();
    const std::string frozenImage = MZStringUtils::getReplaceString(ownImage, "Dynamic", "Static");
    ASSERT_NE(ownImage, frozenImage);

    runToClock(1.0);
    sounds.clear();
    tapThunder();
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"item_apply.mp3"});
    EXPECT_EQ(settings()->getThunderboltCount(), 1);
    EXPECT_EQ(storedSettingValue(8), 1);
    EXPECT_EQ(layer->getThunderCount(), 1);
    EXPECT_EQ(layer->getThunderCountFont()->getTextBody(), "1");
    EXPECT_TRUE(menu->getDirectDisabled());
    const double tapped = map()->getMapClock();

    // 0.3 s later the effect starts: the block tick stops and the screen flashes white.
    runToClock(tapped + 0.25);
    EXPECT_FALSE(map()->getIsStoppedAutoMove());
    runToClock(tapped + 0.35);
    EXPECT_TRUE(map()->getIsStoppedAutoMove());
    EXPECT_EQ(flashCount(), 1);
    ASSERT_NE(timer(), nullptr);
    EXPECT_FALSE(timer()->isVisible());
    runToClock(tapped + 0.5);
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"item_finish.mp3"});

    // At the height of the flash the blocks freeze, the button goes and the timer runs.
    runToClock(tapped + 0.65);
    EXPECT_TRUE(shows(block, frozenImage));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(timer()->isVisible());

    // The ferry would leave on the fourth tick (3.6 s); frozen, it stays, and no tick comes.
    const eng::Vec2 parked = block->getActorSkin()->getPosition();
    const float lastTick = map()->getLastBlockMoveTime();
    runToClock(tapped + 4.1);
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"item_alarm.mp3"});
    runToClock(tapped + 6.1);
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"item_finish.mp3"});
    EXPECT_EQ(block->getActorSkin()->getPosition(), parked);
    EXPECT_FLOAT_EQ(map()->getLastBlockMoveTime(), lastTick);

    // The thaw at 6.0 s of the effect: the blocks look as before, the button is back, the timer gone.
    runToClock(tapped + 6.35);
    EXPECT_TRUE(shows(block, ownImage));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(timer(), nullptr);
    EXPECT_TRUE(menu->getDirectDisabled());
    EXPECT_TRUE(map()->getIsStoppedAutoMove());

    // At 6.4 s the tick starts again and the button takes touches; a tick follows a second later.
    runToClock(tapped + 6.75);
    EXPECT_FALSE(map()->getIsStoppedAutoMove());
    EXPECT_FALSE(menu->getDirectDisabled());
    EXPECT_EQ(flashCount(), 0);
    runToClock(tapped + 7.8);
    EXPECT_GT(map()->getLastBlockMoveTime(), tapped + 7.0);
    EXPECT_TRUE(layer->getPauseChildVec().empty());
}

TEST_F(Thunderbolt, FrozenBombStopsCounting) {
    playWith(1, "t_bomb");
    runToClock(1.0);
    tap(PLAY_POINT);  // the head steps onto the bomb
    runToClock(1.7);
    ASSERT_NE(bombCount(), nullptr);
    EXPECT_EQ(bombCount()->getTextBody(), "3");
    tapThunder();
    runToClock(2.4);
    EXPECT_TRUE(shows(bomb(), "game_blockStaticA1.png"));
    EXPECT_FALSE(bombCount()->isVisible());

    // Left alone it would burst under the head at 5.0 s.
    runToClock(7.5);
    EXPECT_FALSE(map()->getIsGameFinished());
    EXPECT_EQ(bombCount()->getTextBody(), "3");

    // After the thaw it counts on from where it stopped.
    runToClock(8.3);
    EXPECT_TRUE(bombCount()->isVisible());
    EXPECT_TRUE(shows(bomb(), bomb()->getImagePath()));
    runToClock(9.7);
    EXPECT_EQ(bombCount()->getTextBody(), "2");
}

TEST_F(Thunderbolt, ExtendedSpikeRetractsWhileFrozen) {
    playWith(1, "t_spike");
    ActorSpike* spike = map()->getSpikeVec().at(0);
    // The spike is out on the fifth tick (4.6 s), active from 4.9 s.
    runToClock(4.7);
    tapThunder();
    runToClock(5.1);
    EXPECT_TRUE(spike->getBody()->IsEnabled());
    // The hold at 5.3 s retracts it in 0.3 s; its body goes 0.1 s after.
    runToClock(5.9);
    EXPECT_FALSE(spike->getBody()->IsEnabled());
    runToClock(10.9);
    EXPECT_FALSE(spike->getBody()->IsEnabled());
    // It was out when the freeze began, so it comes out again with the thaw.
    runToClock(11.7);
    EXPECT_TRUE(spike->getBody()->IsEnabled());
}

// A step onto a moving block waits for the safe part of the tick; frozen blocks need no waiting.
struct GateCase {
    const char* name;
    bool frozen;
    bool startsAtOnce;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class ThunderboltGate : public Thunderbolt, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ThunderboltGate, StepOntoTheFerry) {
    const GateCase c = GetParam();
    playWith(1, "t_ferry");
    if (c.frozen) {
        runToClock(0.9);
        tapThunder();
    }
    // 0.7 s after the tick of 0.6 s: outside the safe window.
    runToClock(1.3);
    tap(PLAY_POINT);
    EXPECT_EQ(map()->getIsStoppedAutoMove(), c.frozen);
    EXPECT_EQ(map()->getLarvaHead()->getIsStepMode(), c.startsAtOnce);
    if (!c.startsAtOnce) {
        // It starts in the next window, 0.35 s after the tick of 1.6 s.
        runToClock(1.9);
        EXPECT_FALSE(map()->getLarvaHead()->getIsStepMode());
        runToClock(2.0);
        EXPECT_TRUE(map()->getLarvaHead()->getIsStepMode());
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, ThunderboltGate,
                         ::testing::Values(GateCase{"Running", false, false}, GateCase{"Frozen", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Thunderbolt, FirstUseExplainsItBeforeTheEffect) {
    // Level 26 opens only its block page, so the thunderbolt is still unexplained there.
    settings()->setThunderboltCount(1);
    settings()->setIsShowingThunderbolt(false);
    playLevel(26, "t_row", 26);
    step(10 + SLIDE_FRAMES);
    ASSERT_NE(topPopup<PopupBlockInfo>(), nullptr);
    closePage();
    ASSERT_TRUE(popups().empty());

    tapThunder();
    EXPECT_TRUE(storedSettings()->getIsShowingThunderbolt());
    step(SLIDE_FRAMES);
    auto* page = topPopup<PopupBlockInfo>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentFile(), GameLayer::THUNDER_PAGE);
    stepSeconds(2);
    EXPECT_FALSE(map()->getIsStoppedAutoMove());

    // The page held the layer; the rest of the 0.3 s runs once it is closed.
    closePage();
    EXPECT_TRUE(popups().empty());
    stepSeconds(0.3);
    EXPECT_TRUE(map()->getIsStoppedAutoMove());
    EXPECT_EQ(flashCount(), 1);
}

TEST_F(Thunderbolt, GrantedThunderboltsCountUpOnceTheBonusPageHasClosed) {
    // The level 5 bonus: the explanation, then three thunderbolts.
    settings()->setThunderboltCount(0);
    playLevel(5, "t_row", 5);
    GameLayer* layer = game();
    step(10 + SLIDE_FRAMES);
    closePage();
    step(SLIDE_FRAMES);
    ASSERT_EQ(topPopup<PopupBlockInfo>()->getContentFile(), PopupBlockInfo::BONUS_THUNDERBOLT3);
    closePage();
    ASSERT_TRUE(popups().empty());
    EXPECT_EQ(settings()->getThunderboltCount(), 3);
    EXPECT_EQ(layer->getThunderCount(), 0);
    EXPECT_TRUE(layer->getThunderMenu()->getDirectDisabled());

    // 0.8 s of the layer's running time after the grant the button wriggles and counts 0 to 3 in 0.3 s.
    sounds.clear();
    stepSeconds(0.7);
    EXPECT_EQ(layer->getThunderCount(), 0);
    EXPECT_FALSE(layer->getThunderItem()->isSelected());
    stepSeconds(0.2);
    EXPECT_TRUE(layer->getThunderItem()->isSelected());
    stepSeconds(0.3);
    EXPECT_EQ(layer->getThunderCount(), 3);
    EXPECT_EQ(layer->getThunderCountFont()->getTextBody(), "3");
    EXPECT_GE(sounds.count("score_counting.mp3"), 3);
    EXPECT_TRUE(layer->getThunderMenu()->getDirectDisabled());
    // Half a second after the count began the button is itself again.
    stepSeconds(0.3);
    EXPECT_FALSE(layer->getThunderItem()->isSelected());
    EXPECT_FALSE(layer->getThunderMenu()->getDirectDisabled());
}

TEST_F(Thunderbolt, ALevelWonDuringTheFreezeKeepsTheButtonAway) {
    playWith(1, ROW_WIN.map);
    runToClock(0.7);
    tapThunder();  // frozen from 1.0 s to 7.0 s
    playRoute(ROW_WIN);
    ASSERT_TRUE(runToEnd());
    EXPECT_LT(map()->getMapClock(), 7.0);
    runToClock(7.5);
    EXPECT_FALSE(game()->getThunderMenu()->isVisible());
    EXPECT_EQ(flashCount(), 0);
    stepSeconds(2);
    EXPECT_FALSE(game()->getThunderMenu()->isVisible());
    EXPECT_EQ(storedTheme()->getEnableLevel(), 7);
    EXPECT_EQ(settings()->getThunderboltCount(), 0);
}

}  // namespace
