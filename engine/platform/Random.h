#pragma once
// The game's random numbers: uniform 32-bit values from arc4random, replaceable so that tests and
// recorded runs are repeatable.
#include <cstdint>
#include <functional>

namespace eng {

/// A uniform 32-bit random value from the current source (arc4random unless replaced).
uint32_t random32();

/// Replaces the source of random32(); an empty function restores arc4random.
void setRandomSource(std::function<uint32_t()> source);

/// Makes random32() a small deterministic generator (PCG32) started from `seed`: the same seed gives the
/// same sequence on every machine and build.
void seedRandomForTests(uint64_t seed);

}  // namespace eng
