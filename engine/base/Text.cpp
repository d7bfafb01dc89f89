/*
 * Text is stored as UTF-8, and one decoder steps through it for validation, repair, counting,
 * cutting and conversion. It turns each malformed part into a single U+FFFD, so all of these agree
 * on where characters begin, even in broken text. The UTF-16 functions measure and cut the same
 * UTF-8 bytes in UTF-16 units, without building a UTF-16 string unless asked for one. The helpers
 * at the end, for case-blind comparison and integer parsing, work byte by byte and need no
 * decoding.
 */
#include "engine/base/Text.h"

#include "engine/base/Exceptions.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace Engine::Utf8 {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

// Follows the Unicode recommendation for replacement: a lead byte followed by
// continuation bytes that cannot complete a valid sequence is one invalid part,
// ending before the first byte that does not fit.
char32_t DecodeAt(std::string_view text, std::size_t& position) {
    // The caller must keep position below text.size(), as the lead byte is read unchecked. The
    // cast matters where char is signed: bytes from 0x80 up would otherwise compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // Bounds of the second byte, which rule out overlong forms, surrogates and
    // values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 A0 80 is U+0800, the least value that needs three bytes; ED 9F BF is U+D7FF, the last
        // one before the surrogates.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // F0 90 80 80 is U+10000, the least value that needs four bytes; F4 8F BF BF is U+10FFFF,
        // the greatest there is.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++position; // a stray continuation byte or a byte that never starts a sequence
        return ReplacementCharacter;
    }
    std::size_t i = position + 1;
    for (int k = 1; k < length; ++k, ++i) {
        // A sequence cut off by the end of the text is one invalid part, and position lands on the
        // end.
        if (i >= text.size()) {
            position = i;
            return ReplacementCharacter;
        }
        const unsigned char next = byte(i);
        const bool fits = k == 1 ? (next >= low && next <= high) : IsContinuation(next);
        // The byte that does not fit is left for the next call: E2 82 41 gives U+FFFD and then
        // 'A'.
        if (!fits) {
            position = i;
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    position = i;
    return value;
}

void Append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = ReplacementCharacter;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits, 3, go into the lead byte and the lower six, 0x29,
        // into the continuation.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValid(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        // Runs of ASCII, most of a JSON text, eight bytes at a time.
        while (position + 8 <= text.size()) {
            // Copied with memcpy because the address may not be aligned for a 64-bit read. The
            // mask tests the top bit of every byte, so byte order does not matter.
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + position, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            position += 8;
        }
        // Takes the ASCII left before the first high byte of the word that stopped the loop above,
        // or the last few bytes of the text.
        while (position < text.size() && static_cast<unsigned char>(text[position]) < 0x80) {
            ++position;
        }
        if (position == text.size()) {
            break;
        }
        const std::size_t start = position;
        // The length alone cannot tell a written U+FFFD from an error, since a broken four-byte
        // sequence can also use up three bytes; hence the comparison of the bytes too.
        if (DecodeAt(text, position) == ReplacementCharacter) {
            // A replacement character written out in the text is valid.
            if (position - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD") {
                return false;
            }
        }
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    if (IsValid(text)) {
        return std::string(text);
    }
    std::string out;
    // The extra room is for growth: a single bad byte becomes the three bytes of U+FFFD. With many
    // of them the string grows further by itself.
    out.reserve(text.size() + 8);
    std::size_t position = 0;
    while (position < text.size()) {
        Append(out, DecodeAt(text, position));
    }
    return out;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        // Only the step matters here; a malformed part counts as one, just as Sanitize would write
        // it.
        DecodeAt(text, position);
        ++count;
    }
    return count;
}

} // namespace Engine::Utf8

namespace Engine::Utf16 {

namespace {

// Code points from U+10000 up take a surrogate pair in UTF-16.
std::size_t Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

} // namespace

std::size_t Length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t position = 0;
    while (position < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[position]);
        if (lead < 0x80) {
            ++units;
            ++position;
        } else {
            units += Units(Utf8::DecodeAt(utf8, position));
        }
    }
    return units;
}

// Start and length are in UTF-16 units. A surrogate pair cut by either end is dropped whole, so
// the result can be shorter than asked: for 'a', U+1F600, 'b', start 0 and length 2 give just "a".
std::string Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    const std::size_t total = Length(utf8);
    if (start > total) {
        throw ArgumentOutOfRangeException("startIndex cannot be larger than length of string.");
    }
    // Compared by subtraction, which cannot wrap once start <= total is known; start + length
    // could, for a huge length.
    if (length > total - start) {
        throw ArgumentOutOfRangeException("Index and length must refer to a location within the string.");
    }
    const std::size_t end = start + length;
    std::string out;
    std::size_t unit = 0; // UTF-16 index of the current code point
    std::size_t position = 0;
    while (position < utf8.size() && unit < end) {
        const std::size_t from = position;
        const char32_t cp = Utf8::DecodeAt(utf8, position);
        const std::size_t width = Units(cp);
        // Only code points lying wholly inside [start, end) are kept.
        if (unit >= start && unit + width <= end) {
            // Malformed bytes also decode to U+FFFD, so it is written afresh to keep them out of
            // the result. Other code points are copied as the bytes they came from.
            if (cp == Utf8::ReplacementCharacter) {
                Utf8::Append(out, cp);
            } else {
                out.append(utf8.substr(from, position - from));
            }
        }
        unit += width;
    }
    return out;
}

std::string Substring(std::string_view utf8, std::size_t start) {
    const std::size_t total = Length(utf8);
    // Checked before the subtraction below, which would wrap for a start past the end.
    if (start > total) {
        throw ArgumentOutOfRangeException("startIndex cannot be larger than length of string.");
    }
    return Substring(utf8, start, total - start);
}

std::string Truncate(std::string_view utf8, std::size_t maxUnits) {
    const std::size_t total = Length(utf8);
    // The clamp keeps Substring from throwing when the text is already short enough. A limit
    // falling inside a surrogate pair leaves one unit fewer.
    return Substring(utf8, 0, maxUnits < total ? maxUnits : total);
}

std::u16string FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no code point gives more units than the bytes it was read from.
    out.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const char32_t cp = Utf8::DecodeAt(utf8, position);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits, 0x3D, give D83D and lower ten, 0x200,
            // give DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // The bounds test comes first, so a high surrogate at the very end is not paired with a
        // unit past the text.
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            Utf8::Append(out, cp);
            // The low surrogate has been used as well; without this step it would be written again
            // as U+FFFD.
            ++i;
        } else {
            // A lone surrogate is written as U+FFFD by Append.
            Utf8::Append(out, unit);
        }
    }
    return out;
}

} // namespace Engine::Utf16

namespace Engine::Ascii {

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = ToLower(c);
    }
    return lower;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // Guards the indexing of text below. An empty prefix matches any text.
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ToLower(text[i]) != ToLower(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // With equal sizes, the prefix test covers the whole of both texts.
    return a.size() == b.size() && StartsWithIgnoreCase(a, b);
}

} // namespace Engine::Ascii

namespace Engine {

namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

// Takes optional ASCII space around an optional single sign and decimal digits: " -42 " gives -42,
// while "+ 5" and "4.0" give nothing.
std::optional<std::int32_t> TryParseInt32(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Reached with nothing left for blank text and for a sign on its own.
    if (text.empty()) {
        return std::nullopt;
    }
    // One past the largest magnitude, so a long run of digits stops early.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Cannot overflow: value is at most 2^31 before this step, so ten times it plus a digit
        // fits easily in 64 bits.
        value = value * 10 + (c - '0');
        if (value > kLimit) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    // The loop lets 2147483648 through because "-2147483648" is the least valid number; without
    // the minus it is refused here.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace Engine
