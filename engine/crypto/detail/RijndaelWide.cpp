#include "engine/crypto/detail/RijndaelWide.h"

#if ENGINE_CRYPTO_RIJNDAEL_WIDE

#include "engine/crypto/detail/BlockWords.h"

#include <array>
#include <cpuid.h>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

// The kernel with AVX-512 byte permutes (VPERMB, which crosses lanes): one
// instruction a round for the whole block. RijndaelWideSteps.inc has the rounds;
// the kernel on AVX2 shuffles alone is in RijndaelWideShuffle.cpp.

#define ENGINE_CRYPTO_WIDE_TARGET __attribute__((target("avx2,vaes,avx512f,avx512vl,avx512bw,avx512vbmi")))

namespace Engine::Crypto::Detail::RijndaelWide {

namespace {

// VPERMB. Written as the zero-masking form with every byte kept, which compiles to
// the same instruction: GCC 12's unmasked intrinsic trips its own uninitialised
// value warning.
ENGINE_CRYPTO_WIDE_TARGET inline __m256i Permute(__m256i control, __m256i state) {
    return _mm256_maskz_permutexvar_epi8(~__mmask32{0}, control, state);
}

// The byte permute before each round, with its control loaded once per call.
struct BytePermute {
    __m256i control;
    ENGINE_CRYPTO_WIDE_TARGET __m256i operator()(__m256i state) const { return Permute(control, state); }
};

#define ENGINE_CRYPTO_STEP_TARGET ENGINE_CRYPTO_WIDE_TARGET
#include "engine/crypto/detail/RijndaelWideSteps.inc"
#undef ENGINE_CRYPTO_STEP_TARGET

// The instructions, and the register state they need the operating system to
// save: the AVX registers and the AVX-512 opmask and upper registers.
bool ProcessorAndSystemSupport() noexcept {
    constexpr unsigned kAvx2 = 1u << 5;
    constexpr unsigned kAvx512F = 1u << 16;
    constexpr unsigned kAvx512Bw = 1u << 30;
    constexpr unsigned kAvx512Vl = 1u << 31;
    constexpr unsigned kAvx512Vbmi = 1u << 1;
    constexpr unsigned kVaes = 1u << 9;
    // SSE, AVX, opmask, upper halves of ZMM0-15, ZMM16-31.
    constexpr unsigned kStates = (1u << 1) | (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7);
    return ProcessorAndSystemHave(0, kAvx2 | kAvx512F | kAvx512Bw | kAvx512Vl, kAvx512Vbmi | kVaes, kStates);
}

} // namespace

bool ProcessorHasBytePermute() noexcept {
    static const bool available = ProcessorAndSystemSupport();
    return available;
}

bool Available() noexcept { return ProcessorHasBytePermute() || ProcessorHasShuffle(); }

ENGINE_CRYPTO_WIDE_TARGET void DecryptCbcPermute(const std::uint32_t* keys, int rounds, std::uint8_t* data,
                                                 std::size_t blocks, std::uint8_t* chain) {
    DecryptBlocks(keys, rounds, BytePermute{Load(kDecryptControl.data())}, data, blocks, chain);
}

void DecryptCbc(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks, std::uint8_t* chain) {
    if (ProcessorHasBytePermute()) {
        DecryptCbcPermute(keys, rounds, data, blocks, chain);
    } else {
        DecryptCbcShuffle(keys, rounds, data, blocks, chain);
    }
}

} // namespace Engine::Crypto::Detail::RijndaelWide

#else

namespace Engine::Crypto::Detail::RijndaelWide {

bool Available() noexcept { return false; }

} // namespace Engine::Crypto::Detail::RijndaelWide

#endif
