/*
 * Pins down how the MZStringUtils helpers split, replace, match, change case and draw random
 * characters, with the weight on empty and overlapping input. Most tests are stateless tables or
 * single calls. The random test is the exception: it changes the engine's random source, which
 * outlives the test, and so has to put it back at its end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "engine/platform/Random.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

using List = std::vector<std::string>;

TEST(MZStringUtilsTest, SplitDropsEmptyPieces) {
    struct Case {
        std::string text, separator;
        List pieces;
    };
    // Leading, trailing and doubled separators leave no empty pieces, so "|||" gives an empty
    // list. An empty separator returns the text whole, unless the text is empty too.
    const Case cases[] = {
        {"a||b", "|", {"a", "b"}},
        {"|a|", "|", {"a"}},
        {"", "|", {}},
        {"abc", "|", {"abc"}},
        {"a|b|c", "|", {"a", "b", "c"}},
        {"|||", "|", {}},
        {"one::two::", "::", {"one", "two"}},
        {"a:b", "::", {"a:b"}},
        {"abc", "", {"abc"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MZStringUtils::getSplitVector(c.text, c.separator), c.pieces)
            << c.text << " / " << c.separator;
    }
}

TEST(MZStringUtilsTest, SplitAtCharacterKeepsInnerEmptyPieces) {
    // Unlike the string separator, the character separator keeps empty pieces at the front and in
    // the middle; only the one after a final separator is dropped. The extra parentheses keep the
    // commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(MZStringUtils::getSplitVector("a,,b", ','), (List{"a", "", "b"}));
    EXPECT_EQ(MZStringUtils::getSplitVector(",a", ','), (List{"", "a"}));
    EXPECT_EQ(MZStringUtils::getSplitVector("a,", ','), (List{"a"}));
    EXPECT_EQ(MZStringUtils::getSplitVector("", ','), List{});
    EXPECT_EQ(MZStringUtils::getSplitVector("abc", ','), List{"abc"});
}

TEST(MZStringUtilsTest, ReplaceNeverSearchesReplacedText) {
    struct Case {
        std::string text, pattern, replacement, result;
    };
    // In the rows "aaa" and "xx" the replacement contains the pattern, so a search that went back
    // over inserted text would not end. An empty pattern leaves the text unchanged.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"block_01", "_01", "_02", "block_02"},
        {"abcabc", "bc", "", "aa"},   {"abc", "", "x", "abc"},
        {"abc", "z", "x", "abc"},     {"", "a", "b", ""},
        {"xx", "x", "yxy", "yxyyxy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MZStringUtils::getReplaceString(c.text, c.pattern, c.replacement), c.result) << c.text;
    }
}

TEST(MZStringUtilsTest, SinglePrefixTest) {
    EXPECT_TRUE(MZStringUtils::hasPrefix("larvaHeadB", "larvaHead"));
    EXPECT_TRUE(MZStringUtils::hasPrefix("larva", "larva"));
    EXPECT_FALSE(MZStringUtils::hasPrefix("larv", "larva"));
    EXPECT_FALSE(MZStringUtils::hasPrefix("theLarva", "larva"));
    EXPECT_TRUE(MZStringUtils::hasPrefix("anything", ""));
    EXPECT_TRUE(MZStringUtils::hasPrefix("", ""));
    EXPECT_FALSE(MZStringUtils::hasPrefix("", "block"));
}

TEST(MZStringUtilsTest, PrefixAndSuffixTests) {
    EXPECT_TRUE(MZStringUtils::hasPrefixInVector("blockBombA_3", {"spike", "block"}));
    EXPECT_FALSE(MZStringUtils::hasPrefixInVector("blockBombA_3", {}));
    EXPECT_FALSE(MZStringUtils::hasPrefixInVector("bl", {"block"}));
    // An empty prefix matches any text, even an empty one, whereas an empty list matches nothing.
    EXPECT_TRUE(MZStringUtils::hasPrefixInVector("anything", {""}));
    EXPECT_TRUE(MZStringUtils::hasPrefixInVector("", {""}));
    EXPECT_TRUE(MZStringUtils::hasSuffixInVector("menu_touch.mp3", {".png", ".mp3"}));
    EXPECT_FALSE(MZStringUtils::hasSuffixInVector("mp3", {".mp3"}));
    EXPECT_FALSE(MZStringUtils::hasSuffixInVector("a.png", {}));
}

TEST(MZStringUtilsTest, CaseMappingAndComposites) {
    // The last letter is outside ASCII and must come through unchanged; only a to z are mapped.
    EXPECT_EQ(MZStringUtils::getUpperString("q7rZk2m-é"), "Q7RZK2M-é");
    EXPECT_EQ(MZStringUtils::getLowerString("Q7RZK2M"), "q7rzk2m");
    EXPECT_EQ(MZStringUtils::getCompositeFileSuffix("common_btnBack.png", "_over"),
              "common_btnBack_over.png");
    // The suffix goes before the last dot, so earlier dots stay part of the name; without a dot it
    // goes at the end.
    EXPECT_EQ(MZStringUtils::getCompositeFileSuffix("a.b.png", "_x"), "a.b_x.png");
    EXPECT_EQ(MZStringUtils::getCompositeFileSuffix("noext", "_x"), "noext_x");
    EXPECT_EQ(MZStringUtils::getCompositeMethodNamePrefix("get", "level"), "getLevel");
    EXPECT_EQ(MZStringUtils::getCompositeMethodNamePrefix("set", ""), "set");
}

TEST(MZStringUtilsTest, RandomCharactersComeFromTheAlphabet) {
    eng::seedRandomForTests(7);
    std::map<char, int> upper;
    // 62 characters times 400 rounds gives each place in the alphabet about 400 draws.
    for (int i = 0; i < 62 * 400; ++i) {
        const std::string any = MZStringUtils::getEngRandomChar();
        ASSERT_EQ(any.size(), 1u);
        EXPECT_NE(std::string(MZStringUtils::RANDOM_ALPHABET).find(any[0]), std::string::npos);
        const std::string up = MZStringUtils::getEngRandomUpperChar();
        ASSERT_EQ(up.size(), 1u);
        // The cast matters because std::isupper and std::isdigit are undefined for negative char
        // values.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(up[0])) ||
                    std::isdigit(static_cast<unsigned char>(up[0])))
            << up;
        ++upper[up[0]];
        const std::string low = MZStringUtils::getEngRandomLowerChar();
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(low[0])) ||
                    std::isdigit(static_cast<unsigned char>(low[0])));
    }
    // Each letter comes twice (upper and lower case), each digit once: 800 against 400 expected draws.
    EXPECT_EQ(upper.size(), 36u);
    // The bounds lie between the two expected counts, 800 for a letter and 400 for a digit, with
    // room for chance on either side.
    EXPECT_GT(upper['A'], 600);
    EXPECT_LT(upper['7'], 550);

    // The choice is the random value modulo 62.
    eng::setRandomSource([] { return 62u * 1000u + 26u; });
    // 62 * 1000 + 26 leaves index 26, just after the 26 upper case letters. The upper case variant
    // draws the same "a" and then maps it.
    EXPECT_EQ(MZStringUtils::getEngRandomChar(), "a");
    EXPECT_EQ(MZStringUtils::getEngRandomUpperChar(), "A");
    eng::setRandomSource([] { return 61u; });
    EXPECT_EQ(MZStringUtils::getEngRandomChar(), "9");
    // Takes the constant source away again, or later tests in this process would draw 61 each
    // time.
    eng::setRandomSource(nullptr);
}

}  // namespace
