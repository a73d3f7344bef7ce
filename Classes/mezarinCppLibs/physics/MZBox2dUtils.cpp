/*
 * Turns fixture definitions into Box2D fixtures and offers small operations on bodies that already
 * exist. For each definition the material and filter values are copied first, then the shape type
 * picks one builder, which converts points to metres, checks the geometry and creates the fixture.
 * Bad geometry is logged and skipped before it reaches Box2D, whose asserts would stop the
 * process. Edge definitions are first expanded into a list of points, with curves flattened, and
 * become one fixture per link. The body operations accept a null body and then do nothing or
 * return zero or false.
 */
#include "mezarinCppLibs/physics/MZBox2dUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "mezarinCppLibs/utils/MZMathUtils.h"

using eng::Vec2;

namespace {

b2Vec2 toMetres(Vec2 point) {
    return b2Vec2(point.x / PIXELS_PER_METRE, point.y / PIXELS_PER_METRE);
}

bool isFinite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Repeats in advance the conditions b2PolygonShape::Set asserts on: the vertex count, enough
// distinct vertices after welding, and a hull with area. The order of the vertices does not matter
// and a dent is accepted, because Box2D builds the convex hull too.
bool MZBox2dUtils::isBuildablePolygon(const std::vector<b2Vec2>& vertices) {
    if (vertices.size() < 3 || vertices.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    // Box2D merges vertices closer than half the linear slop, so four vertices with two nearly
    // equal pairs count as two and cannot form a polygon. Distances are compared squared to avoid
    // a root.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& v : vertices) {
        if (!isFinite(v)) return false;
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const b2Vec2& u) { return b2DistanceSquared(u, v) < weld * weld; });
        if (!seen) unique.push_back(v);
    }
    if (unique.size() < 3) return false;
    // Area of the convex hull (monotone chain): collinear points give none.
    std::sort(unique.begin(), unique.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left, zero when they lie on one line. Popping on <= 0 below
    // therefore keeps only true corners.
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
    // Room for the lower and upper chains together, since a point can be written once by each
    // pass.
    std::vector<b2Vec2> hull(2 * unique.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // The upper chain runs back from the second-last point, as the last one already ends the lower
    // chain. The bound lower stops the pops from eating into that finished chain.
    for (std::size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // The second pass ends on the starting point again, so the repeat is dropped. For (0, 0), (1,
    // 0), (2, 0) two points remain and the polygon is refused; a unit square keeps four.
    hull.resize(k - 1);
    if (hull.size() < 3) return false;
    // Sums a fan of triangles from the first corner. The hull runs counter-clockwise, so each term
    // is positive; a unit square gives 0.5 + 0.5 = 1.
    float area = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) area += 0.5f * cross(hull[0], hull[i], hull[i + 1]);
    // Box2D asserts an area above b2_epsilon when it computes the centroid; keep a margin for its rounding.
    return area > 4.0f * b2_epsilon;
}

namespace {

b2Fixture* createFixture(b2Body* body, b2FixtureDef& def, const b2Shape& shape) {
    // Box2D clones the shape inside CreateFixture, so a local shape is enough and one def can
    // serve several links of a chain.
    def.shape = &shape;
    return body->CreateFixture(&def);
}

void buildEdges(b2Body* body, b2FixtureDef& def, MZFixtureData* fixture) {
    auto& shapes = fixture->getShapeDataVec();
    if (shapes.empty()) return;
    const std::vector<Vec2> points = MZBox2dUtils::getPointVecFromShapeDataVec(shapes);
    // N points give at most N - 1 links, and a single point gives none. A refused link leaves a
    // gap while its neighbours are still built.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const b2Vec2 v1 = toMetres(points[i]);
        const b2Vec2 v2 = toMetres(points[i + 1]);
        // Box2D's collision of an edge divides by its length; it refuses chain links shorter than the slop.
        if (!isFinite(v1) || !isFinite(v2) || b2DistanceSquared(v1, v2) <= b2_linearSlop * b2_linearSlop) {
            eng::log("MZBox2dUtils: edge %zu of a chain has no length or a bad point; skipped", i);
            continue;
        }
        b2EdgeShape edge;
        edge.SetTwoSided(v1, v2);
        createFixture(body, def, edge);
    }
}

void buildPolygon(b2Body* body, b2FixtureDef& def, MZFixtureData* fixture) {
    std::vector<b2Vec2> vertices;
    for (MZShapeData* shape : fixture->getShapeDataVec()) vertices.push_back(toMetres(shape->getPosition()));
    if (!MZBox2dUtils::isBuildablePolygon(vertices)) {
        eng::log(
            "MZBox2dUtils: a polygon needs 3 to %d vertices enclosing an area, got %zu; no fixture built",
            b2_maxPolygonVertices, vertices.size());
        return;
    }
    b2PolygonShape polygon;
    polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
    createFixture(body, def, polygon);
}

void buildCircle(b2Body* body, b2FixtureDef& def, MZFixtureData* fixture) {
    MZShapeData* shape = fixture->getShapeDataVec().empty() ? nullptr : fixture->getShapeDataVec().front();
    if (!shape) return;
    b2CircleShape circle;
    // Only the first shape is read. A radius of 0 passes here, but such a circle has no area and
    // so adds no mass.
    circle.m_radius = shape->getRadius() / PIXELS_PER_METRE;
    circle.m_p = toMetres(shape->getPosition());
    if (!std::isfinite(circle.m_radius) || circle.m_radius < 0 || !isFinite(circle.m_p)) {
        eng::log("MZBox2dUtils: a circle needs a finite centre and a radius of 0 or more; no fixture built");
        return;
    }
    createFixture(body, def, circle);
}

void buildBox(b2Body* body, b2FixtureDef& def, MZFixtureData* fixture) {
    MZShapeData* shape = fixture->getShapeDataVec().empty() ? nullptr : fixture->getShapeDataVec().front();
    if (!shape) return;
    // SetAsBox wants half extents, so a box 64 points wide is passed as 32 points, in metres.
    const float hx = shape->getSize().width / 2 / PIXELS_PER_METRE;
    const float hy = shape->getSize().height / 2 / PIXELS_PER_METRE;
    const b2Vec2 centre = toMetres(shape->getPosition());
    const float angle = mzDegreesToRadians(shape->getAngle());
    // !(hx > 0) also catches NaN, which hx <= 0 would let through. 4 * hx * hy is the full area,
    // held to the same margin as a polygon's.
    if (!(hx > 0) || !(hy > 0) || !std::isfinite(hx) || !std::isfinite(hy) || !isFinite(centre) ||
        !std::isfinite(angle) || 4 * hx * hy <= 4.0f * b2_epsilon) {
        eng::log("MZBox2dUtils: a box needs a positive width and height; no fixture built");
        return;
    }
    b2PolygonShape box;
    box.SetAsBox(hx, hy, centre, angle);
    createFixture(body, def, box);
}

}  // namespace

void MZBox2dUtils::applyFixtureDataVec(const eng::RefVector<MZFixtureData>& fixtures, b2Body* body) {
    if (!body) return;
    // Box2D does not allow fixtures to be created during a step, for example from a contact
    // callback.
    if (body->GetWorld()->IsLocked()) {
        eng::log("MZBox2dUtils: world is stepping, fixtures not built");
        return;
    }
    for (MZFixtureData* fixture : fixtures) {
        b2FixtureDef def;
        def.density = fixture->getDensity();
        def.friction = fixture->getFriction();
        def.restitution = fixture->getRestitution();
        def.isSensor = fixture->getIsSensor();
        // Box2D filters hold 16 bits. A mask of -1 becomes 0xFFFF, which matches any category,
        // while bits above the sixteenth are lost.
        def.filter.categoryBits = static_cast<uint16>(fixture->getCategoryBits() & 0xFFFF);
        def.filter.maskBits = static_cast<uint16>(fixture->getMaskBits() & 0xFFFF);
        def.filter.groupIndex = static_cast<int16>(fixture->getGroupIndex());
        // A negative density gives a negative mass that Box2D asserts on.
        if (!std::isfinite(def.density) || def.density < 0 || !std::isfinite(def.friction) ||
            !std::isfinite(def.restitution)) {
            eng::log(
                "MZBox2dUtils: a fixture needs a density of 0 or more and finite material values; "
                "no fixture built");
            // Only this fixture is given up; the loop goes on with the rest.
            continue;
        }

        const std::string& type = fixture->getShapeType();
        if (type == MZFixtureData::SHAPE_EDGE) {
            buildEdges(body, def, fixture);
        } else if (type == MZFixtureData::SHAPE_POLYGON) {
            buildPolygon(body, def, fixture);
        } else if (type == MZFixtureData::SHAPE_CIRCLE) {
            buildCircle(body, def, fixture);
        } else if (type == MZFixtureData::SHAPE_BOX) {
            buildBox(body, def, fixture);
        }
        // Any other shape type builds nothing.
    }
}

// Flattens a chain of anchors and control points into the points to be joined. Anchors are copied,
// and each control point is replaced by a curve between its neighbours. For anchor A, anchor B,
// control C, anchor D the result is A, B, then the curve from B to D without its first point.
std::vector<Vec2> MZBox2dUtils::getPointVecFromShapeDataVec(const eng::RefVector<MZShapeData>& shapes) {
    std::vector<Vec2> points;
    const int n = static_cast<int>(shapes.size());
    if (n == 0) return points;
    auto at = [&](int i) { return shapes.at(static_cast<std::size_t>(i)); };
    auto isControl = [&](int i) { return at(i)->getMode() == MZShapeData::MODE_CONTROL; };

    // The first point starts the chain whatever its mode.
    points.push_back(at(0)->getPosition());
    if (n == 2) {
        points.push_back(at(1)->getPosition());
        return points;
    }
    int i = 1;
    while (i < n - 1) {
        if (isControl(i)) {
            // The curve runs from the point before the control point to the point after it; its first point
            // is already in the list.
            std::vector<Vec2> curve = MZMathUtils::getBezierPointVector(
                at(i - 1)->getPosition(), at(i)->getPosition(), at(i + 1)->getPosition(), 5);
            // Skipping the curve's first point avoids a link of zero length, which buildEdges
            // would log and skip.
            if (!curve.empty()) points.insert(points.end(), curve.begin() + 1, curve.end());
            // Steps onto the curve's end point, which is already in the list; the increment at the
            // loop's end then passes it. If just one shape follows, the loop is about to stop, so
            // that last point is added here.
            i += 1;
            if (i == n - 2) points.push_back(at(n - 1)->getPosition());
        } else if (isControl(i + 1) || i == n - 3) {
            // Advances by one only. Either the next shape is a control point that must begin its
            // own pass, or three shapes remain, and taking two now would end the loop before the
            // last is added.
            points.push_back(at(i)->getPosition());
        } else if (i == n - 2) {
            points.push_back(at(i)->getPosition());
            points.push_back(at(i + 1)->getPosition());
        } else {
            points.push_back(at(i)->getPosition());
            points.push_back(at(i + 1)->getPosition());
            // Two anchors were taken in this pass, so one extra step is needed.
            i += 1;
        }
        i += 1;
    }
    return points;
}

void MZBox2dUtils::setCollisionFilter(b2Body* body, int32_t category, int32_t mask) {
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Starts from the current filter so that the group index survives. SetFilterData also
        // makes Box2D filter existing contacts again.
        b2Filter filter = fixture->GetFilterData();
        filter.categoryBits = static_cast<uint16>(category & 0xFFFF);
        filter.maskBits = static_cast<uint16>(mask & 0xFFFF);
        fixture->SetFilterData(filter);
    }
}

void MZBox2dUtils::setBodyDensity(float density, b2Body* body) {
    if (!body) return;
    if (!std::isfinite(density) || density < 0) {
        eng::log("MZBox2dUtils: density %f refused; it must be 0 or more", static_cast<double>(density));
        return;
    }
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Sensors keep the density they had, and if it is not 0 it still counts in the body's
        // mass.
        if (!fixture->IsSensor()) fixture->SetDensity(density);
    }
    // SetDensity leaves the mass untouched; without this call the body would go on moving with its
    // old mass and inertia.
    body->ResetMassData();
}

void MZBox2dUtils::setBodySensor(bool flag, b2Body* body) {
    if (!body) return;
    // Applies to each fixture alike, so false also makes solid those that were defined as sensors.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->SetSensor(flag);
}

void MZBox2dUtils::applyForce(b2Vec2 force, b2Body* body, float angle) {
    if (!body) return;
    // Acting at the centre of mass, the force moves the body without turning it.
    applyForce(force, body, angle, body->GetWorldCenter());
}

void MZBox2dUtils::applyForce(b2Vec2 force, b2Body* body, float angle, b2Vec2 point) {
    if (!body) return;
    if (angle != 0) {
        // The angle is in degrees and is negated, so a positive one turns the force clockwise with
        // y pointing up: (1, 0) at 90 becomes (0, -1).
        const float a = -angle * MZ_PHYSICS_PI / 180.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        force = b2Vec2(force.x * c - force.y * s, force.x * s + force.y * c);
    }
    // The point is in world coordinates, in metres. The last argument wakes a sleeping body, which
    // would otherwise ignore the force.
    body->ApplyForce(force, point, true);
}

float MZBox2dUtils::getBodyMass(b2Body* body) {
    return body ? body->GetMass() : 0.0f;
}

int MZBox2dUtils::getJointCount(b2Body* body) {
    int count = 0;
    if (!body) return count;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) ++count;
    return count;
}

float MZBox2dUtils::getConnectedBodyMass(b2Body* body) {
    if (!body) return 0.0f;
    float mass = getBodyMass(body);
    // Goes one joint away and no further, adding the neighbour once per joint. Static bodies have
    // mass 0 and add nothing.
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) mass += getBodyMass(edge->other);
    return mass;
}

b2Vec2 MZBox2dUtils::getForceForGravityFree(b2Body* body) {
    if (!body) return b2Vec2(0, 0);
    // With mass 2 and gravity (0, -10) this gives (0, 20). It uses the world's gravity alone, so
    // it balances a body whose gravity scale is 1, and a force has to be applied again for each
    // step.
    return -getBodyMass(body) * body->GetWorld()->GetGravity();
}

bool MZBox2dUtils::getIsPointInBody(b2Vec2 point, b2Body* body) {
    if (!body) return false;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // The point is in world metres. Edge shapes have no inside and never contain a point, so a
        // body made only of chains gives false; sensor fixtures do count.
        if (fixture->TestPoint(point)) return true;
    }
    return false;
}
