// Action manager and action kinds: timing, composition, re-running, mutation from inside actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Gives each test a running scene and a fresh node in it, with the scene's first frame already
// spent. The default step is a sixtieth of a second, and an action's first step counts as zero
// time, so an action of n frames needs n + 1 steps. That is where counts such as 31 for half a
// second and 61 for a full second come from.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Stepped before the node exists, so that the scene is up and a test's own first step is
        // also the first one its actions see.
        harness.step();
        node = Node::create();
        scene->addChild(node);
    }
    ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    Harness harness;
    // Plain pointers: the tree keeps both alive. A test that takes the node out and still reads it
    // afterwards needs a RefPtr of its own.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace

// One step at zero, then 30 frames make 0.5 s, so half of (60, 30). After 29 more the action
// stands at 59/60 and must still be counted; the next frame ends it. The end is compared exactly,
// the middle with a tolerance for the summed frame times.
TEST_F(ActionTest, IntervalTimingFirstStepCountsZeroThenEndsExactly) {
    node->runAction(MoveTo::create(1, Vec2(60, 30)));
    harness.step();
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    harness.step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 15, 1e-3);
    harness.step(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    harness.step();
    EXPECT_EQ(node->getPosition(), Vec2(60, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The zero-time first step must already count as the end here, with no division by the duration
// spoiling the scale.
TEST_F(ActionTest, ZeroDurationEndsOnTheFirstStep) {
    node->runAction(ScaleTo::create(0, 3, 2));
    harness.step();
    EXPECT_EQ(node->getScaleX(), 3);
    EXPECT_EQ(node->getScaleY(), 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TargetIsNullBeforeAndAfterAndStoppingAnEndedActionIsHarmless) {
    RefPtr<Action> move = MoveBy::create(0.1f, Vec2(10, 0));
    EXPECT_EQ(move->getTarget(), nullptr);
    node->runAction(move);
    EXPECT_EQ(move->getTarget(), node);
    // 0.1 s is six frames, so the seventh step ends the move and the eighth is spare.
    harness.step(8);
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_TRUE(move->isDone());
    // Both ways of stopping meet an action that has no target any more. The RefPtr keeps it alive
    // for these calls, since the manager has dropped it.
    node->stopAction(move);
    move->stop();
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionTest, TagsAndStopping) {
    Action* a = node->runAction(DelayTime::create(1));
    Action* b = node->runAction(DelayTime::create(1));
    a->setTag(99001);
    b->setTag(99002);
    EXPECT_EQ(node->getActionByTag(99002), b);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(99001);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The manager's count covers all targets, so this also shows that no entry is left behind for
    // the node.
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// Here the action is stopped directly, not through its node or the manager. Eleven steps bring x
// to about 10; it must not move after that, and the manager must have let go of the action once it
// has stepped again.
TEST_F(ActionTest, StandAloneStopDropsTheActionAtItsNextStep) {
    RefPtr<Action> move = MoveBy::create(1, Vec2(60, 0));
    node->runAction(move);
    harness.step(11);
    const float x = node->getPositionX();
    move->stop();
    harness.step(5);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The parts last 0.04 + 0.02 + 0.04 = 0.1 s, just what the long frame covers. The text "a:10"
// records x inside the first call, which proves that the first move was brought to its end before
// the call ran and not merely skipped over.
TEST_F(ActionTest, SequenceFinishesEveryPartInOrderWhenOneFrameSpansThem) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create(
        MoveTo::create(0.04f, Vec2(10, 0)),
        CallFunc::create([&] { calls.push_back("a:" + std::to_string(int(node->getPositionX()))); }),
        DelayTime::create(0.02f), CallFunc::create([&] { calls.push_back("b"); }),
        MoveTo::create(0.04f, Vec2(10, 20)), CallFunc::create([&] { calls.push_back("c"); })));
    harness.step();         // first step: elapsed 0
    harness.step(1, 0.1f);  // one long frame, the longest the loop passes on
    EXPECT_EQ(calls, (std::vector<std::string>{"a:10", "b", "c"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// After 16 steps 0.25 s have passed, half of the first move, and y must not have started. After 30
// more it is 0.75 s: the first move is complete and the second is at half of its 60.
TEST_F(ActionTest, SequenceGivesEachPartItsShare) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.5f, Vec2(0, 60))));
    harness.step(16);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    harness.step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    EXPECT_FLOAT_EQ(Sequence::create(DelayTime::create(0.25f), DelayTime::create(0.5f))->getDuration(),
                    0.75f);
}

// An instant part has no length, so the zero-time first step is enough to reach it.
TEST_F(ActionTest, InstantFirstPartRunsOnTheFirstStep) {
    int calls = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(1)));
    harness.step();
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, CallThatRemovesItsTargetEndsTheSequence) {
    // Removal drops the parent's reference, and the node is read again below.
    RefPtr<Node> held = node;
    int after = 0;
    // The last call has no duration and would be due in the same frame as the removal, so it is
    // the sequence that must notice its target is gone.
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    harness.step(10);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// The call stops the very sequence that is running it, along with the endless rotation. A second
// call would make the count 2, so 1 shows that the sequence did not go on after its own removal.
TEST_F(ActionTest, CallThatStopsItsTargetsActionsIsSafe) {
    int calls = 0;
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         ++calls;
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { ++calls; })));
    harness.step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOnTheLastReferenceOfANodeSurviveItsRemoval) {
    // The only holder of the node is its parent; removing it in a call frees it after the step.
    node->runAction(Sequence::create(DelayTime::create(0.05f),
                                     CallFunc::create([this] { node->removeFromParent(); }),
                                     CallFunc::create([] {})));
    // From the removal on, the node pointer may dangle, so only the scene and the manager are
    // asked.
    harness.step(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRunsPartsTogetherForTheLongestDuration) {
    Spawn* spawn = Spawn::create(MoveBy::create(0.5f, Vec2(30, 0)), FadeTo::create(1, 0));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    harness.step(31);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // Half of the fade from 255 is 127.5; the tolerance accepts either rounding. The shorter move
    // is already complete by now and must hold its end position while the fade goes on.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    harness.step(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsTheInnerActionNTimes) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds take about 0.3 s, some 19 steps. The many steps beyond that would expose a
    // fourth round.
    harness.step(100);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesTheTimePastEachRound) {
    node->runAction(RepeatForever::create(RotateBy::create(0.6f, 360)));
    harness.step();
    harness.step(9, 0.1f);  // 0.9 s: one round and a half
    // The rotation adds up and is not wrapped at 360: a full round and the half after it read as
    // 540.
    EXPECT_NEAR(node->getRotation(), 360 + 180, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RotateToEndsExactlyOnItsTarget) {
    node->setRotation(10.3f);
    node->runAction(RotateTo::create(0.3f, -79.7f));
    harness.step(40);
    // Compared exactly: adding up start and difference in floats need not land on -79.7f, so the
    // last step has to give the target itself.
    EXPECT_EQ(node->getRotation(), -79.7f);
}

TEST_F(ActionTest, BezierFollowsTheCubicFormula) {
    node->setPosition(10, 20);
    BezierConfig c{Vec2(100, 0), Vec2(30, 90), Vec2(80, 60)};
    node->runAction(BezierTo::create(1, c));
    harness.step(31);  // t = 0.5
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8. The start enters only as the first
    // point; the configured points are absolute and not offsets from it.
    const Vec2 expected = (Vec2(10, 20) + c.controlPoint_1 * 3 + c.controlPoint_2 * 3 + c.endPosition) / 8;
    EXPECT_NEAR(node->getPositionX(), expected.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), expected.y, 1e-3);
    harness.step(30);
    EXPECT_EQ(node->getPosition(), c.endPosition);
}

// A quarter of a second is half of the fade, so 100 + 77.5. A fade that began at 0 would stand
// near 128 instead. Being hidden must neither reset the opacity nor hold up the action.
TEST_F(ActionTest, FadesStartFromTheCurrentOpacityAlsoWhenInvisible) {
    node->setVisible(false);
    node->setOpacity(100);
    node->runAction(FadeIn::create(0.5f));
    harness.step(16);
    EXPECT_NEAR(node->getOpacity(), 100 + 155 / 2.0, 1);
    harness.step(15);
    EXPECT_EQ(node->getOpacity(), 255);
    node->runAction(FadeOut::create(0.1f));
    harness.step(8);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, ShowAndHide) {
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create()));
    harness.step();
    EXPECT_FALSE(node->isVisible());
    harness.step(7);
    EXPECT_TRUE(node->isVisible());
}

// The second run has to reset the sequence and its parts. MoveBy takes its start afresh, hence 20.
// The RefPtr bridges the gap after the manager releases the finished instance.
TEST_F(ActionTest, AFinishedInstanceRunsAgain) {
    RefPtr<Sequence> seq = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), DelayTime::create(0.1f));
    node->runAction(seq);
    harness.step(20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(seq);
    harness.step(20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
}

TEST_F(ActionTest, RunningARunningInstanceRestartsIt) {
    RefPtr<Action> move = MoveBy::create(1, Vec2(60, 0));
    node->runAction(move);
    harness.step(31);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->runAction(move);  // restarts from the current position
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A full second again from x = 30 gives 90. Resuming the old run would end at 60, and a second
    // entry for the same action would have shown in the count above.
    harness.step(61);
    EXPECT_NEAR(node->getPositionX(), 90, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Were an action added during the pass stepped in that same pass, both numbers would be there
// after the first step.
TEST_F(ActionTest, ActionsRunDuringTheActionPassStartNextFrame) {
    std::vector<int> order;
    node->runAction(CallFunc::create([&] {
        order.push_back(1);
        node->runAction(CallFunc::create([&] { order.push_back(2); }));
    }));
    harness.step();
    EXPECT_EQ(order, (std::vector<int>{1}));
    harness.step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Grouping by target would give other, other2, node; the expected order shows that registration
// alone decides.
TEST_F(ActionTest, ActionsStepInRegistrationOrderAcrossTargets) {
    std::vector<std::string> order;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(CallFunc::create([&] { order.push_back("other"); }));
    node->runAction(CallFunc::create([&] { order.push_back("node"); }));
    other->runAction(CallFunc::create([&] { order.push_back("other2"); }));
    harness.step();
    EXPECT_EQ(order, (std::vector<std::string>{"other", "node", "other2"}));
}

TEST_F(ActionTest, EasingWrappersRemapProgressAndEndExactly) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and must name
        // ActionInterval* as their return type; a derived return type would not convert.
        ActionInterval* (*make)(ActionInterval*);
        float half;  // eased value at t = 0.5
    };
    // The elastic and back rows take their expected value from the easing functions themselves, so
    // they check that the wrapper applies the function, not the shape of its curve. The others are
    // worked out independently: 0.5 squared is 0.25, and an in-out curve passes through 0.5
    // whatever its rate.
    const Case cases[] = {
        {"EaseIn 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); }, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); },
         std::sqrt(0.5f)},
        {"EaseInOut 1.3", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 1.3f); },
         0.5f},
        {"EaseElasticOut 0.3",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a, 0.3f); },
         easing::elasticOut(0.5f, 0.3f)},
        {"EaseBackIn", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); },
         easing::backIn(0.5f)},
        {"EaseBackOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); },
         easing::backOut(0.5f)},
        {"EaseSineOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); },
         std::sin(0.25f * 3.14159265f)},
        {"EaseSineInOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the node at 100, from where MoveTo would have no way to go.
        node->setPosition(0, 0);
        ActionInterval* eased = c.make(MoveTo::create(1, Vec2(100, 0)));
        EXPECT_FLOAT_EQ(eased->getDuration(), 1);
        node->runAction(eased);
        harness.step(31);
        EXPECT_NEAR(node->getPositionX(), 100 * c.half, 1e-2);
        harness.step(30);
        EXPECT_EQ(node->getPositionX(), 100);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// Checks both halves of the curve, which the midpoint value of 0.5 cannot tell apart for different
// rates. With rate 1.5 the expected positions are about 17.7 and 82.3, symmetric around 50.
TEST_F(ActionTest, EaseInOutRateFormula) {
    node->runAction(EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 1.5f));
    harness.step(16);  // t = 0.25: u = 0.5 -> 0.5 * 0.5^1.5
    EXPECT_NEAR(node->getPositionX(), 100 * 0.5f * std::pow(0.5f, 1.5f), 1e-2);
    harness.step(30);  // t = 0.75: 1 - 0.5 * 0.5^1.5
    EXPECT_NEAR(node->getPositionX(), 100 * (1 - 0.5f * std::pow(0.5f, 1.5f)), 1e-2);
}

TEST_F(ActionTest, FactoriesRefuseBadArguments) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // One null among valid parts refuses the whole sequence; it is not skipped.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

TEST_F(ActionTest, AnActionRunOnAnotherTargetMovesThere) {
    Node* other = Node::create();
    scene->addChild(other);
    Action* move = node->runAction(MoveBy::create(1, Vec2(60, 0)));
    harness.step(11);  // the pool has released the factory's reference: the manager holds the only one
    // The action must stay referenced while it changes targets, or dropping the first entry would
    // free it before the second holds it. It then starts over: the other node covers the full 60,
    // not the 50 that were left.
    other->runAction(move);
    EXPECT_EQ(move->getTarget(), other);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    harness.step(61);
    EXPECT_FLOAT_EQ(other->getPositionX(), 60);
}
