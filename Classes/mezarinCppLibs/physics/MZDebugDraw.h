#pragma once
// The world debug drawer: paints what Box2D's debug drawing reports (shapes, joints, centres of mass,
// bounding boxes, as the flags ask) through the engine's renderer primitives.
//
// Box2D works in metres; the drawer scales every coordinate by its points-per-metre factor into the space
// of the node that draws it (the world layer), whose node-to-world transform it is given for the frame.
// Outside drawFrame the renderer is unknown and every call draws nothing.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "mezarinCppLibs/physics/MZPhysicsDefines.h"

class MZDebugDraw : public b2Draw {
public:
    /// Width of outlines and joint lines in frame pixels.
    static constexpr float LINE_WIDTH_PIXELS = 1.5f;
    /// Sides of every circle.
    static constexpr int CIRCLE_SEGMENTS = 24;

    explicit MZDebugDraw(float pointsPerMetre = PIXELS_PER_METRE);

    /// Points per Box2D metre.
    float getPointsPerMetre() const { return pointsPerMetre; }
    /// Draws the world's debug data with `renderer` into the space that `toWorld` maps to design points.
    void drawFrame(b2World* world, eng::Renderer& renderer, const eng::AffineTransform& toWorld);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    eng::Vec2 toPoints(const b2Vec2& v) const {
        return eng::Vec2(v.x * pointsPerMetre, v.y * pointsPerMetre);
    }
    static eng::Color4F toColor(const b2Color& color, float alphaScale = 1);
    /// The closed outline through `points`.
    void outline(const std::vector<eng::Vec2>& points, const eng::Color4F& color);

    float pointsPerMetre;
    eng::Renderer* renderer = nullptr;
    eng::AffineTransform toWorld;
    std::vector<eng::Vec2> scratch;
};
