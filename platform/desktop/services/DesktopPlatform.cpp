/*
 * Connects the game's static Java-style calls to the desktop services held as members. Installing
 * registers a handler for each class, method and signature, which unpacks its arguments and
 * forwards them or, in one case, only logs, and then starts the game service and the link notices.
 * Uninstalling stops the link notices and removes the same handlers through a table that has to
 * mirror the registrations.
 */
#include "platform/desktop/services/DesktopPlatform.h"

#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"

namespace desktop {
namespace {

using eng::JniArgs;
using eng::JniValue;

constexpr const char* S1 = "(Ljava/lang/String;)V";
constexpr const char* S2 = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* S5 =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* VOID = "()V";
constexpr const char* BOOL = "()Z";
constexpr const char* STRING = "()Ljava/lang/String;";
constexpr const char* INT_STRING = "(ILjava/lang/String;)V";

// The lookup has checked the arguments against the signature, so each is of its declared type.
std::string text(const JniArgs& args, size_t i) {
    const std::string* value = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return value ? *value : std::string();
}
int32_t integer(const JniArgs& args, size_t i) {
    const int32_t* value = i < args.size() ? std::get_if<int32_t>(&args[i]) : nullptr;
    return value ? *value : 0;
}

struct Triple {
    const char* cls;
    const char* method;
    const char* signature;
};

// The list uninstall() walks. A handler registered in install() but absent here would stay
// registered and keep a pointer to a destroyed platform.
constexpr Triple TRIPLES[] = {
    {DesktopPlatform::ADS_CLASS, "setup", S1},
    {DesktopPlatform::ADS_CLASS, "show", VOID},
    {DesktopPlatform::ADS_CLASS, "hide", VOID},
    {DesktopPlatform::GAME_SERVICE_CLASS, "getIsConnected", BOOL},
    {DesktopPlatform::GAME_SERVICE_CLASS, "saveScore", INT_STRING},
    {DesktopPlatform::GAME_SERVICE_CLASS, "loadScore", S1},
    {DesktopPlatform::GAME_SERVICE_CLASS, "showLeaderboard", VOID},
    {DesktopPlatform::GAME_SERVICE_CLASS, "showAchievment", VOID},
    {DesktopPlatform::SYSTEM_CLASS, "showAlertWithNativeCallback", S5},
    {DesktopPlatform::SYSTEM_CLASS, "playDeviceVibrate", VOID},
    {DesktopPlatform::SYSTEM_CLASS, "getBuildVersion", STRING},
    {DesktopPlatform::SYSTEM_CLASS, "sharePost", S2},
    {DesktopPlatform::SYSTEM_CLASS, "getAppDocumentPath", STRING},
};

}  // namespace

DesktopPlatform::DesktopPlatform(const PlatformOptions& options)
    : alerts_(options.window, options.systemMessageBox, options.alertAnswer),
      gameService_(alerts_),
      links_(alerts_) {}

DesktopPlatform::~DesktopPlatform() {
    // The handlers hold `this`, so they must be gone before the members are destroyed.
    uninstall();
}

void DesktopPlatform::install() {
    // A second call must not queue another connection or register again.
    if (installed_) return;
    installed_ = true;
    using eng::JniHelper;
    auto reg = [](const char* cls, const char* method, const char* signature, eng::JniHandler handler) {
        JniHelper::registerStaticMethod(cls, method, signature, std::move(handler));
    };
    reg(ADS_CLASS, "setup", S1, [this](const JniArgs& a) {
        ads_.setup(text(a, 0));
        return JniValue();
    });
    reg(ADS_CLASS, "show", VOID, [this](const JniArgs&) {
        ads_.show();
        return JniValue();
    });
    reg(ADS_CLASS, "hide", VOID, [this](const JniArgs&) {
        ads_.hide();
        return JniValue();
    });
    reg(GAME_SERVICE_CLASS, "getIsConnected", BOOL,
        [this](const JniArgs&) { return JniValue(gameService_.getIsConnected()); });
    reg(GAME_SERVICE_CLASS, "saveScore", INT_STRING, [this](const JniArgs& a) {
        gameService_.saveScore(integer(a, 0), text(a, 1));
        return JniValue();
    });
    reg(GAME_SERVICE_CLASS, "loadScore", S1, [this](const JniArgs& a) {
        gameService_.loadScore(text(a, 0));
        return JniValue();
    });
    reg(GAME_SERVICE_CLASS, "showLeaderboard", VOID, [this](const JniArgs&) {
        gameService_.showLeaderboard();
        return JniValue();
    });
    // Captures nothing: it only leaves a log line.
    reg(GAME_SERVICE_CLASS, "showAchievment", VOID, [](const JniArgs&) {
        eng::platformLog(eng::LogLevel::Info, "desktop", "game service: no achievements on the desktop");
        return JniValue();
    });
    reg(SYSTEM_CLASS, "showAlertWithNativeCallback", S5, [this](const JniArgs& a) {
        alerts_.show({text(a, 0), text(a, 1), text(a, 2), text(a, 3), text(a, 4)});
        return JniValue();
    });
    reg(SYSTEM_CLASS, "playDeviceVibrate", VOID, [this](const JniArgs&) {
        device_.vibrate();
        return JniValue();
    });
    reg(SYSTEM_CLASS, "getBuildVersion", STRING,
        [this](const JniArgs&) { return JniValue(device_.getBuildVersion()); });
    reg(SYSTEM_CLASS, "sharePost", S2, [this](const JniArgs& a) {
        device_.sharePost(text(a, 0), text(a, 1));
        return JniValue();
    });
    reg(SYSTEM_CLASS, "getAppDocumentPath", STRING,
        [this](const JniArgs&) { return JniValue(device_.getAppDocumentPath()); });
    // Started once the handlers are in place, so that a game that answers the connection report
    // with calls finds them.
    gameService_.start();
    links_.start();
}

void DesktopPlatform::uninstall() {
    if (!installed_) return;
    // Cleared first, so the destructor's call after an explicit uninstall() does nothing.
    installed_ = false;
    links_.stop();
    for (const Triple& t : TRIPLES) eng::JniHelper::unregisterStaticMethod(t.cls, t.method, t.signature);
}

}  // namespace desktop
