/*
 * Checks that zero padding lengthens short numbers and never cuts long ones.
 */
#include <gtest/gtest.h>

#include "mezarinCppLibs/utils/MZNumberUtils.h"

namespace {

TEST(MZNumberUtilsTest, FillZeroPadsToTheWidthOnly) {
    struct Case {
        int value, width;
        const char* text;
    };
    // The minus sign counts towards the width and zeros go before it: -5 already fills width 2,
    // and width 3 gives "0-5".
    const Case cases[] = {
        {5, 2, "05"}, {0, 2, "00"}, {123, 2, "123"}, {59, 2, "59"},  {7, 4, "0007"},
        {7, 0, "7"},  {7, -3, "7"}, {-5, 2, "-5"},   {-5, 3, "0-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MZNumberUtils::getFillZeroString(c.value, c.width), c.text) << c.value << " " << c.width;
    }
}

}  // namespace
