// What a moving block does to the larva while it carries a leg: with both legs aboard, a move along the
// larva's normal turns every part's velocity onto the move; any other move drags every part along and turns
// the middle towards the normal; with one leg aboard and the larva stretched into a step shape, the middle is
// pushed out along the normal. Forces are measured as in the push tests: the same ride twice, once with one
// extra per-step update of the block, on a chain taken apart so that every part floats free.
#include <box2d/box2d.h>

#include <cmath>
#include <functional>

#include "engine/platform/Random.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

namespace actortest {
namespace {

class CarryTest : public LevelTest {
protected:
    // Runs `prepare` (which builds the level and ends on the frame before the look), then one frame with or
    // without an extra update of the block M, and returns the parts' velocities.
    std::vector<b2Vec2> ride(const std::function<void()>& prepare, bool extraUpdate) {
        eng::seedRandomForTests(5);
        prepare();
        if (extraUpdate) actorAs<ActorBlockDynamic>("M")->update();
        frames(1);
        return velocities();
    }
    void expectKicks(const std::vector<b2Vec2>& plain, const std::vector<b2Vec2>& pushed,
                     const std::function<b2Vec2(int)>& push) {
        for (int order = 2; order <= 14; ++order) {
            const b2Vec2 dv = pushed[order - 1] - plain[order - 1];
            const b2Vec2 expected = expectedKick(order, push(order));
            const float tolerance = std::max(0.02f * expected.Length(), 1e-6f);
            EXPECT_NEAR(dv.x, expected.x, tolerance) << "part " << order;
            EXPECT_NEAR(dv.y, expected.y, tolerance) << "part " << order;
        }
    }
};

TEST_F(CarryTest, AMoveAlongTheNormalTurnsEveryVelocityOntoIt) {
    ASSERT_TRUE(build(LevelSketch().moving("M", 2, 1, "0,1").larva(2, 1)));
    seconds(0.5f);
    auto* lift = actorAs<ActorBlockDynamic>("M");
    lift->moveBlock();
    frames(4);
    const std::vector<b2Vec2> before = velocities();
    EXPECT_GT(before[7].Length(), 0.05f) << "the middle is on the move";
    lift->update();
    const std::vector<b2Vec2> after = velocities();
    for (int order = 1; order <= 15; ++order) {
        const float speed = before[order - 1].Length();
        EXPECT_NEAR(after[order - 1].x, 0, 1e-6f) << "part " << order;
        EXPECT_NEAR(after[order - 1].y, 0.8f * speed, 1e-6f) << "part " << order;
    }
}

TEST_F(CarryTest, AMoveAcrossTheNormalDragsThePartsAndTurnsTheMiddleUp) {
    auto prepare = [this] {
        ASSERT_TRUE(build(LevelSketch().moving("M", 2, 1, "1,0").larva(2, 1)));
        seconds(0.5f);
        takeTheChainApart();
        actorAs<ActorBlockDynamic>("M")->moveBlock();
        frames(4);
    };
    const std::vector<b2Vec2> plain = ride(prepare, false);
    const std::vector<b2Vec2> pushed = ride(prepare, true);
    // Every part 0.3 N along the move (+x); parts 6 to 10 also 1 N along the normal rounded to 30 degrees.
    expectKicks(plain, pushed,
                [](int order) { return b2Vec2(0.3f, order >= 6 && order <= 10 ? 1.0f : 0.0f); });
}

TEST_F(CarryTest, OneLegAboardInAStepShapePushesTheMiddleAlongTheNormal) {
    // The head steps onto M at 1.0 s (span 6); M's tick at 1.6 s keeps it where it is.
    auto prepare = [this] {
        ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).moving("M", 2, 1, "0,0").larva(1, 1), false));
        seconds(1.0f);
        map->moveLarva();
        seconds(0.5f);
        ASSERT_EQ(head()->getStepBlock(), actor("M"));
        takeTheChainApart();
        seconds(0.1f);  // the tick
        frames(3);
        ASSERT_TRUE(actor("M")->getIsSkinControlMode());
    };
    const std::vector<b2Vec2> plain = ride(prepare, false);
    const std::vector<b2Vec2> pushed = ride(prepare, true);
    // Tail to head points along +x, so the normal is straight up.
    expectKicks(plain, pushed, [](int order) { return b2Vec2(0, order >= 6 && order <= 10 ? 5.0f : 0.0f); });
}

TEST_F(CarryTest, AHeldLarvaIsNotCarried) {
    auto prepare = [this] {
        ASSERT_TRUE(build(LevelSketch().moving("M", 2, 1, "1,0").larva(2, 1)));
        seconds(0.5f);
        takeTheChainApart();
        map->setIsHoldLarva(true);
        actorAs<ActorBlockDynamic>("M")->moveBlock();
        frames(4);
    };
    const std::vector<b2Vec2> plain = ride(prepare, false);
    const std::vector<b2Vec2> pushed = ride(prepare, true);
    expectKicks(plain, pushed, [](int) { return b2Vec2(0, 0); });
}

}  // namespace
}  // namespace actortest
