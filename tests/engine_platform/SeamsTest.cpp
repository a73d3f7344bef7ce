/*
 * Checks the uptime and random number sources that a test can replace, both with a fixed value or
 * sequence and after going back to the real one. The replacements are global, so each test puts
 * the default back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/platform/SystemClock.h"

namespace {

TEST(SystemClockTest, UptimeIsTheMachinesSecondsSinceBootUnlessOverridden) {
    double procUptime = 0;
    std::ifstream("/proc/uptime") >> procUptime;
    int32_t uptime = eng::uptimeSeconds();
    EXPECT_GT(uptime, 0);
    // The two readings are taken at different moments and cut to whole seconds, so a gap of up to
    // 2 is allowed.
    EXPECT_LE(std::abs(uptime - static_cast<int32_t>(procUptime)), 2);

    // Zero and negative values are returned as given, so neither can mean "no override"; only
    // nullopt does.
    for (int32_t value : {900, 0, -5, INT32_MAX}) {
        eng::setUptimeOverride(value);
        EXPECT_EQ(eng::uptimeSeconds(), value);
    }
    eng::setUptimeOverride(std::nullopt);
    EXPECT_GE(eng::uptimeSeconds(), uptime);
}

std::vector<uint32_t> draw(int n) {
    std::vector<uint32_t> values;
    for (int i = 0; i < n; ++i) values.push_back(eng::random32());
    return values;
}

TEST(RandomTest, SeededSequencesAreFixedAndRepeatable) {
    eng::seedRandomForTests(42);
    // The generator's sequence is part of its contract: recorded runs depend on it.
    EXPECT_EQ(draw(4), (std::vector<uint32_t>{0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu, 0x44215383u}));
    eng::seedRandomForTests(42);
    std::vector<uint32_t> first = draw(1000);
    eng::seedRandomForTests(42);
    EXPECT_EQ(draw(1000), first);
    eng::seedRandomForTests(43);
    EXPECT_NE(draw(1000), first);
    eng::seedRandomForTests(0);
    EXPECT_EQ(draw(3), (std::vector<uint32_t>{0xe823a24eu, 0x7a7ecbd9u, 0x89fd6c06u}));

    // Roughly uniform: every high nibble shows up about equally often.
    eng::seedRandomForTests(7);
    int counts[16] = {};
    // The top four bits give an index from 0 to 15, so 16000 draws should put about 1000 in each
    // slot.
    for (uint32_t v : draw(16000)) ++counts[v >> 28];
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
    eng::setRandomSource(nullptr);
}

TEST(RandomTest, SourceCanBeReplacedAndRestored) {
    uint32_t next = 10;
    // The source refers to a local variable, so it must be replaced before this test returns.
    eng::setRandomSource([&] { return next++; });
    EXPECT_EQ(draw(3), (std::vector<uint32_t>{10, 11, 12}));
    eng::setRandomSource(nullptr);
    std::vector<uint32_t> values = draw(64);
    EXPECT_GT(std::set<uint32_t>(values.begin(), values.end()).size(), 60u);
}

}  // namespace
