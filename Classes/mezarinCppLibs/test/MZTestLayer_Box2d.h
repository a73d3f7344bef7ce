#pragma once
// The physics test scene, reached only by asking a scene director for the key "MZTestLayer_Box2d".
//
// A closed box 500 x 300 points around the window centre and 50 balls dropped into it from random places
// with a push in a random direction; the world is drawn with the debug drawer. A tap rebuilds the scene
// through the framework's director, so the balls start again from new places.
#include "mezarinCppLibs/physics/MZWorldLayer.h"

class MZScene;

class MZTestLayer_Box2d : public MZWorldLayer {
public:
    /// The key the framework's director registers the scene under.
    static constexpr const char* SCENE_KEY = "MZTestLayer_Box2d";
    /// Number of balls.
    static constexpr int BALL_COUNT = 50;
    /// Inner size of the box in points (between the centres of its walls).
    static constexpr float BOX_WIDTH = 500;
    static constexpr float BOX_HEIGHT = 300;
    /// Thickness of the walls and radius of the balls, in points.
    static constexpr float WALL_THICKNESS = 10;
    static constexpr float BALL_RADIUS = 10;

    /// A new autoreleased layer with its world, box and balls, or null when the initialisation fails.
    static MZTestLayer_Box2d* create();
    /// A new scene holding a new layer as its main layer; null when the layer cannot be made.
    static MZScene* createScene();

    bool init() override;
    /// Claims the touch and rebuilds this scene through the framework's director.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    /// Nothing to do before the solver.
    void listenerPreSolveCollision(mzContactData& record) override;

protected:
    MZTestLayer_Box2d() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
