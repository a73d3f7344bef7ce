/*
 * Joins strings and writes lists as one line of text for logging. Each getLogString overload
 * supplies only the text of a single element; the shared template adds brackets, commas and the
 * count.
 */
#include "mezarinCppLibs/utils/MZContainerUtils.h"

#include <cstdio>

namespace {

// "[a, b, c] (3)": the elements as `describe` writes them and the element count.
template <class T, class F>
std::string describeList(const std::vector<T>& list, F describe) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        // The comma goes before each element but the first, so none trails; an empty list gives
        // "[] (0)".
        if (i > 0) text += ", ";
        text += describe(list[i]);
    }
    text += "] (" + std::to_string(list.size()) + ")";
    return text;
}

// The pattern must take exactly two doubles. The result is cut at 95 characters.
std::string format(const char* pattern, double a, double b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

std::string MZContainerUtils::getJoinString(const std::vector<std::string>& list,
                                            const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        // Empty elements still get their separator: "a", "" and "b" joined with "," give "a,,b".
        if (i > 0) text += separator;
        text += list[i];
    }
    return text;
}

std::string MZContainerUtils::getLogString(const std::vector<std::string>& list) {
    // The quotes make empty strings and outer blanks visible; quotes inside an element are not
    // escaped.
    return describeList(list, [](const std::string& s) { return "\"" + s + "\""; });
}

std::string MZContainerUtils::getLogString(const std::vector<int>& list) {
    return describeList(list, [](int v) { return std::to_string(v); });
}

std::string MZContainerUtils::getLogString(const std::vector<float>& list) {
    return describeList(list, [](float v) {
        char buffer[48];
        // %g keeps six significant digits and drops trailing zeros: 2.0 prints as 2, 1234567 as
        // 1.23457e+06.
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
        return std::string(buffer);
    });
}

std::string MZContainerUtils::getLogString(const std::vector<eng::Vec2>& list) {
    return describeList(list, [](eng::Vec2 p) { return format("(%g, %g)", p.x, p.y); });
}

std::string MZContainerUtils::getLogString(const std::vector<eng::Size>& list) {
    return describeList(list, [](eng::Size s) { return format("%g x %g", s.width, s.height); });
}

std::string MZContainerUtils::getLogString(const std::vector<eng::Rect>& list) {
    return describeList(list, [](const eng::Rect& r) {
        // Four numbers need two calls, as format takes two: origin (1, 2) and size 30 by 40 give
        // "(1, 2, 30 x 40)".
        return format("(%g, %g", r.origin.x, r.origin.y) + format(", %g x %g)", r.size.width, r.size.height);
    });
}

std::string MZContainerUtils::getLogString(const std::vector<eng::Ref*>& list) {
    return describeList(list, [](eng::Ref* object) {
        char buffer[64];
        // Address and reference count; a null element is allowed and shows a count of 0.
        std::snprintf(buffer, sizeof buffer, "%p/%u", static_cast<void*>(object),
                      object ? object->getReferenceCount() : 0u);
        return std::string(buffer);
    });
}
