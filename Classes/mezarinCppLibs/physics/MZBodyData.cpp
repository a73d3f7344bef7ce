/*
 * Fills in a template for one rigid body, fixture by fixture and shape by shape, and turns it into
 * a live Box2D body on request. Calls without a fixture index resolve the last fixture and pass on
 * to the indexed form, which looks the target up and stores raw values in points and degrees.
 * These setters do not judge what they store: range checks wait until the body is built. Building
 * converts the body's own values to metres and radians, refuses those Box2D cannot take, and then
 * hands the fixture list to MZBox2dUtils.
 */
#include "mezarinCppLibs/physics/MZBodyData.h"

#include <cmath>

#include "engine/core/Log.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

using eng::Size;
using eng::Vec2;

MZBodyData* MZBodyData::create() {
    return eng::createAutoreleased<MZBodyData>();
}

MZBodyData::~MZBodyData() {
    userData = nullptr;
    fixtureDataVec.clear();
}

// The field initialisers alone give gravity scale 0 and no sleeping, so an object made without
// init() differs from one that ran it. Fixtures, named points and the remaining values are left as
// they are.
bool MZBodyData::init() {
    bodyType = b2_staticBody;
    gravityScale = 1.0f;
    userData = nullptr;
    allowSleep = true;
    return true;
}

MZFixtureData* MZBodyData::fixtureAt(int fixtureIndex) const {
    // Tested before the cast, because -1 converted to std::size_t would become the largest index
    // there is.
    if (fixtureIndex < 0) {
        ENG_ASSERT(false, "MZBodyData: negative fixture index");
        return nullptr;
    }
    return fixtureDataVec.at(static_cast<std::size_t>(fixtureIndex));
}

MZShapeData* MZBodyData::shapeAt(int shapeIndex, int fixtureIndex) const {
    // The fixture is resolved first, so a bad fixture index gives null before the shape index is
    // looked at.
    MZFixtureData* fixture = fixtureAt(fixtureIndex);
    if (!fixture) return nullptr;
    if (shapeIndex < 0) {
        ENG_ASSERT(false, "MZBodyData: negative shape index");
        return nullptr;
    }
    return fixture->getShapeDataVec().at(static_cast<std::size_t>(shapeIndex));
}

void MZBodyData::addFixture() {
    fixtureDataVec.pushBack(MZFixtureData::create());
}

// This getter can change the definition. On an empty one it appends a default fixture and returns
// 0, so even a call such as setFixtureSensor(true) leaves a fixture behind.
int MZBodyData::getLastFixtureIndex() {
    if (fixtureDataVec.empty()) addFixture();
    return static_cast<int>(fixtureDataVec.size()) - 1;
}

int MZBodyData::getLastShapeIndexForFixtureIndex(int fixtureIndex) {
    MZFixtureData* fixture = fixtureAt(fixtureIndex);
    if (!fixture) return -1;
    auto& shapes = fixture->getShapeDataVec();
    if (shapes.empty()) shapes.pushBack(MZShapeData::create());
    return static_cast<int>(shapes.size()) - 1;
}

int MZBodyData::getLastShapeIndex() {
    return getLastShapeIndexForFixtureIndex(getLastFixtureIndex());
}

void MZBodyData::addShapeForFixtureIndex(int fixtureIndex) {
    appendShape(fixtureIndex);
}

// Grows the list on each call, unlike getLastShapeIndexForFixtureIndex, which appends only to an
// empty one. With three shapes present, the new one gets index 3.
int MZBodyData::appendShape(int fixtureIndex) {
    MZFixtureData* fixture = fixtureAt(fixtureIndex);
    if (!fixture) return -1;
    auto& shapes = fixture->getShapeDataVec();
    shapes.pushBack(MZShapeData::create());
    return static_cast<int>(shapes.size()) - 1;
}

MZShapeData* MZBodyData::firstShapeAs(const char* shapeType, int fixtureIndex) {
    // Called for its side effect: it makes sure a first shape exists, so front() below has
    // something to return. A result of 0 or more also proves that the fixture exists, which is why
    // the pointer fetched next is used without a test.
    if (getLastShapeIndexForFixtureIndex(fixtureIndex) < 0) return nullptr;
    MZFixtureData* fixture = fixtureAt(fixtureIndex);
    fixture->setShapeType(shapeType);
    return fixture->getShapeDataVec().front();
}

// Polygons.

void MZBodyData::setShapeAsPolygonToPoint(Vec2 point, int shapeIndex) {
    // Only the fixture is created when missing, not the shape. The shape index must already exist,
    // or the point is not stored.
    setShapeAsPolygonToPoint(point, shapeIndex, getLastFixtureIndex());
}

void MZBodyData::setShapeAsPolygonToPoint(Vec2 point, int shapeIndex, int fixtureIndex) {
    // Looked up before the type is set, so a bad index leaves the fixture's type alone. The type
    // belongs to the whole fixture: setting one vertex turns its other shapes into vertices as
    // well.
    MZShapeData* shape = shapeAt(shapeIndex, fixtureIndex);
    if (!shape) return;
    fixtureAt(fixtureIndex)->setShapeType(MZFixtureData::SHAPE_POLYGON);
    shape->setPosition(point);
}

void MZBodyData::addShapeAsPolygonToPoint(Vec2 point) {
    addShapeAsPolygonToPoint(point, getLastFixtureIndex());
}

// Vertices are kept in call order. On a new definition, adding (0, 0), (10, 0) and (0, 10) gives
// fixture 0 with shapes 0 to 2, which builds as one triangle.
void MZBodyData::addShapeAsPolygonToPoint(Vec2 point, int fixtureIndex) {
    const int shapeIndex = appendShape(fixtureIndex);
    if (shapeIndex >= 0) setShapeAsPolygonToPoint(point, shapeIndex, fixtureIndex);
}

// Edge chains.

void MZBodyData::setEdgePoint(Vec2 point, const char* mode, int shapeIndex, int fixtureIndex) {
    MZShapeData* shape = shapeAt(shapeIndex, fixtureIndex);
    if (!shape) return;
    fixtureAt(fixtureIndex)->setShapeType(MZFixtureData::SHAPE_EDGE);
    // The mode decides how the chain is expanded at build time: an anchor is a point on the line,
    // a control point bends the line between its two neighbours.
    shape->setMode(mode);
    shape->setPosition(point);
}

void MZBodyData::setShapeAsEdgeToAnchorPoint(Vec2 point, int shapeIndex) {
    setShapeAsEdgeToAnchorPoint(point, shapeIndex, getLastFixtureIndex());
}

void MZBodyData::setShapeAsEdgeToAnchorPoint(Vec2 point, int shapeIndex, int fixtureIndex) {
    setEdgePoint(point, MZShapeData::MODE_ANCHOR, shapeIndex, fixtureIndex);
}

void MZBodyData::addShapeAsEdgeToAnchorPoint(Vec2 point) {
    addShapeAsEdgeToAnchorPoint(point, getLastFixtureIndex());
}

void MZBodyData::addShapeAsEdgeToAnchorPoint(Vec2 point, int fixtureIndex) {
    const int shapeIndex = appendShape(fixtureIndex);
    if (shapeIndex >= 0) setShapeAsEdgeToAnchorPoint(point, shapeIndex, fixtureIndex);
}

void MZBodyData::setShapeAsEdgeToControlPoint(Vec2 point, int shapeIndex) {
    setShapeAsEdgeToControlPoint(point, shapeIndex, getLastFixtureIndex());
}

void MZBodyData::setShapeAsEdgeToControlPoint(Vec2 point, int shapeIndex, int fixtureIndex) {
    setEdgePoint(point, MZShapeData::MODE_CONTROL, shapeIndex, fixtureIndex);
}

void MZBodyData::addShapeAsEdgeToControlPoint(Vec2 point) {
    addShapeAsEdgeToControlPoint(point, getLastFixtureIndex());
}

// A control point needs a point on either side. Anchor (0, 0), control (5, 10), anchor (10, 0)
// gives one curve from the first anchor to the last.
void MZBodyData::addShapeAsEdgeToControlPoint(Vec2 point, int fixtureIndex) {
    const int shapeIndex = appendShape(fixtureIndex);
    if (shapeIndex >= 0) setShapeAsEdgeToControlPoint(point, shapeIndex, fixtureIndex);
}

// Boxes and circles: only the first shape of the fixture counts.

void MZBodyData::setShapeAsBox(Size size, float angle, Vec2 centre) {
    setShapeAsBox(size, angle, centre, getLastFixtureIndex());
}

// Takes the full width and height; the builder halves them. Further shapes already in the fixture
// stay in the list, but a box is built from the first one only.
void MZBodyData::setShapeAsBox(Size size, float angle, Vec2 centre, int fixtureIndex) {
    MZShapeData* shape = firstShapeAs(MZFixtureData::SHAPE_BOX, fixtureIndex);
    if (!shape) return;
    shape->setPosition(centre);
    shape->setAngle(angle);
    shape->setSize(size);
}

void MZBodyData::setShapeAsCircle(float radius, Vec2 centre) {
    setShapeAsCircle(radius, centre, getLastFixtureIndex());
}

void MZBodyData::setShapeAsCircle(float radius, Vec2 centre, int fixtureIndex) {
    MZShapeData* shape = firstShapeAs(MZFixtureData::SHAPE_CIRCLE, fixtureIndex);
    if (!shape) return;
    shape->setPosition(centre);
    shape->setRadius(radius);
}

// Fixture values.

void MZBodyData::setFixtureDensity(float density, float friction, float restitution) {
    setFixtureDensity(density, friction, restitution, getLastFixtureIndex());
}

// Stored unchecked. A negative density or a non-finite value shows up only at build time, when the
// fixture is logged and skipped.
void MZBodyData::setFixtureDensity(float density, float friction, float restitution, int fixtureIndex) {
    if (MZFixtureData* fixture = fixtureAt(fixtureIndex)) {
        fixture->setDensity(density);
        fixture->setFriction(friction);
        fixture->setRestitution(restitution);
    }
}

void MZBodyData::setFixtureCategoryBits(int32_t category, int32_t mask) {
    setFixtureCategoryBits(category, mask, getLastFixtureIndex());
}

// The full 32 bits are stored here, but the builder passes only the low 16 to Box2D.
void MZBodyData::setFixtureCategoryBits(int32_t category, int32_t mask, int fixtureIndex) {
    if (MZFixtureData* fixture = fixtureAt(fixtureIndex)) {
        fixture->setCategoryBits(category);
        fixture->setMaskBits(mask);
    }
}

void MZBodyData::setFixtureGroupIndex(int32_t group) {
    setFixtureGroupIndex(group, getLastFixtureIndex());
}

void MZBodyData::setFixtureGroupIndex(int32_t group, int fixtureIndex) {
    if (MZFixtureData* fixture = fixtureAt(fixtureIndex)) fixture->setGroupIndex(group);
}

void MZBodyData::setFixtureSensor(bool flag) {
    setFixtureSensor(flag, getLastFixtureIndex());
}

void MZBodyData::setFixtureSensor(bool flag, int fixtureIndex) {
    if (MZFixtureData* fixture = fixtureAt(fixtureIndex)) fixture->setIsSensor(flag);
}

void MZBodyData::setFixtureUserData(void* pointer) {
    setFixtureUserData(pointer, getLastFixtureIndex());
}

void MZBodyData::setFixtureUserData(void* pointer, int fixtureIndex) {
    if (MZFixtureData* fixture = fixtureAt(fixtureIndex)) fixture->setUserData(pointer);
}

// Reaches only the fixtures present now; ones added later keep their own bits. Looping by index
// means an empty definition stays empty, where the call without an index would append a fixture.
void MZBodyData::setBodyAllCategoryBits(int32_t category, int32_t mask) {
    for (int i = 0; i < static_cast<int>(fixtureDataVec.size()); ++i)
        setFixtureCategoryBits(category, mask, i);
}

void MZBodyData::setBodyAllGrouupIndex(int32_t group) {
    for (int i = 0; i < static_cast<int>(fixtureDataVec.size()); ++i) setFixtureGroupIndex(group, i);
}

void MZBodyData::setBodyAllDensity(float density, float friction, float restitution) {
    for (int i = 0; i < static_cast<int>(fixtureDataVec.size()); ++i)
        setFixtureDensity(density, friction, restitution, i);
}

void MZBodyData::setBodyAllSensor(bool flag) {
    for (int i = 0; i < static_cast<int>(fixtureDataVec.size()); ++i) setFixtureSensor(flag, i);
}

// Building.

b2Body* MZBodyData::getCreateBodyFromWorld(b2World* world) {
    if (!world) {
        eng::log("MZBodyData: no world to build body \"%s\" in", bodyID.c_str());
        return nullptr;
    }
    // Box2D refuses (and aborts on) a body made while the world steps: contact callbacks must queue such
    // work.
    if (world->IsLocked()) {
        eng::log("MZBodyData: world is stepping, body \"%s\" not built", bodyID.c_str());
        return nullptr;
    }

    b2BodyDef def;
    // Only the address is handed over, so whatever it points to must outlive each use made of it
    // through the body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(userData);
    def.type = bodyType;
    def.allowSleep = allowSleep;
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    def.gravityScale = gravityScale;
    def.angularDamping = angularDamping;
    def.linearDamping = linearDamping;
    def.position.Set(position.x / PIXELS_PER_METRE, position.y / PIXELS_PER_METRE);
    def.angle = mzDegreesToRadians(rotation);

    // Checked before CreateBody, since Box2D asserts on such values instead of reporting them. The
    // finite tests are needed beside the sign tests because NaN < 0 is false. A negative gravity
    // scale passes, and makes the body rise.
    if (!def.position.IsValid() || !std::isfinite(def.angle) || !std::isfinite(def.gravityScale) ||
        !std::isfinite(def.angularDamping) || def.angularDamping < 0 || !std::isfinite(def.linearDamping) ||
        def.linearDamping < 0) {
        eng::log(
            "MZBodyData: body \"%s\" has values Box2D cannot take (position, angle, damping or gravity "
            "scale); not built",
            bodyID.c_str());
        return nullptr;
    }
    if (bodyType != b2_staticBody && bodyType != b2_kinematicBody && bodyType != b2_dynamicBody) {
        eng::log("MZBodyData: body \"%s\" has an unknown body type %d; not built", bodyID.c_str(),
                 static_cast<int>(bodyType));
        return nullptr;
    }

    // The world owns the new body, so it must be destroyed through the world and not deleted.
    b2Body* body = world->CreateBody(&def);
    // Fixtures that cannot be built are logged and left out, so a non-null body may carry fewer
    // fixtures than the definition, or none.
    MZBox2dUtils::applyFixtureDataVec(fixtureDataVec, body);
    return body;
}
