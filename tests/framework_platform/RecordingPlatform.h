/*
 * Puts lambdas behind the static method names that the bridges reach through eng::JniHelper, so a
 * test can check what arrived at the platform. Constructing the object fills the registry, each
 * arriving call is appended to one list in order of arrival, and destroying the object empties the
 * registry again. The getters log their call and then answer from public fields, which a test may
 * change between calls. The registry is static and shared, so only one instance should be alive at
 * a time.
 */
#pragma once
// A platform side for tests: registers a handler for every static method the framework's bridges call and
// records each call with its arguments. The answers of the getters are settable.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/JniHelper.h"

namespace testutil {

struct PlatformCall {
    std::string method;
    std::vector<std::string> args;  // every argument printed as text (integers in decimal)
};

class RecordingPlatform {
public:
    static constexpr const char* ADS = "mezarinJavaLibs/data/MZJAdsUnity";
    static constexpr const char* GAME_SERVICE = "mezarinJavaLibs/data/MZJGameServiceGoogle";
    static constexpr const char* SYSTEM = "mezarinJavaLibs/utils/MZJSystemUtils";

    RecordingPlatform() {
        // Drops handlers left from earlier, so the calls recorded here start from a known
        // registry. A second instance built while the first is alive takes the first one's
        // handlers away.
        eng::JniHelper::unregisterAll();
        const char* s5 =
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
        add(ADS, "setup", "(Ljava/lang/String;)V");
        add(ADS, "show", "()V");
        add(ADS, "hide", "()V");
        add(GAME_SERVICE, "saveScore", "(ILjava/lang/String;)V");
        add(GAME_SERVICE, "loadScore", "(Ljava/lang/String;)V");
        add(GAME_SERVICE, "showLeaderboard", "()V");
        add(GAME_SERVICE, "showAchievment", "()V");
        add(SYSTEM, "showAlertWithNativeCallback", s5);
        add(SYSTEM, "playDeviceVibrate", "()V");
        add(SYSTEM, "sharePost", "(Ljava/lang/String;Ljava/lang/String;)V");
        eng::JniHelper::registerStaticMethod(GAME_SERVICE, "getIsConnected", "()Z",
                                             [this](const eng::JniArgs&) {
                                                 record("getIsConnected", {});
                                                 // Read when the call comes in, not at registration,
                                                 // so a later change of the field shows in the next
                                                 // answer.
                                                 return eng::JniValue(connected);
                                             });
        eng::JniHelper::registerStaticMethod(SYSTEM, "getBuildVersion", "()Ljava/lang/String;",
                                             [this](const eng::JniArgs&) {
                                                 record("getBuildVersion", {});
                                                 return eng::JniValue(buildVersion);
                                             });
        eng::JniHelper::registerStaticMethod(SYSTEM, "getAppDocumentPath", "()Ljava/lang/String;",
                                             [this](const eng::JniArgs&) {
                                                 record("getAppDocumentPath", {});
                                                 return eng::JniValue(documentPath);
                                             });
    }
    // The handlers hold this, so they must leave the registry before the members are destroyed.
    ~RecordingPlatform() { eng::JniHelper::unregisterAll(); }
    // A copy would have its own list and answers, while the registered handlers still pointed at
    // the first object.
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    /// The calls of one method, in order.
    std::vector<PlatformCall> callsOf(const std::string& method) const {
        std::vector<PlatformCall> out;
        for (const PlatformCall& call : calls)
            if (call.method == method) out.push_back(call);
        return out;
    }

    std::vector<PlatformCall> calls;
    bool connected = false;
    std::string buildVersion = "1.0.0";
    std::string documentPath = "/documents";

private:
    void add(const char* cls, const char* method, const char* signature) {
        // The closure owns this copy, so it does not depend on the caller's pointer when it runs
        // later.
        std::string name = method;
        eng::JniHelper::registerStaticMethod(cls, method, signature, [this, name](const eng::JniArgs& args) {
            std::vector<std::string> printed;
            for (const eng::JniValue& value : args) {
                // The variant is probed type by type: the integer 42 is stored as "42", a true
                // flag as "true". A value of another type adds no entry; the signatures registered
                // through add take only strings and integers.
                if (const auto* text = std::get_if<std::string>(&value)) {
                    printed.push_back(*text);
                } else if (const auto* number = std::get_if<int32_t>(&value)) {
                    printed.push_back(std::to_string(*number));
                } else if (const auto* flag = std::get_if<bool>(&value)) {
                    printed.push_back(*flag ? "true" : "false");
                }
            }
            record(name, printed);
            return eng::JniValue();
        });
    }
    void record(const std::string& method, std::vector<std::string> args) {
        calls.push_back({method, std::move(args)});
    }
};

}  // namespace testutil
