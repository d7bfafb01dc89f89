// Decrypts arbitrary bytes with every key and block size. Input: one byte choosing
// the key size, one choosing the block size, then the key, the IV and the cipher
// bytes. Beyond not crashing, it checks that a decryption that succeeds encrypts
// back to the same cipher bytes, and that the portable rounds, the processor's
// 128-bit AES instructions and the fastest path (the 256-bit instructions for the
// 32-byte block where the processor has them) agree on every whole-block input,
// decrypted in two pieces split at a block boundary the input chooses.

#include "engine/crypto/Rijndael.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using Engine::Crypto::Rijndael;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    constexpr std::size_t kSizes[] = {16, 24, 32};
    const std::size_t keyBytes = kSizes[data[0] % 3];
    const std::size_t blockBytes = kSizes[data[1] % 3];
    const std::span<const std::uint8_t> input(data + 2, size - 2);
    if (input.size() < keyBytes + blockBytes) {
        return 0;
    }
    const auto key = input.first(keyBytes);
    const auto iv = input.subspan(keyBytes, blockBytes);
    const auto cipher = input.subspan(keyBytes + blockBytes);

    const auto plain = Engine::Crypto::RijndaelCbcDecrypt(key, iv, cipher);
    if (plain && Engine::Crypto::RijndaelCbcEncrypt(key, iv, *plain) !=
                     std::vector<std::uint8_t>(cipher.begin(), cipher.end())) {
        __builtin_trap();
    }

    if (cipher.size() % blockBytes == 0) {
        // Each path this processor has decrypts and encrypts the whole blocks in the
        // same pieces as the portable rounds, which every other path must match.
        const std::size_t split = cipher.empty() ? 0 : blockBytes * (data[0] / 3 % (cipher.size() / blockBytes + 1));
        const Rijndael portable(key, blockBytes, Rijndael::Implementation::Portable);
        std::vector<std::uint8_t> expected(cipher.begin(), cipher.end());
        std::vector<std::uint8_t> expectedChain(iv.begin(), iv.end());
        portable.DecryptCbc(std::span(expected).first(split), expectedChain);
        portable.DecryptCbc(std::span(expected).subspan(split), expectedChain);
        for (const auto implementation :
             {Rijndael::Implementation::AesInstructions, Rijndael::Implementation::Fastest}) {
            const Rijndael processor(key, blockBytes, implementation);
            if (!processor.UsesProcessorInstructions()) {
                continue;
            }
            std::vector<std::uint8_t> plainBlocks(cipher.begin(), cipher.end());
            std::vector<std::uint8_t> chain(iv.begin(), iv.end());
            processor.DecryptCbc(std::span(plainBlocks).first(split), chain);
            processor.DecryptCbc(std::span(plainBlocks).subspan(split), chain);
            if (plainBlocks != expected || chain != expectedChain) {
                __builtin_trap();
            }
            chain.assign(iv.begin(), iv.end());
            processor.EncryptCbc(plainBlocks, chain);
            if (plainBlocks != std::vector<std::uint8_t>(cipher.begin(), cipher.end()) || chain != expectedChain) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
