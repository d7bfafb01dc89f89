#include "engine/crypto/Md5.h"

#include "engine/base/Exceptions.h"

#include <openssl/evp.h>

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace Engine::Crypto {

namespace {

// Texts up to this length are digested here; longer ones by the crypto
// library. The client digests short texts most (a request's nonce, identity
// hashes, file names), for which handing the bytes to the library costs
// several times the digest itself; a long text (a whole file) is digested at
// the library's own speed.
constexpr std::size_t kShortTextBytes = 1024;

// The digest's implementation, looked up once: handing EVP_md5() to each digest
// makes the library look it up among its providers every time, which costs
// more than hashing a short text. The fetched object is immutable and may be
// used from any thread; it lives until the process ends.
const EVP_MD* Md5Method() {
    static const EVP_MD* const s_Method = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched != nullptr ? fetched : EVP_md5();
    }();
    return s_Method;
}

// The additive constants of the 64 steps: the integer part of
// 2^32 * |sin(i + 1)| for step i.
constexpr std::array<std::uint32_t, 64> kStepConstants = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The left rotation of each step, by round (four rounds of 16 steps, each
// round cycling through its four amounts).
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t LoadLittleEndian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Step `Step` of the 64: the round's function of b, c and d, the message word
// the round takes at this step, the step's constant and rotation, all known
// when compiled; the four state words then move one place on.
template <std::size_t Step>
inline void RunStep(std::uint32_t (&v)[4], const std::uint32_t* words) {
    constexpr std::size_t round = Step / 16;
    constexpr std::size_t i = Step % 16;
    constexpr std::size_t word = round == 0   ? i
                                 : round == 1 ? (1 + 5 * i) % 16
                                 : round == 2 ? (5 + 3 * i) % 16
                                              : (7 * i) % 16;
    // The state rotates by one word a step: a, b, c, d of this step.
    std::uint32_t& a = v[(64 - Step) % 4];
    const std::uint32_t b = v[(65 - Step) % 4];
    const std::uint32_t c = v[(66 - Step) % 4];
    const std::uint32_t d = v[(67 - Step) % 4];
    std::uint32_t mixed;
    if constexpr (round == 0) {
        mixed = d ^ (b & (c ^ d));
    } else if constexpr (round == 1) {
        mixed = c ^ (d & (b ^ c));
    } else if constexpr (round == 2) {
        mixed = b ^ c ^ d;
    } else {
        mixed = c ^ (b | ~d);
    }
    a = b + std::rotl(a + mixed + kStepConstants[Step] + words[word], kRotations[round][i % 4]);
}

template <std::size_t... Steps>
inline void RunSteps(std::uint32_t (&v)[4], const std::uint32_t* words, std::index_sequence<Steps...>) {
    (RunStep<Steps>(v, words), ...);
}

// Folds one 64-byte block into the state.
void Compress(std::array<std::uint32_t, 4>& state, const std::uint8_t* block) {
    std::uint32_t words[16];
    for (std::size_t i = 0; i < 16; ++i) {
        words[i] = LoadLittleEndian(block + 4 * i);
    }
    std::uint32_t v[4] = {state[0], state[1], state[2], state[3]};
    RunSteps(v, words, std::make_index_sequence<64>());
    for (std::size_t i = 0; i < 4; ++i) {
        state[i] += v[i];
    }
}

// The digest of a short text: its whole blocks, then the padded tail (a 1
// bit, zeros, and the length in bits as 64 little-endian bits), which takes
// one block or, when fewer than 9 bytes of the last one are free, two.
std::array<std::uint8_t, 16> DigestShort(std::span<const std::uint8_t> bytes) {
    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t offset = 0; offset < whole; offset += 64) {
        Compress(state, bytes.data() + offset);
    }
    std::uint8_t tail[128] = {};
    const std::size_t rest = bytes.size() - whole;
    if (rest > 0) {
        std::memcpy(tail, bytes.data() + whole, rest);
    }
    tail[rest] = 0x80;
    const std::size_t tailLength = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (std::size_t i = 0; i < 8; ++i) {
        tail[tailLength - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t offset = 0; offset < tailLength; offset += 64) {
        Compress(state, tail + offset);
    }
    std::array<std::uint8_t, 16> digest{};
    if constexpr (std::endian::native == std::endian::little) {
        // The state's words as they lie in memory are the digest's bytes.
        std::memcpy(digest.data(), state.data(), digest.size());
    } else {
        for (std::size_t i = 0; i < 16; ++i) {
            digest[i] = static_cast<std::uint8_t>(state[i / 4] >> (8 * (i % 4)));
        }
    }
    return digest;
}

// The two lower-case hexadecimal digits of every byte, high digit first.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char kHex[] = "0123456789abcdef";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) {
        pairs[byte] = {kHex[byte >> 4], kHex[byte & 0x0f]};
    }
    return pairs;
}();

} // namespace

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 16> digest{};
    if (bytes.size() <= kShortTextBytes) {
        digest = DigestShort(bytes);
    } else {
        unsigned char library[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_Digest(bytes.data(), bytes.size(), library, &length, Md5Method(), nullptr) != 1 || length != 16) {
            // Only a crypto library built without MD5 gets here; nothing the caller passes can.
            throw InvalidOperationException("MD5 digest is not available from the crypto library");
        }
        std::memcpy(digest.data(), library, digest.size());
    }
    std::string text(2 * digest.size(), '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        std::memcpy(text.data() + 2 * i, kHexPairs[digest[i]].data(), 2);
    }
    return text;
}

std::string Md5Hex(std::string_view text) {
    return Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace Engine::Crypto
