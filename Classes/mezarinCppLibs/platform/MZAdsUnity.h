#pragma once
// Rewarded video ads, shown by the platform side.
//
// The calls go to static methods of "mezarinJavaLibs/data/MZJAdsUnity". The platform side reports back
// through three native entry points (declared at the end of this header): the start of its work (the
// director shows its processing overlay at once), the end of it (the overlay goes 0.3 s later) and a video
// watched to its end (the reward callback runs 0.31 s later).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

class MZAdsUnity : public eng::Ref {
public:
    using RewardCallback = std::function<void()>;

    /// Class path of the platform-side class answering these calls.
    static constexpr const char* PLATFORM_CLASS = "mezarinJavaLibs/data/MZJAdsUnity";

    /// The one instance, made and initialised on first use; it lives for the whole process.
    static MZAdsUnity* getInstance();

    MZAdsUnity() = default;
    ~MZAdsUnity() override;
    /// Always succeeds.
    virtual bool init();

    /// Initialises the ads service with the game's identifier at the service.
    void setup(const std::string& gameIdentifier);
    /// Keeps `callback` as the reward callback (replacing the previous one) and asks the platform to show
    /// a rewarded video. The callback stays for the rest of the process and runs once per reward report.
    void showWithRewardCallback(RewardCallback callback);
    /// Asks the platform to hide the video.
    void hide();

    /// The reward callback given to the last show; empty before the first show.
    static RewardCallback cb_show;
};

// Native entry points of the platform side's ads class (the environment and the calling class are not
// used). Must be called on the main loop thread.
extern "C" {
/// The platform started working on a video: the processing overlay shows at once.
void Java_mezarinJavaLibs_data_MZJAdsUnity_startProcess(void* env, void* thiz);
/// The platform's work ended: the processing overlay is hidden 0.3 s later.
void Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(void* env, void* thiz);
/// A video was watched to its end: the reward callback runs 0.31 s later.
void Java_mezarinJavaLibs_data_MZJAdsUnity_rewardCallback(void* env, void* thiz);
}
