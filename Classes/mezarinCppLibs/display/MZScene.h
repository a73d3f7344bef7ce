#pragma once
// The scene of every screen. It holds one main layer, the child named "sceneMainLayer", and passes menu
// switching, the refresh requests and pause/resume on to every layer it holds: the main layer and the
// popups the scene director adds over it.
#include "engine/scene/Scene.h"

class MZLayer;

class MZScene : public eng::Scene {
public:
    /// The name every scene builder gives its main layer.
    static constexpr const char* MAIN_LAYER_NAME = "sceneMainLayer";

    /// An empty scene (autoreleased), or null when the initialisation fails.
    static MZScene* create();
    /// A new scene (autoreleased) holding `layer` as its main layer, named MAIN_LAYER_NAME at z-order -100;
    /// null without a layer or when the scene cannot be made.
    static MZScene* createWithMainLayer(MZLayer* layer);
    ~MZScene() override;

    /// The child named "sceneMainLayer", or null.
    virtual MZLayer* getMainLayer();
    /// `MZLayer::setEnableAllMenu` on every direct child that is an MZLayer.
    virtual void setEnableAllMenu(bool on);
    /// `MZLayer::updateProduct` on every MZLayer child, then this scene's `updateLiveSkin`.
    virtual void updateProduct();
    /// `MZLayer::updateLiveSkin` on every MZLayer child.
    virtual void updateLiveSkin();

    /// Resumes every layer child (main layer, popups and their backgrounds), then the scene.
    void resume() override;
    /// Pauses every layer child (main layer, popups and their backgrounds), then the scene.
    void pause() override;
    bool init() override;

protected:
    MZScene() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
