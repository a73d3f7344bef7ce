#pragma once
// Whether a body definition is one Box2D can build and the playing field can hold, checked before anything
// is built.
//
// Box2D stops the process (its asserts are on) on a polygon it cannot make, a body whose rotational inertia
// rounds away, or values that are not finite; a fixture the builder skips leaves a body without the mass it
// should have, and values far beyond the level's own turn the world into non-numbers. The limits are those
// of mzlimits (MZBodyLimits.h), shared with the body generator.
#include <string>

class MZBodyData;

class MZBodyCheck {
public:
    MZBodyCheck() = delete;

    /// What makes the definition unbuildable, as a short phrase ("fixture 2: a polygon of 9 points"), or ""
    /// when it can be built. The body's own position and rotation are not looked at: the level places it, and
    /// the body builder refuses a place that is not finite.
    static std::string findFault(MZBodyData& body);
};
