#pragma once
// A body definition: the values of one rigid body, its fixture definitions and its named points.
//
// A definition is a template: every getCreateBodyFromWorld call builds a new, independent Box2D body from
// it, and the body never refers back to it. Positions and named points are in points relative to the body
// origin, angles in degrees counter-clockwise.
//
// The builder operations work on the last fixture unless a fixture index is given; "last fixture" and
// "last shape" append a default entry first when there is none. An index that does not exist is the
// caller's error: the vector logs it and the operation changes nothing.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "mezarinCppLibs/physics/MZFixtureData.h"
#include "mezarinCppLibs/physics/MZShapeData.h"

class MZBodyData : public eng::Ref {
public:
    /// A new autoreleased body definition with the defaults, or null.
    static MZBodyData* create();

    MZBodyData() = default;
    /// Forgets the user data (never frees it) and releases the fixture definitions.
    ~MZBodyData() override;

    /// Anchor of the actor's skin and shadow, as a fraction of the image size.
    virtual eng::Vec2 getAnchorPoint() const { return anchorPoint; }
    virtual void setAnchorPoint(eng::Vec2 value) { anchorPoint = value; }
    /// Body origin in points.
    virtual eng::Vec2 getPosition() const { return position; }
    virtual void setPosition(eng::Vec2 value) { position = value; }
    /// Static, kinematic or dynamic.
    virtual b2BodyType getBodyType() const { return bodyType; }
    virtual void setBodyType(b2BodyType value) { bodyType = value; }
    virtual float getAngularDamping() const { return angularDamping; }
    virtual void setAngularDamping(float value) { angularDamping = value; }
    virtual float getLinearDamping() const { return linearDamping; }
    virtual void setLinearDamping(float value) { linearDamping = value; }
    /// Shadow offset in points handed to the actor; 0 for no shadow.
    virtual float getShadowLength() const { return shadowLength; }
    virtual void setShadowLength(float value) { shadowLength = value; }
    /// Handed to the actor; the physics layer does not use it.
    virtual float getThickness() const { return thickness; }
    virtual void setThickness(float value) { thickness = value; }
    virtual float getGravityScale() const { return gravityScale; }
    virtual void setGravityScale(float value) { gravityScale = value; }
    /// Body angle in degrees, counter-clockwise.
    virtual float getRotation() const { return rotation; }
    virtual void setRotation(float value) { rotation = value; }
    /// Depth value handed to the actor; the physics layer does not use it.
    virtual int32_t getDeep() const { return deep; }
    virtual void setDeep(int32_t value) { deep = value; }
    virtual bool getAllowSleep() const { return allowSleep; }
    virtual void setAllowSleep(bool value) { allowSleep = value; }
    virtual bool getFixedRotation() const { return fixedRotation; }
    virtual void setFixedRotation(bool value) { fixedRotation = value; }
    virtual bool getBullet() const { return bullet; }
    virtual void setBullet(bool value) { bullet = value; }
    /// Passed to the Box2D body definition as its user data pointer.
    virtual void* getUserData() const { return userData; }
    virtual void setUserData(void* value) { userData = value; }
    /// The body identifier, key of the body definition table.
    virtual const std::string& getBodyID() const { return bodyID; }
    virtual void setBodyID(const std::string& value) { bodyID = value; }
    /// Image of the actor's skin and shadow: a sprite-frame name or an image file name.
    virtual const std::string& getImagePath() const { return imagePath; }
    virtual void setImagePath(const std::string& value) { imagePath = value; }
    /// The fixture definitions in order; the vector itself.
    virtual eng::RefVector<MZFixtureData>& getFixtureDataVec() { return fixtureDataVec; }
    /// Named points in points relative to the body origin; the map itself.
    virtual std::map<std::string, eng::Vec2>& getJointPointMp() { return jointPointMp; }

    /// Sets the defaults: static, gravity scale 1, sleeping allowed, no user data; always succeeds.
    virtual bool init();

    // Builders.

    /// Appends a fixture definition with the defaults.
    void addFixture();
    /// Index of the last fixture, appending one when there is none.
    int getLastFixtureIndex();
    /// Index of the fixture's last shape, appending one when it has none; -1 when the fixture does not exist.
    int getLastShapeIndexForFixtureIndex(int fixtureIndex);
    /// Index of the last fixture's last shape (appending what is missing).
    int getLastShapeIndex();
    /// Appends a default shape to the fixture.
    void addShapeForFixtureIndex(int fixtureIndex);

    /// Makes the fixture a polygon and puts the shape's vertex at the point.
    void setShapeAsPolygonToPoint(eng::Vec2 point, int shapeIndex);
    void setShapeAsPolygonToPoint(eng::Vec2 point, int shapeIndex, int fixtureIndex);
    /// Appends a shape and makes it the next polygon vertex.
    void addShapeAsPolygonToPoint(eng::Vec2 point);
    void addShapeAsPolygonToPoint(eng::Vec2 point, int fixtureIndex);

    /// Makes the fixture an edge chain and the shape an anchor point of it.
    void setShapeAsEdgeToAnchorPoint(eng::Vec2 point, int shapeIndex);
    void setShapeAsEdgeToAnchorPoint(eng::Vec2 point, int shapeIndex, int fixtureIndex);
    /// Appends a shape and makes it the next anchor point.
    void addShapeAsEdgeToAnchorPoint(eng::Vec2 point);
    void addShapeAsEdgeToAnchorPoint(eng::Vec2 point, int fixtureIndex);

    /// Makes the fixture an edge chain and the shape a Bezier control point of it.
    void setShapeAsEdgeToControlPoint(eng::Vec2 point, int shapeIndex);
    void setShapeAsEdgeToControlPoint(eng::Vec2 point, int shapeIndex, int fixtureIndex);
    /// Appends a shape and makes it the next control point.
    void addShapeAsEdgeToControlPoint(eng::Vec2 point);
    void addShapeAsEdgeToControlPoint(eng::Vec2 point, int fixtureIndex);

    /// Makes the fixture a box; its first shape (made when missing) gets size, angle and centre.
    void setShapeAsBox(eng::Size size, float angle = 0, eng::Vec2 centre = eng::Vec2());
    void setShapeAsBox(eng::Size size, float angle, eng::Vec2 centre, int fixtureIndex);
    /// Makes the fixture a circle; its first shape (made when missing) gets radius and centre.
    void setShapeAsCircle(float radius, eng::Vec2 centre = eng::Vec2());
    void setShapeAsCircle(float radius, eng::Vec2 centre, int fixtureIndex);

    /// Sets the fixture's density, friction and restitution.
    void setFixtureDensity(float density, float friction, float restitution);
    void setFixtureDensity(float density, float friction, float restitution, int fixtureIndex);
    /// Sets the fixture's category and mask bits.
    void setFixtureCategoryBits(int32_t category, int32_t mask);
    void setFixtureCategoryBits(int32_t category, int32_t mask, int fixtureIndex);
    /// Sets the fixture's group index.
    void setFixtureGroupIndex(int32_t group);
    void setFixtureGroupIndex(int32_t group, int fixtureIndex);
    /// Sets the fixture's sensor flag.
    void setFixtureSensor(bool flag);
    void setFixtureSensor(bool flag, int fixtureIndex);
    /// Sets the fixture's user data.
    void setFixtureUserData(void* pointer);
    void setFixtureUserData(void* pointer, int fixtureIndex);

    /// Category and mask bits of every fixture.
    void setBodyAllCategoryBits(int32_t category, int32_t mask);
    /// Group index of every fixture.
    void setBodyAllGrouupIndex(int32_t group);
    /// Density, friction and restitution of every fixture.
    void setBodyAllDensity(float density, float friction, float restitution);
    /// Sensor flag of every fixture.
    void setBodyAllSensor(bool flag);

    /// Builds a new body from this definition in the world and returns it. Null, with a log line, when
    /// the world is missing or locked (inside its step) or the body values are ones Box2D refuses
    /// (non-finite position, angle or gravity scale, negative or non-finite damping).
    b2Body* getCreateBodyFromWorld(b2World* world);

protected:
    /// The fixture at the index, or null (logged by the vector) when it does not exist.
    MZFixtureData* fixtureAt(int fixtureIndex) const;
    /// The fixture's shape at the index, or null.
    MZShapeData* shapeAt(int shapeIndex, int fixtureIndex) const;
    /// Sets the shape type of the fixture and mode and position of its shape.
    void setEdgePoint(eng::Vec2 point, const char* mode, int shapeIndex, int fixtureIndex);
    /// Appends a default shape to the fixture and returns its index; -1 when the fixture does not exist.
    int appendShape(int fixtureIndex);
    /// Gives the fixture `shapeType` and returns its first shape (made when missing); null when the fixture
    /// does not exist.
    MZShapeData* firstShapeAs(const char* shapeType, int fixtureIndex);

    eng::Vec2 anchorPoint;
    eng::Vec2 position;
    b2BodyType bodyType = b2_staticBody;
    float angularDamping = 0;
    float linearDamping = 0;
    float shadowLength = 0;
    float thickness = 0;
    float gravityScale = 0;
    float rotation = 0;
    int32_t deep = 0;
    bool allowSleep = false;
    bool fixedRotation = false;
    bool bullet = false;
    void* userData = nullptr;
    std::string bodyID;
    std::string imagePath;
    eng::RefVector<MZFixtureData> fixtureDataVec;
    std::map<std::string, eng::Vec2> jointPointMp;
};
