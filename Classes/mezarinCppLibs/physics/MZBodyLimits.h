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
/// A dynamic body whose fixtures have mass must keep this share of its rotational inertia about its own
/// origin once it is taken about its centre of mass: a smaller share is lost to rounding in Box2D's single
/// precision, which then finds none and stops.
constexpr double MIN_INERTIA_SHARE = 1e-4;

/// Whether `value` is a number within [low, high].
constexpr bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

/// Whether the point lies within MAX_REACH of the origin.
inline bool withinReach(double x, double y, double extra = 0) {
    return std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) + extra <= MAX_REACH;
}

/// Mass and rotational inertia about the body origin, summed over fixtures, in points (the unit does not
/// matter for the share).
struct MassSum {
    double mass = 0;
    double cx = 0, cy = 0;  // mass-weighted centre
    double inertia = 0;     // about the origin

    void addCircle(double density, double x, double y, double radius) {
        const double m = density * M_PI * radius * radius;
        add(m, x, y, m * (0.5 * radius * radius + x * x + y * y));
    }
    void addBox(double density, double x, double y, double width, double height) {
        const double m = density * width * height;
        add(m, x, y, m * ((width * width + height * height) / 12.0 + x * x + y * y));
    }
    void add(double m, double x, double y, double aboutOrigin) {
        mass += m;
        cx += m * x;
        cy += m * y;
        inertia += aboutOrigin;
    }
    /// Whether Box2D finds rotational inertia where it looks for some (see MIN_INERTIA_SHARE).
    bool hasInertia() const {
        if (!(inertia > 0)) return true;  // no massive fixture: Box2D gives the body a unit mass, no turning
        const double centred = inertia - (cx * cx + cy * cy) / mass;
        return std::isfinite(centred) && centred >= MIN_INERTIA_SHARE * inertia;
    }
};

}  // namespace mzlimits
