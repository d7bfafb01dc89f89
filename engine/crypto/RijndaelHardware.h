#pragma once
// The Rijndael rounds on the processor's AES instructions (x86-64 only). Internal to
// the crypto module: Rijndael chooses this path when Available() says so and hands
// over its own key schedules (Rijndael::Schedule layout). The block is `blockWords`
// columns of 4 bytes; CBC functions work in place over `blocks` whole blocks and
// leave the last cipher block in `chain`.

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ENGINE_CRYPTO_RIJNDAEL_HARDWARE 1
#else
#define ENGINE_CRYPTO_RIJNDAEL_HARDWARE 0
#endif

namespace Engine::Crypto::RijndaelHardware {

bool Available() noexcept;

#if ENGINE_CRYPTO_RIJNDAEL_HARDWARE
void EncryptBlock(const std::uint32_t* keys, int blockWords, int rounds, const std::uint8_t* in, std::uint8_t* out);
void DecryptBlock(const std::uint32_t* keys, int blockWords, int rounds, const std::uint8_t* in, std::uint8_t* out);
void EncryptCbc(const std::uint32_t* keys, int blockWords, int rounds, std::uint8_t* data, std::size_t blocks,
                std::uint8_t* chain);
void DecryptCbc(const std::uint32_t* keys, int blockWords, int rounds, std::uint8_t* data, std::size_t blocks,
                std::uint8_t* chain);
#endif

} // namespace Engine::Crypto::RijndaelHardware
