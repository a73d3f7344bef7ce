/*
 * Connects the test layers to a scene director by handing it one builder function per key, and
 * wraps a finished layer in a scene for those builders.
 */
#include "mezarinCppLibs/test/MZTestScenes.h"

#include "display/MZLayer.h"
#include "display/MZScene.h"
#include "display/MZSceneDirector.h"
#include "mezarinCppLibs/test/MZTestLayer_Box2d.h"
#include "mezarinCppLibs/test/MZTestLayer_MZEncoder.h"
#include "mezarinCppLibs/test/MZTestLayer_Macro.h"
#include "mezarinCppLibs/test/MZTestLayer_Utils.h"

void MZTestScenes::addSceneMethods(MZSceneDirector* director) {
    if (!director) return;
    // The key must be the one the layer's onTouchBegan passes to changeScene, so both sides use
    // the same constant.
    director->addSceneMethod(&MZTestLayer_Macro::createScene, MZTestLayer_Macro::SCENE_KEY);
    director->addSceneMethod(&MZTestLayer_Utils::createScene, MZTestLayer_Utils::SCENE_KEY);
    director->addSceneMethod(&MZTestLayer_MZEncoder::createScene, MZTestLayer_MZEncoder::SCENE_KEY);
    director->addSceneMethod(&MZTestLayer_Box2d::createScene, MZTestLayer_Box2d::SCENE_KEY);
}

MZScene* MZTestScenes::createSceneWithMainLayer(MZLayer* layer) {
    return MZScene::createWithMainLayer(layer);
}
