/*
 * Builds and drops a short list between two log lines during init, then enables touch so that a
 * tap asks the scene director for this scene again.
 */
#include "mezarinCppLibs/test/MZTestLayer_MZEncoder.h"

#include <vector>

#include "display/MZSceneDirector.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/test/MZTestScenes.h"

MZTestLayer_MZEncoder* MZTestLayer_MZEncoder::create() {
    return eng::createAutoreleased<MZTestLayer_MZEncoder>();
}

MZScene* MZTestLayer_MZEncoder::createScene() {
    return MZTestScenes::createSceneWithMainLayer(create());
}

bool MZTestLayer_MZEncoder::init() {
    // The base layer must be initialised first; its failure ends the set-up before anything is
    // logged.
    if (!MZLayer::init()) return false;
    eng::log("%s", "\n");

    { std::vector<int> values{10, 20, 30}; }

    eng::log("%s", "\n");
    setEnableSingleTouch(true);
    return true;
}

bool MZTestLayer_MZEncoder::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    (void)touch, (void)event;
    MZSceneDirector::getInstance()->changeScene(SCENE_KEY);
    return true;
}
