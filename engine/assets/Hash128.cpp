/*
 * Converts a 128-bit hash to and from hexadecimal text. Parse and ToString use the same byte
 * order, so text written by one gives the same hash back through the other.
 */
#include "engine/assets/Hash128.h"

namespace Engine {

namespace {

int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    std::array<std::uint8_t, 16> bytes{};
    // The exact length keeps the indices below in range, the highest being 31.
    if (text.size() != 32) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    // Thirty-two zeros also parse, giving the value for which IsValid is false.
    return Hash128(bytes);
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t b : m_bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

bool Hash128::IsValid() const noexcept {
    for (const std::uint8_t b : m_bytes) {
        if (b != 0) {
            return true;
        }
    }
    return false;
}

} // namespace Engine
