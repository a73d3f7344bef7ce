/*
 * Turns Box2D's contact events into a list of records keyed by fixture pair and hands them to
 * registered callbacks. BeginContact appends a record, PreSolve and PostSolve find it again by its
 * two fixtures and update it in place, and EndContact takes it out. Pre-solve and post-solve
 * callbacks receive a reference into the list, so the list must not grow or shrink while they run.
 */
#include "mezarinCppLibs/physics/MZContactListener.h"

#include <cmath>

MZContactListener* MZContactListener::create() {
    return eng::createAutoreleased<MZContactListener>();
}

MZContactListener::~MZContactListener() {
    beginListeners.clear();
    endListeners.clear();
    preSolveListeners.clear();
    postSolveListeners.clear();
    contactDataVec.clear();
}

bool MZContactListener::init() {
    return true;
}

void MZContactListener::addBeginListener(Callback callback) {
    beginListeners.push_back(std::move(callback));
}

void MZContactListener::addEndListener(Callback callback) {
    endListeners.push_back(std::move(callback));
}

void MZContactListener::addPreSolveListener(Callback callback) {
    preSolveListeners.push_back(std::move(callback));
}

void MZContactListener::addPostSolveListener(Callback callback) {
    postSolveListeners.push_back(std::move(callback));
}

// The manifold's own points are in local coordinates, so the count is read there and the positions
// come from the world manifold, in metres. Points (1, 0) and (3, 0) give (2, 0).
b2Vec2 MZContactListener::getContactPoint(b2Contact* contact) {
    const int count = contact->GetManifold()->pointCount;
    if (count <= 0) return b2Vec2_zero;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const b2Vec2 p0 = manifold.points[0];
    if (count == 1) return p0;
    const b2Vec2 p1 = manifold.points[1];
    return p0 + 0.5f * (p1 - p0);
}

// The result is signed: Box2D's normal points from fixture A to fixture B, so a closing pair gives
// a negative value. With A at rest, normal (0, 1) and B moving at (0, -3), it is -3.
float MZContactListener::getApproachVelocity(b2Contact* contact, const b2Manifold* oldManifold) {
    const b2Manifold* manifold = contact->GetManifold();
    if (!oldManifold || manifold->pointCount <= 0) return 0;
    b2PointState oldStates[b2_maxManifoldPoints];
    b2PointState newStates[b2_maxManifoldPoints];
    b2GetPointStates(oldStates, newStates, oldManifold, manifold);
    // Only the first point counts: a second point joining a persisting first one still gives 0.
    if (newStates[0] != b2_addState) return 0;
    b2WorldManifold worldManifold;
    contact->GetWorldManifold(&worldManifold);
    const b2Vec2 point = worldManifold.points[0];
    const b2Vec2 vA = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(point);
    const b2Vec2 vB = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(point);
    return b2Dot(vB - vA, worldManifold.normal);
}

// Fixture order matters, which works because a contact keeps its A and B for life. The pointer
// holds only until the list next changes.
mzContactData* MZContactListener::findRecord(const b2Contact* contact) {
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    for (mzContactData& record : contactDataVec)
        if (record.fixtureA == a && record.fixtureB == b) return &record;
    return nullptr;
}

void MZContactListener::BeginContact(b2Contact* contact) {
    mzContactData record;
    record.collidePoint = getContactPoint(contact);
    record.fixtureA = contact->GetFixtureA();
    record.fixtureB = contact->GetFixtureB();
    record.bodyA = record.fixtureA->GetBody();
    record.bodyB = record.fixtureB->GetBody();
    contactDataVec.push_back(record);
    // Each callback gets its own copy: what one changes is neither kept nor seen by the next.
    for (const Callback& callback : beginListeners) {
        mzContactData copy = record;
        callback(copy);
    }
}

void MZContactListener::EndContact(b2Contact* contact) {
    mzContactData* stored = findRecord(contact);
    if (!stored) return;
    // The callbacks work on the record taken out of the list's storage: an end hook may destroy another
    // touching body (outside a step), whose own end removes its record and moves the list under us.
    mzContactData record = *stored;
    for (const Callback& callback : endListeners) callback(record);
    // Searched afresh, since the callbacks may have shifted the list and left `stored` dangling.
    for (auto it = contactDataVec.begin(); it != contactDataVec.end(); ++it) {
        if (*it == record) {
            contactDataVec.erase(it);
            break;
        }
    }
}

void MZContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    const float velocity = getApproachVelocity(contact, oldManifold);
    // Zero stands both for no new point and for no motion along the normal; either way the record
    // keeps its earlier values.
    if (velocity == 0) return;
    mzContactData* record = findRecord(contact);
    if (!record) return;
    record->collideVelocity = velocity;
    record->collidePoint = getContactPoint(contact);
    for (const Callback& callback : preSolveListeners) callback(*record);
}

void MZContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    mzContactData* record = findRecord(contact);
    if (!record || !impulse || impulse->count <= 0) return;
    float normal = impulse->normalImpulses[0];
    float tangent = impulse->tangentImpulses[0];
    if (impulse->count >= 2) {
        // The larger magnitude wins, the second point on a tie; the sign is kept.
        const float n1 = impulse->normalImpulses[1], t1 = impulse->tangentImpulses[1];
        // The negated test lets the second point win ties: 3 and -3 give -3, while 5 and -2 keep
        // 5.
        if (!(std::fabs(normal) > std::fabs(n1))) normal = n1;
        if (!(std::fabs(tangent) > std::fabs(t1))) tangent = t1;
    }
    record->normalImpulse = normal;
    record->tangentImpulse = tangent;
    for (const Callback& callback : postSolveListeners) callback(*record);
}
