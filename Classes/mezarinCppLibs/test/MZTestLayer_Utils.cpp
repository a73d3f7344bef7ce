/*
 * Tries out list appending, a repeating vibration timer and the global scheduler from init. The
 * vibration belongs to the layer, while the one-shot and the tween are handed to the scheduler
 * singleton. A tap asks the scene director for this scene again.
 */
#include "mezarinCppLibs/test/MZTestLayer_Utils.h"

#include <string>
#include <vector>

#include "display/MZSceneDirector.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/test/MZTestScenes.h"
#include "platform/MZSystemUtils.h"
#include "scheduling/MZScheduler.h"
#include "utils/MZContainerUtils.h"

namespace {

// Key of the layer's vibration timer.
constexpr const char* kVibrateKey = "MZTestLayer_Utils::vibrate";
// Seconds between two vibrations.
constexpr float kVibrateInterval = 3.0f;

}  // namespace

MZTestLayer_Utils* MZTestLayer_Utils::create() {
    return eng::createAutoreleased<MZTestLayer_Utils>();
}

MZScene* MZTestLayer_Utils::createScene() {
    return MZTestScenes::createSceneWithMainLayer(create());
}

bool MZTestLayer_Utils::init() {
    if (!MZLayer::init()) return false;
    eng::log("%s", "\n");

    {
        std::vector<float> first{1, 2, 3};
        std::vector<float> second{4, 5, 6};
        std::vector<float> third{7, 8, 9};
        // The first argument is the one that grows: second becomes 4, 5, 6, 1, 2, 3 and first
        // keeps its three values.
        MZContainerUtils::appendVector(second, first);
        std::vector<std::string> fruit{"apple", "banana", "cherry"};
    }

    // A timer of the layer: it stops when the scene is left.
    schedule([](float) { MZSystemUtils::playDeviceVibrate(); }, kVibrateKey, kVibrateInterval);

    // Neither this callback nor the tween's captures the layer, so they hold no pointer to it if
    // they run after the scene has changed.
    MZScheduler::getInstance()->scheduleOnce([]() {}, 1.0f);
    MZScheduler::getInstance()->scheduleTween([](eng::Vec2) {}, 1.0f, eng::Vec2(0, 0), eng::Vec2(100, 100), 0,
                                              0);

    eng::log("%s", "\n");
    setEnableSingleTouch(true);
    return true;
}

bool MZTestLayer_Utils::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    (void)touch, (void)event;
    MZSceneDirector::getInstance()->changeScene(SCENE_KEY);
    return true;
}
