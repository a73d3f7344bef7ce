/*
 * Exercises sprite, number and string containers and text formatting inside init. The results stay
 * local to one block and are gone before the second log line; a tap asks the scene director for
 * the same scene again.
 */
#include "mezarinCppLibs/test/MZTestLayer_Macro.h"

#include <cstdio>
#include <string>
#include <vector>

#include "display/MZSceneDirector.h"
#include "display/MZSprite.h"
#include "engine/core/Log.h"
#include "engine/core/RefVector.h"
#include "mezarinCppLibs/test/MZTestScenes.h"

MZTestLayer_Macro* MZTestLayer_Macro::create() {
    return eng::createAutoreleased<MZTestLayer_Macro>();
}

MZScene* MZTestLayer_Macro::createScene() {
    return MZTestScenes::createSceneWithMainLayer(create());
}

bool MZTestLayer_Macro::init() {
    if (!MZLayer::init()) return false;
    eng::log("%s", "\n");

    {
        eng::RefVector<MZSprite> sprites;
        for (int i = 0; i < 4; ++i) sprites.pushBack(MZSprite::create());
        std::vector<float> floats{1.5f, 2.5f, 3.5f};
        std::vector<std::string> strings{"a", "b", "c"};
        char number[32];
        // Gives "___5", which the next formatting step wraps into "++++___5". Both results fit
        // their buffers, and snprintf would cut a longer text instead of writing past the end.
        std::snprintf(number, sizeof number, "___%d", 5);
        char text[64];
        std::snprintf(text, sizeof text, "++++%s", number);
        std::vector<int> ints{1, 2, 3};
    }

    eng::log("%s", "\n");
    setEnableSingleTouch(true);
    return true;
}

bool MZTestLayer_Macro::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    (void)touch, (void)event;
    MZSceneDirector::getInstance()->changeScene(SCENE_KEY);
    return true;
}
