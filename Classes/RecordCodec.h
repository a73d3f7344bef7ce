#pragma once
// The weighting and encoding shared by the stored settings and theme records.
//
// Before a record is encoded, the value at each position is multiplied by a small weight that depends only on
// the position; after decoding it is divided by the same weight (integer division). Every record in a
// player's store was written with these weights: they must never change, or old records read as damaged or
// as other numbers. The weights are small so that clock seconds of many years still fit a 32-bit integer
// (and so must the encoder form's integers).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"

namespace record {

/// The weights, repeating over the positions.
inline constexpr std::array<int32_t, 4> WEIGHTS = {3, 7, 2, 5};

/// The weight of a record position.
inline constexpr int32_t weightAt(std::size_t position) {
    return WEIGHTS[position % WEIGHTS.size()];
}

/// The values multiplied by their weights. A product beyond the 32-bit range (a value above 306 million,
/// which no record holds) is logged and kept at the range's end, so that it still reads back as a large
/// number of the same sign rather than as an unrelated one.
inline std::vector<int32_t> weigh(const std::vector<int32_t>& values) {
    std::vector<int32_t> out;
    out.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        int64_t product = static_cast<int64_t>(values[i]) * weightAt(i);
        if (product > std::numeric_limits<int32_t>::max() || product < std::numeric_limits<int32_t>::min()) {
            eng::log("record: the value %d at position %zu is too large to be stored; kept at the limit",
                     static_cast<int>(values[i]), i);
            product = std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max());
        }
        out.push_back(static_cast<int32_t>(product));
    }
    return out;
}

/// A stored value divided by its position's weight (truncating).
inline int32_t unweigh(int32_t stored, std::size_t position) {
    return stored / weightAt(position);
}

/// The code text of a record: its values weighed, then encoded under the record's key with the encoder's
/// current form.
inline std::string encode(const std::vector<int32_t>& values, const std::string& key) {
    return MZEncoder::getInstance()->getCodeFromIntegerVector(weigh(values), key);
}

/// The values of a record's code text, decoded under the record's key and unweighed: at most `size` of them,
/// fewer when the code holds fewer (none when it does not decode).
inline std::vector<int32_t> decode(const std::string& code, const std::string& key, std::size_t size) {
    std::vector<int32_t> values = MZEncoder::getInstance()->getIntegerVectorFromCode(code, key);
    if (values.size() > size) values.resize(size);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = unweigh(values[i], i);
    return values;
}

/// The key of the check value stored beside the record under `key`.
inline std::string checkKey(const std::string& key) {
    return key + ".check";
}

/// The check value of a record's code text: a fingerprint of every character, so that a code cut short or
/// changed in place no longer matches it (the record's own checks cannot see that: a short record is read
/// with defaults, and many changed codes decode to other valid values).
inline std::string checkOf(const std::string& code) {
    uint64_t hash = eng::fnv1a64(code);
    static const char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = kHex[hash & 0xf];
    return "v1:" + text;
}

/// Whether a stored code is sound by its check value; a record stored without one (by an older build) is
/// left to the record's own checks, and no record at all reads as the defaults.
inline bool matchesCheck(const std::string& code, const std::string& check) {
    return check.empty() || code.empty() || check == checkOf(code);
}

}  // namespace record
