/*
 * Passes each request for the whole screen on to the layers that are direct children of the scene.
 * Each pass walks a copy of the child list, so a layer may add or remove children while it handles
 * the call.
 */
#include "display/MZScene.h"

#include "display/MZLayer.h"
#include "utils/MZDisplayUtils.h"

MZScene* MZScene::create() {
    return eng::createAutoreleased<MZScene>();
}

MZScene* MZScene::createWithMainLayer(MZLayer* layer) {
    if (!layer) return nullptr;
    MZScene* scene = create();
    if (!scene) return nullptr;
    scene->addChild(layer, -100, MAIN_LAYER_NAME);
    return scene;
}

MZScene::~MZScene() {
    MZDisplayUtils::logChildenOverReferenceCount(this);
}

bool MZScene::init() {
    return eng::Scene::init();
}

MZLayer* MZScene::getMainLayer() {
    // Null also when the child of that name is not an MZLayer.
    return dynamic_cast<MZLayer*>(getChildByName(MAIN_LAYER_NAME));
}

void MZScene::setEnableAllMenu(bool on) {
    for (eng::Node* child : eng::RefVector<eng::Node>(getChildren())) {
        if (auto* layer = dynamic_cast<MZLayer*>(child)) layer->setEnableAllMenu(on);
    }
}

void MZScene::updateProduct() {
    for (eng::Node* child : eng::RefVector<eng::Node>(getChildren())) {
        if (auto* layer = dynamic_cast<MZLayer*>(child)) layer->updateProduct();
    }
    // Runs after the loop, so every layer has updated its products before the first one refreshes
    // its lives.
    updateLiveSkin();
}

void MZScene::updateLiveSkin() {
    for (eng::Node* child : eng::RefVector<eng::Node>(getChildren())) {
        if (auto* layer = dynamic_cast<MZLayer*>(child)) layer->updateLiveSkin();
    }
}

void MZScene::pause() {
    for (eng::Node* child : eng::RefVector<eng::Node>(getChildren())) {
        // Casts to the engine's layer, not MZLayer, so that the plain colour layers behind popups
        // are paused too.
        if (auto* layer = dynamic_cast<eng::Layer*>(child)) layer->pause();
    }
    eng::Scene::pause();
}

void MZScene::resume() {
    for (eng::Node* child : eng::RefVector<eng::Node>(getChildren())) {
        if (auto* layer = dynamic_cast<eng::Layer*>(child)) layer->resume();
    }
    eng::Scene::resume();
}
