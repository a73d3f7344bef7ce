#pragma once
// Rewarded video on the desktop. There is no ad network here: showing a video plays a short simulated one
// that reports like the phone's service does, in order, on the main loop: the start of its work (the game
// shows its busy overlay), the end of it a few seconds later, then the reward for the watched video.
#include <string>

#include "platform/desktop/services/MainLoopQueue.h"

namespace desktop {

class RewardedVideo {
public:
    /// How long the simulated video runs between its start and stop reports.
    static constexpr float VIDEO_SECONDS = 3.0f;

    RewardedVideo() = default;

    /// Keeps the game's identifier at the ads service; videos play only after it.
    void setup(const std::string& gameIdentifier);
    /// Plays a simulated video: start report in the next frame, stop report VIDEO_SECONDS later, reward
    /// report in the frame after that. Ignored (logged) before setup or while a video plays.
    void show();
    /// Ends a playing video at once: stop report, no reward.
    void hide();

    bool getIsSetUp() const { return !gameIdentifier_.empty(); }
    const std::string& getGameIdentifier() const { return gameIdentifier_; }
    /// Whether a video is between its show and its last report.
    bool getIsPlaying() const { return playing_; }
    /// Videos watched to their end (rewards reported).
    int getRewardCount() const { return rewards_; }

private:
    std::string gameIdentifier_;
    bool playing_ = false;
    bool started_ = false;  // the start report has gone out
    int rewards_ = 0;
    MainLoopQueue queue_;
};

}  // namespace desktop
