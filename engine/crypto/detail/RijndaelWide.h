#pragma once
// CBC decryption of the 256-bit Rijndael block on the processor's 256-bit AES
// instructions (VAES), x86-64 only: with AVX-512 byte permutes where the
// processor has them, else with AVX2 shuffles (two in-lane shuffles and a lane
// swap a round). Internal to the crypto module: Rijndael chooses this path at
// run time when Available() says so and hands over its decryption key schedule
// (Rijndael::Schedule layout, one row of 8 words per round, which is exactly one
// 256-bit register per round). Works in place over `blocks` whole 32-byte
// blocks; `chain` holds the IV on entry and the last cipher block on return.

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ENGINE_CRYPTO_RIJNDAEL_WIDE 1
#else
#define ENGINE_CRYPTO_RIJNDAEL_WIDE 0
#endif

namespace Engine::Crypto::Detail::RijndaelWide {

// Whether this processor (and the operating system, which must save the
// registers) runs VAES with either kernel's instructions. Asked of cpuid once.
bool Available() noexcept;

#if ENGINE_CRYPTO_RIJNDAEL_WIDE
// With the kernel the processor runs; only when Available().
void DecryptCbc(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks, std::uint8_t* chain);

// -- the two kernels, for DecryptCbc and for tests that run both where they can.

// VAES, AVX-512VL, AVX-512BW and AVX-512VBMI.
bool ProcessorHasBytePermute() noexcept;
void DecryptCbcPermute(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                       std::uint8_t* chain);
// VAES and AVX2.
bool ProcessorHasShuffle() noexcept;
void DecryptCbcShuffle(const std::uint32_t* keys, int rounds, std::uint8_t* data, std::size_t blocks,
                       std::uint8_t* chain);
#endif

} // namespace Engine::Crypto::Detail::RijndaelWide
