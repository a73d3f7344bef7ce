#pragma once
// One fixture definition: material, collision filter, sensor flag, shape type and the shapes it is read from.
//
// The shape type decides how the shapes are read when the fixture is built
// (MZBox2dUtils::applyFixtureDataVec): "polygon" uses every shape's position as a vertex, "edge" every
// shape's position and mode as an open chain, "circle" and "box" only the first shape. Any other type builds
// nothing.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "mezarinCppLibs/physics/MZShapeData.h"

class MZFixtureData : public eng::Ref {
public:
    static constexpr const char* SHAPE_EDGE = "edge";
    static constexpr const char* SHAPE_POLYGON = "polygon";
    static constexpr const char* SHAPE_CIRCLE = "circle";
    static constexpr const char* SHAPE_BOX = "box";

    /// A new autoreleased fixture definition with the defaults, or null.
    static MZFixtureData* create();

    MZFixtureData() = default;
    /// Forgets the user data (never frees it) and releases the shapes.
    ~MZFixtureData() override;

    /// Box2D density.
    virtual float getDensity() const { return density; }
    virtual void setDensity(float value) { density = value; }
    /// Box2D friction.
    virtual float getFriction() const { return friction; }
    virtual void setFriction(float value) { friction = value; }
    /// Box2D restitution.
    virtual float getRestitution() const { return restitution; }
    virtual void setRestitution(float value) { restitution = value; }
    /// Filter category; only the low 16 bits reach Box2D.
    virtual int32_t getCategoryBits() const { return categoryBits; }
    virtual void setCategoryBits(int32_t value) { categoryBits = value; }
    /// Filter mask; only the low 16 bits reach Box2D.
    virtual int32_t getMaskBits() const { return maskBits; }
    virtual void setMaskBits(int32_t value) { maskBits = value; }
    /// Filter group, stored into Box2D's 16-bit signed field.
    virtual int32_t getGroupIndex() const { return groupIndex; }
    virtual void setGroupIndex(int32_t value) { groupIndex = value; }
    /// Whether the built fixture is a sensor.
    virtual bool getIsSensor() const { return isSensor; }
    virtual void setIsSensor(bool value) { isSensor = value; }
    /// Kept in the definition only; built fixtures carry no user data.
    virtual void* getUserData() const { return userData; }
    virtual void setUserData(void* value) { userData = value; }
    /// "edge", "polygon", "circle" or "box".
    virtual const std::string& getShapeType() const { return shapeType; }
    virtual void setShapeType(const std::string& value) { shapeType = value; }
    /// The shapes in order; the vector itself, for changes in place.
    virtual eng::RefVector<MZShapeData>& getShapeDataVec() { return shapeDataVec; }

    /// Sets the defaults: material 0.5, category 1, mask 0xFFFF, no sensor, no user data; always succeeds.
    virtual bool init();

protected:
    float density = 0;
    float friction = 0;
    float restitution = 0;
    int32_t categoryBits = 0;
    int32_t maskBits = 0;
    int32_t groupIndex = 0;
    bool isSensor = false;
    void* userData = nullptr;
    std::string shapeType;
    eng::RefVector<MZShapeData> shapeDataVec;
};
