// MZWorldLayer on the real Box2D and the headless engine: making the world, the frame's sub-steps, the
// actors' updates after the stepping, the per-frame timer, and the contact hooks with their records.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZActor.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZContactListener.h"
#include "mezarinCppLibs/physics/MZWorldLayer.h"

using eng::Size;
using eng::Vec2;

namespace {

// A world layer that records what reaches its hooks.
class RecordingWorldLayer : public MZWorldLayer {
public:
    // The pool holds the new layer at first, so whoever wants to keep it past a drain has to
    // retain it, as SetUp does.
    static RecordingWorldLayer* create() { return eng::createAutoreleased<RecordingWorldLayer>(); }

    // Runs inside the Box2D step, while the world is locked. The copy is stored before onBegin
    // runs, so a callback that changes the record or calls back into the layer cannot alter what
    // was recorded.
    void listenerBeginCollision(mzContactData& record) override {
        begins.push_back(record);
        if (onBegin) onBegin(record);
    }
    void listenerEndCollision(mzContactData& record) override { ends.push_back(record); }
    void listenerPreSolveCollision(mzContactData& record) override { preSolves.push_back(record); }
    void listenerPostSolveCollision(mzContactData& record) override { postSolves.push_back(record); }
    // Called after each sub-step, when the world is unlocked again and bodies may be destroyed.
    // The counter goes up first, so onExecute reads the number of the current sub-step, beginning
    // at 1.
    void executeCollision() override {
        ++executeCount;
        if (probe) probeX.push_back(probe->GetPosition().x);
        if (onExecute) onExecute();
    }

    // Opens the protected iteration counts of the base class to the tests.
    int32_t velocityIts() const { return velocityIterations; }
    int32_t positionIts() const { return positionIterations; }

    // Copies of the records as they were at the call. Their fixture and body pointers are not
    // owned; once a body has been destroyed they may be compared but not followed.
    std::vector<mzContactData> begins, ends, preSolves, postSolves;
    int executeCount = 0;
    b2Body* probe = nullptr;  // its x is recorded after every sub-step
    std::vector<float> probeX;
    // Optional callbacks that a test sets to act from within the hooks. An empty one is skipped.
    std::function<void(mzContactData&)> onBegin;
    std::function<void()> onExecute;

protected:
    RecordingWorldLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

// An actor that writes its updates into a shared journal.
class JournalActor : public MZActor {
public:
    // The journal is borrowed and must outlive the last update of the actor.
    static JournalActor* create(const std::string& name, std::vector<std::string>* journal) {
        JournalActor* actor = eng::createAutoreleased<JournalActor>();
        actor->name = name;
        actor->journal = journal;
        return actor;
    }
    // Name and position are noted before the base update runs, so the recorded x, in metres, is
    // where the stepping left the body and not where the actor may have put it.
    void update() override {
        journal->push_back(name);
        updatedAtX.push_back(getBody()->GetPosition().x);
        MZActor::update();
    }
    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::vector<float> updatedAtX;

protected:
    JournalActor() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

// Each test starts with a layer that has no world yet, because the arguments for making it are
// part of what is tested. Layer, parent node and actors are raw pointers with one reference each,
// given back in TearDown.
class WorldLayerTest : public physics_test::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        layer = RecordingWorldLayer::create();
        layer->retain();
        parent = eng::Node::create();
        parent->retain();
    }
    // The actors go first, while the layer and its world still exist. The base comes last: it
    // drains the pool, which drops the remaining references, and ends the log capture.
    void TearDown() override {
        for (MZActor* actor : actors) {
            actor->destroy();
            actor->release();
        }
        layer->release();
        parent->release();
        PoolTest::TearDown();
    }

    // Null until the test calls applyWorldWithGravity.
    b2World* world() const { return layer->getWorld(); }

    // A definition of a w x h (points) box at `position` with restitution 0.
    static MZBodyData* boxDefinition(const std::string& id, b2BodyType type, Vec2 position, Size size) {
        MZBodyData* def = MZBodyData::create();
        def->setBodyID(id);
        def->setBodyType(type);
        def->setPosition(position);
        def->setShapeAsBox(size);
        // Set after the shape, because the body-wide setters reach existing fixtures only. With
        // restitution 0 on both sides a falling box does not bounce, so a landing gives one begin
        // and no end.
        def->setBodyAllDensity(0.5f, 0.5f, 0);
        return def;
    }
    // An actor of `def` in the layer's world, held by the test.
    MZActor* actorOf(MZBodyData* def, MZActor* actor = nullptr) {
        // A test that needs a special actor, such as a JournalActor, passes it in; otherwise a
        // plain one is made.
        if (!actor) actor = MZActor::create();
        // Balanced by the release in TearDown. Without it the actor would go at the first drain.
        actor->retain();
        actors.push_back(actor);
        actor->applyBodyData(def, world(), parent, parent);
        return actor;
    }
    // Ground 320 points wide whose top is at y = 16 points (0.5 m), and a 32-point box above it.
    void groundAndFallingBox(float boxY, b2Vec2 velocity) {
        // Both boxes are centred on their position and reach 16 points up and down. They touch at
        // boxY = 32; 38 leaves a gap of 6 points, and 16 makes them overlap by 16 points.
        ground = actorOf(boxDefinition("blockGround", b2_staticBody, Vec2(0, 0), Size(320, 32)));
        box = actorOf(boxDefinition("larvaHead", b2_dynamicBody, Vec2(0, boxY), Size(32, 32)));
        box->getBody()->SetLinearVelocity(velocity);
    }

    // As a member it is constructed before SetUp runs, so the engine is up by the time the layer
    // and the node are made.
    eng::Harness harness{Size(568, 320), Size(568, 320), 1};
    RecordingWorldLayer* layer = nullptr;
    eng::Node* parent = nullptr;
    std::vector<MZActor*> actors;
    MZActor* ground = nullptr;
    MZActor* box = nullptr;
};

TEST_F(WorldLayerTest, InitialisationSetsTheIterationsAndApplyWorldMakesTheWorld) {
    EXPECT_EQ(layer->velocityIts(), 8);
    EXPECT_EQ(layer->positionIts(), 3);
    EXPECT_EQ(world(), nullptr);
    EXPECT_EQ(layer->getContactListener(), nullptr);

    layer->applyWorldWithGravity(b2Vec2(0, -3), true, true);
    ASSERT_NE(world(), nullptr);
    EXPECT_EQ(world()->GetGravity(), b2Vec2(0, -3));
    EXPECT_TRUE(world()->GetAllowSleeping());
    // Box2D would otherwise clear the forces after each step. The layer cuts a frame into several
    // steps, so a force has to last for the whole frame and is cleared by the layer at its end.
    EXPECT_FALSE(world()->GetAutoClearForces());
    EXPECT_TRUE(world()->GetContinuousPhysics());
    ASSERT_NE(layer->getContactListener(), nullptr);
    EXPECT_TRUE(layer->isScheduled(MZWorldLayer::ITERATE_KEY));

    // One world per layer: a second call keeps the first.
    b2World* first = world();
    // A different gravity is passed on purpose, so that the check below can tell a kept world from
    // a replaced one.
    layer->applyWorldWithGravity(b2Vec2(0, -10), false, false);
    EXPECT_EQ(world(), first);
    EXPECT_EQ(world()->GetGravity(), b2Vec2(0, -3));
    EXPECT_TRUE(logged("already has a world"));
}

TEST_F(WorldLayerTest, AWorldWithoutListenerOrSleepingReportsNoContacts) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), false, false);
    EXPECT_FALSE(world()->GetAllowSleeping());
    EXPECT_EQ(layer->getContactListener(), nullptr);
    groundAndFallingBox(16, b2Vec2(0, 0));  // overlapping from the start
    layer->iteratePhysical(1 / 60.f);
    // Box2D did find the pair, so the empty list of begins comes from the missing listener and not
    // from a missing contact.
    EXPECT_GT(world()->GetContactCount(), 0);
    EXPECT_TRUE(layer->begins.empty());
}

// One frame time with the lengths, in seconds, of the sub-steps it should be cut into. The closing
// step over the whole frame is not listed.
struct SubStepCase {
    const char* name;
    float dt;
    std::vector<float> subSteps;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in messages.
void PrintTo(const SubStepCase& c, std::ostream* os) {
    *os << c.name;
}

// A sub-step lasts 1/60 s. For 0.02 the remainder of about 0.0033 gets a sub-step of its own; for
// 0.018 the remainder of about 0.0013 is too small and is joined to the first. Half a second would
// be 30 sixtieths but stops at 25, and a zero frame has none.
std::vector<SubStepCase> subStepCases() {
    const float s = 1 / 60.f;
    return {
        {"OneSixtieth", s, {s}},
        {"TwoHundredths", 0.02f, {s, 0.02f - s}},
        {"SmallRemainderIsMerged", 0.018f, {0.018f}},
        {"HalfASecondIsCappedAt25", 0.5f, std::vector<float>(25, s)},
        {"ZeroSteppsOnlyTheWholeFrame", 0, {}},
        {"ThreeSixtieths", 3 * s, {s, s, s}},
    };
}

// WorldLayerTest is already a test fixture, so the parameter comes in through WithParamInterface
// and not through TestWithParam.
class SubStepTest : public WorldLayerTest, public ::testing::WithParamInterface<SubStepCase> {};

// A frame of length dt moves the world twice: once in sub-steps and once more in a single step of
// dt. For dt = 0.02 the gliding body covers 0.02 m in two sub-steps and 0.02 m in the last step,
// 0.04 m in all.
TEST_P(SubStepTest, FrameIsCutIntoSubStepsThenSteppedWhole) {
    const SubStepCase& c = GetParam();
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    // A body gliding at 1 m/s: every step moves it by its own length in metres.
    MZBodyData* def = boxDefinition("probe", b2_dynamicBody, Vec2(0, 0), Size(32, 32));
    // A bare body without an actor, so no actor update takes part in the measurement. With no
    // gravity and no damping its speed stays at 1 m/s.
    b2Body* body = def->getCreateBodyFromWorld(world());
    body->SetLinearVelocity(b2Vec2(1, 0));
    layer->probe = body;

    layer->iteratePhysical(c.dt);

    // Has to stop the test on a mismatch, since the loop below indexes probeX by the expected
    // count.
    ASSERT_EQ(layer->executeCount, static_cast<int>(c.subSteps.size()));
    float previous = 0, sum = 0;
    for (std::size_t i = 0; i < c.subSteps.size(); ++i) {
        // At 1 m/s the distance between two recorded positions equals the length of the sub-step
        // in seconds. The tolerance covers float rounding.
        EXPECT_NEAR(layer->probeX[i] - previous, c.subSteps[i], 2e-6) << "sub-step " << i;
        previous = layer->probeX[i];
        sum += c.subSteps[i];
    }
    // The whole-frame step comes after the last sub-step, with no executeCollision after it.
    EXPECT_NEAR(body->GetPosition().x - previous, c.dt, 2e-6);
    // Looser than the check of a single step, because the rounding of up to 26 steps adds up.
    EXPECT_NEAR(body->GetPosition().x, sum + c.dt, 1e-5);
}

// The case name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Frames, SubStepTest, ::testing::ValuesIn(subStepCases()),
                         [](const ::testing::TestParamInfo<SubStepCase>& info) { return info.param.name; });

TEST_F(WorldLayerTest, ForcesActOnEveryStepOfTheFrameAndAreClearedAfterIt) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    MZBodyData* def = boxDefinition("probe", b2_dynamicBody, Vec2(0, 0), Size(32, 32));
    b2Body* body = def->getCreateBodyFromWorld(world());
    // 32 points are 1 m, so the box has an area of 1 square metre, and density 0.5 gives 0.5 kg.
    // The force of 1 N below therefore accelerates it at 2 m/s^2.
    ASSERT_FLOAT_EQ(body->GetMass(), 0.5f);
    body->ApplyForceToCenter(b2Vec2(1, 0), true);

    // 0.02 s: sub-steps of 1/60 and 1/300, then 0.02 whole: 0.04 s under 2 m/s^2.
    layer->iteratePhysical(0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().x, 0.08f, 1e-6);
    // A force left over from the first frame would raise the speed to 0.16; it stays at 0.08
    // because nothing pushes any more.
    layer->iteratePhysical(0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().x, 0.08f, 1e-6);
}

// Box2D puts a new body at the head of its list, and the actors are updated in the order of that
// list. Code in update() must not count on older actors having been updated first.
TEST_F(WorldLayerTest, ActorsUpdateAfterTheSteppingNewestBodyFirst) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    std::vector<std::string> journal;
    JournalActor* older = JournalActor::create("older", &journal);
    JournalActor* newer = JournalActor::create("newer", &journal);
    actorOf(boxDefinition("a", b2_dynamicBody, Vec2(0, 0), Size(32, 32)), older);
    actorOf(boxDefinition("b", b2_dynamicBody, Vec2(0, 100), Size(32, 32)), newer);
    // A body without user data is no actor and is left alone.
    boxDefinition("plain", b2_dynamicBody, Vec2(0, 200), Size(32, 32))->getCreateBodyFromWorld(world());
    older->getBody()->SetLinearVelocity(b2Vec2(1, 0));

    layer->iteratePhysical(1 / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"newer", "older"}));
    ASSERT_EQ(older->updatedAtX.size(), 1u);
    EXPECT_NEAR(older->updatedAtX[0], 2 / 60.f, 1e-6);  // after both steps of the frame

    // A zero-time frame steps nothing but still updates every actor.
    layer->iteratePhysical(0);
    EXPECT_EQ(journal.size(), 4u);
    // Still 1, from the first frame: a frame of zero time has no sub-step and so no
    // executeCollision.
    EXPECT_EQ(layer->executeCount, 1);
    EXPECT_NEAR(older->getBody()->GetPosition().x, 2 / 60.f, 1e-6);
}

TEST_F(WorldLayerTest, ZeroTimeFramesMoveTheStillnessCountOnByOne) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    // One folder for both: every call of scratchDir() empties it again.
    const std::string skin = physics_test::scratchDir() + "skin.png";
    // The file has to exist before applyBodyData makes the skin from it.
    eng::Image(4, 4, eng::Color4B(255, 255, 255, 255)).savePNG(skin);
    MZBodyData* def = boxDefinition("larvaBody", b2_dynamicBody, Vec2(64, 64), Size(32, 32));
    def->setImagePath(skin);
    MZActor* actor = actorOf(def);
    // Placing the skin counted as a move; 20 still updates from here.
    for (int i = 0; i < 19; ++i) layer->iteratePhysical(0);
    // After 19 still updates the actor does not yet count as holding; the call after this one is
    // the twentieth and turns the flag. Frames of zero time count like others, as the count goes
    // by updates and not by seconds.
    EXPECT_FALSE(actor->getIsHoldingMove());
    layer->iteratePhysical(0);
    EXPECT_TRUE(actor->getIsHoldingMove());
    // Drops the cached picture, which would otherwise outlive this test.
    eng::TextureCache::getInstance()->removeAllTextures();
}

TEST_F(WorldLayerTest, TheEngineStepsTheWorldEveryFrameWithTheFrameTime) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    b2Body* body =
        boxDefinition("probe", b2_dynamicBody, Vec2(0, 0), Size(32, 32))->getCreateBodyFromWorld(world());
    body->SetLinearVelocity(b2Vec2(1, 0));
    layer->probe = body;
    eng::Scene* scene = eng::Scene::create();
    // The scene holds the layer in addition to the fixture's own reference, so the release in
    // TearDown stays balanced.
    scene->addChild(layer);
    eng::Director::getInstance()->runWithScene(scene);

    harness.step();  // the first frame after the start has dt 0 (and the scene enters at its end)
    harness.step();  // the first timed frame: dt 0 again for a timer that just started
    // Taken after the two frames without time, so that the next three can be counted alone. Each
    // lasts 1/60 s and so gives one sub-step.
    const int before = layer->executeCount;
    harness.step(3);
    EXPECT_EQ(layer->executeCount - before, 3);
    const float x = body->GetPosition().x;

    // A paused layer's timer waits.
    layer->pause();
    harness.step(2);
    // An exact comparison is right here: a paused layer does not step at all, so x keeps the very
    // same value.
    EXPECT_EQ(body->GetPosition().x, x);
    layer->resume();
    harness.step();
    // One sub-step and one whole step of 1/60 s. The two paused frames are not made up for.
    EXPECT_NEAR(body->GetPosition().x - x, 2 / 60.f, 1e-6);
}

TEST_F(WorldLayerTest, BeginPreSolveAndPostSolveFillTheRecordOfATouchingPair) {
    layer->applyWorldWithGravity(b2Vec2(0, -10), true, true);
    // The box's bottom starts 6 points (0.19 m) above the ground's top, falling at 5 m/s.
    groundAndFallingBox(38, b2Vec2(0, -5));
    // Falling a little faster than 5 m/s, the box covers about 0.17 m per frame with its two
    // steps, so the gap of 0.19 m outlasts the first frame. Stopping at the first begin keeps the
    // records to the moment of landing.
    for (int i = 0; i < 3 && layer->begins.empty(); ++i) layer->iteratePhysical(1 / 60.f);

    ASSERT_EQ(layer->begins.size(), 1u);
    // A reference into the layer's vector, good until another begin is recorded. Its last use is
    // before the long resting loop.
    const mzContactData& begun = layer->begins[0];
    // When a contact begins it has not been solved yet, so there is no impulse or approach
    // velocity to report.
    EXPECT_EQ(begun.collideVelocity, 0);
    EXPECT_EQ(begun.normalImpulse, 0);
    EXPECT_EQ(begun.tangentImpulse, 0);
    EXPECT_NEAR(begun.collidePoint.y, 0.5f, 0.02f);  // on the ground's top
    // The box's bottom edge touches with points near x = -0.5 and x = 0.5, whose mean is 0. The
    // point is in metres of the world, not in points.
    EXPECT_NEAR(begun.collidePoint.x, 0, 0.02f);     // the middle of the two points of the edge
    EXPECT_EQ(begun.bodyA, begun.fixtureA->GetBody());
    EXPECT_EQ(begun.bodyB, begun.fixtureB->GetBody());
    // Which fixture becomes A is Box2D's choice, so both orders are accepted here, and hooks
    // should not assume one.
    EXPECT_TRUE((begun.bodyA == ground->getBody() && begun.bodyB == box->getBody()) ||
                (begun.bodyA == box->getBody() && begun.bodyB == ground->getBody()));

    // The approach: once, negative, about the fall speed.
    ASSERT_EQ(layer->preSolves.size(), 1u);
    // Gravity adds 10 / 60, about 0.17 m/s, with each step, so a few steps after starting at 5 m/s
    // the speed lies between 5 and 6. The minus sign means that the bodies approach each other.
    EXPECT_LT(layer->preSolves[0].collideVelocity, -5);
    EXPECT_GT(layer->preSolves[0].collideVelocity, -6);
    // Equal although one velocity is 0 and the other below -5: the comparison identifies the pair
    // and ignores the measured values.
    EXPECT_TRUE(layer->preSolves[0] == begun);

    // Resting: no more pre-solves, post-solves every step with a pushing (positive) normal impulse.
    layer->postSolves.clear();
    for (int i = 0; i < 30; ++i) layer->iteratePhysical(1 / 60.f);
    // Pre-solve is passed on when the first contact point is new. A resting box keeps its points,
    // so 30 more frames add none.
    EXPECT_EQ(layer->preSolves.size(), 1u);
    ASSERT_FALSE(layer->postSolves.empty());
    EXPECT_GT(layer->postSolves.back().normalImpulse, 0);

    // The stored record carries all of it.
    std::vector<mzContactData>& records = layer->getContactListener()->getContactDataVec();
    // One record per touching pair gathers the results: the approach velocity stays as pre-solve
    // wrote it, while each post-solve overwrites the impulses with its own.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].collideVelocity, layer->preSolves[0].collideVelocity);
    EXPECT_EQ(records[0].normalImpulse, layer->postSolves.back().normalImpulse);
    EXPECT_EQ(records[0].tangentImpulse, layer->postSolves.back().tangentImpulse);
    EXPECT_TRUE(layer->ends.empty());
}

TEST_F(WorldLayerTest, DestroyingATouchingBodyEndsItsContactWithTheStoredRecord) {
    layer->applyWorldWithGravity(b2Vec2(0, -10), true, true);
    groundAndFallingBox(38, b2Vec2(0, -5));
    for (int i = 0; i < 20; ++i) layer->iteratePhysical(1 / 60.f);
    std::vector<mzContactData>& records = layer->getContactListener()->getContactDataVec();
    ASSERT_EQ(records.size(), 1u);
    // Copied by value, because destroying the body removes the record from the listener's vector.
    const mzContactData stored = records[0];
    ASSERT_LT(stored.collideVelocity, 0);

    box->destroy();  // outside the step, as executeCollision would
    // No further step is needed: Box2D ends a touching contact while it destroys the body, so the
    // hook has already run when destroy() returns.
    ASSERT_EQ(layer->ends.size(), 1u);
    EXPECT_TRUE(layer->ends[0] == stored);
    EXPECT_EQ(layer->ends[0].collideVelocity, stored.collideVelocity);
    EXPECT_EQ(layer->ends[0].normalImpulse, stored.normalImpulse);
    EXPECT_TRUE(records.empty());
}

// The pattern for game code: a contact hook runs while the world is locked, where Box2D refuses to
// destroy bodies, so it just notes the actor. executeCollision then does the removal between the
// steps. A begin found in the closing whole-frame step waits until the first sub-step of the next
// frame.
TEST_F(WorldLayerTest, RemovalsQueuedByAHookRunInExecuteCollision) {
    layer->applyWorldWithGravity(b2Vec2(0, -10), true, true);
    groundAndFallingBox(38, b2Vec2(0, -5));
    // Captured by reference in both hooks, which works because no step runs after the test body
    // has ended.
    std::vector<MZActor*> queued;
    layer->onBegin = [&](mzContactData& record) {
        // Inside the step: only note what has to go.
        if (b2Fixture* fixture = record.GetAnyFixtureByBodyID("larva"))
            queued.push_back(MZActor::fromBody(fixture->GetBody()));
    };
    int removedAt = -1;
    layer->onExecute = [&]() {
        for (MZActor* actor : queued) actor->destroy();
        if (!queued.empty()) removedAt = layer->executeCount;
        // Emptied at once, so that the next sub-step does not destroy the same actor again.
        queued.clear();
    };
    for (int i = 0; i < 5; ++i) layer->iteratePhysical(1 / 60.f);

    // -1 would mean that no removal took place.
    EXPECT_GT(removedAt, 0);
    EXPECT_TRUE(box->getIsDestroyed());
    EXPECT_EQ(world()->GetBodyCount(), 1);
    // The single end comes from destroying the box itself, and it also cleared the stored record
    // checked next.
    EXPECT_EQ(layer->ends.size(), 1u);
    EXPECT_TRUE(layer->getContactListener()->getContactDataVec().empty());
}

TEST_F(WorldLayerTest, AZeroTimeFrameReportsNewOverlapsWithoutMovingAnything) {
    layer->applyWorldWithGravity(b2Vec2(0, -10), true, true);
    ground = actorOf(boxDefinition("blockGround", b2_staticBody, Vec2(0, 0), Size(320, 32)));
    layer->iteratePhysical(1 / 60.f);
    // Taken after a normal frame, so that the frame of zero time can be shown to add no
    // executeCollision.
    const int executed = layer->executeCount;

    // A probe dropped onto the ground where it overlaps it.
    box = actorOf(boxDefinition("sensorBodyMove", b2_dynamicBody, Vec2(100, 10), Size(32, 32)));
    layer->iteratePhysical(0);
    // A step of zero time still looks for collisions, which is why the new overlap is reported
    // although nothing moves.
    ASSERT_EQ(layer->begins.size(), 1u);
    EXPECT_EQ(layer->executeCount, executed);
    // The box reaches from -6 to 26 points and so sits 22 points deep in the ground, yet it is not
    // pushed out: without time Box2D solves nothing. Gravity leaves the velocity at 0 for the same
    // reason.
    EXPECT_EQ(box->getBody()->GetPosition(), b2Vec2(100 / 32.f, 10 / 32.f));
    EXPECT_EQ(box->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(layer->getContactListener()->getContactDataVec().size(), 1u);

    // Moved away by its skin, the next zero-time frame ends the contact.
    box->setIsSkinControlMode(true);
    box->getActorSkin()->setPosition(Vec2(100, 200));
    layer->iteratePhysical(0);  // the body follows the skin after the step
    layer->iteratePhysical(0);  // this step finds the pair apart
    EXPECT_EQ(layer->ends.size(), 1u);
    EXPECT_TRUE(layer->getContactListener()->getContactDataVec().empty());
}

TEST_F(WorldLayerTest, SensorsBeginAndEndButAreNeverSolved) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    ground = actorOf(boxDefinition("blockGround", b2_staticBody, Vec2(0, 0), Size(320, 32)));
    MZBodyData* def = boxDefinition("sensorBodyMove", b2_dynamicBody, Vec2(0, 0), Size(32, 32));
    // Must follow the shape, because the setter changes the fixtures that are already there.
    def->setBodyAllSensor(true);
    box = actorOf(def);
    // Thirty frames, each stepping twice by 1/60 s, make one second, so the box rises 3 m and
    // leaves the 1 m of height over which the two overlap.
    box->getBody()->SetLinearVelocity(b2Vec2(0, 3));
    for (int i = 0; i < 30; ++i) layer->iteratePhysical(1 / 60.f);

    ASSERT_EQ(layer->begins.size(), 1u);
    EXPECT_EQ(layer->begins[0].collidePoint, b2Vec2(0, 0));  // a sensor pair has no manifold points
    EXPECT_NE(layer->begins[0].GetSensorFixtureByBodyID("sensor"), nullptr);
    EXPECT_TRUE(layer->preSolves.empty());
    EXPECT_TRUE(layer->postSolves.empty());
    EXPECT_EQ(layer->ends.size(), 1u);  // it rose out of the ground
}

TEST_F(WorldLayerTest, IteratePhysicalRefusesWhatBox2dCannotDo) {
    // Stands before the world is made on purpose: the call has to return quietly when there is
    // nothing to step.
    layer->iteratePhysical(1 / 60.f);  // no world yet: nothing
    layer->applyWorldWithGravity(b2Vec2(0, -10), true, true);
    groundAndFallingBox(16, b2Vec2(0, 0));
    const b2Vec2 start = box->getBody()->GetPosition();

    layer->iteratePhysical(std::numeric_limits<float>::infinity());
    layer->iteratePhysical(std::nanf(""));
    EXPECT_TRUE(logged("frame time is not finite"));
    EXPECT_EQ(box->getBody()->GetPosition(), start);
    // The bad frame times were turned away before the first sub-step, so neither the hook nor the
    // box noticed them.
    EXPECT_EQ(layer->executeCount, 0);

    // A hook that steps the world from inside the step is ignored.
    layer->onBegin = [this](mzContactData&) { layer->iteratePhysical(1 / 60.f); };
    // The overlapping pair begins in the first sub-step, and its hook calls iteratePhysical again.
    // The inner call just logs and returns, while the outer frame runs on to its end.
    layer->iteratePhysical(1 / 60.f);
    EXPECT_EQ(layer->begins.size(), 1u);
    EXPECT_TRUE(logged("iteratePhysical called while the world steps"));
}

TEST_F(WorldLayerTest, TheLayerReleasesItsListenerWhenItGoes) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    groundAndFallingBox(16, b2Vec2(0, 0));
    for (MZActor* actor : actors) {
        actor->destroy();
        actor->release();
    }
    // These actors have given back their reference already; left in the list they would be
    // released a second time in TearDown.
    actors.clear();
    // A holder of its own, so the listener can still be asked for its count after the layer has
    // gone.
    eng::RefPtr<MZContactListener> listener = layer->getContactListener();
    // Removes the pool's references to listener and layer before counting. What the count loses
    // afterwards is then the layer's share alone, and the release below is the layer's last.
    eng::AutoreleasePool::current().drain();
    const int held = listener->getReferenceCount();
    layer->release();
    layer = RecordingWorldLayer::create();  // for TearDown
    layer->retain();
    EXPECT_EQ(listener->getReferenceCount(), held - 1);
}

TEST_F(WorldLayerTest, AnActorLetGoWithoutDestroyIsGoneFromTheFrame) {
    layer->applyWorldWithGravity(b2Vec2(0, -3), true, true);
    std::vector<std::string> journal;
    JournalActor* kept = JournalActor::create("kept", &journal);
    actorOf(boxDefinition("kept", b2_dynamicBody, Vec2(0, 64), Size(32, 32)), kept);
    // Made without actorOf and not retained, so the pool stays its only holder.
    JournalActor* loose = JournalActor::create("loose", &journal);
    loose->applyBodyData(boxDefinition("loose", b2_dynamicBody, Vec2(64, 64), Size(32, 32)), world(), parent,
                         parent);
    eng::AutoreleasePool::current().drain();  // the only holder of `loose` lets go
    // The actor took its body along when it was destroyed. A body left behind would point through
    // its user data to a deleted actor, which the next frame would try to update.
    EXPECT_EQ(world()->GetBodyCount(), 1);
    layer->iteratePhysical(1 / 60.f);
    EXPECT_EQ(journal, std::vector<std::string>{"kept"});
}

TEST_F(WorldLayerTest, AnActorOutlivingTheLayerLetsGoOfTheDeletedWorld) {
    layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
    MZActor* survivor = MZActor::create();
    // Held directly and not put into the actors list, since it must outlast the layer and is
    // released by hand below.
    survivor->retain();
    survivor->applyBodyData(boxDefinition("larvaHead", b2_dynamicBody, Vec2(0, 0), Size(32, 32)), world(),
                            parent, parent);
    layer->release();
    eng::AutoreleasePool::current().drain();  // the layer and its world go
    layer = RecordingWorldLayer::create();    // for TearDown
    layer->retain();
    // The actor learned that its world was deleted and dropped the body pointer, so its own end
    // does not try to remove a body that no longer exists.
    EXPECT_EQ(survivor->getBody(), nullptr);
    survivor->release();  // touches no deleted world
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// The listener on its own, fed a real contact of a world.
class ContactListenerTest : public physics_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Two boxes of 1 m centred 0.5 m apart, so they overlap by half a metre and touch from the
        // first step on.
        for (float x : {0.f, 0.5f}) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(x, 0);
            b2Body* body = world->CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.5f, 0.5f);
            body->CreateFixture(&shape, 1);
        }
        // The world reports to nobody: the tests call the listener's methods by hand with this
        // real contact, and thereby control which events come and in which order.
        world->SetContactListener(nullptr);
        // Zero time is enough to create the contact and compute its manifold, and it leaves the
        // boxes where they are.
        world->Step(0, 8, 3);  // finds and updates the overlapping pair
        contact = world->GetContactList();
        ASSERT_NE(contact, nullptr);
        ASSERT_TRUE(contact->IsTouching());
        // Held by the pool until TearDown. The callbacks below capture the fixture, which lives at
        // least that long.
        listener = MZContactListener::create();
        // The first begin callback changes its copy; the second must not see the change.
        listener->addBeginListener([this](mzContactData& r) {
            journal.push_back("begin");
            r.normalImpulse = 99;
        });
        listener->addBeginListener(
            [this](mzContactData& r) { journal.push_back(r.normalImpulse == 99 ? "seen" : "begin2"); });
        listener->addPreSolveListener([this](mzContactData&) { journal.push_back("pre"); });
        listener->addPostSolveListener([this](mzContactData&) { journal.push_back("post"); });
        listener->addEndListener([this](mzContactData&) { journal.push_back("end"); });
    }

    b2Contact* contact = nullptr;
    MZContactListener* listener = nullptr;
    std::vector<std::string> journal;
};

// BeginContact is what creates a record; the other three events look it up and do nothing without
// it. That covers contacts which were already touching when the listener was attached.
TEST_F(ContactListenerTest, EventsForAPairWithoutRecordCallNothing) {
    b2ContactImpulse impulse{};
    impulse.count = 1;
    listener->PostSolve(contact, &impulse);
    listener->EndContact(contact);
    b2Manifold empty{};
    listener->PreSolve(contact, &empty);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(listener->getContactDataVec().empty());
}

TEST_F(ContactListenerTest, BeginCallbacksGetCopiesAndRecordsFollowTheOrderOfBeginning) {
    listener->BeginContact(contact);
    // "begin2" and not "seen" shows that the second callback got a fresh copy without the 99
    // written by the first.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "begin2"}));
    ASSERT_EQ(listener->getContactDataVec().size(), 1u);
    EXPECT_EQ(listener->getContactDataVec()[0].normalImpulse, 0);  // the callback's change is not kept
    EXPECT_EQ(listener->getContactDataVec()[0].fixtureA, contact->GetFixtureA());
    EXPECT_EQ(listener->getContactDataVec()[0].fixtureB, contact->GetFixtureB());

    // A pre-solve whose first point is not new has no approach velocity: nothing happens.
    listener->PreSolve(contact, contact->GetManifold());
    // The contact's own manifold was passed as the old one, so its points count as known. The
    // journal still has just the two begin entries.
    EXPECT_EQ(journal.size(), 2u);
    listener->EndContact(contact);
    EXPECT_EQ(journal.back(), "end");
    EXPECT_TRUE(listener->getContactDataVec().empty());
}

// Input and expectation of one post-solve: count says how many entries of the two arrays are
// valid, and normal and tangent are the values the record should hold.
struct ImpulseCase {
    const char* name;
    int count;
    float normals[2];
    float tangents[2];
    float normal;
    float tangent;
};

void PrintTo(const ImpulseCase& c, std::ostream* os) {
    *os << c.name;
}

class ImpulseTest : public ContactListenerTest, public ::testing::WithParamInterface<ImpulseCase> {};

// The normal and the tangent impulse are picked separately, by size without sign. In
// "SecondLarger" the normal -4 comes from the second point, but the tangent 0.5 from the first.
// Equal sizes go to the second point: 2 and -2 give -2.
TEST_P(ImpulseTest, TheLargerMagnitudeWinsWithItsSign) {
    const ImpulseCase& c = GetParam();
    // Creates the record; without it PostSolve would do nothing.
    listener->BeginContact(contact);
    b2ContactImpulse impulse{};
    impulse.count = c.count;
    // Both slots are filled even when count is 1, so reading past count would show:
    // "OnePointTakesTheFirst" would give 9 and 7 instead of 5 and -1.
    for (int i = 0; i < 2; ++i) {
        impulse.normalImpulses[i] = c.normals[i];
        impulse.tangentImpulses[i] = c.tangents[i];
    }
    listener->PostSolve(contact, &impulse);
    ASSERT_EQ(journal.back(), "post");
    EXPECT_EQ(listener->getContactDataVec()[0].normalImpulse, c.normal);
    EXPECT_EQ(listener->getContactDataVec()[0].tangentImpulse, c.tangent);
}

INSTANTIATE_TEST_SUITE_P(Impulses, ImpulseTest,
                         ::testing::Values(ImpulseCase{"NegativeLarger", 2, {-3, 2}, {2, -2}, -3, -2},
                                           ImpulseCase{"SecondLarger", 2, {1, -4}, {0.5f, 0.25f}, -4, 0.5f},
                                           ImpulseCase{"TieTakesTheSecond", 2, {2, -2}, {-1, 1}, -2, 1},
                                           ImpulseCase{"OnePointTakesTheFirst", 1, {5, 9}, {-1, 7}, 5, -1}),
                         [](const ::testing::TestParamInfo<ImpulseCase>& info) { return info.param.name; });

// The record queries, on actors of a real world.
class ContactQueryTest : public physics_test::StageTest {
protected:
    // Makes an actor with a single box fixture, so the head of the body's fixture list is that
    // fixture. The bodies all sit at the origin, which does no harm as these tests do not step the
    // world.
    b2Fixture* fixtureOf(const std::string& id, bool sensor = false) {
        MZBodyData* def = MZBodyData::create();
        def->setBodyID(id);
        def->setShapeAsBox(Size(32, 32));
        def->setBodyAllSensor(sensor);
        MZActor* actor = MZActor::create();
        actor->applyBodyData(def, world.get(), parent, parent);
        actor->retain();
        held.push_back(actor);
        return actor->getBody()->GetFixtureList();
    }
    // A body that has no user data and thus no actor and no ID. The world owns it and removes it
    // with itself.
    b2Fixture* plainFixture() {
        b2BodyDef def;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        return body->CreateFixture(&shape, 1);
    }
    // Builds a record without a collision. The bodies are taken from the fixtures, which keeps the
    // rule that bodyA and bodyB belong to fixtureA and fixtureB.
    static mzContactData pair(b2Fixture* a, b2Fixture* b) {
        mzContactData record;
        record.fixtureA = a;
        record.fixtureB = b;
        record.bodyA = a->GetBody();
        record.bodyB = b->GetBody();
        return record;
    }
    // The actors go before the base TearDown, which releases their parent node and deletes the
    // world.
    void TearDown() override {
        for (MZActor* actor : held) {
            actor->destroy();
            actor->release();
        }
        StageTest::TearDown();
    }
    std::vector<MZActor*> held;
};

// A query compares the beginning of the actor's ID with the given text, looks at fixtureA before
// fixtureB and returns null when neither fits.
TEST_F(ContactQueryTest, PrefixQueriesFindTheFixtureOfTheMatchingActor) {
    b2Fixture* finish = fixtureOf("blockFinish");
    b2Fixture* dynamic = fixtureOf("blockDynamic01");
    b2Fixture* head = fixtureOf("larvaHead");
    b2Fixture* sensor = fixtureOf("sensorBodyMove", true);
    b2Fixture* plain = plainFixture();

    const mzContactData blocks = pair(finish, dynamic);
    EXPECT_EQ(blocks.GetAnyFixtureByBodyID("block"), finish);  // both match: fixtureA
    EXPECT_EQ(blocks.GetAnyFixtureByBodyID("blockDynamic"), dynamic);
    EXPECT_EQ(blocks.GetOtherFixtureByBodyID("blockDynamic"), finish);
    // Both IDs begin with "block", so fixtureA counts as the match and the other one is fixtureB.
    EXPECT_EQ(blocks.GetOtherFixtureByBodyID("block"), dynamic);
    EXPECT_EQ(blocks.GetAnyFixtureByBodyID("larva"), nullptr);
    // Without a match there is no "other" fixture either, so the result is null and not one of the
    // two.
    EXPECT_EQ(blocks.GetOtherFixtureByBodyID("larva"), nullptr);
    EXPECT_EQ(blocks.GetAnyFixtureByBodyID(""), finish);  // the empty text matches every actor

    const mzContactData withPlain = pair(plain, head);
    EXPECT_EQ(withPlain.GetAnyFixtureByBodyID(""), head);  // a body without user data never matches
    // The returned partner may be a body without an actor, so callers must not assume that it has
    // an ID.
    EXPECT_EQ(withPlain.GetOtherFixtureByBodyID("larvaHead"), plain);
    EXPECT_EQ(withPlain.GetAnyFixtureByBody(plain->GetBody()), plain);
    EXPECT_EQ(withPlain.GetAnyFixtureByBody(head->GetBody()), head);
    EXPECT_EQ(withPlain.GetAnyFixtureByBody(finish->GetBody()), nullptr);

    const mzContactData probe = pair(head, sensor);
    EXPECT_EQ(probe.GetSensorFixtureByBodyID("sensor"), sensor);
    // "sensor" finds its fixture, but that one is a sensor, so the query for solid fixtures
    // returns null.
    EXPECT_EQ(probe.GetNoneSensorFixtureByBodyID("sensor"), nullptr);
    EXPECT_EQ(probe.GetNoneSensorFixtureByBodyID("larva"), head);
    // The first match decides: the empty text finds the head, which is no sensor, although the other
    // fixture is one.
    EXPECT_EQ(probe.GetSensorFixtureByBodyID(""), nullptr);

    // One fitting prefix is enough: "spike" finds nothing, but "blockFin" begins "blockFinish". An
    // empty list has nothing to fit and gives false, unlike the empty text.
    EXPECT_TRUE(blocks.IsAnyFixtureByBodyIDVec({"spike", "blockFin"}));
    EXPECT_FALSE(blocks.IsAnyFixtureByBodyIDVec({"spike", "larva"}));
    EXPECT_FALSE(blocks.IsAnyFixtureByBodyIDVec({}));

    EXPECT_TRUE(pair(finish, dynamic) == blocks);
    // The order counts: the same two fixtures the other way round are a different record.
    EXPECT_FALSE(pair(dynamic, finish) == blocks);
}

}  // namespace
