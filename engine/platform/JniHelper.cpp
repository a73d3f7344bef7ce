#include "engine/platform/JniHelper.h"

#include <map>
#include <optional>
#include <tuple>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "JniHelper";
constexpr const char* kStringType = "Ljava/lang/String;";

// A signature reduced to one letter per type: 'I', 'Z', 'S' (string) and, for the result, also 'V'.
struct Shape {
    std::string args;
    char result = 'V';
};

// Reads one type at `pos`; returns its letter or 0 when the type is not one the bridges use.
char readType(const std::string& signature, size_t& pos) {
    if (pos >= signature.size()) return 0;
    char c = signature[pos];
    if (c == 'I' || c == 'Z' || c == 'V') {
        ++pos;
        return c;
    }
    if (signature.compare(pos, std::char_traits<char>::length(kStringType), kStringType) == 0) {
        pos += std::char_traits<char>::length(kStringType);
        return 'S';
    }
    return 0;
}

std::optional<Shape> parseSignature(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    Shape shape;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        char type = readType(signature, pos);
        if (type == 0 || type == 'V') return std::nullopt;
        shape.args.push_back(type);
    }
    if (pos >= signature.size()) return std::nullopt;
    ++pos;  // ')'
    shape.result = readType(signature, pos);
    if (shape.result == 0 || pos != signature.size()) return std::nullopt;
    return shape;
}

char kindOf(const JniValue& value) {
    switch (value.index()) {
        case 1:
            return 'I';
        case 2:
            return 'Z';
        case 3:
            return 'S';
        default:
            return 'V';
    }
}

using Key = std::tuple<std::string, std::string, std::string>;

std::map<Key, JniHandler>& registry() {
    // Never destroyed: bridges may still call during process exit.
    static auto* handlers = new std::map<Key, JniHandler>();
    return *handlers;
}

std::string describe(const std::string& classPath, const std::string& method, const std::string& signature) {
    return classPath + "." + method + signature;
}

// Checks a call against its signature, runs the handler and checks its result.
JniValue run(const JniHandler& handler, const std::string& name, const std::string& signature,
             char returnKind, const JniArgs& args) {
    std::optional<Shape> shape = parseSignature(signature);
    if (!shape) {
        platformLog(LogLevel::Error, kTag, "%s: unsupported signature", name.c_str());
        return {};
    }
    if (returnKind != 0 && shape->result != returnKind) {
        platformLog(LogLevel::Error, kTag, "%s: called as a method returning %c", name.c_str(), returnKind);
        return {};
    }
    bool fits = args.size() == shape->args.size();
    for (size_t i = 0; fits && i < args.size(); ++i) fits = kindOf(args[i]) == shape->args[i];
    if (!fits) {
        platformLog(LogLevel::Error, kTag, "%s: the arguments do not match the signature", name.c_str());
        return {};
    }
    if (!handler) return {};
    JniHandler keep = handler;  // the handler may change the registry while it runs
    JniValue result = keep(args);
    if (shape->result == 'V') return {};
    if (kindOf(result) != shape->result) {
        platformLog(LogLevel::Error, kTag, "%s: the handler returned a value of the wrong type",
                    name.c_str());
        return {};
    }
    return result;
}

}  // namespace

bool JniHelper::registerStaticMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, JniHandler handler) {
    std::string name = describe(classPath, method, signature);
    if (!parseSignature(signature)) {
        platformLog(LogLevel::Error, kTag, "cannot register %s: unsupported signature", name.c_str());
        return false;
    }
    if (!handler) {
        platformLog(LogLevel::Error, kTag, "cannot register %s: no handler", name.c_str());
        return false;
    }
    registry()[Key(classPath, method, signature)] = std::move(handler);
    return true;
}

void JniHelper::unregisterStaticMethod(const std::string& classPath, const std::string& method,
                                       const std::string& signature) {
    registry().erase(Key(classPath, method, signature));
}

void JniHelper::unregisterAll() {
    registry().clear();
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const std::string& classPath,
                                    const std::string& method, const std::string& signature) {
    auto it = registry().find(Key(classPath, method, signature));
    if (it == registry().end()) return false;
    info.classPath = classPath;
    info.methodName = method;
    info.signature = signature;
    info.handler = it->second;
    return true;
}

JniValue JniHelper::invoke(const JniMethodInfo& info, const JniArgs& args) {
    return run(info.handler, describe(info.classPath, info.methodName, info.signature), info.signature, 0,
               args);
}

JniValue JniHelper::call(const std::string& classPath, const std::string& method,
                         const std::string& signature, char returnKind, const JniArgs& args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, classPath, method, signature)) {
        platformLog(LogLevel::Debug, kTag, "no platform method %s",
                    describe(classPath, method, signature).c_str());
        return {};
    }
    return run(info.handler, describe(classPath, method, signature), signature, returnKind, args);
}

}  // namespace eng
