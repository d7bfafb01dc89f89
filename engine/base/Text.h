#pragma once
// Text helpers over UTF-8 strings.
//
// The interface counts and cuts text in UTF-16 code units (a character outside the
// basic multilingual plane, such as an emoji, counts as two), so lengths, limits and
// cut positions agree with what players were always shown. Everything here works on
// UTF-8 input and output and never splits a surrogate pair.
//
// Invalid UTF-8 (stray continuation bytes, overlong forms, encoded surrogates, values
// past U+10FFFF, sequences cut short) never fails: each maximal invalid part reads as
// one U+FFFD replacement character, which counts as one code unit and is written as
// its own UTF-8 form wherever text is produced.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point starting at `position` and moves `position` past it (by at
// least one byte). Precondition: position < text.size().
char32_t DecodeAt(std::string_view text, std::size_t& position);

// Appends the UTF-8 form of a code point; surrogates and values past U+10FFFF are
// written as U+FFFD.
void Append(std::string& out, char32_t codePoint);

bool IsValid(std::string_view text);
// The text with every invalid part replaced by U+FFFD; valid text comes back equal.
std::string Sanitize(std::string_view text);

// Number of code points (invalid parts count one each).
std::size_t CodePointCount(std::string_view text);

// The code points of a text, for range-for: for (char32_t c : CodePoints(text)).
class CodePoints {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const char32_t*;
        using reference = char32_t;

        Iterator() = default;
        Iterator(std::string_view text, std::size_t position) : m_text(text), m_position(position) { Load(); }

        char32_t operator*() const { return m_current; }
        // Byte offset of the current code point.
        std::size_t Position() const { return m_position; }
        Iterator& operator++() {
            m_position = m_next;
            Load();
            return *this;
        }
        Iterator operator++(int) {
            Iterator copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_position == b.m_position; }

    private:
        void Load() {
            if (m_position < m_text.size()) {
                m_next = m_position;
                m_current = DecodeAt(m_text, m_next);
            } else {
                m_position = m_next = m_text.size();
            }
        }
        std::string_view m_text;
        std::size_t m_position = 0;
        std::size_t m_next = 0;
        char32_t m_current = 0;
    };

    explicit CodePoints(std::string_view text) : m_text(text) {}
    Iterator begin() const { return Iterator(m_text, 0); }
    Iterator end() const { return Iterator(m_text, m_text.size()); }

private:
    std::string_view m_text;
};

} // namespace Engine::Utf8

namespace Engine::Utf16 {

// Length in UTF-16 code units.
std::size_t Length(std::string_view utf8);

// The part of the text from UTF-16 index `start`, `length` code units long.
// Throws ArgumentOutOfRangeException when start > Length(text) or
// start + length > Length(text), as a string's own cut does.
//
// A cut never splits a surrogate pair: a start that falls between the two halves of
// a pair moves past the pair, an end that falls between them moves before it, so a
// half character is dropped rather than kept as a broken code unit. Cutting an emoji
// string "😀😀" (4 units) to its first 3 units gives "😀"; from unit 1 it gives "😀".
std::string Substring(std::string_view utf8, std::size_t start, std::size_t length);
std::string Substring(std::string_view utf8, std::size_t start);

// The first `maxUnits` code units (the whole text when it is shorter), under the
// same rule at the end: a pair that does not fit whole is left out.
std::string Truncate(std::string_view utf8, std::size_t maxUnits);

std::u16string FromUtf8(std::string_view utf8);
// A lone surrogate (one with no partner) becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

} // namespace Engine::Utf16

namespace Engine::Ascii {

// ASCII case folding: only 'A'..'Z' change; every other byte, UTF-8 included,
// is kept as it is.
inline char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ToLower(std::string_view text);

// Equal after ASCII case folding.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// `text` begins with `prefix`, after ASCII case folding.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

} // namespace Engine::Ascii

namespace Engine {

// A decimal 32-bit integer: ASCII white space around it (space, \t \n \v \f \r) and
// one leading '+' or '-' allowed. Nothing for empty text, any other character, or
// a value outside the int32 range.
std::optional<std::int32_t> TryParseInt32(std::string_view text);

} // namespace Engine
