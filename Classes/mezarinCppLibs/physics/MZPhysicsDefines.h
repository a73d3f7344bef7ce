#pragma once
// Units shared by everything that talks to Box2D.
//
// Engine positions are points of the design resolution; Box2D works in metres. Every position, size,
// radius, length and translation crosses that border through PIXELS_PER_METRE; forces and torques are
// handed to Box2D as they are.

/// Points per Box2D metre.
constexpr float PIXELS_PER_METRE = 32.0f;

/// The pi of every degree/radian conversion of the physics layer (single precision).
constexpr float MZ_PHYSICS_PI = 3.1415927f;

/// Degrees (counter-clockwise) to Box2D radians (counter-clockwise).
constexpr float mzDegreesToRadians(float degrees) {
    return degrees * MZ_PHYSICS_PI / 180.0f;
}

/// Box2D radians to degrees.
constexpr float mzRadiansToDegrees(float radians) {
    return radians * 180.0f / MZ_PHYSICS_PI;
}
