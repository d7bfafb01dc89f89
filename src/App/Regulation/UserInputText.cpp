#include "src/App/Regulation/UserInputText.h"

#include <cstddef>
#include <cstdint>

namespace Regulation {

namespace {

// The length of the UTF-8 sequence at `at` and whether it is a well-formed
// character of the basic multilingual plane; 1 and false for a stray byte.
struct Sequence {
    std::size_t length;
    bool keep;
};

Sequence Read(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const auto continuation = [&](std::size_t i) { return at + i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {1, true};
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? Sequence{2, true} : Sequence{1, false};
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return {1, false};
        const std::uint32_t code = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        // Overlong forms and encoded surrogates are not characters.
        return {3, code >= 0x800 && (code < 0xD800 || code > 0xDFFF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return {1, false};
        return {4, false}; // beyond the basic plane: a surrogate pair in UTF-16
    }
    return {1, false};
}

} // namespace

UserInputText::UserInputText(std::string_view input) {
    m_text.reserve(input.size());
    for (std::size_t at = 0; at < input.size();) {
        const Sequence sequence = Read(input, at);
        if (sequence.keep) m_text.append(input.substr(at, sequence.length));
        at += sequence.length;
    }
}

} // namespace Regulation
