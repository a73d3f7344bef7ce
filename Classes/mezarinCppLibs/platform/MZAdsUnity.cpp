#include "mezarinCppLibs/platform/MZAdsUnity.h"

#include <utility>

#include "engine/platform/JniHelper.h"
#include "mezarinCppLibs/display/MZSceneDirector.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

namespace {

// Reports are handed to the game from the main loop's timers after these delays.
constexpr float HIDE_PROCESSING_DELAY = 0.3f;
constexpr float REWARD_DELAY = 0.31f;

}  // namespace

MZAdsUnity::RewardCallback MZAdsUnity::cb_show;

MZAdsUnity* MZAdsUnity::getInstance() {
    static MZAdsUnity* instance = [] {
        auto* ads = new MZAdsUnity();
        ads->init();
        return ads;
    }();
    return instance;
}

MZAdsUnity::~MZAdsUnity() = default;

bool MZAdsUnity::init() {
    return true;
}

void MZAdsUnity::setup(const std::string& gameIdentifier) {
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "setup", "(Ljava/lang/String;)V", gameIdentifier);
}

void MZAdsUnity::showWithRewardCallback(RewardCallback callback) {
    cb_show = std::move(callback);
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "show", "()V");
}

void MZAdsUnity::hide() {
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "hide", "()V");
}

extern "C" void Java_mezarinJavaLibs_data_MZJAdsUnity_startProcess(void* /*env*/, void* /*thiz*/) {
    if (MZSceneDirector* director = MZSceneDirector::getFinalInstance()) director->showProcessing();
}

extern "C" void Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(void* /*env*/, void* /*thiz*/) {
    MZScheduler::getInstance()->scheduleOnce(
        [] {
            if (MZSceneDirector* director = MZSceneDirector::getFinalInstance()) director->hideProcessing();
        },
        HIDE_PROCESSING_DELAY);
}

extern "C" void Java_mezarinJavaLibs_data_MZJAdsUnity_rewardCallback(void* /*env*/, void* /*thiz*/) {
    MZScheduler::getInstance()->scheduleOnce(
        [] {
            // A copy runs, so that a reward callback that starts a new show cannot destroy itself mid-call.
            MZAdsUnity::RewardCallback callback = MZAdsUnity::cb_show;
            if (callback) callback();
        },
        REWARD_DELAY);
}
