#pragma once
// Helpers shared by the render tests: fixture paths, a scratch folder per test, log capture and pixel
// comparison.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Types.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace rtest {

using wtest::LogCapture;

inline std::string fixture(const std::string& name) {
    return std::string(WRIMBLE_FIXTURES_DIR) + "/engine_render/" + name;
}

/// A fresh empty folder for the running test (under the build tree), with a trailing '/'.
inline std::string scratchDir() {
    return wtest::scratchDir("engine_render");
}

/// Channel-wise comparison with a tolerance (blending rounds differently per backend).
inline ::testing::AssertionResult near(eng::Color4B actual, eng::Color4B expected, int tolerance = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
           << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
           << int(expected.a) << ") within " << tolerance;
}

}  // namespace rtest
