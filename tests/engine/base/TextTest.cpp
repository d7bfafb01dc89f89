/*
 * Tests text that is stored as UTF-8 but measured and cut in UTF-16 units, together with the
 * conversions, ASCII case folding and integer parsing around it. Several tests walk a table and
 * print the failing input. One rule links the Unicode tests: each maximal invalid part decodes to
 * a single U+FFFD, so lengths, cuts, conversions and sanitizing have to agree on how many there
 * are.
 */
#include "engine/base/Text.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::ArgumentOutOfRangeException;
namespace Utf8 = Engine::Utf8;
namespace Utf16 = Engine::Utf16;

const std::string Grin = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 units
// U+FFFD takes three bytes in UTF-8 but is one UTF-16 unit, so repaired text can grow in bytes.
const std::string Replacement = "\xEF\xBF\xBD";

TEST(TextTest, LengthCountsUtf16Units) {
    struct Row {
        std::string text;
        std::size_t units;
    };
    // "a", the emoji and "b" are six bytes and three code points, but 1 + 2 + 1 = 4 units. How far
    // a sequence stays well formed decides the count for bad input: F0 9F 98 is a correct
    // beginning and counts once, while ED may not be followed by A0, so ED, A0 and 80 count one
    // each.
    const std::vector<Row> rows = {
        {"", 0},
        {"abc", 3},
        {"あいう", 3},
        {"\xC3\xA9", 1},
        {Grin, 2},
        {"a" + Grin + "b", 4},
        {Replacement, 1},
        // Invalid input: each maximal invalid part is one replacement character.
        {"\xFF", 1},
        {"\xE3\x81", 1},         // cut short
        {"\xE3\x81x", 2},        // cut short, then a letter
        {"\xC0\xAF", 2},         // overlong '/'
        {"\xED\xA0\x80", 3},     // an encoded surrogate
        {"\xF4\x90\x80\x80", 4}, // past U+10FFFF
        {"\x80\x80", 2},         // stray continuation bytes
        {"\xF0\x9F\x98", 1},     // an emoji cut short
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Utf16::Length(r.text), r.units) << r.text;
    }
}

// Cuts never keep half of a pair: a start inside a pair moves past it, an end inside
// a pair moves before it.
TEST(TextTest, SubstringNeverSplitsAPair) {
    struct Row {
        std::string text;
        std::size_t start;
        std::size_t length;
        std::string expected;
    };
    const std::string aGrinB = "a" + Grin + "b";
    // Units of the mixed text are a at 0, the pair at 1 and 2, b at 3. The end is counted from the
    // start as asked for, not from the moved one: start 2, length 1 ends at 3, and with the start
    // moved to 3 nothing is left, while length 2 ends at 4 and keeps b.
    const std::vector<Row> rows = {
        {aGrinB, 0, 1, "a"},
        {aGrinB, 1, 2, Grin},
        {aGrinB, 1, 1, ""},
        {aGrinB, 2, 1, ""},
        {aGrinB, 2, 2, "b"},
        {aGrinB, 0, 4, aGrinB},
        {aGrinB, 4, 0, ""},
        {Grin + Grin, 0, 3, Grin},
        {Grin + Grin, 1, 3, Grin},
        {"あいうえお", 1, 3, "いうえ"},
        {"\xFF"
         "ab",
         0, 2, Replacement + "a"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Utf16::Substring(r.text, r.start, r.length), r.expected) << r.text << " " << r.start;
    }
    EXPECT_EQ(Utf16::Substring(Grin + Grin, 1), Grin);
    // A start equal to the length is allowed and gives an empty text; only a start beyond it
    // throws.
    EXPECT_EQ(Utf16::Substring("abc", 3), "");
    EXPECT_EQ(Utf16::Truncate(Grin + Grin, 3), Grin);
    // A limit past the end is no error here, whereas Substring throws when start plus length
    // passes the end.
    EXPECT_EQ(Utf16::Truncate("abc", 10), "abc");
    EXPECT_EQ(Utf16::Truncate("あいうえお", 3), "あいう");
}

TEST(TextTest, SubstringOutsideTheTextThrows) {
    EXPECT_THROW(Utf16::Substring("abc", 4, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16::Substring("abc", 1, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16::Substring("abc", 4), ArgumentOutOfRangeException);
    // The bound is in units: the emoji has four bytes but only two units, so a length of 3 is too
    // long.
    EXPECT_THROW(Utf16::Substring(Grin, 0, 3), ArgumentOutOfRangeException);
}

TEST(TextTest, ConversionsBetweenUtf8AndUtf16) {
    const std::string text = "a" + Grin + "あ";
    // The pair follows from U+1F600 - 0x10000 = 0xF600: the upper ten bits 0x3D give D83D and the
    // lower ten 0x200 give DE00.
    const std::u16string units = u"a\xD83D\xDE00\x3042";
    EXPECT_EQ(Utf16::FromUtf8(text), units);
    EXPECT_EQ(Utf16::ToUtf8(units), text);
    // The literals are split because a hex escape takes every hex digit after it, and the letter a
    // would become part of it.
    EXPECT_EQ(Utf16::FromUtf8("\xFF"
                              "a"),
              u"\xFFFD"
              u"a");
    // Lone and reversed surrogates become replacement characters.
    EXPECT_EQ(Utf16::ToUtf8(u"\xD800x"), Replacement + "x");
    // In the wrong order neither unit completes the other, so each is replaced on its own.
    EXPECT_EQ(Utf16::ToUtf8(u"\xDE00\xD83D"), Replacement + Replacement);
    EXPECT_EQ(Utf16::ToUtf8(u"x\xD83D"), "x" + Replacement);
}

TEST(TextTest, CodePointsAndValidity) {
    std::vector<char32_t> seen;
    std::vector<std::size_t> positions;
    const std::string text = "a" + Grin +
                             "\xFF"
                             "z";
    const Utf8::CodePoints points(text);
    for (auto it = points.begin(); it != points.end(); ++it) {
        seen.push_back(*it);
        positions.push_back(it.Position());
    }
    EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'\U0001F600', U'\uFFFD', U'z'}));
    // Positions are byte offsets into the source: the emoji fills bytes 1 to 4, the bad byte is at
    // 5 and z at 6.
    EXPECT_EQ(positions, (std::vector<std::size_t>{0, 1, 5, 6}));
    EXPECT_EQ(Utf8::CodePointCount(text), 4u);

    // A replacement character already in the text is valid, so finding one in decoded output does
    // not prove the input was bad.
    EXPECT_TRUE(Utf8::IsValid("plain あ" + Grin + Replacement));
    EXPECT_FALSE(Utf8::IsValid("\xC0\xAF"));
    EXPECT_FALSE(Utf8::IsValid("a\xE3\x81"));
    EXPECT_EQ(Utf8::Sanitize("a\xFF"
                             "b"),
              "a" + Replacement + "b");
    EXPECT_EQ(Utf8::Sanitize("\xED\xA0\x80"), Replacement + Replacement + Replacement);
    EXPECT_EQ(Utf8::Sanitize("fine"), "fine");

    // Long ASCII runs are checked a word at a time: a bad or cut sequence is
    // found wherever it sits in or across a word, and a good one passes.
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string bad(length, 'a');
            bad[at] = '\xFF';
            EXPECT_FALSE(Utf8::IsValid(bad)) << length << " " << at;
            std::string good(length, 'a');
            // Three bytes take the place of one, so the letters behind them shift by two and the
            // sequence meets the word boundaries at different offsets.
            good.replace(at, 1, "\xE3\x81\x82");
            EXPECT_TRUE(Utf8::IsValid(good)) << length << " " << at;
            // Here the cut sequence is the end of the text, with no byte after it to reveal the
            // error.
            EXPECT_FALSE(Utf8::IsValid(std::string(at, 'a') + "\xE3\x81")) << at;
        }
    }

    std::string out;
    // Neither a surrogate nor a value past U+10FFFF can be encoded, so Append writes the
    // replacement character for them.
    Utf8::Append(out, 0xD800);
    Utf8::Append(out, 0x110000);
    Utf8::Append(out, U'é');
    EXPECT_EQ(out, Replacement + Replacement + "\xC3\xA9");
}

TEST(TextTest, AsciiCaseFoldingLeavesOtherBytes) {
    namespace Ascii = Engine::Ascii;
    EXPECT_EQ(Ascii::ToLower(""), "");
    EXPECT_EQ(Ascii::ToLower("Sounds/BGM_01.Unity3D"), "sounds/bgm_01.unity3d");
    // These four characters sit directly outside the A-Z and a-z ranges, where an off-by-one bound
    // would show.
    EXPECT_EQ(Ascii::ToLower("@[`{AZ"), "@[`{az");
    // Only ASCII letters fold: UTF-8 bytes and full-width letters stay.
    EXPECT_EQ(Ascii::ToLower("\xC3\x89"
                             "A"
                             "\xEF\xBC\xA1"),
              "\xC3\x89"
              "a"
              "\xEF\xBC\xA1");

    struct Row {
        std::string_view a;
        std::string_view b;
        bool equal;
        bool startsWith;
    };
    // '[' and '{' differ by 0x20, just as 'a' and 'A' do, and so do the last bytes of the two
    // accented letters; a comparison that only masked that bit would call them equal.
    const std::vector<Row> rows = {
        {"", "", true, true},
        {"Content-Type", "content-type", true, true},
        {"HTTPS://host", "https://", false, true},
        {"http", "https://", false, false},
        {"Expect", "Expectation", false, false},
        {"a[", "A{", false, false}, // '[' and '{' are not a case pair
        {"\xC3\xA9", "\xC3\x89", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Ascii::EqualsIgnoreCase(r.a, r.b), r.equal) << r.a << " / " << r.b;
        EXPECT_EQ(Ascii::EqualsIgnoreCase(r.b, r.a), r.equal) << r.b << " / " << r.a;
        EXPECT_EQ(Ascii::StartsWithIgnoreCase(r.a, r.b), r.startsWith) << r.a << " / " << r.b;
    }
}

TEST(TextTest, TryParseInt32) {
    struct Row {
        std::string_view text;
        std::optional<std::int32_t> value;
    };
    // White space may surround the number but not split it, and one sign may stand directly before
    // the digits. Both ends of the 32-bit range parse and one step beyond either fails, as does a
    // run of digits too long for 64 bits.
    const std::vector<Row> rows = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-15", -15},
        {" \t12\r\n", 12},
        {"\v\f-3 ", -3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width digit
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Engine::TryParseInt32(r.text), r.value) << '"' << r.text << '"';
    }
}

} // namespace
