#pragma once
// How the game's XML readers read attribute values.
//
// A missing attribute reads as the empty text. Numbers are read by their leading numeric part, the way the
// C library's conversions read them (0 when there is none; integers stop at the decimal point, so "2.7"
// reads 2). A boolean is true only for the exact text "true". finiteNumber also notes a value that reads
// as infinite or not a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "mezarinCppLibs/xml/MZXMLParser.h"

namespace xmlattr {

/// The attribute's text; "" when it is missing.
inline std::string text(const MZXMLParser::AttributeMap& attributes, const std::string& name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
}

/// The attribute read as a decimal number by its leading numeric part; 0 for none.
inline float number(const MZXMLParser::AttributeMap& attributes, const std::string& name) {
    auto it = attributes.find(name);
    if (it == attributes.end()) return 0;
    return std::strtof(it->second.c_str(), nullptr);
}

/// The attribute read as number() reads it, when that is a finite number. A value that reads as infinite or
/// not a number ("nan", "inf", "1e39") reads 0 and, when `fault` is still empty, is noted there as
/// name="value": such a number would spread through the physics world, so the reader refuses what holds it.
inline float finiteNumber(const MZXMLParser::AttributeMap& attributes, const std::string& name,
                          std::string& fault) {
    const float value = number(attributes, name);
    if (std::isfinite(value)) return value;
    if (fault.empty()) fault = name + "=\"" + text(attributes, name) + "\"";
    return 0;
}

/// The attribute read as a whole decimal number by its leading numeric part; 0 for none. Values beyond the
/// 32-bit range read as its nearest end.
inline int32_t integer(const MZXMLParser::AttributeMap& attributes, const std::string& name) {
    auto it = attributes.find(name);
    if (it == attributes.end()) return 0;
    const long long value = std::strtoll(it->second.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

/// Whether the attribute is exactly "true".
inline bool boolean(const MZXMLParser::AttributeMap& attributes, const std::string& name) {
    auto it = attributes.find(name);
    return it != attributes.end() && it->second == "true";
}

}  // namespace xmlattr
