/*
 * Checks the MZContainerUtils helpers for joining, searching, appending to and describing vectors.
 * Each test passes small literal lists and compares the whole result, so the exact text of the log
 * strings is part of what is fixed here.
 */
#include <gtest/gtest.h>

#include "mezarinCppLibs/utils/MZContainerUtils.h"

using eng::Vec2;

namespace {

TEST(MZContainerUtilsTest, JoinPutsTheSeparatorBetweenNeighboursOnly) {
    // n elements take n - 1 separators: three letters need two bars, a single one none.
    EXPECT_EQ(MZContainerUtils::getJoinString({"a", "b", "c"}, "|"), "a|b|c");
    EXPECT_EQ(MZContainerUtils::getJoinString({"a"}, "|"), "a");
    EXPECT_EQ(MZContainerUtils::getJoinString({}, "|"), "");
    EXPECT_EQ(MZContainerUtils::getJoinString({"", ""}, ", "), ", ");
    EXPECT_EQ(MZContainerUtils::getJoinString({"x", "y"}, ""), "xy");
}

TEST(MZContainerUtilsTest, FindIndexGivesTheFirstMatchOrMinusOne) {
    const std::vector<int> list = {4, 7, 9, 7};
    // 7 stands at indexes 1 and 3; the lower one is returned.
    EXPECT_EQ(MZContainerUtils::getFindIndex(list, 7), 1);
    EXPECT_EQ(MZContainerUtils::getFindIndex(list, 4), 0);
    EXPECT_EQ(MZContainerUtils::getFindIndex(list, 5), -1);
    EXPECT_EQ(MZContainerUtils::getFindIndex(std::vector<int>{}, 0), -1);
    EXPECT_TRUE(MZContainerUtils::isContain(list, 9));
    EXPECT_FALSE(MZContainerUtils::isContain(list, 0));
    EXPECT_FALSE(MZContainerUtils::isContain(std::vector<int>{}, 0));
}

TEST(MZContainerUtilsTest, AppendKeepsOrder) {
    std::vector<float> floats = {1.0f};
    // The first argument is changed in place and keeps its old elements in front.
    MZContainerUtils::appendVector(floats, {2.0f, 3.0f});
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    std::vector<Vec2> points;
    MZContainerUtils::appendVector(points, {Vec2(1, 2)});
    // Appending an empty list in the middle must leave the earlier point untouched.
    MZContainerUtils::appendVector(points, {});
    MZContainerUtils::appendVector(points, {Vec2(3, 4), Vec2(5, 6)});
    EXPECT_EQ(points, (std::vector<Vec2>{Vec2(1, 2), Vec2(3, 4), Vec2(5, 6)}));
}

TEST(MZContainerUtilsTest, LogStringsDescribeEveryElement) {
    // The elements stand in brackets, separated by a comma and a space, and the count follows in
    // parentheses.
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<int>{1, -2}), "[1, -2] (2)");
    // Strings are quoted, which keeps an element that contains a comma apart from two elements.
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<std::string>{"a"}), "[\"a\"] (1)");
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<float>{}), "[] (0)");
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<float>{0.5f}), "[0.5] (1)");
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<Vec2>{Vec2(1, 2)}), "[(1, 2)] (1)");
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<eng::Size>{eng::Size(3, 4)}), "[3 x 4] (1)");
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<eng::Rect>{eng::Rect(1, 2, 3, 4)}),
              "[(1, 2, 3 x 4)] (1)");
    // A null entry is described like the others and still counted, so it must not be dereferenced.
    EXPECT_EQ(MZContainerUtils::getLogString(std::vector<eng::Ref*>{nullptr}), "[(nil)/0] (1)");
}

}  // namespace
