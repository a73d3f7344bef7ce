// Plain and moving blocks: cell positions, tracks read from their text and walked one point per tick, the
// 0.3 s move with its first 0.15 s of move mode, the track body that runs ahead to the destination, the
// frozen look of the thunderbolt item, and destruction.
#include <box2d/box2d.h>

#include "engine/render/TextureCache.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "support/ParamName.h"

namespace actortest {
namespace {

// The moving block M stands in cell (3, 1), away from the larva on A.
LevelSketch ferryLevel(const std::string& track) {
    LevelSketch sketch;
    sketch.block("A", 0, 1).larva(0, 1);
    if (track.empty()) {
        sketch.block("M", 3, 1, "blockDynamicA1");
    } else {
        sketch.moving("M", 3, 1, track);
    }
    return sketch;
}

const eng::Vec2 M_ORIGIN(132, 55);

// Skin position of a block as whole cells from where it started.
eng::Vec2 cellsMoved(ActorBase* block) {
    const eng::Vec2 p = block->getActorSkin()->getPosition();
    return eng::Vec2((p.x - M_ORIGIN.x) / 44.0f, (p.y - M_ORIGIN.y) / 44.0f);
}

// The track body of a moving block: the body without an actor that lies where `at` says (points).
b2Body* trackBodyNear(MapLayer* map, eng::Vec2 at) {
    for (b2Body* b = map->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        if (MZActor::fromBody(b) || b == map->getBoundsBody()) continue;
        const b2Vec2 p = b->GetPosition();
        if (std::abs(p.x * PIXELS_PER_METRE - at.x) < 0.01f &&
            std::abs(p.y * PIXELS_PER_METRE - at.y) < 0.01f)
            return b;
    }
    return nullptr;
}

// Whether the actor's skin shows the image file (the texture cache holds one texture per file; unused ones
// may be purged, so the texture is looked up when asked).
bool shows(ActorBase* actor, const std::string& file) {
    return actor->getActorSkin()->getTexture() == eng::TextureCache::getInstance()->addImage(file);
}

int bodyCount(MapLayer* map) {
    int n = 0;
    for (b2Body* b = map->getWorld()->GetBodyList(); b; b = b->GetNext()) ++n;
    return n;
}

class BlockTest : public LevelTest {
protected:
    // One tick of M, then half a second for the move to end.
    eng::Vec2 tick() {
        moving()->moveBlock();
        seconds(0.5f);
        return cellsMoved(moving());
    }
    ActorBlockDynamic* moving() const { return actorAs<ActorBlockDynamic>("M"); }
};

TEST_F(BlockTest, BlocksTakeTheirClassAndCellFromTheMap) {
    ASSERT_TRUE(build(ferryLevel("1,0").finish("F", 5, 1)));
    EXPECT_NE(actorAs<ActorBlockDynamic>("M"), nullptr);
    EXPECT_NE(actorAs<ActorBlockFinish>("F"), nullptr);
    ActorBlock* a = actorAs<ActorBlock>("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dynamic_cast<ActorBlockDynamic*>(a), nullptr);
    // Blocks never count stillness; larva parts do.
    EXPECT_TRUE(a->getIsSkipHolding());
    EXPECT_FALSE(head()->getIsSkipHolding());
    EXPECT_EQ(a->getJointOrder(), 0);
    EXPECT_FALSE(a->getIsMoveMode());
}

struct TrackCase {
    const char* text;
    std::vector<eng::Vec2> cells;  // where the block stands after each tick
};

std::ostream& operator<<(std::ostream& out, const TrackCase& c) {
    return out << '"' << c.text << '"';
}

class TrackTest : public BlockTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackTest, WalksItsPointsInOrderAndCycles) {
    ASSERT_TRUE(build(ferryLevel("")));
    moving()->setupBlockTrack(GetParam().text);
    for (size_t k = 0; k < GetParam().cells.size(); ++k) {
        const eng::Vec2 cell = tick();
        EXPECT_FLOAT_EQ(cell.x, GetParam().cells[k].x) << "tick " << k + 1;
        EXPECT_FLOAT_EQ(cell.y, GetParam().cells[k].y) << "tick " << k + 1;
    }
    // The body ends exactly on the skin.
    const b2Vec2 body = moving()->getBody()->GetPosition();
    EXPECT_FLOAT_EQ(body.x * PIXELS_PER_METRE, moving()->getActorSkin()->getPosition().x);
    EXPECT_FLOAT_EQ(body.y * PIXELS_PER_METRE, moving()->getActorSkin()->getPosition().y);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackTest,
    ::testing::Values(TrackCase{"1,0|0,0", {{1, 0}, {0, 0}, {1, 0}, {0, 0}}},
                      // A single point is re-issued on every tick: the block stays there.
                      TrackCase{"0,1", {{0, 1}, {0, 1}, {0, 1}}},
                      // Empty pieces are dropped; signs are read.
                      TrackCase{"|-2,1||+1,-1|", {{-2, 1}, {1, -1}, {-2, 1}}},
                      // Text that is no number reads as 0; a piece without two numbers is skipped.
                      TrackCase{"a,b|1|2,0", {{0, 0}, {2, 0}, {0, 0}}},
                      // Extra parts after the first two are ignored.
                      TrackCase{"1,1,5", {{1, 1}, {1, 1}}}),
    wtest::namedBy([](const TrackCase& c) { return std::string(c.text); }));

TEST_F(BlockTest, TrackTextsAppend) {
    ASSERT_TRUE(build(ferryLevel("1,0")));
    moving()->setupBlockTrack("0,1");
    EXPECT_FLOAT_EQ(tick().x, 1);
    EXPECT_FLOAT_EQ(tick().y, 1);
    EXPECT_FLOAT_EQ(tick().x, 1);
}

TEST_F(BlockTest, WithoutATrackATickDoesNothing) {
    ASSERT_TRUE(build(ferryLevel("")));
    moving()->moveBlock();
    EXPECT_FALSE(moving()->getIsMoveMode());
    EXPECT_FALSE(moving()->getIsSkinControlMode());
    EXPECT_EQ(moving()->getActorSkin()->getNumberOfRunningActions(), 0u);
    frames(30);
    EXPECT_EQ(moving()->getActorSkin()->getPosition(), M_ORIGIN);
}

TEST_F(BlockTest, AMoveTakesPointThreeSecondsWithMoveModeForTheFirstHalf) {
    ASSERT_TRUE(build(ferryLevel("0,1")));
    moving()->moveBlock();
    EXPECT_EQ(moving()->getActorSkin()->getActionByTag(ActorBlockDynamic::MOVE_ACTION_TAG) != nullptr, true);
    EXPECT_FLOAT_EQ(moving()->getMoveAngle(), 90.0f);
    seconds(0.1f);
    EXPECT_TRUE(moving()->getIsMoveMode());
    EXPECT_TRUE(moving()->getIsSkinControlMode());
    const float halfway = moving()->getActorSkin()->getPosition().y;
    EXPECT_GT(halfway, M_ORIGIN.y);
    EXPECT_LT(halfway, M_ORIGIN.y + 44);
    // The body follows the skin while the skin leads.
    EXPECT_NEAR(moving()->getBody()->GetPosition().y * PIXELS_PER_METRE, halfway, 0.01f);
    seconds(0.1f);
    EXPECT_FALSE(moving()->getIsMoveMode());
    EXPECT_TRUE(moving()->getIsSkinControlMode());
    seconds(0.05f);
    EXPECT_TRUE(moving()->getIsSkinControlMode());
    seconds(0.1f);
    EXPECT_FALSE(moving()->getIsSkinControlMode());
    EXPECT_EQ(moving()->getActorSkin()->getPosition(), M_ORIGIN + eng::Vec2(0, 44));
    // A re-issued move to the same place still opens move mode.
    moving()->moveBlock();
    EXPECT_TRUE(moving()->getIsMoveMode());
}

TEST_F(BlockTest, TheTrackBodyRunsAheadToTheDestination) {
    ASSERT_TRUE(build(ferryLevel("1,0")));
    b2Body* track = trackBodyNear(map, M_ORIGIN);
    ASSERT_NE(track, nullptr) << "the track body lies on the block at rest";
    EXPECT_EQ(track->GetType(), b2_staticBody);
    for (b2Fixture* f = track->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_TRUE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, CollisionCategory::BlockTrack);
        EXPECT_EQ(f->GetFilterData().maskBits, CollisionCategory::MoveSensor);
    }
    moving()->moveBlock();
    EXPECT_FLOAT_EQ(track->GetPosition().x * PIXELS_PER_METRE, M_ORIGIN.x + 44);
    EXPECT_FLOAT_EQ(track->GetPosition().y * PIXELS_PER_METRE, M_ORIGIN.y);
    EXPECT_FLOAT_EQ(moving()->getMoveAngle(), 0.0f);
}

TEST_F(BlockTest, DestroyTakesTheTrackBodyAlong) {
    ASSERT_TRUE(build(ferryLevel("1,0")));
    const int before = bodyCount(map);
    moving()->destroy();
    EXPECT_EQ(bodyCount(map), before - 2);
    EXPECT_EQ(moving()->getBody(), nullptr);
    moving()->destroy();  // a second call does nothing
    EXPECT_EQ(bodyCount(map), before - 2);
}

TEST_F(BlockTest, TheFrozenLookShowsTheStaticImageAndKeepsTheMove) {
    ASSERT_TRUE(build(ferryLevel("1,0")));
    EXPECT_TRUE(shows(moving(), "game_blockDynamicA1.png"));
    moving()->moveBlock();
    moving()->holdBlock();
    EXPECT_TRUE(shows(moving(), "game_blockStaticA1.png"));
    seconds(0.5f);
    EXPECT_FLOAT_EQ(cellsMoved(moving()).x, 1) << "freezing the look does not stop a move";
    moving()->restoreBlock();
    EXPECT_TRUE(shows(moving(), "game_blockDynamicA1.png"));

    ActorBlock* plain = actorAs<ActorBlock>("A");
    plain->holdBlock();
    EXPECT_TRUE(shows(plain, "game_blockStaticA1.png"));
}

}  // namespace
}  // namespace actortest
