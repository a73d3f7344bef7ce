#pragma once
// A developer test scene, reached only by asking a scene director for the key "MZTestLayer_Utils".
// Tries out the container helpers, the node timer with the device vibration (every 3 s while the
// scene runs) and the global scheduler's one-shot and point tween. Nothing is shown; a tap rebuilds the
// scene through the framework's director.
#include "display/MZLayer.h"

class MZScene;

class MZTestLayer_Utils : public MZLayer {
public:
    /// The key the framework's director registers the scene under.
    static constexpr const char* SCENE_KEY = "MZTestLayer_Utils";

    /// A new autoreleased layer, or null when the initialisation fails.
    static MZTestLayer_Utils* create();
    /// A new scene holding a new layer as its main layer; null when the layer cannot be made.
    static MZScene* createScene();

    bool init() override;
    /// Claims the touch and rebuilds this scene through the framework's director.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    MZTestLayer_Utils() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
