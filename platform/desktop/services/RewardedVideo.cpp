/*
 * Plays a simulated video as a chain of one-shots on the queue, each step queuing the next and
 * reporting to the game by calling its JNI entry points directly, with null arguments. playing_
 * stays set along the chain and refuses a second show. hide breaks the chain before its last step,
 * the one place that counts a reward.
 */
#include "platform/desktop/services/RewardedVideo.h"

#include "engine/core/Log.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"

namespace desktop {
namespace {
constexpr const char* TAG = "desktop";
}  // namespace

void RewardedVideo::setup(const std::string& gameIdentifier) {
    gameIdentifier_ = gameIdentifier;
    eng::platformLog(eng::LogLevel::Info, TAG, "ads: set up for game %s (simulated videos)",
                     gameIdentifier.c_str());
}

void RewardedVideo::show() {
    if (!getIsSetUp()) {
        eng::platformLog(eng::LogLevel::Warn, TAG, "ads: a video was asked for before setup; none plays");
        return;
    }
    if (playing_) {
        eng::platformLog(eng::LogLevel::Warn, TAG, "ads: a video already plays");
        return;
    }
    playing_ = true;
    // May still be true from an earlier video; a hide before the first frame would then report a
    // stop with no start.
    started_ = false;
    queue_.later(0, [this] {
        started_ = true;
        eng::platformLog(eng::LogLevel::Info, TAG, "ads: simulated video starts (%.0f s)", VIDEO_SECONDS);
        Java_mezarinJavaLibs_data_MZJAdsUnity_startProcess(nullptr, nullptr);
        queue_.later(VIDEO_SECONDS, [this] {
            eng::platformLog(eng::LogLevel::Info, TAG, "ads: simulated video ends");
            Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(nullptr, nullptr);
            queue_.later(0, [this] {
                // Cleared before the report, so that a show from inside the reward callback is
                // accepted.
                playing_ = false;
                ++rewards_;
                eng::platformLog(eng::LogLevel::Info, TAG, "ads: reward for the watched video");
                Java_mezarinJavaLibs_data_MZJAdsUnity_rewardCallback(nullptr, nullptr);
            });
        });
    });
}

void RewardedVideo::hide() {
    if (!playing_) return;
    // Has to come before the stop report is queued, or it would drop that too.
    queue_.cancelAll();
    playing_ = false;
    eng::platformLog(eng::LogLevel::Info, TAG, "ads: video hidden before its end; no reward");
    // The game's overlay went up with the start report; the stop report takes it down again.
    if (started_)
        queue_.later(0, [] { Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(nullptr, nullptr); });
}

}  // namespace desktop
