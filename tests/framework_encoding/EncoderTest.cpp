#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Random.h"
#include "mezarinCppLibs/encoding/MZEncodeForm.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"
#include "support/LogCapture.h"

namespace {

const std::string KEY = "Q7RZK2M";

class MZEncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::seedRandomForTests(20240611);
        encoder = MZEncoder::getInstance();
        ASSERT_NE(encoder, nullptr);
        // Every test starts from a default form, whatever an earlier one installed.
        encoder->setForm(MZEncodeForm::create());
        eng::AutoreleasePool::current().drain();
    }
    void TearDown() override {
        encoder->setForm(MZEncodeForm::create());
        eng::AutoreleasePool::current().drain();
    }

    // Whether every character is an upper-case letter, a digit or the nullity character.
    static bool isCodeAlphabet(const std::string& code) {
        for (char c : code) {
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')) return false;
        }
        return true;
    }

    MZEncoder* encoder = nullptr;
};

TEST_F(MZEncoderTest, DefaultFormHoldsTheFixedValues) {
    MZEncodeForm* form = encoder->getForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getPromiseKey().size(), 7u);
    EXPECT_EQ(form->getNullityKey().size(), 1u);
    ASSERT_EQ(form->getIndexKeyVec().size(), 2u);
    for (int32_t value : form->getIndexKeyVec()) {
        EXPECT_GE(value, 1000);
        EXPECT_LE(value, 9999);
    }
    EXPECT_NE(form->getIndexKeyVec()[0], form->getIndexKeyVec()[1]);
    EXPECT_EQ(form->getPromiseKey(), MZEncodeForm::DEFAULT_PROMISE_KEY);
    EXPECT_EQ(form->getNullityKey(), MZEncodeForm::DEFAULT_NULLITY_KEY);
    EXPECT_EQ(form->getIndexKeyVec()[0], MZEncodeForm::DEFAULT_FALSE_INTEGER);
    EXPECT_EQ(form->getIndexKeyVec()[1], MZEncodeForm::DEFAULT_TRUE_INTEGER);
}

TEST_F(MZEncoderTest, IntegerBinariesArePaddedToFiveDigits) {
    struct Case {
        int32_t value;
        std::string binary;
    };
    const Case cases[] = {
        {0, "00000"},
        {1, "00001"},
        {5, "00101"},
        {31, "11111"},
        {32, "100000"},
        {37, "100101"},
        {INT_MAX, std::string(31, '1')},
        {-1, std::string(32, '1')},
        {INT_MIN, "1" + std::string(31, '0')},
        {-2, std::string(31, '1') + "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoder->getBinaryFromInteger(c.value), c.binary) << c.value;
        EXPECT_EQ(encoder->getIntegerFromBinary(c.binary), c.value) << c.binary;
    }
    EXPECT_EQ(encoder->getOriginBinaryFromInteger(0), "0");
    EXPECT_EQ(encoder->getOriginBinaryFromInteger(1), "1");
    EXPECT_EQ(encoder->getOriginBinaryFromInteger(5), "101");
}

TEST_F(MZEncoderTest, BinaryReadingIgnoresLeadingZerosAndCountsOtherCharactersAsZero) {
    struct Case {
        std::string binary;
        int32_t value;
    };
    const Case cases[] = {
        {"000101", 5},
        {"101", 5},
        {"", 0},
        {"1x1", 5},
        {"1 1", 5},
        {"abc", 0},
        // Only the last 32 digits count: a longer text wraps instead of overflowing.
        {"1" + std::string(32, '0'), 0},
        {"1" + std::string(32, '0') + "1", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(encoder->getIntegerFromBinary(c.binary), c.value) << c.binary;
}

TEST_F(MZEncoderTest, IntegerCodesRoundTripAndMirrorTheirBinary) {
    const int32_t values[] = {0, 1, 2, 5, 31, 32, 999, 3271, 65535, 1 << 30, INT_MAX, -1, -2, -1000, INT_MIN};
    for (int32_t value : values) {
        const std::string code = encoder->getCodeFromInteger(value, KEY);
        const std::string binary = encoder->getBinaryFromInteger(value);
        EXPECT_EQ(code.size(), binary.size()) << value;
        EXPECT_TRUE(isCodeAlphabet(code)) << code;
        EXPECT_EQ(encoder->getBinaryFromCode(code, KEY), binary) << value;
        EXPECT_EQ(encoder->getIntegerFromCode(code, KEY), value) << code;
        // A 1 is a character of the upper-cased key, a 0 one outside it.
        for (size_t i = 0; i < code.size(); ++i) {
            const bool inKey = KEY.find(code[i]) != std::string::npos;
            EXPECT_EQ(inKey, binary[i] == '1') << value << " at " << i;
        }
    }
}

TEST_F(MZEncoderTest, IntegerListsRoundTrip) {
    const std::vector<std::vector<int32_t>> lists = {
        {},
        {0},
        {7},
        {0, 0, 0},
        {1, 2},
        {31, 32, 33},
        {INT_MIN, INT_MAX, -1, 0, 1},
        {-1, -1, -1, -1},
        {3271, 8642, 3271, 8642, 0, 5, 60, 1234567, 0, 1, 2, 3, 4, 5, 6, 7},
    };
    for (const auto& list : lists) {
        const std::string code = encoder->getCodeFromIntegerVector(list, KEY);
        EXPECT_TRUE(isCodeAlphabet(code)) << code;
        EXPECT_EQ(encoder->getIntegerVectorFromCode(code, KEY), list) << code;
    }
    EXPECT_EQ(encoder->getCodeFromIntegerVector({}, KEY), "");
    EXPECT_TRUE(encoder->getIntegerVectorFromCode("", KEY).empty());
}

TEST_F(MZEncoderTest, ListCodeIsAsLongAsItsBinary) {
    // Two integers below 32 and a seven-letter promise key: 5 + 49 + 5 characters.
    EXPECT_EQ(encoder->getCodeFromIntegerVector({3, 17}, KEY).size(), 59u);
    // One integer: the code of its binary alone.
    EXPECT_EQ(encoder->getCodeFromIntegerVector({37}, KEY).size(), 6u);
    EXPECT_EQ(encoder->getBinaryFromCode(encoder->getCodeFromIntegerVector({37}, KEY), KEY), "100101");
}

// The list separator must never be found inside or across the integers' binaries. An integer's binary has
// at most 32 digits, so an early match could only start inside the integer before a separator and run into
// it; that needs the separator to repeat itself with a period of at most 32 digits.
TEST_F(MZEncoderTest, DefaultSeparatorHasNoShortPeriod) {
    const std::string binary = encoder->getBinaryFromString(MZEncodeForm::DEFAULT_PROMISE_KEY);
    std::string separator;
    for (char c : binary) {
        if (c != ' ') separator += c;
    }
    ASSERT_EQ(separator.size(), 49u);
    for (size_t period = 1; period <= 32; ++period) {
        EXPECT_NE(separator.substr(0, separator.size() - period), separator.substr(period)) << period;
    }
}

TEST_F(MZEncoderTest, ListsOfSeparatorLikeIntegersRoundTrip) {
    // Integers whose digits are the separator's beginnings and endings, the likeliest to fool the split.
    const std::string binary = encoder->getBinaryFromString(MZEncodeForm::DEFAULT_PROMISE_KEY);
    std::string separator;
    for (char c : binary) {
        if (c != ' ') separator += c;
    }
    for (size_t length = 1; length <= 32; ++length) {
        const int32_t head = encoder->getIntegerFromBinary(separator.substr(0, length));
        const int32_t tail = encoder->getIntegerFromBinary(separator.substr(separator.size() - length));
        const std::vector<int32_t> list = {head, tail, head, head, tail, tail};
        EXPECT_EQ(encoder->getIntegerVectorFromCode(encoder->getCodeFromIntegerVector(list, KEY), KEY), list)
            << length;
    }
}

TEST_F(MZEncoderTest, RandomListsRoundTrip) {
    for (int round = 0; round < 200; ++round) {
        std::vector<int32_t> list(eng::random32() % 20);
        for (int32_t& value : list) {
            // Mix small, large and negative values.
            const uint32_t bits = eng::random32();
            value = static_cast<int32_t>(bits >> (eng::random32() % 32));
            if (eng::random32() % 4 == 0) value = -value;
        }
        const std::string code = encoder->getCodeFromIntegerVector(list, KEY);
        ASSERT_EQ(encoder->getIntegerVectorFromCode(code, KEY), list) << round;
    }
}

TEST_F(MZEncoderTest, TwoCodesOfOneListDifferButDecodeAlike) {
    const std::vector<int32_t> list = {12, 0, 4000, 1};
    const std::string first = encoder->getCodeFromIntegerVector(list, KEY);
    const std::string second = encoder->getCodeFromIntegerVector(list, KEY);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(encoder->getIntegerVectorFromCode(first, KEY), list);
    EXPECT_EQ(encoder->getIntegerVectorFromCode(second, KEY), list);
}

TEST_F(MZEncoderTest, KeyCaseDoesNotMatterButCodeCaseDoes) {
    const std::vector<int32_t> list = {9, 250, 3};
    const std::string code = encoder->getCodeFromIntegerVector(list, "q7rzk2m");
    EXPECT_TRUE(isCodeAlphabet(code));
    EXPECT_EQ(encoder->getIntegerVectorFromCode(code, KEY), list);
    EXPECT_EQ(encoder->getIntegerVectorFromCode(code, "q7Rzk2M"), list);

    // The code's own characters are compared as they are: a key letter in lower case reads as 0.
    EXPECT_EQ(encoder->getIntegerFromCode("0000q", "Q"), 0);
    EXPECT_EQ(encoder->getIntegerFromCode("0000Q", "q"), 1);
}

TEST_F(MZEncoderTest, StringsRoundTrip) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::string texts[] = {"", "figment", "A", "two words", " ", "caf\xc3\xa9", everyByte};
    for (const std::string& text : texts) {
        const std::string code = encoder->getCodeFromString(text, KEY);
        EXPECT_EQ(code.size(), encoder->getBinaryFromString(text).size());
        EXPECT_TRUE(isCodeAlphabet(code));
        EXPECT_EQ(encoder->getStringFromCode(code, KEY), text) << text;
    }
    // The byte binaries are joined with the nullity character, which passes through unchanged.
    EXPECT_EQ(encoder->getBinaryFromString("AB"), "1000001 1000010");
    const std::string code = encoder->getCodeFromString("AB", KEY);
    EXPECT_EQ(code[7], ' ');
    EXPECT_EQ(encoder->getStringFromBinary("1000001 1000010"), "AB");
    EXPECT_EQ(encoder->getStringFromBinary("  1000001   "), "A");
}

TEST_F(MZEncoderTest, FormIntegersStandForBooleans) {
    const int32_t no = encoder->getFormIntegerFromBoolean(false);
    const int32_t yes = encoder->getFormIntegerFromBoolean(true);
    EXPECT_EQ(no, MZEncodeForm::DEFAULT_FALSE_INTEGER);
    EXPECT_EQ(yes, MZEncodeForm::DEFAULT_TRUE_INTEGER);
    EXPECT_TRUE(encoder->getBooleanFromFormInteger(yes));
    EXPECT_FALSE(encoder->getBooleanFromFormInteger(no));
    EXPECT_TRUE(encoder->isContainFromFormInteger(yes));
    EXPECT_TRUE(encoder->isContainFromFormInteger(no));
    for (int32_t other : {0, 1, -1, yes + 1, no - 1, INT_MIN}) {
        EXPECT_FALSE(encoder->getBooleanFromFormInteger(other)) << other;
        EXPECT_FALSE(encoder->isContainFromFormInteger(other)) << other;
    }
    // Booleans survive a list code as form integers.
    const std::vector<int32_t> list = {yes, no, yes};
    const auto back = encoder->getIntegerVectorFromCode(encoder->getCodeFromIntegerVector(list, KEY), KEY);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(encoder->getBooleanFromFormInteger(back[0]));
    EXPECT_FALSE(encoder->getBooleanFromFormInteger(back[1]));
}

TEST_F(MZEncoderTest, SetFormInstallsAndHoldsTheNewForm) {
    MZEncodeForm* old = encoder->getForm();
    old->retain();
    MZEncodeForm* form = MZEncodeForm::create();
    ASSERT_NE(form, nullptr);
    form->getIndexKeyVec().clear();
    form->getIndexKeyVec().push_back(
        encoder->getIntegerFromCode(encoder->getCodeFromInteger(1111, KEY), KEY));
    form->getIndexKeyVec().push_back(
        encoder->getIntegerFromCode(encoder->getCodeFromInteger(2222, KEY), KEY));
    form->setPromiseKey(encoder->getStringFromCode(encoder->getCodeFromString("lantern", KEY), KEY));
    encoder->setForm(form);
    eng::AutoreleasePool::current().drain();

    EXPECT_EQ(encoder->getForm(), form);
    EXPECT_EQ(form->getReferenceCount(), 1u);  // held by the encoder alone
    EXPECT_EQ(old->getReferenceCount(), 1u);   // given up by the encoder
    old->release();
    EXPECT_EQ(encoder->getFormIntegerFromBoolean(true), 2222);
    EXPECT_TRUE(encoder->getBooleanFromFormInteger(2222));
    EXPECT_FALSE(encoder->isContainFromFormInteger(MZEncodeForm::DEFAULT_TRUE_INTEGER));

    // A record written under one form decodes to other values under another.
    const std::vector<int32_t> list = {4, 5, 6};
    const std::string code = encoder->getCodeFromIntegerVector(list, KEY);
    EXPECT_EQ(encoder->getIntegerVectorFromCode(code, KEY), list);
    encoder->setForm(MZEncodeForm::create());
    EXPECT_NE(encoder->getIntegerVectorFromCode(code, KEY), list);

    encoder->setForm(nullptr);  // ignored
    EXPECT_NE(encoder->getForm(), nullptr);
}

TEST_F(MZEncoderTest, DamagedCodesDecodeToOtherValuesWithoutFailing) {
    const std::vector<int32_t> list = {120, 3271, 8642, 0, 45};
    const std::string code = encoder->getCodeFromIntegerVector(list, KEY);

    // One character turned from a 1 into a 0 changes the values.
    std::string flipped = code;
    const size_t one = encoder->getBinaryFromCode(code, KEY).find('1');
    ASSERT_NE(one, std::string::npos);
    flipped[one] = 'A';
    EXPECT_NE(encoder->getIntegerVectorFromCode(flipped, KEY), list);

    // Cut short, or under the wrong key, the code gives other lists.
    EXPECT_NE(encoder->getIntegerVectorFromCode(code.substr(0, code.size() / 2), KEY), list);
    EXPECT_NE(encoder->getIntegerVectorFromCode(code, "ABCDEFG"), list);

    // Garbage of every kind decodes to some list of integers.
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>(eng::random32() % 256);
    const std::string garbage[] = {
        "!!!",       "lowercase", std::string(10000, 'Q'), std::string(3, '\0'), noise, "     ",
        "Q7R Z K2M", code + code};
    for (const std::string& text : garbage) {
        (void)encoder->getIntegerVectorFromCode(text, KEY);
        (void)encoder->getIntegerFromCode(text, KEY);
        (void)encoder->getStringFromCode(text, KEY);
    }
    // All ones under the key: one integer of the low 32 digits, no separator found.
    EXPECT_EQ(encoder->getIntegerVectorFromCode(std::string(10000, 'Q'), KEY), std::vector<int32_t>{-1});
    EXPECT_EQ(encoder->getIntegerFromCode("!!!", KEY), 0);
    EXPECT_EQ(encoder->getStringFromCode("     ", KEY), "");
}

TEST_F(MZEncoderTest, UnusableKeysEncodeNothing) {
    wtest::LogCapture logs;
    const std::string keys[] = {"", "AB CD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                "abcdefghijklmnopqrstuvwxyz0123456789"};
    for (const std::string& key : keys) {
        EXPECT_EQ(encoder->getCodeFromIntegerVector({1, 2, 3}, key), "") << key;
        EXPECT_EQ(encoder->getCodeFromInteger(0, key), "") << key;
    }
    EXPECT_FALSE(logs.lines.empty());
    // A key with a single character left out still encodes, using only that character for zeros.
    const std::string almostAll = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    const std::string code = encoder->getCodeFromInteger(0, almostAll);
    EXPECT_EQ(code, "99999");
    EXPECT_EQ(encoder->getIntegerFromCode(encoder->getCodeFromInteger(77, almostAll), almostAll), 77);
    // Decoding under an empty key reads every character as 0.
    EXPECT_EQ(encoder->getIntegerFromCode("Q7RZK", ""), 0);
}

}  // namespace
