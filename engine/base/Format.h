#pragma once
// The composite formatter: Format("{0}/{1}", a, b), "{0:#,##0}", "{0,-5:N1}".
//
// A format item is "{index[,alignment][:format]}". "{{" and "}}" stand for one
// brace, outside and inside an item. A positive alignment pads on the left, a
// negative one on the right, counting UTF-16 code units as the interface counts
// characters. A malformed item, a lone brace, or an index past the arguments throws
// FormatException; so does a format specifier the argument cannot take (such as
// "D2" on a double).
//
// Numbers are written in the invariant culture: "-" for minus, "," groups of three,
// "." decimal point. The specifiers:
//   D[n]  integers only: at least n digits ("D2": 5 -> 05, -5 -> -05)
//   F[n]  fixed point with n decimals (default 2)
//   N[n]  like F with group separators ("N0": 1234567 -> 1,234,567)
//   G[n]  general: n significant digits, exponent form ("1E+15") when the exponent
//         is n or more or below -5 (fixed form when shorter)
//   E[n]  exponent form "1.234560E+003" (n decimals, default 6)
//   P[n]  percent "12.50 %" (value times 100, n decimals, default 2)
//   X[n]  integers only: hexadecimal of the value's own width, x for lower case
//   R     a float or double text that reads back to the same value
//   custom: 0 # . , % and ‰, sections split by ';' (positive;negative;zero), "..."
//         and '...' literals, \x escapes, E0/E+0/E-0 exponents ("#,##0", "#,0",
//         "0.00", "00", "#0").
// A letter with more than two digits ("N100") is a custom format. Any other letter,
// C (currency) among them, throws FormatException.
// Dates and durations take their own formats (DateTime::ToString, TimeSpan::ToString);
// bool ("True"/"False"), text and characters ignore the format.
//
// Rounding: a float is first taken to its 7 significant decimal digits and a double
// to its 15, correctly rounded from the binary value; every specifier then rounds
// that decimal text half away from zero. So 2.5 "F0" is 3, -2.5 is -3, 0.125 "F2" is
// 0.13, and 2.675f "F2" is 2.68 (its 7 digits are 2.675000). A value that rounds to
// zero never shows a minus sign. This is the number text the client's screens were
// made with; it differs from the shortest-round-trip text newer runtimes print.
// The default text of a float ("{0}" and "G") therefore has at most 7 significant
// digits (0.1f + 0.2f -> 0.3, 1234567.0f -> 1234567, 12345678.0f -> 1.234568E+07) and
// a double's at most 15 (0.1 + 0.2 -> 0.3); "G8" and above on a float, "G16" and above
// on a double, use 9 and 17 digits. Infinities and NaN are "Infinity", "-Infinity"
// and "NaN" whatever the format.
//
// Arguments are held by reference for the duration of the call only.

#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Float, Double, Bool, Char, Text, DateTime, TimeSpan };

    // Every integer type except bool and the character types; the width is kept for X.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>) FormatArg(T value)
        : m_bytes(static_cast<std::uint8_t>(sizeof(T))) {
        if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_value.i = static_cast<std::int64_t>(value);
        } else {
            m_kind = Kind::Unsigned;
            m_value.u = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : m_kind(Kind::Float) { m_value.f = value; }
    FormatArg(double value) : m_kind(Kind::Double) { m_value.d = value; }
    FormatArg(bool value) : m_kind(Kind::Bool) { m_value.b = value; }
    FormatArg(char value) : m_kind(Kind::Char) { m_value.c = static_cast<unsigned char>(value); }
    // A Unicode scalar value; a surrogate or a value past U+10FFFF prints U+FFFD.
    FormatArg(char32_t value) : m_kind(Kind::Char) { m_value.c = value; }
    FormatArg(std::string_view value) : m_kind(Kind::Text) { m_value.s = {value.data(), value.size()}; }
    FormatArg(const std::string& value) : FormatArg(std::string_view(value)) {}
    // A null pointer prints as the empty text.
    FormatArg(const char* value) : m_kind(Kind::Text) {
        m_value.s = {value, value ? std::char_traits<char>::length(value) : 0};
    }
    FormatArg(Engine::DateTime value) : m_kind(Kind::DateTime) { m_value.ticks = value.Ticks(); }
    FormatArg(Engine::TimeSpan value) : m_kind(Kind::TimeSpan) { m_value.ticks = value.Ticks(); }

    // An enumeration's text is its member name, which the formatter cannot know:
    // pass the name or the number explicitly instead.
    template <typename T>
    requires std::is_enum_v<T> FormatArg(T)
    = delete;
    FormatArg(std::nullptr_t) = delete;

    Kind GetKind() const { return m_kind; }
    // Size in bytes of the integer type the value came from.
    int IntegerBytes() const { return m_bytes; }
    std::int64_t SignedValue() const { return m_value.i; }
    std::uint64_t UnsignedValue() const { return m_value.u; }
    float FloatValue() const { return m_value.f; }
    double DoubleValue() const { return m_value.d; }
    bool BoolValue() const { return m_value.b; }
    char32_t CharValue() const { return m_value.c; }
    std::string_view TextValue() const { return {m_value.s.data, m_value.s.size}; }
    std::int64_t Ticks() const { return m_value.ticks; }

private:
    struct TextRef {
        const char* data;
        std::size_t size;
    };
    union Value {
        std::int64_t i;
        std::uint64_t u;
        float f;
        double d;
        bool b;
        char32_t c;
        TextRef s;
        std::int64_t ticks;
    };

    Value m_value{};
    Kind m_kind = Kind::Signed;
    std::uint8_t m_bytes = 0;
};

// The non-template core of Format.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
// Appends instead of returning; the text is untouched when this throws.
void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args);

// One value written with one format specifier, as "{0:format}" would write it
// (an empty format is the value's default text).
std::string FormatValue(const FormatArg& value, std::string_view format = {});

// Appends the text Format(format, args...) makes to `out`, written into its
// storage: a text made again and again in one kept string (cleared, which
// keeps the storage) takes no new storage once the string has held one as
// long. `out` is untouched when this throws. The format and the texts may
// be read from `out` itself: they are then formatted apart and appended.
template <typename... Args>
void AppendFormat(std::string& out, std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        AppendFormatArgs(out, format, {});
    } else {
        const FormatArg packed[] = {FormatArg(args)...};
        AppendFormatArgs(out, format, std::span<const FormatArg>(packed, sizeof...(Args)));
    }
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::string out;
    AppendFormat(out, format, args...);
    return out;
}

} // namespace Engine
