/*
 * Turns values and composite templates such as "{0,8:F2}" into text appended to a caller's string.
 * A template is walked item by item; each item's value is dispatched on its kind, and a number
 * then follows either a one-letter specifier or a custom picture like "#,##0.00". Numbers are
 * first reduced to decimal digits plus a scale, then rounded, then handed to a writer, and that
 * order matters because the fixed and scientific writers cut digits rather than round them. A
 * separate integer-arithmetic path writes doubles in their default form and falls back to the
 * general path outside its range. Nothing is kept between calls.
 */
#include "engine/base/Format.h"

#include "engine/base/Exceptions.h"
#include "engine/base/FormatDouble.h"
#include "engine/base/Text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }
[[noreturn]] void BadSpecifier() { throw FormatException("Format specifier was invalid."); }

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. Digits carry no
// leading or trailing zeros; zero has no digits.
struct Number {
    bool negative = false;
    std::string digits;
    // Number of digits before the decimal point, negative when zeros follow the point: 1234.5 is
    // "12345" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
};

// Restores the digit rules after a change. Trailing zeros can go without touching the scale, since
// the scale counts from the front. A number left without digits also loses its sign and scale, so
// the rest of the code tests for zero with digits.empty() and cannot print "-0".
void Normalise(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') {
        n.digits.pop_back();
    }
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

Number FromUnsigned(std::uint64_t value, bool negative) {
    Number n;
    // A 64-bit value has at most 20 decimal digits, so the conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    n.digits.assign(buffer, result.ptr);
    // The scale is taken before trailing zeros are stripped: 1200 gives scale 4 and ends as "12"
    // with scale 4.
    n.scale = static_cast<int>(n.digits.size());
    n.negative = negative;
    if (value == 0) {
        n.digits.clear();
    }
    Normalise(n);
    return n;
}

Number FromSigned(std::int64_t value) {
    // The negation is done in unsigned arithmetic because the lowest int64 has no positive
    // counterpart; it comes out as 2^63 instead of overflowing.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FromUnsigned(magnitude, value < 0);
}

// `significant` correctly rounded significant digits of a finite value.
template <typename T>
Number FromFloating(T value, int significant) {
    Number n;
    n.negative = std::signbit(value);
    // Negative zero ends here too and loses its sign.
    if (value == 0) {
        n.negative = false;
        return n;
    }
    char buffer[64];
    // One digit stands before the point, so significant - 1 decimals give the requested count. The
    // largest count used here is 17, which fits the buffer with its exponent.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significant - 1);
    // d[.ddd]e[+-]xx
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            n.digits.push_back(*p);
        }
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    // The exponent counts from d.ddd while the scale counts from 0.dddd, hence one more: 1.5e+03
    // becomes "15" with scale 4.
    n.scale = exponent + 1;
    Normalise(n);
    return n;
}

// Keeps the first `pos` digits, rounding the rest half away from zero; a number
// that rounds to zero loses its sign.
void Round(Number& n, int pos) {
    // pos is an index into the digits, so callers pass scale + decimals to round at a decimal
    // place. A negative pos means the first digit lies beyond the first dropped place, too small
    // to round up: 0.04 at no decimals has scale -1, giving pos -1 and zero.
    if (pos < 0) {
        n.digits.clear();
    } else if (static_cast<std::size_t>(pos) < n.digits.size()) {
        const bool up = n.digits[static_cast<std::size_t>(pos)] >= '5';
        n.digits.resize(static_cast<std::size_t>(pos));
        if (up) {
            int i = pos - 1;
            // Nines in front of the cut turn to zeros and pass the carry on. 9.96 at one decimal
            // is "996" with scale 1 and pos 2; the carry runs off the front, leaving "1" with
            // scale 2, which is 10.
            while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') {
                --i;
            }
            if (i < 0) {
                // This also serves pos 0, where no digit is kept: 0.6 at no decimals becomes "1"
                // with scale 1.
                n.digits = "1";
                ++n.scale;
            } else {
                ++n.digits[static_cast<std::size_t>(i)];
                // The nines after the raised digit are now zeros, which are not stored.
                n.digits.resize(static_cast<std::size_t>(i) + 1);
            }
        }
    }
    Normalise(n);
}

// Positions outside the stored digits read as '0' on both sides, so writers can walk by place
// without bounds checks. For 0.05, the first decimal asks for index -1 and gets '0', the second
// asks for index 0 and gets '5'.
char DigitAt(const Number& n, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < n.digits.size() ? n.digits[static_cast<std::size_t>(index)]
                                                                           : '0';
}

// Writes neither sign nor rounding: the caller puts out the minus and must already have rounded to
// the wanted decimals, as further digits are simply dropped.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) {
            out.push_back(DigitAt(n, i));
            // Integer digits still to come; a comma goes in wherever a multiple of three remains,
            // so 1234567 gets its first one after the 1, with six left.
            const int remaining = n.scale - i - 1;
            if (group && remaining > 0 && remaining % 3 == 0) {
                out.push_back(',');
            }
        }
    } else {
        out.push_back('0');
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 0; k < decimals; ++k) {
            out.push_back(DigitAt(n, n.scale + k));
        }
    }
}

// The digits are padded to minDigits and never cut: exponent 5 with three digits and a plus sign
// gives "E+005".
void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool plusSign) {
    out.push_back(letter);
    if (exponent < 0) {
        out.push_back('-');
        exponent = -exponent;
    } else if (plusSign) {
        out.push_back('+');
    }
    const std::string digits = std::to_string(exponent);
    for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) {
        out.push_back('0');
    }
    out += digits;
}

// Expects a number already rounded to decimals + 1 digits. 1234.5 with two decimals arrives as
// "123" with scale 4 and leaves as "1.23E+003".
void AppendScientific(std::string& out, const Number& n, int decimals, char letter) {
    if (n.negative) {
        out.push_back('-');
    }
    out.push_back(DigitAt(n, 0));
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 1; k <= decimals; ++k) {
            out.push_back(DigitAt(n, k));
        }
    }
    // Zero has scale 0, which would print as exponent -1, so its exponent is given directly.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true);
}

// The general form: fixed unless the exponent is at least maxDigits or below -5.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char letter) {
    if (n.negative) {
        out.push_back('-');
    }
    int position = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and comes out as 1E-05. At
    // the upper end with maxDigits 15, scale 15 is still fixed and 16 takes the exponent.
    if (position > maxDigits || position < -3) {
        // One digit before the point from here on; the true scale stays in n for the exponent at
        // the end.
        position = 1;
        scientific = true;
    }
    std::size_t next = 0;
    if (position > 0) {
        for (int i = 0; i < position; ++i) {
            out.push_back(next < n.digits.size() ? n.digits[next++] : '0');
        }
    } else {
        out.push_back('0');
    }
    // The point is written when there is something to put after it, so whole numbers end without
    // one. Each step of a negative position is one zero after the point: 0.05 has position -1 and
    // gets one.
    if (next < n.digits.size() || position < 0) {
        out.push_back('.');
        for (; position < 0; ++position) {
            out.push_back('0');
        }
        out.append(n.digits, next, std::string::npos);
    }
    if (scientific) {
        AppendExponent(out, n.scale - 1, letter, 2, true);
    }
}

// ---- custom numeric formats ------------------------------------------------

constexpr std::string_view PerMille = "\xE2\x80\xB0";

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view format) {
    // The returned views point into format, and there is at least one even for an empty format, so
    // section 0 can be read without a check.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch == '\'' || ch == '"') {
            const std::size_t close = format.find(ch, i + 1);
            // An unclosed quote swallows the rest, including any ';' in it.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start <= format.size() ? start : format.size()));
    return sections;
}

// What Scan finds in one section. Positions count digit placeholders, not characters: "#,##0.00"
// has digitCount 6, decimalPos 4, firstDigit 3, lastDigit 6 and groups set.
struct Layout {
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = INT32_MAX; // placeholder index of the first '0'
    int lastDigit = 0;          // one past the last '0'
    bool groups = false;
    // Power of ten added to the number's scale before rounding: 2 for each percent sign, 3 for
    // each per mille sign, less 3 for each scaling comma.
    int scaleAdjust = 0;
    bool scientific = false;
};

// Measures a section before anything is written, since the first placeholder's output depends on
// how many follow. It must skip the same quotes, escapes and exponent zeros as the writing loop in
// AppendCustom, or the counts and the output would drift apart.
Layout Scan(std::string_view section) {
    Layout layout;
    // Placeholder count at which the latest run of commas stood, with thousandCount as the length
    // of that run. Whether the run groups or divides is known only once a later placeholder, or
    // the point or end, is reached.
    int thousandPos = -1;
    int thousandCount = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char ch = section[i];
        switch (ch) {
        case '#':
            ++layout.digitCount;
            break;
        case '0':
            if (layout.firstDigit == INT32_MAX) {
                layout.firstDigit = layout.digitCount;
            }
            ++layout.digitCount;
            layout.lastDigit = layout.digitCount;
            break;
        case '.':
            if (layout.decimalPos < 0) {
                layout.decimalPos = layout.digitCount;
            }
            break;
        case ',':
            // Commas between integer placeholders group; commas right before the
            // point (or the end) divide by 1000 each.
            if (layout.digitCount > 0 && layout.decimalPos < 0) {
                if (thousandPos >= 0) {
                    if (thousandPos == layout.digitCount) {
                        ++thousandCount;
                        break;
                    }
                    // The earlier run had placeholders after it, so it was a grouping one.
                    layout.groups = true;
                }
                thousandPos = layout.digitCount;
                thousandCount = 1;
            }
            break;
        case '%':
            layout.scaleAdjust += 2;
            break;
        case '\'':
        case '"': {
            const std::size_t close = section.find(ch, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
            break;
        }
        case '\\':
            ++i;
            break;
        case 'E':
        case 'e':
            if (i + 1 < section.size() &&
                (section[i + 1] == '0' || ((section[i + 1] == '+' || section[i + 1] == '-') && i + 2 < section.size() &&
                                           section[i + 2] == '0'))) {
                // Steps over the sign or the first zero; the loop then takes the remaining zeros,
                // so they do not count as digit placeholders.
                ++i;
                while (i + 1 < section.size() && section[i + 1] == '0') {
                    ++i;
                }
                layout.scientific = true;
            }
            break;
        default:
            if (section.substr(i, PerMille.size()) == PerMille) {
                layout.scaleAdjust += 3;
                i += PerMille.size() - 1;
            }
            break;
        }
    }
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    // The last run is settled here. In "0,," two commas stand at the end, so the scale drops by 6
    // and 1234567 prints as 1.
    if (thousandPos >= 0) {
        if (thousandPos == layout.decimalPos) {
            layout.scaleAdjust -= thousandCount * 3;
        } else {
            layout.groups = true;
        }
    }
    return layout;
}

// Takes the number by value because it is rescaled and rounded here. One pass over the section
// chooses and measures it, a second writes it.
void AppendCustom(std::string& out, Number n, std::string_view format) {
    const std::vector<std::string_view> sections = Sections(format);
    // A missing or empty section falls back to the first one.
    const auto pick = [&](std::size_t k) { return k < sections.size() && !sections[k].empty() ? k : 0; };
    // Sections are ordered positive, negative, zero.
    std::size_t section = pick(n.digits.empty() ? 2 : n.negative ? 1 : 0);
    Layout layout;
    // Runs at most twice: once the number has rounded to zero, the next pass stops right after
    // scanning. With "0.0;(0.0);zero", -0.04 starts in the second section, rounds to nothing and
    // is written by the third.
    while (true) {
        layout = Scan(sections[section]);
        if (n.digits.empty()) {
            break;
        }
        n.scale += layout.scaleAdjust;
        // Scientific pictures keep as many significant digits as there are placeholders; others
        // keep as many decimals as there are placeholders after the point.
        Round(n, layout.scientific ? layout.digitCount : n.scale + layout.digitCount - layout.decimalPos);
        if (!n.digits.empty()) {
            break;
        }
        // Rounded to zero: the zero section, when there is one, takes over.
        const std::size_t zero = pick(2);
        if (zero == section) {
            break;
        }
        section = zero;
    }
    const std::string_view text = sections[section];

    // From here both bounds are distances from the point: how many integer places must be filled
    // with zeros, and, as a negative number, how many decimals must be. "#,##0.00" gives 1 and -2.
    const int firstDigit = layout.firstDigit < layout.decimalPos ? layout.decimalPos - layout.firstDigit : 0;
    const int lastDigit = layout.lastDigit > layout.decimalPos ? layout.decimalPos - layout.lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (layout.scientific) {
        digPos = layout.decimalPos;
    } else {
        // digPos is the place of the next digit: 1 for units, 0 for the first decimal, -1 for the
        // second. adjust is the surplus of integer digits over integer placeholders, or the
        // shortfall when negative.
        digPos = n.scale > layout.decimalPos ? n.scale : layout.decimalPos;
        adjust = n.scale - layout.decimalPos;
    }
    // Only the first section adds the minus sign; the others write their own.
    if (n.negative && section == 0) {
        out.push_back('-');
    }
    std::size_t next = 0; // next digit to write
    const auto digitsLeft = [&] { return next < n.digits.size(); };
    // Must run before digPos is lowered, as it looks at the place just written: in 1234 the 1 is
    // at place 4, and (4 - 1) % 3 is 0, so a comma follows.
    const auto separator = [&] {
        if (layout.groups && digPos > 1 && (digPos - 1) % 3 == 0) {
            out.push_back(',');
        }
    };
    bool decimalWritten = false;
    bool scientific = layout.scientific;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // The point is in this test for pictures such as ".00", where 12.5 still has to show its
        // 12 first. With "0-00", 1234 has one surplus digit and gives "12-34".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Integer digits beyond the placeholders come out at the first one.
            while (adjust > 0) {
                out.push_back(digitsLeft() ? n.digits[next++] : '0');
                separator();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
        case '#':
        case '0': {
            char digit = '\0';
            if (adjust < 0) {
                ++adjust;
                // Places before the number's first digit show zeros from the first '0' placeholder
                // on: 12 in "0000" gives "0012". Decimal places pass this test as well, so 0.05 in
                // "#.##" gives ".05" with its zero kept.
                digit = digPos <= firstDigit ? '0' : '\0';
            } else {
                // Once the digits run out, zeros continue down to the last '0' placeholder and '#'
                // adds nothing: 12.5 in "0.0#" stays "12.5".
                digit = digitsLeft() ? n.digits[next++] : digPos > lastDigit ? '0' : '\0';
            }
            if (digit != '\0') {
                out.push_back(digit);
                separator();
            }
            --digPos;
            break;
        }
        case '.':
            // The point appears once, and only if a '0' follows it or digits remain, so 5 in
            // "0.##" prints as "5".
            if (digPos == 0 && !decimalWritten &&
                (lastDigit < 0 || (layout.decimalPos < layout.digitCount && digitsLeft()))) {
                out.push_back('.');
                decimalWritten = true;
            }
            break;
        case ',':
            break;
        case '\'':
        case '"': {
            const std::size_t close = text.find(ch, i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            out.append(text.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        case '\\':
            if (i + 1 < text.size()) {
                out.push_back(text[++i]);
            }
            break;
        case 'E':
        case 'e': {
            const std::string_view rest = text.substr(i + 1);
            if (scientific && !rest.empty() &&
                (rest[0] == '0' || ((rest[0] == '+' || rest[0] == '-') && rest.size() > 1 && rest[1] == '0'))) {
                const bool plus = rest[0] == '+';
                std::size_t j = i + 1 + (rest[0] == '0' ? 0 : 1);
                int zeros = 0;
                while (j < text.size() && text[j] == '0') {
                    ++zeros;
                    ++j;
                }
                // decimalPos digits stand before the point, so the exponent is reduced by that
                // many: 1234.5 in "0.00E+00" is "123" with scale 4 and gives "1.23E+03".
                AppendExponent(out, n.digits.empty() ? 0 : n.scale - layout.decimalPos, ch, zeros > 10 ? 10 : zeros,
                               plus);
                // The exponent is written once; a later mark in the section is copied as text.
                scientific = false;
                i = j - 1;
            } else {
                // The sign and zeros after the letter are copied along with it, so the zeros are
                // not taken for placeholders.
                out.push_back(ch);
                std::size_t j = i + 1;
                if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
                    out.push_back(text[j++]);
                }
                while (j < text.size() && text[j] == '0') {
                    out.push_back(text[j++]);
                }
                i = j - 1;
            }
            break;
        }
        default:
            out.push_back(ch);
            break;
        }
    }
}

// ---- dispatch --------------------------------------------------------------

struct Standard {
    char letter = 0;
    // -1 means no precision was given and lets each letter apply its own default, which keeps "F"
    // apart from "F0".
    int precision = -1;
};

// A letter followed by up to two digits; anything else is a custom format.
bool ParseStandard(std::string_view specifier, Standard& standard) {
    // The length limit sends "D100" to the custom formatter, where D and 1 are literals and the
    // zeros are placeholders: 5 prints as "D105".
    if (specifier.empty() || specifier.size() > 3) {
        return false;
    }
    const char letter = specifier[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        return false;
    }
    int precision = -1;
    for (std::size_t i = 1; i < specifier.size(); ++i) {
        if (specifier[i] < '0' || specifier[i] > '9') {
            return false;
        }
        // At most two digits get here, so the result stays within 99.
        precision = (precision < 0 ? 0 : precision * 10) + (specifier[i] - '0');
    }
    standard.letter = letter;
    standard.precision = precision;
    return true;
}

bool IsInteger(const FormatArg& arg) {
    return arg.GetKind() == FormatArg::Kind::Signed || arg.GetKind() == FormatArg::Kind::Unsigned;
}

Number IntegerNumber(const FormatArg& arg) {
    return arg.GetKind() == FormatArg::Kind::Signed ? FromSigned(arg.SignedValue())
                                                    : FromUnsigned(arg.UnsignedValue(), false);
}

// The digits a float or double is taken to before a specifier applies.
Number FloatingNumber(const FormatArg& arg, int significantFloat, int significantDouble) {
    if (arg.GetKind() == FormatArg::Kind::Float) {
        return FromFloating(arg.FloatValue(), significantFloat);
    }
    return FromFloating(arg.DoubleValue(), significantDouble);
}

void AppendHex(std::string& out, const FormatArg& arg, bool upper, int precision) {
    std::uint64_t value =
        arg.GetKind() == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(arg.SignedValue()) : arg.UnsignedValue();
    const int bits = arg.IntegerBytes() * 8;
    // Sign extension is cut to the argument's own width, so a 4-byte -1 prints as FFFFFFFF, not
    // sixteen Fs. Eight-byte values skip the mask because shifting by 64 is undefined.
    if (bits < 64) {
        value &= (std::uint64_t{1} << bits) - 1;
    }
    char buffer[20];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    // Precision is a minimum length; the -1 for none pads nothing.
    for (auto length = static_cast<int>(result.ptr - buffer); length < precision; ++length) {
        out.push_back('0');
    }
    for (const char* p = buffer; p < result.ptr; ++p) {
        out.push_back(upper && *p >= 'a' ? static_cast<char>(*p - 'a' + 'A') : *p);
    }
}

// The shorter of two precisions that reads back to the same value.
template <typename T>
void AppendRoundTrip(std::string& out, T value, int shortDigits, int longDigits) {
    std::string text;
    AppendGeneral(text, FromFloating(value, shortDigits), shortDigits, 'E');
    T back{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // 0.1 reads back from 15 digits and stays short, while a third needs 17. The largest double
    // rounds up out of range at 15 digits, so the error code has to be tested too.
    if (result.ec != std::errc() || back != value) {
        text.clear();
        AppendGeneral(text, FromFloating(value, longDigits), longDigits, 'E');
    }
    out += text;
}

void AppendNumber(std::string& out, const FormatArg& arg, std::string_view specifier) {
    const bool isFloat = arg.GetKind() == FormatArg::Kind::Float;
    const bool integer = IsInteger(arg);
    // NaN and infinities have no digits to extract, so they are written before the specifier is
    // looked at, and even one that would be refused for other values has no effect on them.
    if (!integer) {
        const double value = isFloat ? static_cast<double>(arg.FloatValue()) : arg.DoubleValue();
        if (std::isnan(value)) {
            out += "NaN";
            return;
        }
        if (std::isinf(value)) {
            out += value < 0 ? "-Infinity" : "Infinity";
            return;
        }
    }
    if (specifier.empty()) {
        specifier = "G";
    }
    Standard standard;
    if (!ParseStandard(specifier, standard)) {
        AppendCustom(out, integer ? IntegerNumber(arg) : FloatingNumber(arg, 7, 15), specifier);
        return;
    }
    const int precision = standard.precision;
    const char letter = standard.letter;
    switch (letter) {
    case 'D':
    case 'd': {
        if (!integer) {
            BadSpecifier();
        }
        const Number n = IntegerNumber(arg);
        if (n.negative) {
            out.push_back('-');
        }
        // For an integer the scale is its digit count, and the sign is not part of the width: -42
        // with D5 gives "-00042".
        for (int i = n.scale; i < precision; ++i) {
            out.push_back('0');
        }
        AppendFixed(out, n, 0, false);
        if (n.digits.empty() && precision > 0) {
            out.pop_back(); // the zero is already written by the padding
        }
        return;
    }
    case 'X':
    case 'x':
        if (!integer) {
            BadSpecifier();
        }
        AppendHex(out, arg, letter == 'X', precision);
        return;
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        const int decimals = precision < 0 ? 2 : precision;
        // Floating values are first cut to 7 or 15 digits and then rounded by decimal digits. The
        // double nearest 2.675 lies slightly below it, but its 15 digits read 2.675, so F2 gives
        // 2.68.
        Number n = integer ? IntegerNumber(arg) : FloatingNumber(arg, 7, 15);
        Round(n, n.scale + decimals);
        // The sign is tested after rounding, so -0.001 with two decimals prints "0.00".
        if (n.negative) {
            out.push_back('-');
        }
        AppendFixed(out, n, decimals, letter == 'N' || letter == 'n');
        return;
    }
    case 'P':
    case 'p': {
        const int decimals = precision < 0 ? 2 : precision;
        Number n = integer ? IntegerNumber(arg) : FloatingNumber(arg, 7, 15);
        if (!n.digits.empty()) {
            // Multiplies by 100 exactly by moving the point: 0.1234 with P1 gives "12.3 %".
            n.scale += 2;
        }
        Round(n, n.scale + decimals);
        if (n.negative) {
            out.push_back('-');
        }
        AppendFixed(out, n, decimals, true);
        out += " %";
        return;
    }
    case 'E':
    case 'e': {
        const int decimals = precision < 0 ? 6 : precision;
        // More digits are drawn when the request goes past the usual 7 or 15, which exposes the
        // stored binary value: 0.1 with E16 gives 1.0000000000000001E-001.
        Number n = integer ? IntegerNumber(arg) : FloatingNumber(arg, decimals > 6 ? 9 : 7, decimals > 14 ? 17 : 15);
        Round(n, decimals + 1);
        AppendScientific(out, n, decimals, letter);
        return;
    }
    case 'G':
    case 'g': {
        const char exponent = letter == 'G' ? 'E' : 'e';
        if (integer) {
            Number n = IntegerNumber(arg);
            // Twenty digits hold any 64-bit integer, so without a precision it is neither rounded
            // nor given an exponent. With G3, 12345 becomes 1.23E+04.
            const int digits = precision <= 0 ? 20 : precision;
            Round(n, digits);
            AppendGeneral(out, n, digits, exponent);
            return;
        }
        const int digits = precision <= 0 ? (isFloat ? 7 : 15) : precision;
        Number n = FloatingNumber(arg, digits > 7 ? 9 : 7, digits > 15 ? 17 : 15);
        Round(n, digits);
        AppendGeneral(out, n, digits, exponent);
        return;
    }
    case 'R':
    case 'r':
        if (integer) {
            AppendGeneral(out, IntegerNumber(arg), 20, 'E');
        } else if (isFloat) {
            AppendRoundTrip(out, arg.FloatValue(), 7, 9);
        } else {
            AppendRoundTrip(out, arg.DoubleValue(), 15, 17);
        }
        return;
    default:
        BadSpecifier();
    }
}

// The specifier has no effect on booleans, characters and text; date and time values interpret it
// themselves, and the remaining kinds are treated as numbers.
void AppendValue(std::string& out, const FormatArg& arg, std::string_view specifier) {
    switch (arg.GetKind()) {
    case FormatArg::Kind::Bool:
        out += arg.BoolValue() ? "True" : "False";
        return;
    case FormatArg::Kind::Char:
        Utf8::Append(out, arg.CharValue());
        return;
    case FormatArg::Kind::Text:
        out += arg.TextValue();
        return;
    case FormatArg::Kind::DateTime:
        out += DateTime(arg.Ticks()).ToString(specifier);
        return;
    case FormatArg::Kind::TimeSpan:
        out += TimeSpan(arg.Ticks()).ToString(specifier);
        return;
    default:
        AppendNumber(out, arg, specifier);
        return;
    }
}

// Exclusive limit for both numbers in an item. Checking it after each digit also keeps the running
// value from overflowing an int.
constexpr int MaxIndexOrWidth = 1'000'000;

// The items of `format` written after what `out` holds, each value straight
// into `out` (its alignment's padding put before or after it there).
void AppendItems(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    // A text without room for the format's own text takes room for it and a
    // short value an item at once; a kept one with room enough keeps its storage.
    if (out.capacity() < out.size() + format.size()) {
        out.reserve(out.size() + format.size() + 16 * args.size());
    }
    std::string specifier;
    const std::size_t size = format.size();
    std::size_t i = 0;
    while (i < size) {
        const char ch = format[i];
        if (ch == '}') {
            if (i + 1 < size && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (ch != '{') {
            // Copy the run of plain text up to the next brace at once.
            std::size_t end = format.find_first_of("{}", i);
            if (end == std::string_view::npos) {
                end = size;
            }
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 < size && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        // The index must follow the brace directly; spaces are accepted only after it.
        if (i >= size || format[i] < '0' || format[i] > '9') {
            BadFormat();
        }
        int index = 0;
        while (i < size && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + (format[i] - '0');
            if (index >= MaxIndexOrWidth) {
                BadFormat();
            }
            ++i;
        }
        if (static_cast<std::size_t>(index) >= args.size()) {
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of "
                                  "the argument list.");
        }
        while (i < size && format[i] == ' ') {
            ++i;
        }
        int width = 0;
        bool leftAlign = false;
        if (i < size && format[i] == ',') {
            ++i;
            while (i < size && format[i] == ' ') {
                ++i;
            }
            if (i < size && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= size || format[i] < '0' || format[i] > '9') {
                BadFormat();
            }
            while (i < size && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + (format[i] - '0');
                if (width >= MaxIndexOrWidth) {
                    BadFormat();
                }
                ++i;
            }
            while (i < size && format[i] == ' ') {
                ++i;
            }
        }
        specifier.clear();
        if (i < size && format[i] == ':') {
            ++i;
            while (true) {
                if (i >= size) {
                    BadFormat();
                }
                const char c = format[i++];
                // Doubled braces stand for one brace inside a specifier. A single '}' ends the
                // item, and a single '{' is an error.
                if (c == '{') {
                    if (i < size && format[i] == '{') {
                        ++i;
                    } else {
                        BadFormat();
                    }
                } else if (c == '}') {
                    if (i < size && format[i] == '}') {
                        ++i;
                    } else {
                        // Steps back onto the closing brace so that the check after the specifier
                        // finds it.
                        --i;
                        break;
                    }
                }
                specifier.push_back(c);
            }
        }
        if (i >= size || format[i] != '}') {
            BadFormat();
        }
        ++i;
        const std::size_t itemStart = out.size();
        AppendValue(out, args[static_cast<std::size_t>(index)], specifier);
        // Padding is measured by Utf16::Length, not by bytes, and the count is skipped when no
        // width was given. A value longer than the width is kept whole.
        const std::size_t length = width > 0 ? Utf16::Length(std::string_view(out).substr(itemStart)) : 0;
        const std::size_t pad = static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
        if (pad == 0) {
            continue;
        }
        if (leftAlign) {
            out.append(pad, ' ');
        } else {
            // Right alignment slides the value already written: 42 in "{0,5}" becomes three spaces
            // and 42.
            out.insert(itemStart, pad, ' ');
        }
    }
}

// Whether `text` lies in the storage `out` holds now, which writing to `out`
// may move or overwrite.
bool LiesIn(std::string_view text, const std::string& out) noexcept {
    if (text.empty()) return false;
    // Addresses are compared as integers because ordering pointers into unrelated storage is
    // unspecified. The whole capacity counts, not just the size, since appending writes into the
    // spare part.
    const auto begin = reinterpret_cast<std::uintptr_t>(out.data());
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    return at >= begin && at < begin + out.capacity();
}

bool ReadsFrom(const std::string& out, std::string_view format, std::span<const FormatArg> args) noexcept {
    if (LiesIn(format, out)) return true;
    for (const FormatArg& arg : args) {
        if (arg.GetKind() == FormatArg::Kind::Text && LiesIn(arg.TextValue(), out)) return true;
    }
    return false;
}

} // namespace

void AppendFormatArgs(std::string& result, std::string_view format, std::span<const FormatArg> args) {
    // A format or text read from `result` itself is formatted apart first, as
    // writing in place would move or overwrite what it reads.
    if (ReadsFrom(result, format, args)) {
        // A throw from here leaves result untouched, as nothing has been added to it yet.
        std::string apart;
        AppendItems(apart, format, args);
        result += apart;
        return;
    }
    // Written in place; a format that fails cuts the text back to what it held.
    const std::size_t kept = result.size();
    try {
        AppendItems(result, format, args);
    } catch (...) {
        result.resize(kept);
        throw;
    }
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    AppendFormatArgs(out, format, args);
    return out;
}

// Takes a bare specifier such as "F2", without braces; an empty one gives numbers their general
// form.
std::string FormatValue(const FormatArg& value, std::string_view format) {
    std::string out;
    AppendValue(out, value, format);
    return out;
}

namespace {

// Writes the fixed form of a positive value from 1e-4 up to below 1e15 with its
// 15 correctly rounded significant digits, as the general form writes them,
// and returns one past its last byte; null when the rounded value has reached
// the exponent form. The digits come from exact integer arithmetic on the
// value's binary form: the value times a power of ten fits 128 bits over the
// whole range, so the remainder tells an exact half (rounded to even, as the
// formatter's digits are) from the rest.
char* WriteFixedFifteen(char* out, double value) {
    __extension__ typedef unsigned __int128 Wide;
    constexpr std::uint64_t kFifteenDigits = 1'000'000'000'000'000;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // Adds the leading one bit that the binary format leaves implicit. That holds for normal
    // values, which all of the range is.
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    // value = mantissa / 2^shift; shift is 3 to 66 over the range.
    const int shift = 1075 - static_cast<int>(bits >> 52);
    // floor(log10(2^e)) for the value's power of two e: the value's decimal
    // exponent or one less.
    int exponent = ((52 - shift) * 78913) >> 18;
    // Becomes 10^(14 - exponent), which brings the value to 15 integer digits. The lowest exponent
    // estimate is -5, and 10^19 still fits 64 bits.
    std::uint64_t scale = 1;
    for (int i = exponent; i < 14; ++i) {
        scale *= 10;
    }
    Wide scaled = static_cast<Wide>(mantissa) * scale;
    std::uint64_t digits = static_cast<std::uint64_t>(scaled >> shift);
    // The estimate was one too low, which shows as a sixteenth digit. 12 shares the estimate 0
    // with 8, and 12 x 10^14 is too long, so the exponent becomes 1 and the scale 10^13.
    if (digits >= kFifteenDigits) {
        ++exponent;
        scale /= 10;
        scaled = static_cast<Wide>(mantissa) * scale;
        digits = static_cast<std::uint64_t>(scaled >> shift);
    }
    // The bits below shift are the fraction cut off from digits, and half is its midpoint.
    const Wide half = Wide{1} << (shift - 1);
    const Wide rest = scaled & ((half << 1) - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) {
        ++digits;
        // Rounding up can carry into a sixteenth digit. Below exponent 14 the number just moves up
        // a power of ten; at 14 it has become 1e15, which the general form writes as 1E+15.
        if (digits == kFifteenDigits) {
            if (exponent == 14) {
                return nullptr;
            }
            digits /= 10;
            ++exponent;
        }
    }
    int count = 15;
    // Drops trailing zeros as Normalise does, so that both paths print the same text.
    while (count > 1 && digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    char text[15];
    for (int i = count - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        // Zeros between the point and the first digit: 0.00123 has exponent -3 and gets two.
        for (int i = exponent + 1; i < 0; ++i) {
            *out++ = '0';
        }
        std::memcpy(out, text, static_cast<std::size_t>(count));
        return out + count;
    }
    const int whole = exponent + 1;
    // All digits belong to the integer part, and the stripped zeros are put back: 1200 is "12"
    // with four whole places.
    if (count <= whole) {
        std::memcpy(out, text, static_cast<std::size_t>(count));
        out += count;
        for (int i = count; i < whole; ++i) {
            *out++ = '0';
        }
        return out;
    }
    std::memcpy(out, text, static_cast<std::size_t>(whole));
    out += whole;
    *out++ = '.';
    std::memcpy(out, text + whole, static_cast<std::size_t>(count - whole));
    return out + (count - whole);
}

} // namespace

// Writes the text without a terminator and returns its end. The caller's buffer needs room for 22
// bytes, the length of a negative value with 15 digits and a three-digit exponent.
char* WriteDefaultDouble(char* out, double value) {
    // Also catches negative zero, which prints as plain 0.
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    const double magnitude = std::fabs(value);
    // NaN fails both comparisons and so takes the general path.
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        char* const start = out;
        if (value < 0) {
            *out++ = '-';
        }
        if (char* const end = WriteFixedFifteen(out, magnitude)) {
            return end;
        }
        // Discards the minus sign already written, because the general path writes its own.
        out = start;
    }
    // Exponent forms, infinities and NaN: the formatter's own path.
    std::string text;
    AppendValue(text, FormatArg(value), {});
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

} // namespace Engine
