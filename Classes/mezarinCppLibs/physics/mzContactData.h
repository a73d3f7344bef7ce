#pragma once
// The record of one touching fixture pair, kept by the contact listener from the contact's beginning to
// its end and handed to the world layer's contact hooks.
//
// The queries answer what the contact rules ask: which fixture of the pair belongs to a body, or to an
// actor whose body identifier begins with a text. A body's identifier is that of the actor in its user
// data; a body without user data has none and never matches.
#include <box2d/box2d.h>

#include <string>
#include <vector>

struct mzContactData {
    /// Contact point in world metres.
    b2Vec2 collidePoint = b2Vec2_zero;
    /// Approach velocity along the normal when a contact point appeared (m/s, negative while the bodies
    /// approach); 0 until then.
    float collideVelocity = 0;
    /// Normal impulse of the last post-solve, signed; 0 until then.
    float normalImpulse = 0;
    /// Tangent impulse of the last post-solve, signed; 0 until then.
    float tangentImpulse = 0;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;

    /// Two records are the same pair when both fixtures are the same.
    bool operator==(const mzContactData& other) const {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }

    /// fixtureA when `body` is bodyA, else fixtureB when it is bodyB, else null.
    b2Fixture* GetAnyFixtureByBody(const b2Body* body) const;
    /// fixtureA when bodyA's identifier begins with `prefix`, else fixtureB when bodyB's does, else null.
    b2Fixture* GetAnyFixtureByBodyID(const std::string& prefix) const;
    /// The fixture of the other body: fixtureB when bodyA's identifier begins with `prefix`, else fixtureA
    /// when bodyB's does, else null.
    b2Fixture* GetOtherFixtureByBodyID(const std::string& prefix) const;
    /// The fixture GetAnyFixtureByBodyID gives, when it is a sensor; else null.
    b2Fixture* GetSensorFixtureByBodyID(const std::string& prefix) const;
    /// The fixture GetAnyFixtureByBodyID gives, when it is not a sensor; else null.
    b2Fixture* GetNoneSensorFixtureByBodyID(const std::string& prefix) const;
    /// Whether GetAnyFixtureByBodyID finds a fixture for one of the prefixes (tried in order).
    bool IsAnyFixtureByBodyIDVec(const std::vector<std::string>& prefixes) const;

    /// Whether the actor in the body's user data has a body identifier beginning with `prefix`.
    static bool bodyHasIDPrefix(const b2Body* body, const std::string& prefix);
};
