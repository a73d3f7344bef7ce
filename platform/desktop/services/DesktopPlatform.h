#pragma once
// The desktop's platform side: the services a phone's platform-side application offers, answering the
// game's static-method calls under the exact (class path, method, signature) triples of its bridges.
// Every report back to the game goes through the game's native entry points on the main loop.
//
//   desktop::DesktopPlatform platform({.window = true});
//   platform.install();    // registers the handlers and starts connecting the game service
#include <optional>

#include "platform/desktop/services/AlertAnswer.h"
#include "platform/desktop/services/AlertDialog.h"
#include "platform/desktop/services/DeviceServices.h"
#include "platform/desktop/services/LinkNotices.h"
#include "platform/desktop/services/LocalLeaderboard.h"
#include "platform/desktop/services/RewardedVideo.h"

namespace desktop {

struct PlatformOptions {
    /// The player sees the game: alerts, the leaderboards and links that fail are shown and wait for the
    /// player (never answered for them).
    bool window = false;
    /// With a window, alerts show as the system's message box when it can show one, otherwise drawn in
    /// the window (tests turn the system box off: it would wait for a person outside the test).
    bool systemMessageBox = true;
    /// The button headless alerts are answered with; none leaves them for answer() (tests).
    std::optional<AlertAnswer> alertAnswer = AlertAnswer::Positive;
};

class DesktopPlatform {
public:
    static constexpr const char* ADS_CLASS = "mezarinJavaLibs/data/MZJAdsUnity";
    static constexpr const char* GAME_SERVICE_CLASS = "mezarinJavaLibs/data/MZJGameServiceGoogle";
    static constexpr const char* SYSTEM_CLASS = "mezarinJavaLibs/utils/MZJSystemUtils";

    explicit DesktopPlatform(const PlatformOptions& options = {});
    /// Unregisters the handlers it installed.
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    /// Registers every handler and starts the game service's connection.
    void install();
    /// Removes the handlers (the game's calls then do nothing).
    void uninstall();
    bool getIsInstalled() const { return installed_; }

    RewardedVideo& getAds() { return ads_; }
    LocalLeaderboard& getGameService() { return gameService_; }
    AlertDialog& getAlerts() { return alerts_; }
    DeviceServices& getDevice() { return device_; }
    LinkNotices& getLinks() { return links_; }

private:
    bool installed_ = false;
    RewardedVideo ads_;
    AlertDialog alerts_;  // before the services that show their notices through it
    LocalLeaderboard gameService_;
    LinkNotices links_;
    DeviceServices device_;
};

}  // namespace desktop
