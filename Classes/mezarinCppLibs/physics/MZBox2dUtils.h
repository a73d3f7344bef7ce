#pragma once
// Box2D helpers of the physics layer: building fixtures from definitions and body-wide changes.
//
// Where a function takes a value and a body, the value comes first. Positions in definitions are points and
// become metres here; forces are handed to Box2D unscaled.
//
// Box2D checks its shapes with assertions that end the process, so the builders refuse what it would refuse
// and log a line instead: a polygon without 3 to 8 vertices spanning an area, a box without area, a circle
// with a negative radius, an edge shorter than Box2D's linear slop, a value that is not finite.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "mezarinCppLibs/physics/MZFixtureData.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"
#include "mezarinCppLibs/physics/MZShapeData.h"

class MZBox2dUtils {
public:
    MZBox2dUtils() = delete;

    /// Creates the fixtures of the body from the definitions, in order. An edge chain of n points gives
    /// n - 1 fixtures; a polygon, circle or box one; any other shape type none. Built fixtures carry no
    /// user data. Nothing happens without a body or while its world is stepping.
    static void applyFixtureDataVec(const eng::RefVector<MZFixtureData>& fixtures, b2Body* body);

    /// The points of an edge chain in points: anchors as they are, each control point expanded into the
    /// quadratic Bezier curve of five segments from the point before it to the point after it.
    static std::vector<eng::Vec2> getPointVecFromShapeDataVec(const eng::RefVector<MZShapeData>& shapes);

    /// Whether Box2D's polygon builder accepts these vertices (metres): it welds points closer than half
    /// the linear slop, needs 3 to 8 of them and a convex hull of positive area, and asserts otherwise.
    static bool isBuildablePolygon(const std::vector<b2Vec2>& vertices);

    /// Replaces category and mask bits (low 16 bits) on every fixture of the body; group indexes stay.
    static void setCollisionFilter(b2Body* body, int32_t category, int32_t mask);
    /// Sets the density of every fixture that is not a sensor, then recomputes the body's mass.
    static void setBodyDensity(float density, b2Body* body);
    /// Sets the sensor flag of every fixture of the body.
    static void setBodySensor(bool flag, b2Body* body);

    /// Applies the force, turned clockwise by `angle` degrees, at the body's centre of mass, waking it.
    static void applyForce(b2Vec2 force, b2Body* body, float angle);
    /// Applies the force, turned clockwise by `angle` degrees, at a world point (metres), waking the body.
    static void applyForce(b2Vec2 force, b2Body* body, float angle, b2Vec2 point);

    /// The body's mass in kilograms (0 without a body).
    static float getBodyMass(b2Body* body);
    /// The number of joints attached to the body.
    static int getJointCount(b2Body* body);
    /// The body's mass plus the mass of the body at the other end of each of its joints.
    static float getConnectedBodyMass(b2Body* body);
    /// The force that cancels the world's gravity on the body: -gravity x mass.
    static b2Vec2 getForceForGravityFree(b2Body* body);
    /// Whether a fixture of the body contains the world point (metres).
    static bool getIsPointInBody(b2Vec2 point, b2Body* body);
};
