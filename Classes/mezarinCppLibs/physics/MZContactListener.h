#pragma once
// The world's contact listener: one record for every touching fixture pair, and lists of callbacks for
// the beginning and end of a contact, for a pre-solve in which a new contact point appeared and for every
// post-solve.
//
// Box2D calls begin and end for sensors too, pre-solve and post-solve only for touching pairs that are not
// sensors (post-solve only when the step moves bodies). Inside b2World::Step the world is locked, so
// callbacks only record what happened; end also comes outside a step when a touching body or fixture is
// destroyed or switched off.
#include <box2d/box2d.h>

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "mezarinCppLibs/physics/mzContactData.h"

class MZContactListener : public eng::Ref, public b2ContactListener {
public:
    using Callback = std::function<void(mzContactData&)>;

    /// A new autoreleased listener without callbacks or records, or null.
    static MZContactListener* create();

    /// Clears the callbacks and the records.
    ~MZContactListener() override;

    /// The records, one per touching pair, in the order the contacts began; the list itself.
    virtual std::vector<mzContactData>& getContactDataVec() { return contactDataVec; }
    /// Appends a callback for a beginning contact; it gets a copy of the new record.
    virtual void addBeginListener(Callback callback);
    /// Appends a callback for an ending contact; it gets the record just before it is removed.
    virtual void addEndListener(Callback callback);
    /// Appends a callback for a pre-solve with a new contact point; it gets the stored record.
    virtual void addPreSolveListener(Callback callback);
    /// Appends a callback for every post-solve; it gets the stored record.
    virtual void addPostSolveListener(Callback callback);

    /// A new record with the contact point, velocity and impulses 0; then the begin callbacks.
    void BeginContact(b2Contact* contact) override;
    /// The end callbacks with the pair's record, which is then removed. No record, no callbacks.
    void EndContact(b2Contact* contact) override;
    /// When a contact point appeared with a non-zero approach velocity: the record gets velocity and
    /// point, then the pre-solve callbacks.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// The record gets the larger-magnitude normal and tangent impulses, then the post-solve callbacks.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// Always succeeds.
    virtual bool init();

    /// The contact point: the first world-manifold point, the midpoint of two; (0, 0) without points
    /// (a sensor pair).
    static b2Vec2 getContactPoint(b2Contact* contact);
    /// The approach velocity when the contact's first point is new in this update, else 0.
    static float getApproachVelocity(b2Contact* contact, const b2Manifold* oldManifold);

protected:
    MZContactListener() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// The stored record of the contact's fixture pair, or null.
    mzContactData* findRecord(const b2Contact* contact);

    std::vector<Callback> beginListeners;
    std::vector<Callback> endListeners;
    std::vector<Callback> preSolveListeners;
    std::vector<Callback> postSolveListeners;
    std::vector<mzContactData> contactDataVec;
};
