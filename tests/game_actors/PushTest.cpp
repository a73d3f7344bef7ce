// The pushes a stepping leg gives the rest of the body. With the chain's joints taken out, every part but
// the legs floats free, so the push shows exactly: the same step is run twice, the second time with one
// extra per-step update of the leg, and the difference of the parts' velocities one frame later is that one
// extra push, part by part.
#include <box2d/box2d.h>

#include <cmath>
#include <functional>

#include "engine/platform/Random.h"
#include "game_actors/ActorTestSupport.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

namespace actortest {
namespace {

struct PushCase {
    const char* name;
    std::function<LevelSketch()> level;
    bool guideMode;
    std::vector<float> before;  // seconds from the build at which earlier taps come; the observed tap follows
    float at;                   // second of the observed tap
    bool tail;                  // the observed step is the tail's
    float force, offset;        // expected push: (force, 0) at leg rotation + offset
    int below;                  // parts with joint orders below this are pushed
};

std::ostream& operator<<(std::ostream& out, const PushCase& c) {
    return out << c.name;
}

class PushTest : public LevelTest, public ::testing::WithParamInterface<PushCase> {
protected:
    // The velocity of every part (index = joint order - 1) one frame after the observed step's sixth frame,
    // with or without an extra update of the stepping leg on that frame; `rotation` gets the leg's skin
    // rotation at that moment.
    std::vector<b2Vec2> run(bool extraUpdate, float* rotation) {
        const PushCase& c = GetParam();
        eng::seedRandomForTests(5);
        if (!build(c.level(), c.guideMode)) return {};
        int frame = 0;
        auto until = [&](float second) {
            for (; frame < std::lround(second * FPS); ++frame) frames(1);
        };
        for (float second : c.before) {
            until(second);
            map->moveLarva();
        }
        until(c.at - 0.05f);
        takeTheChainApart();
        until(c.at);
        map->moveLarva();
        ActorLarvaLegBody* leg = c.tail ? tail() : head();
        EXPECT_TRUE(leg->getIsStepMode());
        frames(6);
        *rotation = leg->getActorSkin()->getRotation();
        if (extraUpdate) leg->update();
        frames(1);
        return velocities();
    }
};

TEST_P(PushTest, TheSteppingLegPushesThePartsItShould) {
    const PushCase& c = GetParam();
    float rotation = 0;
    const std::vector<b2Vec2> plain = run(false, &rotation);
    const std::vector<b2Vec2> pushed = run(true, &rotation);
    ASSERT_EQ(plain.size(), 15u);
    ASSERT_EQ(pushed.size(), 15u);

    // (force, 0) turned clockwise by rotation + offset degrees.
    const float angle = -(rotation + c.offset) * MZ_PHYSICS_PI / 180.0f;
    const b2Vec2 push(c.force * std::cos(angle), c.force * std::sin(angle));
    for (int order = 2; order <= 14; ++order) {
        const b2Vec2 dv = pushed[order - 1] - plain[order - 1];
        if (order < c.below && c.force != 0) {
            const b2Vec2 expected = expectedKick(order, push);
            EXPECT_NEAR(dv.x, expected.x, 0.02f * expected.Length()) << "part " << order;
            EXPECT_NEAR(dv.y, expected.y, 0.02f * expected.Length()) << "part " << order;
        } else {
            EXPECT_EQ(dv.x, 0) << "part " << order;
            EXPECT_EQ(dv.y, 0) << "part " << order;
        }
    }
}

LevelSketch row(bool mirrored) {
    return mirrored ? LevelSketch().block("A", 1, 1).block("B", 2, 1).larva(2, 1, true)
                    : LevelSketch().block("A", 1, 1).block("B", 2, 1).larva(1, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PushTest,
    ::testing::Values(
        PushCase{"HeadStraight", [] { return row(false); }, true, {}, 0.5f, false, 1, -10, 7},
        PushCase{"MirroredHeadStraight", [] { return row(true); }, true, {}, 0.5f, false, -1, 10, 7},
        PushCase{"TailStraight", [] { return row(false); }, true, {0.5f}, 1.0f, true, 1, -10, 7},
        // Round the edge of a lone block (a 270 step): the head pushes at -40, the tail three times as hard.
        PushCase{"HeadRoundAnEdge",
                 [] { return LevelSketch().block("A", 1, 1).larva(1, 1); },
                 true,
                 {},
                 0.5f,
                 false,
                 1,
                 -40,
                 7},
        PushCase{"TailRoundAnEdge",
                 [] { return LevelSketch().block("A", 1, 1).larva(1, 1); },
                 true,
                 {0.5f},
                 1.0f,
                 true,
                 3,
                 -10,
                 7},
        // Climbing into a corner (a 90 step) pushes nobody.
        PushCase{"HeadClimb",
                 [] { return LevelSketch().block("A", 1, 1).block("C", 2, 2).larva(1, 1); },
                 true,
                 {},
                 0.5f,
                 false,
                 0,
                 0,
                 7},
        // The tail's long step after an elevator lifted the head pushes every part.
        PushCase{"LongTailStep",
                 [] {
                     return LevelSketch(6, 220)
                         .block("A", 0, 1)
                         .moving("W", 1, 2, "0,0|0,0|0,1|0,1|0,1|0,1")
                         .larva(0, 1);
                 },
                 false,
                 {1.0f},
                 3.0f,
                 true,
                 2,
                 -130,
                 15}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace actortest
