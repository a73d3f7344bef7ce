#pragma once
// The platform's system services: native alerts with a result, vibration, the build version, sharing, the
// document path, and the uptime clock every life timer and stored time stamp is measured with.
//
// The calls go to static methods of the platform-side class "mezarinJavaLibs/utils/MZJSystemUtils"; a
// method the platform side does not answer makes its call do nothing (getters give ""). The pressed alert
// button comes back through the native entry point declared at the end of this header.
#include <cstdint>
#include <functional>
#include <string>

/// The button that closed a native alert.
enum class MZAlertReturn : int32_t {
    Negative = 0,
    Positive = 1,
    Other = 2,
};

class MZSystemUtils {
public:
    using AlertCallback = std::function<void(MZAlertReturn)>;

    /// Class path of the platform-side class answering these calls.
    static constexpr const char* PLATFORM_CLASS = "mezarinJavaLibs/utils/MZJSystemUtils";

    /// Shows a native alert with up to three buttons ("" hides a button). `callback` becomes the pending
    /// alert callback, replacing an earlier one; it runs on the main loop shortly after a button is pressed.
    static void showAlert(const std::string& title, const std::string& message, const std::string& negative,
                          const std::string& positive, const std::string& neutral, AlertCallback callback);
    /// The same without a neutral button.
    static void showAlert(const std::string& title, const std::string& message, const std::string& negative,
                          const std::string& positive, AlertCallback callback);
    /// One "OK" button.
    static void showAlert(const std::string& title, const std::string& message, AlertCallback callback);
    /// One "OK" button; the result is dropped.
    static void showAlert(const std::string& title, const std::string& message);

    /// One short vibration.
    static void playDeviceVibrate();
    /// The application's build version; "" when the platform cannot give it.
    static std::string getBuildVersion();
    /// Hands a text and an image file to the platform's share function.
    static void sharePost(const std::string& text, const std::string& imagePath);
    /// The platform's document directory; "" when unavailable.
    static std::string getAppDocumentPath();

    /// Whole seconds since the device started (0 when the operating system cannot say). It keeps counting
    /// in the background and ignores changes of the wall clock.
    static int32_t getSystemAbsoluteTime();

    /// The pending alert callback; empty when no alert waits for its answer.
    static AlertCallback _showAlertCallback;

    MZSystemUtils() = delete;
};

// The native entry point the platform side calls when a button of the alert was pressed: -1 for the
// positive button, -2 for the negative one, anything else for the neutral one. The environment and the
// calling class are not used. Must be called on the main loop thread.
extern "C" void Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(void* env, void* thiz,
                                                                                  int32_t button);
