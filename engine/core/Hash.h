#pragma once
// A 64-bit FNV-1a hash of bytes: a cheap fingerprint of stored text, where a change of any byte must show.
// Not for secrets: anyone can make two texts of one hash on purpose.
#include <cstdint>
#include <string_view>

namespace eng {

inline constexpr uint64_t FNV1A_64_BASIS = 14695981039346656037ull;

/// The hash of `bytes`, carried on from `hash` (the basis for a fresh one), so that pieces can be hashed in a
/// row.
inline uint64_t fnv1a64(std::string_view bytes, uint64_t hash = FNV1A_64_BASIS) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace eng
