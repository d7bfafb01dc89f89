#include "engine/crypto/detail/RijndaelWide.h"

#if ENGINE_CRYPTO_RIJNDAEL_WIDE

#include "engine/crypto/detail/BlockWords.h"

#include <array>
#include <cpuid.h>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

// The kernel on AVX2 shuffles, for processors with VAES but without AVX-512: the
// byte permute before each round is a shuffle of the state within its lanes, a
// shuffle of the state with its lanes swapped, and their union. The rounds are
// those of RijndaelWideSteps.inc.

#define ENGINE_CRYPTO_SHUFFLE_TARGET __attribute__((target("avx2,vaes")))

namespace Engine::Crypto::Detail::RijndaelWide {

namespace {

#define ENGINE_CRYPTO_STEP_TARGET ENGINE_CRYPTO_SHUFFLE_TARGET
#include "engine/crypto/detail/RijndaelWideSteps.inc"
#undef ENGINE_CRYPTO_STEP_TARGET

// The permute's control split in two VPSHUFB controls: the bytes each lane takes
// from itself, and those it takes from the other lane (read from the state with
// its lanes swapped); a byte the other control supplies is cleared (0x80).
constexpr std::array<std::uint8_t, kBlockBytes> MakeShuffleControl(bool fromOtherLane) {
    std::array<std::uint8_t, kBlockBytes> control{};
    for (std::size_t at = 0; at < kBlockBytes; ++at) {
        const std::size_t from = kDecryptControl[at];
        const bool otherLane = (from / 16) != (at / 16);
        control[at] = otherLane == fromOtherLane ? static_cast<std::uint8_t>(from % 16) : std::uint8_t{0x80};
    }
    return control;
}

constexpr std::array<std::uint8_t, kBlockBytes> kSameLane = MakeShuffleControl(false);
constexpr std::array<std::uint8_t, kBlockBytes> kOtherLane = MakeShuffleControl(true);

struct LaneShuffle {
    __m256i sameLane;
    __m256i otherLane;
    ENGINE_CRYPTO_SHUFFLE_TARGET __m256i operator()(__m256i state) const {
        const __m256i swapped = _mm256_permute2x128_si256(state, state, 0x01);
        return _mm256_or_si256(_mm256_shuffle_epi8(state, sameLane), _mm256_shuffle_epi8(swapped, otherLane));
    }
};

// AES, AVX2 and VAES, and the SSE and AVX register state.
bool ProcessorAndSystemSupport() noexcept {
    constexpr unsigned kAes = 1u << 25;
    constexpr unsigned kAvx2 = 1u << 5;
    constexpr unsigned kVaes = 1u << 9;
    constexpr unsigned kStates = (1u << 1) | (1u << 2);
    return ProcessorAndSystemHave(kAes, kAvx2, kVaes, kStates);
}

} // namespace

bool ProcessorHasShuffle() noexcept {
    static const bool available = ProcessorAndSystemSupport();
    return available;
}

ENGINE_CRYPTO_SHUFFLE_TARGET void DecryptCbcShuffle(const std::uint32_t* keys, int rounds, std::uint8_t* data,
                                                    std::size_t blocks, std::uint8_t* chain) {
    DecryptBlocks(keys, rounds, LaneShuffle{Load(kSameLane.data()), Load(kOtherLane.data())}, data, blocks, chain);
}

} // namespace Engine::Crypto::Detail::RijndaelWide

#endif
