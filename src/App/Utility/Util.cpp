/*
 * Decodes text with escaped characters, and answers digest and period questions through the
 * engine's MD5 and the provider's clock. The decoder works on UTF-16 units: it turns escaped line
 * breaks into line feeds, splits the text at the first escape and rebuilds the rest unit by unit.
 * The digit helpers throw on malformed escapes, and nothing here catches that, so the caller gets
 * either the whole result or an exception.
 */
#include "src/App/Utility/Util.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/crypto/Md5.h"
#include "src/App/Time/DateTimeProvider.h"
#include "src/App/Time/IDateTime.h"

#include <optional>

namespace {

std::optional<unsigned> HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return std::nullopt;
}

// The byte written as two hexadecimal digits at `at`.
unsigned HexByte(std::u16string_view text, std::size_t at) {
    if (at + 2 > text.size()) {
        throw Engine::ArgumentOutOfRangeException("Index and length must refer to a location within the string.");
    }
    const auto high = HexDigit(text[at]);
    const auto low = HexDigit(text[at + 1]);
    if (!high || !low) throw Engine::FormatException("Could not find any recognizable digits.");
    // For "3f" this is 3 * 16 + 15 = 63.
    return *high * 16 + *low;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // The search resumes behind the inserted text, so a replacement is not matched again. An empty
    // `from` would match without end.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::string Util::checkUtf16(std::string_view _str) {
    std::u16string text = Engine::Utf16::FromUtf8(_str);
    ReplaceAll(text, u"\\r\\n", u"\n");

    const std::size_t first = text.find(u"\\u");
    if (first == std::u16string::npos) return Engine::Utf16::ToUtf8(text);
    // Both views point into `text`, which must stay unchanged from here on.
    const std::u16string_view prefix = std::u16string_view(text).substr(0, first);
    const std::u16string_view rest = std::u16string_view(text).substr(first);

    // Each step yields the two bytes of one little-endian code unit.
    std::u16string decoded;
    decoded.reserve(rest.size());
    std::size_t i = 0;
    // The test reads two units, so a last single unit is left for the line after the loop.
    while (i + 1 < rest.size()) {
        if (rest[i] == u'\\' && rest[i + 1] == u'u') {
            const unsigned high = HexByte(rest, i + 2);
            const unsigned low = HexByte(rest, i + 4);
            // The digits 0041 give 0x00 << 8 | 0x41, the letter A.
            decoded.push_back(static_cast<char16_t>(high << 8 | low));
            i += 6;
        } else {
            decoded.push_back(static_cast<char16_t>(rest[i] & 0xFF));
            i += 1;
        }
    }
    if (i < rest.size()) decoded.push_back(static_cast<char16_t>(rest[i] & 0xFF));

    std::string result = Engine::Utf16::ToUtf8(prefix);
    result += Engine::Utf16::ToUtf8(decoded);
    return result;
}

std::string Util::Md5Sum(std::string_view strToEncrypt) { return Engine::Crypto::Md5Hex(strToEncrypt); }

bool Util::IsPeriodInner(Engine::DateTime start, Engine::DateTime end) {
    const Engine::DateTime now = App::DateTimeProvider().Get()->Now();
    return start <= now && now <= end;
}
