#include "mezarinCppLibs/physics/MZWorldLayer.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "mezarinCppLibs/physics/MZActor.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

MZWorldLayer::~MZWorldLayer() {
    // Actors still holding bodies of the world let go of them: an actor released after the world would
    // otherwise take its body out of a deleted world.
    if (world) {
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            if (MZActor* actor = MZActor::fromBody(body)) actor->detachFromWorld();
        }
    }
    // The listener goes first: deleting the world ends no contacts through it.
    if (world) world->SetContactListener(nullptr);
    if (world) world->SetDestructionListener(nullptr);
    contactListener = nullptr;
    if (world) world->SetDebugDraw(nullptr);
    debugDraw.reset();
    world.reset();
}

bool MZWorldLayer::init() {
    if (!MZLayer::init()) return false;
    velocityIterations = 8;
    positionIterations = 3;
    return true;
}

void MZWorldLayer::applyWorldWithGravity(b2Vec2 gravity, bool allowSleep, bool useContactListener) {
    if (world) {
        // Actors hold bodies of the first world; replacing it would leave them pointing at freed memory.
        eng::log("MZWorldLayer: the layer already has a world; a second one is not made");
        return;
    }
    world = std::make_unique<b2World>(gravity);
    world->SetAllowSleeping(allowSleep);
    world->SetAutoClearForces(false);
    world->SetContinuousPhysics(true);
    world->SetDestructionListener(&jointListener);

    if (useContactListener) {
        contactListener = MZContactListener::create();
        // Through the virtual hooks, so that a derived layer's overrides run.
        contactListener->addBeginListener([this](mzContactData& record) { listenerBeginCollision(record); });
        contactListener->addEndListener([this](mzContactData& record) { listenerEndCollision(record); });
        contactListener->addPreSolveListener(
            [this](mzContactData& record) { listenerPreSolveCollision(record); });
        contactListener->addPostSolveListener(
            [this](mzContactData& record) { listenerPostSolveCollision(record); });
        world->SetContactListener(contactListener.get());
    }

    schedule([this](float dt) { iteratePhysical(dt); }, ITERATE_KEY);
}

void MZWorldLayer::applyWorldDebuging() {
    if (!debugDraw) debugDraw = std::make_unique<MZDebugDraw>(PIXELS_PER_METRE);
    debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    if (world) world->SetDebugDraw(debugDraw.get());
}

void MZWorldLayer::listenerBeginCollision(mzContactData& record) {
    (void)record;
}

void MZWorldLayer::listenerEndCollision(mzContactData& record) {
    (void)record;
}

void MZWorldLayer::listenerPreSolveCollision(mzContactData& record) {
    (void)record;
}

void MZWorldLayer::listenerPostSolveCollision(mzContactData& record) {
    (void)record;
}

void MZWorldLayer::executeCollision() {}

void MZWorldLayer::JointListener::SayGoodbye(b2Joint* joint) {
    MZActor::forgetJointAtBothEnds(joint);
}

void MZWorldLayer::JointListener::SayGoodbye(b2Fixture* /*fixture*/) {}

void MZWorldLayer::stepWorld(float timeStep) {
    world->Step(timeStep, velocityIterations, positionIterations);
}

void MZWorldLayer::iteratePhysical(float dt) {
    if (!world) return;
    if (!std::isfinite(dt)) {
        // An endless frame would run the whole-frame step into positions Box2D stops the process on.
        eng::log("MZWorldLayer: frame time is not finite; the world is not stepped");
        return;
    }
    if (world->IsLocked()) {
        // Called from a contact hook: Box2D cannot step a world from inside its own step.
        eng::log("MZWorldLayer: iteratePhysical called while the world steps; ignored");
        return;
    }
    float rest = dt;
    int count = 0;
    while (rest > 0 && count < MAX_SUB_STEP_COUNT) {
        float step = rest < MAX_SUB_STEP ? rest : MAX_SUB_STEP;
        rest -= step;
        if (rest < MIN_SUB_STEP) {
            step += rest;
            rest = 0;
        }
        stepWorld(step);
        ++count;
        executeCollision();
    }
    // The whole frame time once more: a frame of dt seconds moves the world by the sub-steps plus dt.
    // With dt 0 this step only finds and updates contacts, moving nothing.
    stepWorld(dt);
    world->ClearForces();
    updateActors();
}

void MZWorldLayer::updateActors() {
    // The actors are gathered first and held while they update, so that an update which hides a body or
    // releases an actor cannot pull the body list or an actor out from under the loop. The gathering
    // buffer is borrowed from the layer, so a nested frame (an update that steps the world) gets its own.
    std::vector<MZActor*> actors = std::move(actorScratch);
    actors.clear();
    // A static body's update changes nothing unless its skin leads it (skin-control mode): its pictures
    // were placed when it was made and it never sleeps or wakes. Levels are mostly static blocks.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        MZActor* actor = MZActor::fromBody(body);
        if (!actor) continue;
        if (actor->getBodyType() == b2_staticBody && !actor->getIsSkinControlMode()) continue;
        actor->retain();
        actors.push_back(actor);
    }
    for (MZActor* actor : actors) {
        if (!actor->getIsDestroyed()) actor->update();
    }
    for (MZActor* actor : actors) actor->release();
    actors.clear();
    actorScratch = std::move(actors);
}

void MZWorldLayer::draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld) {
    MZLayer::draw(renderer, toWorld);
    if (debugDraw && world) debugDraw->drawFrame(world.get(), renderer, toWorld);
}
