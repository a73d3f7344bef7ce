/*
 * Examines a body definition before it is built and describes the first fault found, or returns an
 * empty string when there is none. findFault tests the body's own values, then for each fixture
 * the material and after it the shape, and finally the total number of shapes and chain links.
 * Sizes and distances are compared in points against the bounds in mzlimits; polygon corners are
 * also turned into metres so that Box2D's polygon code can work on them.
 */
#include "mezarinCppLibs/physics/MZBodyCheck.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBodyLimits.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

using eng::Vec2;
using mzlimits::within;

namespace {

std::string number(double value) {
    char text[32];
    // Six significant digits: 0.5 stays "0.5" and 1234567 becomes "1.23457e+06", which fits the
    // buffer easily.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string materialFault(MZFixtureData& fixture) {
    if (!within(fixture.getDensity(), 0, mzlimits::MAX_DENSITY))
        return "a density of " + number(fixture.getDensity()) + " (0 to " + number(mzlimits::MAX_DENSITY) +
               ")";
    if (!within(fixture.getFriction(), 0, mzlimits::MAX_FRICTION))
        return "a friction of " + number(fixture.getFriction());
    if (!within(fixture.getRestitution(), 0, mzlimits::MAX_RESTITUTION))
        return "a restitution of " + number(fixture.getRestitution()) + " (0 to 1)";
    return "";
}

// Box2D sums inertia about the body's origin in single precision and then subtracts mass times
// squared distance. With an inertia of 1 per unit mass at distance 10000, the sum 100000001 is
// stored as 100000000, and the subtraction leaves 0.
const char* const NO_INERTIA =
    "too little rotational inertia about its own centre for its distance from the "
    "body's origin (Box2D would find none)";

std::string circleFault(MZShapeData& shape) {
    const double r = shape.getRadius();
    const Vec2 c = shape.getPosition();
    // The size is judged before it enters the reach and inertia tests, so these work with a
    // sensible radius.
    if (!within(r, mzlimits::MIN_SIZE, mzlimits::MAX_REACH)) return "a circle of radius " + number(r);
    if (!mzlimits::withinReach(c.x, c.y, r)) return "a circle reaching beyond " + number(mzlimits::MAX_REACH);
    if (!mzlimits::keepsInertia(mzlimits::circleInertiaPerMass(r), c.x, c.y)) return NO_INERTIA;
    return "";
}

std::string boxFault(MZShapeData& shape) {
    const double w = shape.getSize().width;
    const double h = shape.getSize().height;
    const Vec2 c = shape.getPosition();
    if (!within(w, mzlimits::MIN_SIZE, 2 * mzlimits::MAX_REACH) ||
        !within(h, mzlimits::MIN_SIZE, 2 * mzlimits::MAX_REACH))
        return "a box of " + number(w) + " x " + number(h);
    // Half the diagonal is the farthest a corner can be from the centre at any angle, 25 for a box
    // of 30 x 40. The angle therefore needs no bound beyond being finite.
    if (!mzlimits::withinReach(c.x, c.y, std::hypot(w, h) / 2) || !std::isfinite(shape.getAngle()))
        return "a box reaching beyond " + number(mzlimits::MAX_REACH);
    if (!mzlimits::keepsInertia(mzlimits::boxInertiaPerMass(w, h), c.x, c.y)) return NO_INERTIA;
    return "";
}

// Area, centre and inertia per unit mass about the centre of the convex polygon (points), in double
// precision: Box2D's own single-precision figures are the ones that lose the inertia.
bool polygonKeepsInertia(const b2PolygonShape& polygon) {
    const double k = PIXELS_PER_METRE;
    double area = 0, cx = 0, cy = 0;
    const int n = polygon.m_count;
    // The index wraps round, so the last edge closes the polygon; the factor k turns metres back
    // into the points the limits use.
    auto vx = [&](int i) { return polygon.m_vertices[i % n].x * k; };
    auto vy = [&](int i) { return polygon.m_vertices[i % n].y * k; };
    for (int i = 0; i < n; ++i) {
        const double cross = vx(i) * vy(i + 1) - vx(i + 1) * vy(i);
        area += cross / 2;
        cx += (vx(i) + vx(i + 1)) * cross / 6;
        cy += (vy(i) + vy(i + 1)) * cross / 6;
    }
    // Guards the divisions below; written this way round it also turns away NaN.
    if (!(area > 0)) return false;
    cx /= area;
    cy /= area;
    double inertia = 0;
    for (int i = 0; i < n; ++i) {
        const double ex1 = vx(i) - cx, ey1 = vy(i) - cy, ex2 = vx(i + 1) - cx, ey2 = vy(i + 1) - cy;
        const double triangle = (ex1 * ey2 - ex2 * ey1) / 2;
        inertia += triangle * (ex1 * ex1 + ey1 * ey1 + ex2 * ex2 + ey2 * ey2 + ex1 * ex2 + ey1 * ey2) / 6;
    }
    return mzlimits::keepsInertia(inertia / area, cx, cy);
}

std::string polygonFault(MZFixtureData& fixture) {
    std::vector<b2Vec2> vertices;
    // Each shape entry supplies one corner through its position.
    for (MZShapeData* shape : fixture.getShapeDataVec()) {
        const Vec2 p = shape->getPosition();
        if (!mzlimits::withinReach(p.x, p.y)) return "a polygon point beyond " + number(mzlimits::MAX_REACH);
        vertices.emplace_back(p.x / PIXELS_PER_METRE, p.y / PIXELS_PER_METRE);
    }
    // Must precede Set, which asserts on corners that form no proper area.
    if (!MZBox2dUtils::isBuildablePolygon(vertices)) {
        return "a polygon of " + std::to_string(vertices.size()) + " points that is not 3 to " +
               std::to_string(b2_maxPolygonVertices) + " corners of a convex area";
    }
    b2PolygonShape polygon;
    // Set orders the corners counter-clockwise, which makes the area positive, and may merge or
    // drop some. The inertia test therefore reads the finished shape and not the list given here.
    polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
    return polygonKeepsInertia(polygon) ? "" : NO_INERTIA;
}

std::string chainFault(MZFixtureData& fixture, const MZBodyData& body, int& links) {
    if (body.getBodyType() != b2_staticBody) return "a chain on a body that moves (a chain has no mass)";
    const std::vector<Vec2> points = MZBox2dUtils::getPointVecFromShapeDataVec(fixture.getShapeDataVec());
    if (points.size() < 2) return "a chain of " + std::to_string(points.size()) + " points";
    for (size_t i = 0; i < points.size(); ++i) {
        if (!mzlimits::withinReach(points[i].x, points[i].y))
            return "a chain point beyond " + number(mzlimits::MAX_REACH);
        // A NaN distance fails the comparison and so counts as too short.
        if (i > 0 &&
            !(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y) >= mzlimits::MIN_SIZE))
            return "a chain link shorter than " + number(mzlimits::MIN_SIZE);
    }
    // Added once the whole chain has passed: 5 points make 4 links.
    links += static_cast<int>(points.size()) - 1;
    return "";
}

std::string shapeFault(MZFixtureData& fixture, const MZBodyData& body, int& count) {
    const std::string& type = fixture.getShapeType();
    auto& shapes = fixture.getShapeDataVec();
    // Handled before the count goes up, because a chain adds its number of links instead of 1.
    if (type == MZFixtureData::SHAPE_EDGE) return chainFault(fixture, body, count);
    count += 1;
    if (type == MZFixtureData::SHAPE_POLYGON) return polygonFault(fixture);
    // Protects the front() calls below from an empty list. A polygon needs no such test here, as
    // its corners are counted in polygonFault.
    if ((type == MZFixtureData::SHAPE_CIRCLE || type == MZFixtureData::SHAPE_BOX) && shapes.empty())
        return "a " + type + " without its size";
    if (type == MZFixtureData::SHAPE_CIRCLE) return circleFault(*shapes.front());
    if (type == MZFixtureData::SHAPE_BOX) return boxFault(*shapes.front());
    return type.empty() ? "a shape that builds nothing" : "a shape \"" + type + "\" that builds nothing";
}

std::string bodyValueFault(MZBodyData& body) {
    const b2BodyType type = body.getBodyType();
    // The type is an enum that can carry a number outside its three names, so it is compared with
    // each of them.
    if (type != b2_staticBody && type != b2_kinematicBody && type != b2_dynamicBody)
        return "an unknown body type " + std::to_string(static_cast<int>(type));
    if (!within(body.getLinearDamping(), 0, mzlimits::MAX_DAMPING) ||
        !within(body.getAngularDamping(), 0, mzlimits::MAX_DAMPING))
        return "a damping outside 0 to " + number(mzlimits::MAX_DAMPING);
    // Negative scales are allowed: such a body is pulled against the world's gravity.
    if (!within(body.getGravityScale(), -mzlimits::MAX_GRAVITY_SCALE, mzlimits::MAX_GRAVITY_SCALE))
        return "a gravity scale of " + number(body.getGravityScale());
    for (const auto& [name, point] : body.getJointPointMp()) {
        if (!mzlimits::withinReach(point.x, point.y))
            return "point \"" + name + "\" beyond " + number(mzlimits::MAX_REACH);
    }
    return "";
}

}  // namespace

std::string MZBodyCheck::findFault(MZBodyData& body) {
    // Comes before the fixtures because chainFault relies on the body type being a known one.
    std::string fault = bodyValueFault(body);
    if (!fault.empty()) return fault;
    int count = 0;
    int index = 0;
    for (MZFixtureData* fixture : body.getFixtureDataVec()) {
        // Counted from 1 for the message, so the first fixture is "fixture 1".
        index += 1;
        fault = materialFault(*fixture);
        if (fault.empty()) fault = shapeFault(*fixture, body, count);
        if (!fault.empty()) return "fixture " + std::to_string(index) + ": " + fault;
    }
    // Tested after the loop on the sum over all fixtures: a chain of 5 points and two circles
    // count as 4 + 1 + 1 = 6. A fault in a single fixture is therefore reported ahead of too large
    // a total.
    if (count > mzlimits::MAX_FIXTURES)
        return std::to_string(count) + " fixtures (at most " + std::to_string(mzlimits::MAX_FIXTURES) + ")";
    return "";
}
