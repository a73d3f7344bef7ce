#pragma once
// A screen layer that owns one Box2D world and steps it every frame.
//
// A derived layer initialises, then calls applyWorldWithGravity; from then on iteratePhysical runs every
// frame with the frame's time while the layer is running and not paused. The frame is cut into sub-steps
// of at most 1/60 s (at most 25 of them; a remainder under 1/600 s is merged into the last one), each
// followed by the executeCollision hook, then the world is stepped once more with the whole frame time,
// forces are cleared, and every actor of the world gets its per-step update.
//
// Contact events reach the four listener hooks from inside b2World::Step, while the world is locked: the
// hooks only record what happened, and work that creates or destroys bodies or joints belongs in
// executeCollision, which runs after every sub-step outside the step.
//
// A joint Box2D destroys with a body it joins is forgotten by the actors of its bodies first
// (MZActor::forgetJoint), so that none of them destroys it again. The world is deleted with the layer, with
// every body and joint still in it.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "display/MZLayer.h"
#include "engine/core/RefPtr.h"
#include "mezarinCppLibs/physics/MZContactListener.h"
#include "mezarinCppLibs/physics/MZDebugDraw.h"
#include "mezarinCppLibs/physics/mzContactData.h"

class MZActor;

class MZWorldLayer : public MZLayer {
public:
    /// The longest sub-step, in seconds.
    static constexpr float MAX_SUB_STEP = 1.0f / 60.0f;
    /// A remainder shorter than this is merged into the sub-step before it, never stepped alone.
    static constexpr float MIN_SUB_STEP = 1.0f / 600.0f;
    /// The most sub-steps of one frame.
    static constexpr int MAX_SUB_STEP_COUNT = 25;
    /// Key of the per-frame timer that steps the world.
    static constexpr const char* ITERATE_KEY = "MZWorldLayer::iteratePhysical";

    /// Releases the contact listener, deletes the debug drawer and the world.
    ~MZWorldLayer() override;

    /// Makes the world with `gravity` (m/s^2), sleeping as asked, forces cleared by the layer and
    /// continuous physics on; with `useContactListener` the contact events reach the listener hooks. Then
    /// schedules iteratePhysical every frame. A layer makes one world: a second call is refused (logged).
    virtual void applyWorldWithGravity(b2Vec2 gravity, bool allowSleep, bool useContactListener);
    /// Paints the world's shapes and joints over the layer at 32 points per metre.
    virtual void applyWorldDebuging();
    /// A contact began (inside the step); empty here.
    virtual void listenerBeginCollision(mzContactData& record);
    /// A contact ended (inside the step, or when a touching body is destroyed); empty here.
    virtual void listenerEndCollision(mzContactData& record);
    /// A new contact point appeared with an approach velocity (inside the step); empty here.
    virtual void listenerPreSolveCollision(mzContactData& record);
    /// The solver's impulses of a touching pair (inside the step); empty here.
    virtual void listenerPostSolveCollision(mzContactData& record);
    /// Runs after every sub-step, outside Box2D's step: the place for changes to the world; empty here.
    virtual void executeCollision();
    /// The frame's physics: sub-steps, the whole-frame step, force clearing and the actors' updates.
    virtual void iteratePhysical(float dt);

    /// The layer's world, or null before applyWorldWithGravity.
    b2World* getWorld() const { return world.get(); }
    /// The contact listener, or null when the world was made without one.
    MZContactListener* getContactListener() const { return contactListener.get(); }
    /// The debug drawer, or null when debug drawing is off.
    MZDebugDraw* getDebugDraw() const { return debugDraw.get(); }

    /// The layer base's initialisation, then 8 velocity and 3 position iterations.
    bool init() override;
    /// The layer draws as any layer, then the world's debug drawing when it is on.
    void draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld) override;

protected:
    MZWorldLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// One b2World::Step with the layer's iterations.
    void stepWorld(float timeStep);
    /// The per-step update of every actor, in Box2D's body order (newest first).
    void updateActors();

    int32_t velocityIterations = 0;
    int32_t positionIterations = 0;
    eng::RefPtr<MZContactListener> contactListener;
    std::unique_ptr<b2World> world;
    std::unique_ptr<MZDebugDraw> debugDraw;

private:
    // Tells the actors of a joint's bodies that Box2D destroys it with one of them.
    class JointListener : public b2DestructionListener {
    public:
        void SayGoodbye(b2Joint* joint) override;
        void SayGoodbye(b2Fixture* fixture) override;
    };

    std::vector<MZActor*> actorScratch;
    JointListener jointListener;
};
