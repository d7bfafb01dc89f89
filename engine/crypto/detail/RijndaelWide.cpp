#include "engine/crypto/detail/RijndaelWide.h"

#if ENGINE_CRYPTO_RIJNDAEL_WIDE

#include "engine/crypto/detail/BlockWords.h"

#include <array>
#include <cpuid.h>
#include <immintrin.h>

// A 256-bit Rijndael block fills one 256-bit register: columns 0-3 in the low
// 128-bit lane, columns 4-7 in the high one. VAESDEC runs the AES round on each
// lane by itself: InvShiftRows within the lane's 4 columns, InvSubBytes,
// InvMixColumns and the round key. The last three do not care where a byte came
// from, so before every round one byte permute (VPERMB, which crosses lanes) puts
// each byte where the lane-wise InvShiftRows carries it to the place the 8-column
// InvShiftRows wants (rows move 0, 1, 3, 4 columns). The round keys of one round
// are one 256-bit load.
//
// CBC decryption has no chain between blocks, so eight blocks go through the
// rounds together and keep the AES and permute units busy; the blocks left over
// take four, two and one at a time.

#define ENGINE_CRYPTO_WIDE_TARGET __attribute__((target("avx2,vaes,avx512f,avx512vl,avx512bw,avx512vbmi")))

namespace Engine::Crypto::Detail::RijndaelWide {

namespace {

constexpr int kColumns = 8;
constexpr std::size_t kBlockBytes = 32;

// Control of the permute before each decryption round: byte i of the result is
// byte control[i] of the state.
constexpr std::array<std::uint8_t, kBlockBytes> MakeDecryptControl() {
    std::array<std::uint8_t, kBlockBytes> control{};
    for (int lane = 0; lane < 2; ++lane) {
        for (int position = 0; position < 4; ++position) {
            for (int row = 0; row < 4; ++row) {
                // The lane's InvShiftRows moves the byte at `position` of this row to
                // column `column` of the lane; there it must hold the byte that the
                // block's InvShiftRows brings to that column.
                const int column = 4 * lane + (position + row) % 4;
                const int from = (column - ShiftOfRow(kColumns, row) + kColumns) % kColumns;
                const int at = 16 * lane + 4 * position + row;
                control[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(4 * from + row);
            }
        }
    }
    return control;
}

constexpr std::array<std::uint8_t, kBlockBytes> kDecryptControl = MakeDecryptControl();

ENGINE_CRYPTO_WIDE_TARGET inline __m256i Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

ENGINE_CRYPTO_WIDE_TARGET inline void Store(std::uint8_t* p, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

ENGINE_CRYPTO_WIDE_TARGET inline __m256i RoundKey(const std::uint32_t* keys, int round) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + static_cast<std::ptrdiff_t>(round) * 8));
}

// VPERMB. Written as the zero-masking form with every byte kept, which compiles to
// the same instruction: GCC 12's unmasked intrinsic trips its own uninitialised
// value warning.
ENGINE_CRYPTO_WIDE_TARGET inline __m256i Permute(__m256i control, __m256i state) {
    return _mm256_maskz_permutexvar_epi8(~__mmask32{0}, control, state);
}

// N blocks at `data` decrypted in place; `previous` is the cipher block before
// them (or the IV) and becomes the last of them.
template <int N>
ENGINE_CRYPTO_WIDE_TARGET inline void DecryptStep(const std::uint32_t* keys, int rounds, __m256i control,
                                                  std::uint8_t* data, __m256i& previous) {
    __m256i cipher[N];
    __m256i state[N];
    const __m256i first = RoundKey(keys, 0);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) {
        cipher[i] = Load(data + static_cast<std::size_t>(i) * kBlockBytes);
        state[i] = _mm256_xor_si256(cipher[i], first);
    }
    for (int round = 1; round < rounds; ++round) {
        const __m256i key = RoundKey(keys, round);
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) {
            state[i] = _mm256_aesdec_epi128(Permute(control, state[i]), key);
        }
    }
    const __m256i last = RoundKey(keys, rounds);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) {
        state[i] = _mm256_aesdeclast_epi128(Permute(control, state[i]), last);
    }
    Store(data, _mm256_xor_si256(state[0], previous));
#pragma GCC unroll 8
    for (int i = 1; i < N; ++i) {
        Store(data + static_cast<std::size_t>(i) * kBlockBytes, _mm256_xor_si256(state[i], cipher[i - 1]));
    }
    previous = cipher[N - 1];
}

// Asks cpuid for the instructions and the operating system (through XCR0) for the
// register state they need: the AVX registers and the AVX-512 opmask and upper
// registers.
bool ProcessorAndSystemSupport() noexcept {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    constexpr unsigned kOsXsave = 1u << 27;
    if ((ecx & kOsXsave) == 0) {
        return false;
    }
    unsigned xcr0Low = 0;
    unsigned xcr0High = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    // SSE, AVX, opmask, upper halves of ZMM0-15, ZMM16-31.
    constexpr unsigned kStates = (1u << 1) | (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7);
    if ((xcr0Low & kStates) != kStates) {
        return false;
    }
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    constexpr unsigned kAvx2 = 1u << 5;
    constexpr unsigned kAvx512F = 1u << 16;
    constexpr unsigned kAvx512Bw = 1u << 30;
    constexpr unsigned kAvx512Vl = 1u << 31;
    constexpr unsigned kAvx512Vbmi = 1u << 1;
    constexpr unsigned kVaes = 1u << 9;
    constexpr unsigned kLeaf7Ebx = kAvx2 | kAvx512F | kAvx512Bw | kAvx512Vl;
    constexpr unsigned kLeaf7Ecx = kAvx512Vbmi | kVaes;
    return (ebx & kLeaf7Ebx) == kLeaf7Ebx && (ecx & kLeaf7Ecx) == kLeaf7Ecx;
}

} // namespace

bool Available() noexcept {
    static const bool available = ProcessorAndSystemSupport();
    return available;
}

ENGINE_CRYPTO_WIDE_TARGET void DecryptCbc(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                                          std::uint8_t* chain) {
    const __m256i control = Load(kDecryptControl.data());
    __m256i previous = Load(chain);
    for (; blocks >= 8; blocks -= 8, data += 8 * kBlockBytes) {
        DecryptStep<8>(keys, rounds, control, data, previous);
    }
    if (blocks >= 4) {
        DecryptStep<4>(keys, rounds, control, data, previous);
        blocks -= 4;
        data += 4 * kBlockBytes;
    }
    if (blocks >= 2) {
        DecryptStep<2>(keys, rounds, control, data, previous);
        blocks -= 2;
        data += 2 * kBlockBytes;
    }
    if (blocks == 1) {
        DecryptStep<1>(keys, rounds, control, data, previous);
    }
    Store(chain, previous);
}

} // namespace Engine::Crypto::Detail::RijndaelWide

#else

namespace Engine::Crypto::Detail::RijndaelWide {

bool Available() noexcept { return false; }

} // namespace Engine::Crypto::Detail::RijndaelWide

#endif
