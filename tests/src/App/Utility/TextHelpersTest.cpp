/*
 * Fixes the exact output of text helpers, and of a few small value helpers, through tables of
 * input and expected result. Much of the weight lies on odd input: what is returned unchanged,
 * what gives an empty result and what throws. Strings are UTF-8 in the tests, while several
 * helpers count or decode in UTF-16 code units, so characters outside ASCII appear throughout. The
 * cases are independent except for the last test, which replaces the global time source and must
 * put it back.
 */
#include "engine/base/Exceptions.h"
#include "src/App/Time/FakeTime.h"
#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/App/Utility/StringExtensions.h"
#include "src/App/Utility/Util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Text that reads as a number is rounded to a whole one and grouped in threes; any other text
// comes back unchanged instead of raising an error.
TEST(ToStringCommaTest, AmountsGetGroupSeparatorsAndNoDecimals) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Surrounding spaces, a sign and an exponent are accepted, but a separator needs a digit
    // before it, so ",1" is returned as it is. Range matters on one side only: 1e-400 shrinks to
    // 0, while 1e400 is too large and counts as not a number.
    const Case cases[] = {
        {"1234567", "1,234,567"},
        {"1234.5", "1,235"},
        {"-1234", "-1,234"},
        {"0.5", "1"}, // halves away from zero
        {"-0.5", "-1"},
        {"2.5", "3"},
        {"-0.4", "0"}, // no minus on a zero
        {".5", "1"},
        {"999", "999"},
        {"1000", "1,000"},
        {" 1234 ", "1,234"},
        {"+12", "12"},
        {"1,234,567", "1,234,567"},
        {"1,2,3", "123"}, // group separators are accepted wherever digits were
        {"1e3", "1,000"},
        {"1.5E+3", "1,500"},
        {"1e-400", "0"},
        {"abc", "abc"},
        {"", ""},
        {"12abc", "12abc"},
        {",1", ",1"},
        {"1e", "1e"},
        {"-", "-"},
        {".", "."},
        {"1.2.3", "1.2.3"},
        {"1e400", "1e400"},
        {"１２３", "１２３"}, // full-width digits are no number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionMethodUtil::ToStringComma(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ToStringCommaTest, NumbersGoThroughTheirText) {
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(1234567), "1,234,567");
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(-1234), "-1,234");
    // Only fifteen significant digits survive the conversion: 184467440737095|51615 rounds up to
    // 184467440737096, and zeros fill the rest. Large 64-bit amounts are therefore not shown
    // exactly.
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(std::uint64_t{18446744073709551615u}), "18,446,744,073,709,600,000");
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(1234.5), "1,235");
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(2.5f), "3");
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(std::string("9876")), "9,876");
    // A bool turns into the word "True", which is no number and so passes through untouched.
    EXPECT_EQ(ExtensionMethodUtil::ToStringComma(true), "True");
}

TEST(ExtensionMethodUtilTest, RomanNumeralsOneToTen) {
    // The position in the array is the number asked for; 0 and 11 frame the supported range and
    // give an empty string.
    const char* expected[] = {"", "Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ", "Ⅹ", ""};
    for (int i = 0; i <= 11; ++i) {
        EXPECT_EQ(ExtensionMethodUtil::ToRomanNo(i), expected[i]) << i;
    }
    EXPECT_EQ(ExtensionMethodUtil::ToRomanNo(-1), "");
}

// Underscores are dropped and the character after each is raised, as is the first one. Other
// letters keep their case, so "keep_CASE" stays in capitals. In "x1_2y" the raised character is
// the digit 2, and the y behind it remains small.
TEST(ExtensionMethodUtilTest, SnakeToUpperCamel) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"unit_list__view", "UnitListView"},
        {"_a", "A"},
        {"", ""},
        {"already", "Already"},
        {"a_b_", "AB"},
        {"___", ""},
        {"x1_2y", "X12y"},
        {"élan_vital", "ÉlanVital"},
        {"日本_語", "日本語"},
        {"keep_CASE", "KeepCASE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionMethodUtil::SnakeToUpperCamel(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Either end of the type's range counts, so for an unsigned number plain 0 is already such a
// value.
TEST(ExtensionMethodUtilTest, MinMaxValues) {
    EXPECT_TRUE(ExtensionMethodUtil::IsMinMaxValue(std::uint32_t{0}));
    EXPECT_TRUE(ExtensionMethodUtil::IsMinMaxValue(std::uint32_t{4'294'967'295u}));
    EXPECT_FALSE(ExtensionMethodUtil::IsMinMaxValue(std::uint32_t{1}));
    EXPECT_TRUE(ExtensionMethodUtil::IsMinMaxValue(Engine::DateTime::MinValue));
    EXPECT_TRUE(ExtensionMethodUtil::IsMinMaxValue(Engine::DateTime::MaxValue));
    EXPECT_FALSE(ExtensionMethodUtil::IsMinMaxValue(Engine::DateTime(2024, 1, 1)));
}

// An index at or past the end returns an empty list before the count is looked at, which is why
// (7, -1) does not throw but (1, -1) does. Otherwise the count is cut to what is left: (3, 10) on
// five elements takes 5 - 3 = 2.
TEST(ExtensionMethodUtilTest, SafeGetRangeGuardsTheUpperEndOnly) {
    const std::vector<int> list{0, 1, 2, 3, 4};
    struct Case {
        int index;
        int count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {3, 10, {3, 4}}, {5, 1, {}}, {9, 1, {}}, {0, 0, {}}, {0, 5, {0, 1, 2, 3, 4}}, {1, 2, {1, 2}}, {7, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionMethodUtil::SafeGetRange(list, c.index, c.count), c.expected) << c.index << ", " << c.count;
    }
    EXPECT_THROW(ExtensionMethodUtil::SafeGetRange(list, -1, 1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ExtensionMethodUtil::SafeGetRange(list, 1, -1), Engine::ArgumentOutOfRangeException);
}

// In "a😀b" the units are a at 0, the emoji at 1 and 2, and b at 3. Starting at 2 with room for 5
// picks up the second half of the pair and b; the half is dropped and "b" remains.
TEST(StringExtensionsTest, SafeSubStringCountsUtf16CodeUnits) {
    struct Case {
        const char* text;
        int start;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 1, 10, "bc"},   {"abc", 3, 1, ""},    {"abc", 5, -1, ""}, // past the end nothing else is checked
        {"abc", 0, 0, ""},      {"abc", 0, 3, "abc"}, {"あいう", 1, 1, "い"},
        {"あいう", 2, 5, "う"}, {"a😀b", 1, 2, "😀"}, // the emoji is two code units
        {"a😀b", 3, 1, "b"},     {"a😀b", 1, 1, ""},  // half a pair is dropped, never kept broken
        {"a😀b", 2, 5, "b"},     {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::SafeSubString(c.text, c.start, c.count), c.expected)
            << '"' << c.text << "\" " << c.start << ", " << c.count;
    }
    EXPECT_THROW(StringExtensions::SafeSubString("abc", -1, 1), Engine::ArgumentOutOfRangeException);
    // The start lies inside the text here, so the negative count is checked, unlike in the row
    // with start 5.
    EXPECT_THROW(StringExtensions::SafeSubString("abc", 1, -1), Engine::ArgumentOutOfRangeException);
}

TEST(StringExtensionsTest, FormatsIsTheCompositeFormat) {
    EXPECT_EQ(StringExtensions::Formats("{0}/{1}", 3, "五"), "3/五");
    EXPECT_EQ(StringExtensions::Formats("{0:D2}", 5), "05");
    // One argument fills only index 0, so asking for index 1 is an error.
    EXPECT_THROW(StringExtensions::Formats("{1}", 1), Engine::FormatException);
}

TEST(UtilTest, CheckUtf16DecodesEscapes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Raw strings keep the backslashes, so the helper receives the escape as six separate
    // characters. In the row where あ follows an escape, its code 3042 is cut to the low byte 42,
    // which is the letter B.
    const Case cases[] = {
        {"abc", "abc"},
        {R"(\u3042\u3044)", "あい"},
        {R"(ab\u3042)", "abあ"},
        {R"(x\r\ny\u0041)", "x\nyA"}, // the line break stays in the prefix
        {R"(\u0041b)", "Ab"},         // a single character left at the end
        {R"(\u00E9\u00e9)", "éé"},
        {R"(\u3042あ)", "あB"}, // after the first escape only the low byte is kept
        {R"(\ud83d\ude00)", "😀"},
        {R"(\ud83dx)", "\xEF\xBF\xBDx"}, // a lone surrogate reads as U+FFFD
        {R"(a\r\nb)", "a\nb"},
        {R"(a\nb)", R"(a\nb)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::checkUtf16(c.text), c.expected) << c.text;
    }
    // Too few characters after the escape and wrong characters in it raise different exceptions:
    // the first two inputs end before four digits are there, the next two contain letters that are
    // not hexadecimal.
    EXPECT_THROW(Util::checkUtf16(R"(\u00)"), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Util::checkUtf16(R"(a\u)"), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Util::checkUtf16(R"(\u00zz)"), Engine::FormatException);
    EXPECT_THROW(Util::checkUtf16(R"(\ug041)"), Engine::FormatException);
}

// The digest is written as 32 lowercase hexadecimal digits. The last input depends on the literal
// being UTF-8, as other bytes for the same characters would give another digest.
TEST(UtilTest, Md5SumOfTheUtf8Bytes) {
    EXPECT_EQ(Util::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::Md5Sum("通信エラー"), "f37f1d99f7d1d843cd0c4299c72d9b5e");
}

TEST(UtilTest, Flags) {
    // One shared bit is enough: 6 & 3 is 2, not the whole mask, and still counts. It follows that
    // a mask of 0 matches nothing.
    EXPECT_TRUE(Util::IsFlag(6, 3));
    EXPECT_FALSE(Util::IsFlag(4, 3));
    EXPECT_FALSE(Util::IsFlag(0, 0));
    std::uint32_t flags = 4;
    // The first argument is changed in place: 4 | 3 = 7. The next call uses the top bit to show
    // that all 32 bits are usable.
    Util::OrFlag(flags, 3);
    EXPECT_EQ(flags, 7u);
    Util::OrFlag(flags, 0x80000000u);
    EXPECT_EQ(flags, 0x80000007u);
}

// Both ends of the period belong to it: the current second is accepted as the begin and as the
// end, and one second outside on either side is refused.
TEST(UtilTest, IsPeriodInnerReadsTheGameClock) {
    App::FakeTime::SetTextSource([] { return std::string("2024-01-01 12:00:00"); });
    const Engine::DateTime now(2024, 1, 1, 12, 0, 0);
    const Engine::TimeSpan second(0, 0, 1);
    EXPECT_TRUE(Util::IsPeriodInner(now, now + second));
    EXPECT_TRUE(Util::IsPeriodInner(now - second, now));
    EXPECT_FALSE(Util::IsPeriodInner(now + second, now + second + second));
    EXPECT_FALSE(Util::IsPeriodInner(now - second - second, now - second));
    // The source is shared by the whole process, so leaving it set would freeze the clock for
    // tests that run later.
    App::FakeTime::SetTextSource({});
}

} // namespace
