#include "engine/crypto/Base64.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ENGINE_BASE64_AVX2 1
#define ENGINE_BASE64_AVX2_TARGET __attribute__((target("avx2")))
#endif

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

#if ENGINE_BASE64_AVX2

// Whether the processor and the system run AVX2 (the compiler's check reads
// cpuid and whether the system saves the 256-bit registers). Asked once.
bool HasAvx2() {
    static const bool s_Has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return s_Has;
}

// Decodes 32 digits at a time into 24 bytes, as long as the text has 32 more
// digits and `out` room for 32 bytes (each step stores a whole register);
// returns how many digits it took, a multiple of 32, or none when a character
// outside the alphabet turned up. The digits are classified by their high and
// low nibbles: a character is of the alphabet when the two nibble classes
// share no bit, and its value is the character plus an offset chosen by its
// high nibble ("/" shares its high nibble with "+" and gets one of its own).
ENGINE_BASE64_AVX2_TARGET
std::optional<std::size_t> DecodeBlocksAvx2(const char* text, std::size_t digits, std::uint8_t* out, std::size_t room) {
    const __m256i lowClass = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                              0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                              0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highClass = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                               0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                               0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i offsets = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                                             -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i pairs = _mm256_set1_epi32(0x01400140);
    const __m256i quads = _mm256_set1_epi32(0x00011000);
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4, 10,
                                           9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i pack = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);

    std::size_t taken = 0;
    while (digits - taken >= 32 && room >= 32) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + taken));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(chars, 4), nibble);
        const __m256i low = _mm256_and_si256(chars, nibble);
        const __m256i classes =
            _mm256_and_si256(_mm256_shuffle_epi8(lowClass, low), _mm256_shuffle_epi8(highClass, high));
        if (!_mm256_testz_si256(classes, classes)) {
            return std::nullopt;
        }
        const __m256i isSlash = _mm256_cmpeq_epi8(chars, slash);
        const __m256i values = _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, _mm256_add_epi8(isSlash, high)));
        // Four 6-bit values to one 24-bit value per 32-bit lane, then its three
        // bytes in text order, packed to the register's first 24 bytes.
        const __m256i merged = _mm256_madd_epi16(_mm256_maddubs_epi16(values, pairs), quads);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(merged, order), pack);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        taken += 32;
        out += 24;
        room -= 24;
    }
    return taken;
}

#endif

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
    std::size_t g = 0;
#if ENGINE_BASE64_AVX2
    if (HasAvx2()) {
        const std::optional<std::size_t> taken = DecodeBlocksAvx2(text.data(), groups * 4, to, out.size());
        if (!taken) {
            return false;
        }
        g = *taken / 4;
        to += g * 3;
    }
#endif
    for (; g < groups; ++g) {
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
