/*
 * Finds which side of a touching pair belongs to a body or to an actor identifier prefix. The
 * prefix queries all rest on bodyHasIDPrefix and try bodyA first, so the A side decides when both
 * match.
 */
#include "mezarinCppLibs/physics/mzContactData.h"

#include "mezarinCppLibs/physics/MZActor.h"

bool mzContactData::bodyHasIDPrefix(const b2Body* body, const std::string& prefix) {
    const MZActor* actor = MZActor::fromBody(body);
    if (!actor) return false;
    // Compares at most prefix.size() characters: "bomb" matches "bomb12" but not "bo", and an
    // empty prefix matches any actor.
    return actor->getBodyID().compare(0, prefix.size(), prefix) == 0;
}

b2Fixture* mzContactData::GetAnyFixtureByBody(const b2Body* body) const {
    if (body == bodyA) return fixtureA;
    if (body == bodyB) return fixtureB;
    return nullptr;
}

b2Fixture* mzContactData::GetAnyFixtureByBodyID(const std::string& prefix) const {
    if (bodyHasIDPrefix(bodyA, prefix)) return fixtureA;
    if (bodyHasIDPrefix(bodyB, prefix)) return fixtureB;
    return nullptr;
}

b2Fixture* mzContactData::GetOtherFixtureByBodyID(const std::string& prefix) const {
    if (bodyHasIDPrefix(bodyA, prefix)) return fixtureB;
    if (bodyHasIDPrefix(bodyB, prefix)) return fixtureA;
    return nullptr;
}

b2Fixture* mzContactData::GetSensorFixtureByBodyID(const std::string& prefix) const {
    b2Fixture* fixture = GetAnyFixtureByBodyID(prefix);
    // Only the first match is tested: if both bodies match and fixtureA is solid, the result is
    // null even when fixtureB is a sensor.
    return fixture && fixture->IsSensor() ? fixture : nullptr;
}

b2Fixture* mzContactData::GetNoneSensorFixtureByBodyID(const std::string& prefix) const {
    b2Fixture* fixture = GetAnyFixtureByBodyID(prefix);
    return fixture && !fixture->IsSensor() ? fixture : nullptr;
}

bool mzContactData::IsAnyFixtureByBodyIDVec(const std::vector<std::string>& prefixes) const {
    for (const std::string& prefix : prefixes)
        if (GetAnyFixtureByBodyID(prefix)) return true;
    return false;
}
