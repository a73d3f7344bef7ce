// Larva parts: the mirrored flag, the killed look, tearing by joint order and stretch, the kill drop of
// the middle parts while blocks move, the cut, the landing effects once a fallen part lies still (blood
// pool after a cut, soul after a plain fall), and the wiggle.
#include <box2d/box2d.h>

#include "engine/sprite/SpriteFrameCache.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "support/ParamName.h"

namespace actortest {
namespace {

// Callers compare the result with a part's frame by pointer, so a check passes only if the skin
// shows the very frame object held in the shared cache.
eng::SpriteFrame* cachedFrame(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The effect sprites the parts add to the map layer, by their z-order.
std::vector<eng::Sprite*> effectsAt(MapLayer* map, int z) {
    // Only direct children of the map count, and z-order is all that tells effects apart: the
    // blood burst and the soul both lie at -10, the blood pool at -50. A test that looks for a
    // soul after a cut must first let the burst go.
    std::vector<eng::Sprite*> found;
    for (eng::Node* child : map->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && child->getLocalZOrder() == z) found.push_back(sprite);
    }
    return found;
}

class LarvaBodyTest : public LevelTest {
protected:
    // A mirrored larva starts from B instead of A, so both variants lie over the same two-block
    // row. The assertion sits in a helper: when it fails it leaves only this function, and the
    // calling test runs on.
    void buildRow(bool mirrored = false) {
        ASSERT_TRUE(
            build(LevelSketch().block("A", 1, 2).block("B", 2, 2).larva(mirrored ? 2 : 1, 2, mirrored)));
    }
    // Pulls the next part away from `order`'s joint by `points`; returns the stretch that results.
    float stretch(int order, float points) {
        // Body B of a part's joint is the next part towards the tail. It is moved without a world
        // step, so the joint stays open until the next frame, when the solver would pull it shut;
        // callers must therefore check for tearing before running frames.
        b2RevoluteJoint* joint = part(order)->getJoint();
        b2Body* next = joint->GetBodyB();
        next->SetTransform(next->GetPosition() + b2Vec2(points / PIXELS_PER_METRE, 0), next->GetAngle());
        // The gap is measured rather than taken from the argument, because the settled chain may
        // already have a little stretch of its own.
        return (joint->GetAnchorA() - joint->GetAnchorB()).Length() * PIXELS_PER_METRE;
    }
    // Moves the tail's skin so that the map measures the larva `length` points long.
    void measureLength(float length) {
        // Only the skin moves, the tail's body stays where it is. The tail is put level with the
        // head, so the distance between the two skins is exactly the length asked for.
        tail()->getActorSkin()->setPosition(head()->getActorSkin()->getPosition() - eng::Vec2(length, 0));
    }
};

class MirrorTest : public LarvaBodyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MirrorTest, EveryPartKnowsWhetherTheLarvaIsMirrored) {
    buildRow(GetParam());
    ASSERT_EQ(map->getLarvaBody().size(), 15u);
    for (ActorBase* a : map->getLarvaBody()) {
        auto* p = dynamic_cast<ActorLarvaBody*>(a);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getIsFlipArrow(), GetParam()) << p->getBodyID();
        EXPECT_FALSE(p->getIsSkipHolding());
    }
    // The mirrored larva has its own killed images, with a B in the name:
    // gameEffect_larvaHeadB_01.png against gameEffect_larvaHead_01.png. Part 1 takes the head
    // image and part 5 the body image.
    const std::string b = GetParam() ? "B" : "";
    part(1)->changeKilledSkin();
    part(5)->changeKilledSkin();
    EXPECT_EQ(part(1)->getActorSkin()->getSpriteFrame(), cachedFrame("gameEffect_larvaHead" + b + "_01.png"));
    EXPECT_EQ(part(5)->getActorSkin()->getSpriteFrame(), cachedFrame("gameEffect_larvaBody" + b + "_01.png"));
}

INSTANTIATE_TEST_SUITE_P(Larvae, MirrorTest, ::testing::Bool(), ::testing::PrintToStringParamName());

// One pulled joint and the outcome expected from a single skin update.
struct TearCase {
    int order;
    float points;
    float length;  // larva length the map measures
    bool cuts;
};

std::ostream& operator<<(std::ostream& out, const TearCase& c) {
    return out << "order " << c.order << ", " << c.points << " pt, length " << c.length;
}

class TearTest : public LarvaBodyTest, public ::testing::WithParamInterface<TearCase> {};

TEST_P(TearTest, TearsByJointOrderStretchAndLength) {
    const TearCase c = GetParam();
    buildRow();
    seconds(0.5f);
    const float s = stretch(c.order, c.points);
    ASSERT_NEAR(s, c.points, 0.3f);
    measureLength(c.length);
    // Called directly, with no frame since the pull, so the part judges the full stretch before
    // the solver can reduce it.
    part(c.order)->updateActorSkin();
    EXPECT_EQ(part(c.order)->getIsCuttingBody(), c.cuts) << "stretch " << s;
    EXPECT_EQ(map->getIsCutedBody(), c.cuts);
    EXPECT_EQ(map->getIsHoldLarva(), c.cuts);
    if (c.cuts) {
        // A cut part gives up all three joints, and its getters must then return null rather than
        // a destroyed joint.
        EXPECT_EQ(part(c.order)->getJoint(), nullptr);
        EXPECT_EQ(part(c.order)->getBackJoint(), nullptr);
        EXPECT_EQ(part(c.order)->getTendonJoint(), nullptr);
    }
}

// The cases bracket two limits. In a long larva (100) parts 7 and 10 tear at 2 points, while part
// 7 holds at 1.5 and part 5 holds at 2. In a short one (22) part 7 holds at 2, but parts 5, 7 and
// 11 tear at 6.5. Part 12 holds even then.
INSTANTIATE_TEST_SUITE_P(Stretches, TearTest,
                         ::testing::Values(TearCase{7, 2.0f, 100, true}, TearCase{7, 2.0f, 22, false},
                                           TearCase{7, 1.5f, 100, false}, TearCase{7, 6.5f, 22, true},
                                           TearCase{10, 2.0f, 100, true}, TearCase{5, 2.0f, 100, false},
                                           TearCase{5, 6.5f, 22, true}, TearCase{11, 6.5f, 22, true},
                                           TearCase{12, 6.5f, 22, false},
                                           // The joints at the legs never tear.
                                           TearCase{1, 10.0f, 100, false}, TearCase{14, 10.0f, 100, false}),
                         wtest::namedBy([](const TearCase& c) {
                             return "part" + std::to_string(c.order) + (c.cuts ? "_cuts" : "_holds");
                         }));

TEST_F(LarvaBodyTest, ACutHoldsTheLarvaAndDropsItOnceAfterPointOneSeconds) {
    buildRow();
    seconds(0.5f);
    part(9)->cutBody();
    EXPECT_TRUE(map->getIsHoldLarva());
    EXPECT_TRUE(head()->getIsHoldMode());
    EXPECT_EQ(effectsAt(map, -10).size(), 1u) << "the blood burst";
    EXPECT_EQ(part(1)->getActorSkin()->getSpriteFrame() == part(9)->getActorSkin()->getSpriteFrame(), false);
    EXPECT_EQ(part(9)->getActorSkin()->getSpriteFrame(), cachedFrame("gameEffect_larvaBody_01.png"));
    // Five frames are 0.083 s and seven are 0.117 s, so the two checks enclose the 0.1 s delay
    // between cut and drop.
    frames(5);
    EXPECT_FALSE(map->getIsDroppedLarva());
    frames(2);
    EXPECT_TRUE(map->getIsDroppedLarva());
    EXPECT_EQ(completions(), 1);
    // The larva has fallen apart: a second cut changes nothing.
    part(4)->cutBody();
    EXPECT_NE(part(4)->getJoint(), nullptr);
    EXPECT_FALSE(part(4)->getIsCuttingBody());
    // The extra second would let a drop wrongly started by the second cut report the end of the
    // level again.
    seconds(1);
    EXPECT_EQ(completions(), 1);
}

struct KillCase {
    int order;
    bool blockMoveTime;
    bool drops;
};

std::ostream& operator<<(std::ostream& out, const KillCase& c) {
    return out << "order " << c.order << (c.blockMoveTime ? " while blocks move" : " at rest");
}

class KillDropTest : public LarvaBodyTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillDropTest, AMiddlePartInABlockWhileBlocksMoveDropsTheLarva) {
    const KillCase c = GetParam();
    buildRow();
    seconds(0.5f);
    // The move time and the sensor hit are set by hand, so the rule is tested without a block
    // really having to run into the larva.
    map->setIsBlockMoveTime(c.blockMoveTime);
    part(c.order)->setIsHitKillSensor(true);
    part(c.order)->updateActorSkin();
    frames(5);
    // Unlike a cut, which holds the larva at once, this path leaves it unheld until the delayed
    // drop; at 0.083 s nothing may have changed yet.
    EXPECT_FALSE(map->getIsHoldLarva());
    frames(2);
    EXPECT_EQ(map->getIsDroppedLarva(), c.drops);
    EXPECT_EQ(completions(), c.drops ? 1 : 0);
    if (c.drops) {
        // One leg, chosen at random, let go at once; the other lets go later in the fall.
        EXPECT_EQ((head()->getLegJoint() == nullptr) + (tail()->getLegJoint() == nullptr), 1);
        EXPECT_FALSE(part(c.order)->getIsCuttingBody());
    }
}

// Parts 7 to 9 drop the larva; 6 and 10 are the nearest neighbours on either side and must not.
// Part 8 appears again with the blocks at rest to show that the sensor hit alone is not enough.
INSTANTIATE_TEST_SUITE_P(Orders, KillDropTest,
                         ::testing::Values(KillCase{7, true, true}, KillCase{8, true, true},
                                           KillCase{9, true, true}, KillCase{6, true, false},
                                           KillCase{10, true, false}, KillCase{8, false, false}),
                         wtest::namedBy([](const KillCase& c) {
                             return "part" + std::to_string(c.order) + (c.drops ? "_drops" : "_stays");
                         }));

TEST_F(LarvaBodyTest, APlainFallShowsTheSoulHalfASecondAfterTheHeadLiesStill) {
    buildRow();
    seconds(0.5f);
    map->holdLarva();
    map->dropLarva();
    int frame = 0;
    // Stepping one frame at a time catches the frame in which the head comes to rest, from which
    // the soul's delay is counted. The limit of 480 frames ends the loop if the head never
    // settles, and the assertion below then reports it.
    while (!head()->getIsAnimateDrop() && frame < 8 * FPS) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(head()->getIsAnimateDrop()) << "the head lands and lies still";
    EXPECT_TRUE(head()->getIsDropGround());
    // 29 frames are 0.483 s and 31 are 0.517 s, one frame to either side of the half second.
    frames(29);
    EXPECT_TRUE(effectsAt(map, -10).empty());
    frames(2);
    std::vector<eng::Sprite*> soul = effectsAt(map, -10);
    ASSERT_EQ(soul.size(), 1u);
    // 204 of 255 is 80 percent opacity.
    EXPECT_EQ(soul[0]->getOpacity(), 204);
    const eng::Vec2 tendon = head()->getKeepingPointInSkin("tendon");
    EXPECT_NEAR(soul[0]->getPosition().x, tendon.x, 0.5f);
    EXPECT_NEAR(soul[0]->getPosition().y, tendon.y + 8, 0.5f);
    EXPECT_TRUE(effectsAt(map, -50).empty()) << "no blood without a cut";
    seconds(1.2f);
    EXPECT_TRUE(effectsAt(map, -10).empty()) << "the soul removes itself";
}

TEST_F(LarvaBodyTest, ACutPartThatLandsLeavesABloodPoolAndNoSoul) {
    buildRow();
    seconds(0.5f);
    part(8)->cutBody();
    int frame = 0;
    // Both conditions are needed: the cut part must lie still to leave its pool, and the head must
    // lie still because that is what brings up a soul in a plain fall.
    while (!(part(8)->getIsAnimateDrop() && head()->getIsAnimateDrop()) && frame < 8 * FPS) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(part(8)->getIsAnimateDrop());
    std::vector<eng::Sprite*> pools = effectsAt(map, -50);
    // All the parts fall, yet only the cut one may leave a pool.
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_FLOAT_EQ(pools[0]->getPosition().y, -60);
    seconds(1);
    EXPECT_TRUE(effectsAt(map, -10).empty()) << "neither the burst nor a soul is left";
    EXPECT_EQ(effectsAt(map, -50).size(), 1u) << "the pool stays";
}

struct PoolCase {
    float degrees;  // head body angle, counter-clockwise
    bool mirrored;
};

std::ostream& operator<<(std::ostream& out, const PoolCase& c) {
    return out << c.degrees << " degrees";
}

class PoolTest : public LarvaBodyTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolTest, APoolLeftOfThePartIsDrawnMirrored) {
    buildRow();
    b2Body* body = head()->getBody();
    // Box2D takes radians, so 90 degrees becomes about 1.571. The position is kept, and no step
    // follows, so the head still has this angle when the pool is placed.
    body->SetTransform(body->GetPosition(), GetParam().degrees * MZ_PHYSICS_PI / 180.0f);
    head()->animateBloodWater();
    std::vector<eng::Sprite*> pools = effectsAt(map, -50);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0]->isFlippedX(), GetParam().mirrored);
    // Flipping swaps the image's left and right, so the anchor moves from 0.05 to 0.95 to stay on
    // the same spot of the picture. The pool thus spreads away from the part, to the left when
    // mirrored and to the right otherwise.
    EXPECT_FLOAT_EQ(pools[0]->getAnchorPoint().x, GetParam().mirrored ? 0.95f : 0.05f);
    EXPECT_FLOAT_EQ(pools[0]->getAnchorPoint().y, 1.0f);
    EXPECT_FLOAT_EQ(pools[0]->getPosition().x, head()->getKeepingPointInSkin("point0").x);
    EXPECT_FLOAT_EQ(pools[0]->getPosition().y, -60);
}

// The head's point0 lies 3 points along its back: turned a quarter counter-clockwise it points left.
INSTANTIATE_TEST_SUITE_P(Angles, PoolTest, ::testing::Values(PoolCase{90, true}, PoolCase{-90, false}),
                         wtest::namedBy([](const PoolCase& c) {
                             return c.mirrored ? "mirrored" : "upright";
                         }));

TEST_F(LarvaBodyTest, TheEighthPartWigglesUntilTheLarvaIsHeld) {
    buildRow();
    // One wiggle of 0.333 s begins every 20 updates of the part.
    seconds(0.5f);
    // The wiggle is scheduled on the skin under a key, which lets the test see whether one is
    // running without measuring any movement.
    EXPECT_TRUE(part(8)->getActorSkin()->isScheduled(ActorLarvaBody::WIGGLE_KEY));
    for (int order : {1, 7, 9, 15})
        EXPECT_FALSE(part(order)->getActorSkin()->isScheduled(ActorLarvaBody::WIGGLE_KEY));
    // The rest pose holds with the wiggle running.
    const eng::Vec2 start = part(8)->getActorSkin()->getPosition();
    seconds(5);
    // The start position was itself taken in mid-wiggle, so some difference is normal; the bound
    // is there to catch a slow drift over some 15 wiggles.
    EXPECT_LT(part(8)->getActorSkin()->getPosition().distance(start), 3.0f);
    // One point stays below the 1.5 at which a middle part of a long larva still holds, so
    // wiggling alone cannot tear it.
    EXPECT_LT(largestStretch(), 1.0f);
    map->holdLarva();
    // 0.4 s outlasts one wiggle of 0.333 s, so a wiggle already running when the larva is held has
    // time to finish, and the check shows that no new one began.
    seconds(0.4f);
    EXPECT_FALSE(part(8)->getActorSkin()->isScheduled(ActorLarvaBody::WIGGLE_KEY));
}

}  // namespace
}  // namespace actortest
