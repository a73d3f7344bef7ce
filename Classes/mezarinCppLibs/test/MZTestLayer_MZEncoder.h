#pragma once
// A developer test scene, reached only by asking a scene director for the key "MZTestLayer_MZEncoder".
// The encoder's test bench: it builds a list of numbers and drops it again. Nothing is shown; a tap
// rebuilds the scene through the framework's director.
#include "display/MZLayer.h"

class MZScene;

class MZTestLayer_MZEncoder : public MZLayer {
public:
    /// The key the framework's director registers the scene under.
    static constexpr const char* SCENE_KEY = "MZTestLayer_MZEncoder";

    /// A new autoreleased layer, or null when the initialisation fails.
    static MZTestLayer_MZEncoder* create();
    /// A new scene holding a new layer as its main layer; null when the layer cannot be made.
    static MZScene* createScene();

    bool init() override;
    /// Claims the touch and rebuilds this scene through the framework's director.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    MZTestLayer_MZEncoder() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
