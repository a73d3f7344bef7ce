#pragma once
// Static-method calls into the platform side, by class path, method name and type signature.
//
// On a phone the game would reach its platform-side classes through the Java Native Interface. On the
// desktop there is no virtual machine: the desktop platform side registers a handler for every
// (class path, method, signature) triple it answers, and the game's bridges look the triples up here. A
// triple nobody registered does nothing, and its getters give false or "", as the game expects of a missing
// method.
//
// Signatures use the Java notation, limited to what the bridges pass: arguments of type I (32-bit integer),
// Z (boolean) and Ljava/lang/String; (byte string), returning V (nothing), Z or Ljava/lang/String;, for
// example "(ILjava/lang/String;)V". Calls are checked against the signature: arguments of the wrong number or
// type are logged and the call does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace eng {

/// One argument or result of a call: nothing (void), a 32-bit integer, a boolean or a byte string.
using JniValue = std::variant<std::monostate, int32_t, bool, std::string>;
using JniArgs = std::vector<JniValue>;
/// A platform-side method: receives the arguments in signature order, returns the result (std::monostate
/// for a void method).
using JniHandler = std::function<JniValue(const JniArgs& args)>;

/// A method found by JniHelper::getStaticMethodInfo.
struct JniMethodInfo {
    std::string classPath;
    std::string methodName;
    std::string signature;
    JniHandler handler;
};

class JniHelper {
public:
    /// Registers (or replaces) the handler of a triple. Returns false (logged) for a signature outside the
    /// supported notation or an empty handler; nothing is registered then.
    static bool registerStaticMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, JniHandler handler);
    /// Removes the handler of one triple.
    static void unregisterStaticMethod(const std::string& classPath, const std::string& method,
                                       const std::string& signature);
    /// Removes every handler (tests start from an empty registry).
    static void unregisterAll();

    /// Looks a triple up; fills `info` and returns true when a handler is registered, false otherwise.
    static bool getStaticMethodInfo(JniMethodInfo& info, const std::string& classPath,
                                    const std::string& method, const std::string& signature);

    /// Calls a void method; does nothing when the triple is missing or the arguments do not fit.
    template <class... A>
    static void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, A&&... args) {
        call(classPath, method, signature, 'V', JniArgs{toValue(static_cast<A&&>(args))...});
    }
    /// Calls a boolean method; false when the triple is missing or the call does not fit.
    template <class... A>
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, A&&... args) {
        JniValue result =
            call(classPath, method, signature, 'Z', JniArgs{toValue(static_cast<A&&>(args))...});
        const bool* value = std::get_if<bool>(&result);
        return value && *value;
    }
    /// Calls a string method; "" when the triple is missing or the call does not fit.
    template <class... A>
    static std::string callStaticStringMethod(const std::string& classPath, const std::string& method,
                                              const std::string& signature, A&&... args) {
        JniValue result =
            call(classPath, method, signature, 'S', JniArgs{toValue(static_cast<A&&>(args))...});
        const std::string* value = std::get_if<std::string>(&result);
        return value ? *value : std::string();
    }

    /// Calls a method found by getStaticMethodInfo with arguments already made; the result is checked like
    /// the helpers above (an empty value when it does not fit).
    static JniValue invoke(const JniMethodInfo& info, const JniArgs& args);

private:
    // `returnKind` is 'V', 'Z' or 'S' (string): the result type the caller expects.
    static JniValue call(const std::string& classPath, const std::string& method,
                         const std::string& signature, char returnKind, const JniArgs& args);

    // Arguments become values by their C++ type, so that a string literal is a string (not a boolean) and
    // any integer is a 32-bit integer.
    static JniValue toValue(bool value) { return JniValue(value); }
    static JniValue toValue(const char* value) { return JniValue(std::string(value ? value : "")); }
    static JniValue toValue(const std::string& value) { return JniValue(value); }
    static JniValue toValue(std::string&& value) { return JniValue(std::move(value)); }
    template <class T,
              std::enable_if_t<std::is_integral_v<std::decay_t<T>> && !std::is_same_v<std::decay_t<T>, bool>,
                               int> = 0>
    static JniValue toValue(T value) {
        return JniValue(static_cast<int32_t>(value));
    }
};

}  // namespace eng
