#include "engine/crypto/Base64.h"

#include <array>

namespace Engine::Crypto {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(kAlphabet[group >> 18]);
        text.push_back(kAlphabet[(group >> 12) & 0x3f]);
        text.push_back(kAlphabet[(group >> 6) & 0x3f]);
        text.push_back(kAlphabet[group & 0x3f]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest != 0) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        text.push_back(kAlphabet[group >> 18]);
        text.push_back(kAlphabet[(group >> 12) & 0x3f]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::size_t> Base64DecodedSize(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    return text.size() / 4 * 3 - padding;
}

bool Base64DecodeInto(std::string_view text, std::span<std::uint8_t> out) {
    const std::optional<std::size_t> size = Base64DecodedSize(text);
    if (!size || *size != out.size()) {
        return false;
    }
    if (text.empty()) {
        return true;
    }
    const auto digit = [&](std::size_t i) { return kDecode[static_cast<unsigned char>(text[i])]; };
    // Every group but the last has four digits of the alphabet ("=" is not one of
    // them, so a padding character inside the text fails here). An invalid digit
    // is 0xff, so any one of them sets the high bit of the OR of the four.
    const std::size_t groups = text.size() / 4 - 1;
    std::uint8_t* to = out.data();
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t i = g * 4;
        const std::uint8_t a = digit(i);
        const std::uint8_t b = digit(i + 1);
        const std::uint8_t c = digit(i + 2);
        const std::uint8_t d = digit(i + 3);
        if (((a | b | c | d) & 0x80) != 0) {
            return false;
        }
        const std::uint32_t group = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
        to[0] = static_cast<std::uint8_t>(group >> 16);
        to[1] = static_cast<std::uint8_t>(group >> 8);
        to[2] = static_cast<std::uint8_t>(group);
        to += 3;
    }
    // The last group: two to four digits, then the padding.
    const std::size_t last = groups * 4;
    const std::size_t digits = 4 - (text.size() / 4 * 3 - *size);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < digits; ++k) {
        const std::uint8_t value = digit(last + k);
        if (value == kInvalid) {
            return false;
        }
        group = (group << 6) | value;
    }
    if (digits == 4) {
        to[0] = static_cast<std::uint8_t>(group >> 16);
        to[1] = static_cast<std::uint8_t>(group >> 8);
        to[2] = static_cast<std::uint8_t>(group);
    } else if (digits == 3) {
        // Three digits carry two bytes and 2 unused bits.
        if ((group & 0x03) != 0) {
            return false;
        }
        to[0] = static_cast<std::uint8_t>(group >> 10);
        to[1] = static_cast<std::uint8_t>(group >> 2);
    } else {
        // Two digits carry one byte and 4 unused bits.
        if ((group & 0x0f) != 0) {
            return false;
        }
        to[0] = static_cast<std::uint8_t>(group >> 4);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    const std::optional<std::size_t> size = Base64DecodedSize(text);
    if (!size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(*size);
    if (!Base64DecodeInto(text, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace Engine::Crypto
