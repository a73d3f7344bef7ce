#pragma once
// One shape of a fixture definition: a polygon vertex, an edge point, a circle or a box.
//
// Values are in points (design resolution) relative to the body origin and degrees counter-clockwise;
// they turn into metres and radians only when the Box2D shape is built.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class MZShapeData : public eng::Ref {
public:
    /// The edge-point mode of a point the chain passes through.
    static constexpr const char* MODE_ANCHOR = "anchor";
    /// The edge-point mode of a quadratic Bezier control point.
    static constexpr const char* MODE_CONTROL = "control";

    /// A new autoreleased shape in "anchor" mode at the origin, or null.
    static MZShapeData* create();

    MZShapeData() = default;
    ~MZShapeData() override;

    /// Polygon vertex, edge point, circle centre or box centre, in points.
    virtual eng::Vec2 getPosition() const { return position; }
    virtual void setPosition(eng::Vec2 value) { position = value; }
    /// Box size in points.
    virtual eng::Size getSize() const { return size; }
    virtual void setSize(eng::Size value) { size = value; }
    /// Circle radius in points.
    virtual float getRadius() const { return radius; }
    virtual void setRadius(float value) { radius = value; }
    /// Box rotation in degrees, counter-clockwise.
    virtual float getAngle() const { return angle; }
    virtual void setAngle(float value) { angle = value; }
    /// Edge points only: "anchor" or "control".
    virtual const std::string& getMode() const { return mode; }
    virtual void setMode(const std::string& value) { mode = value; }

    /// Sets the defaults (mode "anchor"); always succeeds.
    virtual bool init();

protected:
    eng::Vec2 position;
    eng::Size size;
    float radius = 0;
    float angle = 0;
    std::string mode;
};
