#pragma once
// The values a body definition may hold so that Box2D can build it and the playing field can show it.
//
// Box2D (with its asserts on) stops the process on a body whose mass or rotational inertia it cannot
// compute, and a world with a body thousands of times larger or denser than the level's own spreads
// non-numbers through every contact. These limits keep every body within what the game's levels use, with a
// wide margin: the playing field is at most about 600 by 400 points, a block 33 points wide, a larva part a
// few points. The body file reader and the body generator refuse a body outside them; the values are plain
// numbers so that the generator can use them without the physics library.
#include <cmath>

namespace mzlimits {

/// The most fixtures of one body (each chain link counts as one): more overflow Box2D's pair buffer
/// long before a level could use them.
constexpr int MAX_FIXTURES = 64;
/// The most pieces of the bomb's debris: a burst of more would overflow the pair buffer as well.
constexpr int MAX_DEBRIS_PIECES = 256;
/// The farthest any fixture or named point reaches from its body's origin, in points.
constexpr double MAX_REACH = 1000.0;
/// The smallest circle radius, box side or chain link, in points (Box2D's linear slop is 0.16 points).
constexpr double MIN_SIZE = 0.25;
/// The largest density (the larva's is 8, the debris' 4).
constexpr double MAX_DENSITY = 1000.0;
/// The largest friction; restitution lies from 0 to 1 (more would add energy at every bounce).
constexpr double MAX_FRICTION = 100.0;
constexpr double MAX_RESTITUTION = 1.0;
/// The largest linear and angular damping, and the largest size of a gravity scale.
constexpr double MAX_DAMPING = 1000.0;
constexpr double MAX_GRAVITY_SCALE = 100.0;
/// Every fixture must keep this share of its rotational inertia about the body's origin once it is taken
/// about its own centre: a smaller share is lost to rounding in Box2D's single precision, which then finds
/// no inertia in a dynamic body and stops. A body made of such fixtures keeps the share at any densities
/// (the inertia about the body's centre of mass is at least the sum of the fixtures' own), so a body that
/// turns dynamic, or gets a new density, in play is safe too.
constexpr double MIN_INERTIA_SHARE = 1e-4;

/// Whether `value` is a number within [low, high].
constexpr bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

/// Whether the point lies within MAX_REACH of the origin.
inline bool withinReach(double x, double y, double extra = 0) {
    return std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) + extra <= MAX_REACH;
}

/// Rotational inertia per unit mass of a circle and of a box about their own centres (points squared).
constexpr double circleInertiaPerMass(double radius) {
    return 0.5 * radius * radius;
}
constexpr double boxInertiaPerMass(double width, double height) {
    return (width * width + height * height) / 12.0;
}

/// Whether a fixture of inertia `ownPerMass` per unit mass about its own centre, at (x, y) from the body's
/// origin, keeps MIN_INERTIA_SHARE of its inertia about the origin.
inline bool keepsInertia(double ownPerMass, double x, double y) {
    return std::isfinite(ownPerMass) && ownPerMass > 0 &&
           ownPerMass >= MIN_INERTIA_SHARE * (ownPerMass + x * x + y * y);
}

}  // namespace mzlimits
