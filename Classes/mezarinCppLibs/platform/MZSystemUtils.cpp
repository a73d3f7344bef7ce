#include "mezarinCppLibs/platform/MZSystemUtils.h"

#include <utility>

#include "engine/platform/JniHelper.h"
#include "engine/platform/SystemClock.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

namespace {

constexpr const char* SIG_ALERT =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* SIG_VOID = "()V";
constexpr const char* SIG_STRING = "()Ljava/lang/String;";
constexpr const char* SIG_SHARE = "(Ljava/lang/String;Ljava/lang/String;)V";

// The platform reports the positive and the negative button with these codes.
constexpr int32_t PLATFORM_POSITIVE = -1;
constexpr int32_t PLATFORM_NEGATIVE = -2;

// The answer is handed to the game a little later, from the main loop's timers, so that the game never
// reacts inside the platform's call.
constexpr float ALERT_RESULT_DELAY = 0.05f;

}  // namespace

MZSystemUtils::AlertCallback MZSystemUtils::_showAlertCallback;

void MZSystemUtils::showAlert(const std::string& title, const std::string& message,
                              const std::string& negative, const std::string& positive,
                              const std::string& neutral, AlertCallback callback) {
    _showAlertCallback = std::move(callback);
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "showAlertWithNativeCallback", SIG_ALERT, title,
                                         message, negative, positive, neutral);
}

void MZSystemUtils::showAlert(const std::string& title, const std::string& message,
                              const std::string& negative, const std::string& positive,
                              AlertCallback callback) {
    showAlert(title, message, negative, positive, "", std::move(callback));
}

void MZSystemUtils::showAlert(const std::string& title, const std::string& message, AlertCallback callback) {
    showAlert(title, message, "", "OK", std::move(callback));
}

void MZSystemUtils::showAlert(const std::string& title, const std::string& message) {
    showAlert(title, message, AlertCallback());
}

void MZSystemUtils::playDeviceVibrate() {
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "playDeviceVibrate", SIG_VOID);
}

std::string MZSystemUtils::getBuildVersion() {
    return eng::JniHelper::callStaticStringMethod(PLATFORM_CLASS, "getBuildVersion", SIG_STRING);
}

void MZSystemUtils::sharePost(const std::string& text, const std::string& imagePath) {
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "sharePost", SIG_SHARE, text, imagePath);
}

std::string MZSystemUtils::getAppDocumentPath() {
    return eng::JniHelper::callStaticStringMethod(PLATFORM_CLASS, "getAppDocumentPath", SIG_STRING);
}

int32_t MZSystemUtils::getSystemAbsoluteTime() {
    return eng::uptimeSeconds();
}

extern "C" void Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(void* /*env*/,
                                                                                  void* /*thiz*/,
                                                                                  int32_t button) {
    // An answer nobody waits for (no alert shown, or a second report of the same alert) is dropped.
    if (!MZSystemUtils::_showAlertCallback) return;
    MZAlertReturn result = MZAlertReturn::Other;
    if (button == PLATFORM_POSITIVE) {
        result = MZAlertReturn::Positive;
    } else if (button == PLATFORM_NEGATIVE) {
        result = MZAlertReturn::Negative;
    }
    MZScheduler::getInstance()->scheduleOnce(
        [result] {
            // Whatever callback is pending when the delay is over answers; the slot is emptied before the
            // call so that a callback showing a new alert keeps that alert's callback pending.
            MZSystemUtils::AlertCallback callback = std::move(MZSystemUtils::_showAlertCallback);
            MZSystemUtils::_showAlertCallback = nullptr;
            if (callback) callback(result);
        },
        ALERT_RESULT_DELAY);
}
