// Spikes: the phase read from the level, the start look, extending 0.2 s after every fourth tick with the
// body active 0.1 s later, retracting on the other ticks, and the thunderbolt freeze that hides only the
// extended ones.
#include "engine/sprite/SpriteFrameCache.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace actortest {
namespace {

class SpikeTest : public LevelTest {
protected:
    // A spike on the top face of a block of its own, away from the larva.
    void buildSpike(int phase) {
        ASSERT_TRUE(build(
            LevelSketch().block("A", 0, 1).larva(0, 1).block("S0", 3, 1).spike("S", 3, 1, Face::Top, phase)));
    }
    ActorSpike* spike() const { return actorAs<ActorSpike>("S"); }
    bool active() const { return spike()->getBody()->IsEnabled(); }
    eng::SpriteFrame* frame(int n) const {
        char name[40];
        std::snprintf(name, sizeof name, "gameEffect_spikeA1_%02d.png", n);
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    eng::SpriteFrame* shown() const { return spike()->getActorSkin()->getSpriteFrame(); }
};

class SpikePhaseTest : public SpikeTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpikePhaseTest, ExtendsOnEveryFourthTickFromItsPhase) {
    const int phase = GetParam();
    buildSpike(phase);
    EXPECT_EQ(active(), phase == 0) << "only phase 0 starts extended";
    if (phase != 0) {
        EXPECT_EQ(shown(), frame(10));
    }
    for (int tick = 1; tick <= 9; ++tick) {
        const bool extends = (tick - phase) % 4 == 0;
        const bool wasActive = active();
        spike()->applySpike();
        frames(3);  // 0.05 s
        EXPECT_EQ(active(), wasActive) << "tick " << tick;
        frames(12);  // 0.25 s: a retracting spike went inactive at 0.1 s, an extending one is not yet active
        EXPECT_FALSE(active()) << "tick " << tick;
        frames(6);  // 0.35 s
        EXPECT_EQ(active(), extends) << "tick " << tick;
        frames(39);
        EXPECT_EQ(shown(), frame(extends ? 1 : 10)) << "tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, SpikePhaseTest, ::testing::Values(0, 1, 2, 3, 4),
                         ::testing::PrintToStringParamName());

TEST_F(SpikeTest, PhaseOneExtendsPointTwoSecondsAfterTheFirstTick) {
    buildSpike(1);
    spike()->applySpike();
    // Delayed steps and animations start on the frame after they are asked for.
    frames(11);  // 0.183 s
    EXPECT_EQ(shown(), frame(10));
    frames(6);  // 0.283 s: the extend animation runs from frame 10 towards 1
    EXPECT_NE(shown(), frame(10));
    EXPECT_FALSE(active());
    frames(4);  // 0.35 s
    EXPECT_TRUE(active());
}

TEST_F(SpikeTest, TheFreezeHidesAnExtendedSpikeAndTheRestoreBringsItBack) {
    buildSpike(0);
    ASSERT_TRUE(active());
    spike()->holdSpike();
    frames(17);  // 0.283 s
    EXPECT_NE(shown(), frame(10));
    EXPECT_TRUE(active());
    frames(12);  // 0.483 s: retracting since 0.3 s, inactive since 0.4 s
    EXPECT_FALSE(active());
    frames(12);
    EXPECT_EQ(shown(), frame(10));
    spike()->restoreSpike();
    frames(29);
    EXPECT_TRUE(active());
    frames(12);
    EXPECT_EQ(shown(), frame(1));
}

TEST_F(SpikeTest, TheFreezeLeavesARetractedSpikeAlone) {
    buildSpike(2);
    spike()->holdSpike();
    seconds(0.6f);
    EXPECT_FALSE(active());
    spike()->restoreSpike();
    seconds(0.6f);
    EXPECT_FALSE(active());
    EXPECT_EQ(shown(), frame(10));
    // Its rhythm is untouched: ticks 1 and 2 bring it out on the second.
    spike()->applySpike();
    seconds(0.5f);
    EXPECT_FALSE(active());
    spike()->applySpike();
    seconds(0.5f);
    EXPECT_TRUE(active());
}

// A spike on the face the larva starts on: its phase decides from the very first physics step whether it
// is out, so only one that starts extended touches the legs.
TEST_P(SpikePhaseTest, UnderTheStartingLarvaOnlyAnExtendedSpikeCuts) {
    const int phase = GetParam();
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).spike("S", 1, 1, Face::Top, phase).larva(1, 1)));
    EXPECT_EQ(active(), phase == 0);
    frames(30);
    EXPECT_EQ(map->getIsHoldLarva(), phase == 0);
    EXPECT_EQ(map->getIsDroppedLarva(), phase == 0);
    seconds(1);
    EXPECT_EQ(completions(), phase == 0 ? 1 : 0);
}

TEST_F(SpikeTest, ASpikeExtendingUnderAStandingLegDropsTheLarvaOnce) {
    // The head steps onto B while its spike is retracted, then the spike comes out under it.
    ASSERT_TRUE(
        build(LevelSketch().block("A", 1, 1).block("B", 2, 1).spike("S", 2, 1, Face::Top, 1).larva(1, 1)));
    seconds(0.5f);
    map->moveLarva();
    seconds(0.5f);
    ASSERT_EQ(head()->getStepBlock(), actorAs<ActorBlock>("B"));
    EXPECT_FALSE(map->getIsHoldLarva()) << "a retracted spike cuts nothing";
    spike()->applySpike();
    frames(18);  // 0.3 s: not yet active
    EXPECT_FALSE(map->getIsHoldLarva());
    frames(6);
    EXPECT_TRUE(active());
    EXPECT_TRUE(map->getIsHoldLarva());
    EXPECT_TRUE(map->getIsDroppedLarva());
    seconds(1);
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(map->getIsCutedBody()) << "a spike cuts a leg loose, not the chain";
}

}  // namespace
}  // namespace actortest
