// Bombs: the count shown on the block, one count per tick while a leg stands on it with the alarm 0.1 s
// later, the pause when nobody stands on it, the burst 0.4 s after the count reaches 0, and the frozen look.
#include "engine/render/TextureCache.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace actortest {
namespace {

MZAlignmentImageFont* countFont(ActorBase* bomb) {
    for (eng::Node* child : bomb->getActorSkin()->getChildren())
        if (auto* font = dynamic_cast<MZAlignmentImageFont*>(child)) return font;
    return nullptr;
}

std::string countShown(ActorBase* bomb) {
    MZAlignmentImageFont* font = countFont(bomb);
    return font ? font->getTextBody() : "(no count)";
}

class BombTest : public LevelTest {
protected:
    ActorBlockBomb* bomb() const { return actorAs<ActorBlockBomb>("B"); }
    // One tick of the bomb; returns the effects started 0.05 s and 0.15 s after it.
    std::pair<int, int> tick() {
        effectsStarted();
        bomb()->moveBlock();
        frames(3);
        const int early = effectsStarted();
        frames(6);
        return {early, effectsStarted()};
    }
};

TEST_F(BombTest, CountsDownUnderALegAndBurstsOnce) {
    ASSERT_TRUE(build(LevelSketch().bomb("B", 1, 1, 3).block("A", 4, 1).larva(1, 1)));
    ASSERT_EQ(head()->getStepBlock(), bomb());
    EXPECT_EQ(countShown(bomb()), "3");
    EXPECT_FALSE(bomb()->getIsStartedBomb());
    bomb()->startBomb();
    for (const char* expected : {"2", "1", "0"}) {
        const auto [early, late] = tick();
        EXPECT_EQ(countShown(bomb()), expected);
        EXPECT_EQ(early, 0) << "the alarm sounds 0.1 s after the tick";
        EXPECT_EQ(late, 1);
        if (std::string(expected) != "0") frames(51);
    }
    // 0.15 s after the last tick; the burst comes at 0.4 s.
    frames(12);
    ASSERT_NE(actor("B"), nullptr);
    EXPECT_FALSE(map->getIsHoldLarva());
    frames(6);
    EXPECT_EQ(actor("B"), nullptr) << "the burst bomb leaves the level after the next step";
    EXPECT_TRUE(map->getIsHoldLarva());
    EXPECT_TRUE(map->getIsCutedBody());
    int cut = 0;
    for (ActorBase* a : map->getLarvaBody())
        cut += dynamic_cast<ActorLarvaBody*>(a)->getIsCuttingBody() ? 1 : 0;
    EXPECT_EQ(cut, 1);
    // Debris N003 to N006 flies off.
    for (const char* id : {"N003", "N004", "N005", "N006"}) {
        ActorBase* piece = actor(id);
        ASSERT_NE(piece, nullptr) << id;
        EXPECT_GT(piece->getBody()->GetLinearVelocity().Length(), 1.0f) << id;
    }
    seconds(1);
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(map->getIsCompletedLevel());
}

TEST_F(BombTest, PausesWithoutALegAndResumesFromItsCount) {
    ASSERT_TRUE(build(LevelSketch().block("A", 0, 1).bomb("B", 2, 1, 5, "0,1|0,0").larva(0, 1)));
    const eng::Vec2 start = bomb()->getActorSkin()->getPosition();
    bomb()->startBomb();
    auto [early, late] = tick();
    EXPECT_FALSE(bomb()->getIsStartedBomb());
    EXPECT_EQ(countShown(bomb()), "5");
    EXPECT_EQ(early + late, 0) << "a paused bomb is silent";
    frames(51);
    EXPECT_EQ(bomb()->getActorSkin()->getPosition(), start + eng::Vec2(0, 44))
        << "a bomb walks its track too";

    // A leg on it again: the count goes on from 5.
    head()->setStepBlock(bomb());
    bomb()->startBomb();
    std::tie(early, late) = tick();
    EXPECT_TRUE(bomb()->getIsStartedBomb());
    EXPECT_EQ(countShown(bomb()), "4");
    EXPECT_EQ(late, 1);
    head()->setStepBlock(actorAs<ActorBlock>("A"));
}

TEST_F(BombTest, WithoutACountItNeverCountsOrBursts) {
    ASSERT_TRUE(build(LevelSketch().bomb("B", 1, 1, -1).larva(1, 1)));
    EXPECT_EQ(countShown(bomb()), "0");
    bomb()->startBomb();
    for (int k = 0; k < 3; ++k) {
        const auto [early, late] = tick();
        EXPECT_EQ(early + late, 0);
        frames(51);
    }
    EXPECT_EQ(countShown(bomb()), "0");
    EXPECT_NE(actor("B"), nullptr);
    EXPECT_FALSE(map->getIsHoldLarva());
    EXPECT_EQ(completions(), 0);
}

TEST_F(BombTest, TheFrozenLookHidesTheCount) {
    ASSERT_TRUE(build(LevelSketch().block("A", 0, 1).bomb("B", 2, 1, 4).larva(0, 1)));
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    bomb()->holdBlock();
    EXPECT_EQ(bomb()->getActorSkin()->getTexture(), textures->addImage("game_blockStaticA1.png"));
    EXPECT_FALSE(countFont(bomb())->isVisible());
    bomb()->restoreBlock();
    EXPECT_EQ(bomb()->getActorSkin()->getTexture(), textures->addImage("game_blockBombA1.png"));
    EXPECT_TRUE(countFont(bomb())->isVisible());
    EXPECT_EQ(countShown(bomb()), "4");
}

}  // namespace
}  // namespace actortest
