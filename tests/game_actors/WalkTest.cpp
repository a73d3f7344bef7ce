// The larva on real levels: seated on its blocks when the level is built, then walking, climbing and
// turning round edges with alternating head and tail steps.
#include "game_actors/ActorTestSupport.h"

namespace actortest {
namespace {

class WalkTest : public LevelTest {};

TEST_F(WalkTest, LegsAreSeatedOnTheStartBlock) {
    ASSERT_TRUE(build(LevelSketch().block("A", 1, 1).block("B", 2, 1).larva(1, 1)));
    ActorBlock* a = actorAs<ActorBlock>("A");
    for (ActorLarvaLegBody* leg : {head(), tail()}) {
        EXPECT_EQ(leg->getStepBlock(), a);
        EXPECT_NE(leg->getLegJoint(), nullptr);
        EXPECT_TRUE(leg->getIsReadyStep());
    }
    seconds(2);
    EXPECT_LT(largestStretch(), 1.8f);
    EXPECT_EQ(completions(), 0);
}

}  // namespace
}  // namespace actortest
