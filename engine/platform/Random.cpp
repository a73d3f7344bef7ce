/*
 * Serves 32-bit random values through one replaceable function shared by the whole process. While
 * that function is empty, arc4random answers; installing one, such as the seeded generator,
 * redirects later calls.
 */
#include "engine/platform/Random.h"

#include <stdlib.h>

namespace eng {
namespace {

std::function<uint32_t()>& source() {
    static auto* s = new std::function<uint32_t()>();
    return *s;
}

// PCG32 (XSH RR output): 64-bit state, fixed increment.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed) {
        next();
        state_ += seed;
        next();
    }
    uint32_t next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        // `rot` is 0 to 31. The mask turns the left shift for `rot` 0 into 0 instead of an
        // undefined 32.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    uint64_t state_ = 0;
};

}  // namespace

uint32_t random32() {
    std::function<uint32_t()>& s = source();
    return s ? s() : ::arc4random();
}

void setRandomSource(std::function<uint32_t()> replacement) {
    source() = std::move(replacement);
}

void seedRandomForTests(uint64_t seed) {
    // `mutable` lets each call advance the captured generator's state.
    source() = [generator = Pcg32(seed)]() mutable { return generator.next(); };
}

}  // namespace eng
