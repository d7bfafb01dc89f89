/*
 * Checks how numbers, texts, dates and durations are turned into text by composite formats such as
 * "{0,7:N0}". The large tables go through ExpectAll, which formats one argument per row, while
 * layout, errors and appending call the variadic functions directly. The append tests also watch
 * the target string, which must keep its contents after a failure and its storage when the room is
 * enough. The last test compares WriteDefaultDouble with FormatValue over many doubles; it proves
 * only that the two agree, so the right texts rest on the tables before it.
 */
#include "engine/base/Format.h"

#include "engine/base/Exceptions.h"
#include "engine/base/FormatDouble.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Engine::DateTime;
using Engine::Format;
using Engine::FormatArg;
using Engine::FormatException;
using Engine::FormatValue;
using Engine::TimeSpan;

// The C++ type of `arg` is part of the case, since it reaches the formatter with the value. Under
// "X", -1 gives FFFFFFFF as an int but FF as an std::int8_t, and a float is cut to fewer digits
// than a double.
struct Case {
    const char* format;
    FormatArg arg;
    const char* expected;
};

// A failed row does not stop the loop, so one run reports all the broken rows. Formats here can
// refer to {0} alone, as a single argument is passed.
void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const FormatArg args[] = {c.arg};
        EXPECT_EQ(Engine::FormatArgs(c.format, args), c.expected) << "format " << c.format;
    }
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// The 8-bit integers must come out as numbers, though C++ streams treat those types as characters.
// The lowest 64-bit value has no positive counterpart in its type, so negating it first would
// overflow. A null C string prints as empty text, and a char32_t is written as UTF-8, four bytes
// for U+1F600.
TEST(FormatTest, DefaultTextOfEachKind) {
    ExpectAll({
        {"{0}", 42, "42"},
        {"{0}", -42, "-42"},
        {"{0}", static_cast<std::int8_t>(-5), "-5"},
        {"{0}", static_cast<std::uint8_t>(200), "200"},
        {"{0}", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {"{0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"{0}", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {"{0}", true, "True"},
        {"{0}", false, "False"},
        {"{0}", 'x', "x"},
        {"{0}", U'\U0001F600', "\xF0\x9F\x98\x80"},
        {"{0}", "text", "text"},
        {"{0}", static_cast<const char*>(nullptr), ""},
        {"{0}", std::string_view("view"), "view"},
    });
}

// A float keeps 7 significant digits and a double 15, in the general form.
TEST(FormatTest, GeneralTextOfFloatsAndDoubles) {
    // The exponent form starts where the whole part needs more digits than the precision: 1234567
    // fits a float's 7, 12345678 becomes 1.234568E+07, and 1e15 is the first power of ten too long
    // for a double's 15. At the small end 0.0001 stays fixed and 0.00001 turns into 1E-05. Cutting
    // the digits hides binary noise, so 0.1 + 0.2 prints 0.3, while "R" shows 0.30000000000000004,
    // which reads back as the same double. NaN and the infinities ignore the format, and negative
    // zero loses its sign.
    ExpectAll({
        {"{0}", 1.5f, "1.5"},
        {"{0}", 0.1f + 0.2f, "0.3"},
        {"{0}", 1.0f / 3.0f, "0.3333333"},
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 12345678.0f, "1.234568E+07"},
        {"{0}", 16777216.0f, "1.677722E+07"},
        {"{0}", 100.0f, "100"},
        {"{0}", 0.0001f, "0.0001"},
        {"{0}", 0.00001f, "1E-05"},
        {"{0}", -0.0f, "0"},
        {"{0}", 250.5f, "250.5"},
        {"{0}", 0.1 + 0.2, "0.3"},
        {"{0}", 1.0 / 3.0, "0.333333333333333"},
        {"{0}", -1.5, "-1.5"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 9007199254740992.0, "9.00719925474099E+15"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", std::nan(""), "NaN"},
        {"{0}", Inf, "Infinity"},
        {"{0:N0}", -Inf, "-Infinity"},
        {"{0:0.00}", std::nanf(""), "NaN"},
        {"{0:G}", 2.5f, "2.5"},
        {"{0:G2}", 12345, "1.2E+04"},
        {"{0:G3}", 0.0001234, "0.000123"},
        {"{0:g}", 1e20, "1e+20"},
        {"{0:G17}", 0.1, "0.10000000000000001"},
        {"{0:G9}", 0.1f, "0.100000001"},
        {"{0:R}", 0.1 + 0.2, "0.30000000000000004"},
        {"{0:R}", 0.1, "0.1"},
        {"{0:R}", 0.1f, "0.1"},
        {"{0:R}", 16777217, "16777217"},
    });
}

// Fixed, number and custom formats round the decimal digits half away from zero.
TEST(FormatTest, StandardNumericFormats) {
    // Doubles are first cut to 15 significant decimal digits, floats to 7, and then rounded. That
    // is why 1.005, stored slightly below its written value, gives 1.01 under F2, and why
    // 9007199254740993.0 ends in 990 while the integer keeps every digit. A negative value that
    // rounds to zero drops its sign, as -0.4 does under N0. D pads the digits without counting the
    // sign, so -5 gives -05. X uses the width of the argument's type, and P multiplies by 100.
    ExpectAll({
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:N0}", 0, "0"},
        {"{0:N0}", 999, "999"},
        {"{0:N0}", 1000, "1,000"},
        {"{0:N0}", 2.5, "3"},
        {"{0:N0}", 3.5, "4"},
        {"{0:N0}", -2.5, "-3"},
        {"{0:N0}", -0.4, "0"},
        {"{0:N0}", 3000000000LL, "3,000,000,000"},
        {"{0:N0}", 9007199254740993LL, "9,007,199,254,740,993"},
        {"{0:N0}", 9007199254740993.0, "9,007,199,254,740,990"},
        {"{0:N0}", std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:N2}", 0.125, "0.13"},
        {"{0:N2}", -0.125, "-0.13"},
        {"{0:N2}", 1234, "1,234.00"},
        {"{0:N1}", 0.05, "0.1"},
        {"{0:N}", 1, "1.00"},
        {"{0:D2}", 5, "05"},
        {"{0:D2}", -5, "-05"},
        {"{0:D2}", 123, "123"},
        {"{0:D2}", 0, "00"},
        {"{0:D}", 0, "0"},
        {"{0:d5}", -3000000000LL, "-3000000000"},
        {"{0:D3}", static_cast<std::uint8_t>(7), "007"},
        {"{0:F1}", 12939264.0 / 1024 / 1024, "12.3"},
        {"{0:F1}", 2.25, "2.3"},
        {"{0:F1}", 2.35, "2.4"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F0}", 3.5, "4"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F0}", 0.5, "1"},
        {"{0:F0}", 0.49, "0"},
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F2}", 2.675f, "2.68"},
        {"{0:F2}", 1.005, "1.01"},
        {"{0:F3}", -0.0004, "0.000"},
        {"{0:F0}", 1e20, "100000000000000000000"},
        {"{0:F}", 1.0, "1.00"},
        {"{0:F1}", 7, "7.0"},
        {"{0:F1}", 99.96, "100.0"},
        {"{0:E}", 1234.5678, "1.234568E+003"},
        {"{0:e2}", -0.000123, "-1.23e-004"},
        {"{0:E}", 0.0, "0.000000E+000"},
        {"{0:E1}", 5, "5.0E+000"},
        {"{0:P}", 0.1234, "12.34 %"},
        {"{0:P0}", -0.5, "-50 %"},
        {"{0:P1}", 1, "100.0 %"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", static_cast<std::int8_t>(-1), "FF"},
        {"{0:X}", static_cast<std::int64_t>(-1), "FFFFFFFFFFFFFFFF"},
        {"{0:X2}", static_cast<std::uint16_t>(0xABC), "ABC"},
    });
}

// Semicolons split a format into sections for positive, negative and zero values. The zero section
// also takes values that round to zero: -0.04 under "0.0;(0.0);-" prints "-". An empty negative
// section falls back to the first one with a minus sign, so -1.25 gives -1.3.
TEST(FormatTest, CustomNumericFormats) {
    // '#' prints nothing for a missing digit, so zero under "#.##" is an empty text. A comma after
    // the last digit place divides by 1000: 1234567 becomes 1234.567 and prints 1,235. Rounding
    // may add a digit and with it a separator, as 999.5 gives 1,000. "N100" has too many digits
    // for a standard precision and is read as a custom format: N and 1 are plain text and 00 pads
    // the 5, giving N105.
    ExpectAll({
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0}", 1234.5, "1,235"},
        {"{0:#,##0}", -1234, "-1,234"},
        {"{0:#,##0}", 0, "0"},
        {"{0:#,##0}", 0.4, "0"},
        {"{0:#,##0}", -0.4, "0"},
        {"{0:#,##0}", 999.5, "1,000"},
        {"{0:#,##0}", 12, "12"},
        {"{0:#,##0}", 5000000000ULL, "5,000,000,000"},
        {"{0:#,##0}", std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"},
        {"{0:#,##0}", 1e16, "10,000,000,000,000,000"},
        {"{0:#,0}", 12345, "12,345"},
        {"{0:#,0}", 0, "0"},
        {"{0:#0}", 0, "0"},
        {"{0:#0}", 42, "42"},
        {"{0:0.0}", 2.25, "2.3"},
        {"{0:0.0}", 0, "0.0"},
        {"{0:0.0}", -0.04, "0.0"},
        {"{0:0.0}", 12, "12.0"},
        {"{0:0.00}", 0.125, "0.13"},
        {"{0:0.00}", -0.125, "-0.13"},
        {"{0:0.00}", 3.5f, "3.50"},
        {"{0:00}", 5, "05"},
        {"{0:00}", 123, "123"},
        {"{0:00}", -5, "-05"},
        {"{0:00}", 2.5, "03"},
        {"{0:#.##}", 0, ""},
        {"{0:#.##}", 1.2, "1.2"},
        {"{0:0.##}", 2.999, "3"},
        {"{0:#;(#);zero}", 5, "5"},
        {"{0:#;(#);zero}", -5, "(5)"},
        {"{0:#;(#);zero}", 0, "zero"},
        {"{0:#,##0;(#,##0)}", -1234, "(1,234)"},
        {"{0:0.0;(0.0);-}", -0.04, "-"},
        {"{0:0.0;;zero}", -1.25, "-1.3"},
        {"{0:0%}", 0.256, "26%"},
        {"{0:#,##0,}", 1234567, "1,235"},
        {"{0:'#'0}", 5, "#5"},
        {"{0:\\#0}", 5, "#5"},
        {"{0:0 pt}", 5, "5 pt"},
        {"{0:0個}", 5, "5個"},
        {"{0:0.00E+00}", 12345, "1.23E+04"},
        {"{0:0E0}", 0.00012, "1E-4"},
        {"{0:N100}", 5, "N105"},
    });
}

TEST(FormatTest, CompositeLayout) {
    EXPECT_EQ(Format("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{0:00}:{1:00}", 3, 25), "03:25");
    EXPECT_EQ(Format("第{0}章 その{1} ({2})", 2, 5, "HARD"), "第2章 その5 (HARD)");
    EXPECT_EQ(Format("no items"), "no items");
    EXPECT_EQ(Format("{{0}}"), "{0}");
    // Braces pair from the left: the first two make a literal '{', the third opens the item, and
    // after the item closes the last two make a literal '}'.
    EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(Format("a}}b{{c"), "a}b{c");
    EXPECT_EQ(Format("{0,5}|", 42), "   42|");
    EXPECT_EQ(Format("{0,-5}|", 42), "42   |");
    // The width is a minimum. A longer text is kept whole, not cut; a negative width pads on the
    // right.
    EXPECT_EQ(Format("{0,3}", 12345), "12345");
    EXPECT_EQ(Format("{0,7:N0}", 1234), "  1,234");
    // Spaces are allowed around the width, but not before the index: "{ 0}" is among the malformed
    // formats below.
    EXPECT_EQ(Format("{0 , -4 :D2}|", 7), "07  |");
    // Width counts UTF-16 code units: an emoji is two, a kana one.
    EXPECT_EQ(Format("{0,4}", "\xF0\x9F\x98\x80"), "  \xF0\x9F\x98\x80");
    EXPECT_EQ(Format("{0,3}", "あ"), "  あ");
}

TEST(FormatTest, DatesAndDurations) {
    const DateTime t(2024, 3, 5, 7, 8, 9);
    // Everything after the first colon belongs to the value's own format, so the colons of the
    // time do not end it.
    EXPECT_EQ(Format("取得：{0:yyyy/MM/dd HH:mm:ss}", t), "取得：2024/03/05 07:08:09");
    EXPECT_EQ(Format("{0}", t), "2024/03/05 7:08:09");
    EXPECT_EQ(Format("{0:hh\\:mm\\:ss}", TimeSpan(3, 25, 7)), "03:25:07");
    EXPECT_EQ(Format("{0}", TimeSpan(1, 2, 3, 4)), "1.02:03:04");
    // A duration format needs its colons escaped, unlike a date format, where a bare colon is
    // accepted.
    EXPECT_THROW(Format("{0:hh:mm}", TimeSpan(3, 25, 7)), FormatException);
}

TEST(FormatTest, MalformedFormatsThrow) {
    // The loop passes one argument, so "{1}" is well formed but out of range. The huge index and
    // the huge width are refused as well, so a bad format cannot ask for a million spaces of
    // padding.
    const std::vector<const char*> bad = {
        "{",    "}",     "{0",  "{x}",     "{ 0}",      "{-1}",        "{0:N0", "{1}",
        "{0,}", "{0,x}", "a}b", "{0:a{b}", "{1000000}", "{0,1000000}", "{0:Q}", "{0:C}",
    };
    for (const char* format : bad) {
        EXPECT_THROW(Format(format, 1), FormatException) << format;
    }
    // Integer-only specifiers on a floating value.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatException);
    EXPECT_THROW(Format("{0:X}", 1.5f), FormatException);
    EXPECT_THROW(Format("{0}"), FormatException);
    // Indexes start at 0, so two arguments allow {0} and {1} and no more.
    EXPECT_THROW(Format("{2}", 1, 2), FormatException);
}

TEST(FormatTest, FailedAppendLeavesTheTextAlone) {
    std::string out = "kept";
    const FormatArg args[] = {1};
    // The first item is valid and the second is not, so the error comes after some text has been
    // produced. None of it may remain in `out`.
    EXPECT_THROW(Engine::AppendFormatArgs(out, "{0} {1}", args), FormatException);
    EXPECT_EQ(out, "kept");
    Engine::AppendFormatArgs(out, " {0}", args);
    EXPECT_EQ(out, "kept 1");
}

// A text made again and again in one kept string: each after what the string
// holds, aligned items padded in place, and no new storage for a text as long.
TEST(FormatTest, AppendFormatWritesIntoTheStringsStorage) {
    std::string out;
    out.reserve(64);
    // Taken after the reserve and compared at the end. Every text written here is shorter than 64
    // bytes, and assigning or clearing keeps the capacity, so a changed address would mean that
    // the append made new storage.
    const char* const storage = out.data();
    out = "x";
    Engine::AppendFormat(out, "[{0,4}|{1,-3}|{2,3}]", "ab", 7, "あ");
    EXPECT_EQ(out, "x[  ab|7  |  あ]");
    out.clear();
    Engine::AppendFormat(out, "{0}人撃破！", 20);
    EXPECT_EQ(out, "20人撃破！");
    // The first item succeeds before the second fails, so the string must be put back to its
    // earlier length.
    EXPECT_THROW(Engine::AppendFormat(out, "{0}{1}", 1), FormatException);
    EXPECT_EQ(out, "20人撃破！");
    EXPECT_EQ(out.data(), storage);
}

TEST(FormatTest, AppendFormatReadsTextsAndFormatsHeldByItsOwnString) {
    // Long enough to live on the heap, so that growing the string moves it.
    std::string out = "a banner text longer than a short string";
    const std::string before = out;
    // The argument is a view of the string being extended, and growth may free the storage it
    // points to. Both items must show the 40 characters present before the call; the second is
    // padded by 4 to reach 44.
    Engine::AppendFormat(out, " / {0} / {0,44}", std::string_view(out));
    EXPECT_EQ(out, before + " / " + before + " / " + "    " + before);
    std::string format = "{0}-{0}";
    // Here the format itself lies in the target string. It must be read as it was at the start, so
    // the appended part is "1-1" and is not scanned for items again.
    Engine::AppendFormat(format, std::string_view(format), 1);
    EXPECT_EQ(format, "{0}-{0}1-1");
}

TEST(FormatTest, FormatValueIsOneItem) {
    // The format is the bare part that would follow the colon in a composite item, without braces.
    // Leaving it out gives the default text.
    EXPECT_EQ(FormatValue(5, "D2"), "05");
    EXPECT_EQ(FormatValue(1234567LL, "N0"), "1,234,567");
    EXPECT_EQ(FormatValue(12.5f), "12.5");
    EXPECT_EQ(FormatValue(DateTime(2021, 1, 31, 23, 59, 0), "yyyy年M月d日 HH:mm"), "2021年1月31日 23:59");
}

// The direct writer gives the formatter's own text for every double.
TEST(FormatTest, DefaultDoubleWriterGivesTheFormattersText) {
    std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 1.5, 0.1 + 0.2, 2.25, 10.0, 100.0, 123.456, 1234567.125,
        // the ends of the fixed form and just past them
        1e-4, 1e-5, 9.99999999999999e-5, 0.00099999999999999999, 1e14, 1e15, 999999999999999.0, 999999999999999.9,
        123456789012345.0, 123456789012345.6, 1e16, 1e21, 1e300, 5e-324, 2.2250738585072014e-308,
        // 15-digit roundings that carry into a new place
        9.9999999999999995, 0.99999999999999995, 99999.9999999999999, 0.0009999999999999999,
        // exact halves at the 16th digit (to even) and just beside them
        123456789012345.5, 123456789012344.5, 0.5, 12345678901234.25, 1.0000000000000002, 0.30000000000000004,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), std::numeric_limits<double>::epsilon(),
        Inf, -Inf, std::numeric_limits<double>::quiet_NaN()};
    // The exponents run past both ends of the double range, so the list also gets zero and
    // infinity. The neighbours just below and above a power of ten are where a guessed decimal
    // exponent is most easily off by one.
    for (int power = -330; power <= 310; ++power) {
        const double ten = std::pow(10.0, power);
        values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, Inf), 5 * ten});
    }
    // A clock's readings: binary fractions of a second since start-up.
    for (std::uint64_t ticks = 0; ticks < 5000; ++ticks) {
        values.push_back(static_cast<double>(ticks * 7919) / 1024.0);
        values.push_back(static_cast<double>(static_cast<float>(ticks) * 0.016f));
    }
    // A fixed seed makes the same values on every run, so a failure can be repeated.
    std::mt19937_64 bits(20210131);
    for (int i = 0; i < 50000; ++i) {
        // Raw bits spread the values evenly over the binary exponents and also bring in subnormals
        // and NaNs.
        const double value = std::bit_cast<double>(bits());
        // Every magnitude, and the fixed form's range more closely.
        values.push_back(value);
        int exponent = 0;
        const double fraction = std::frexp(value, &exponent);
        // The fraction has a magnitude from 0.5 up to 1 and the new exponent runs from -14 to 49,
        // so finite nonzero values land between about 3e-5 and 5.6e14. That covers most of the
        // fixed form and crosses its lower end at 1e-4. NaN and infinity pass through unchanged.
        values.push_back(std::ldexp(fraction, static_cast<int>(bits() % 64) - 14));
    }
    char text[Engine::kDefaultDoubleTextCapacity];
    for (const double value : values) {
        const std::string expected = FormatValue(value);
        // The writer returns the length of its text, which is what bounds the string here; the
        // buffer is reused and may still hold the tail of a longer text. Hexfloat shows the exact
        // value in a failure message.
        EXPECT_EQ(std::string(text, Engine::WriteDefaultDouble(text, value)), expected) << std::hexfloat << value;
        // The negated value checks the sign, including zero's, and needs room in the buffer for
        // one more character.
        EXPECT_EQ(std::string(text, Engine::WriteDefaultDouble(text, -value)), FormatValue(-value))
            << std::hexfloat << -value;
    }
}

} // namespace
