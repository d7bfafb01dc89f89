// Decrypts arbitrary bytes with every key and block size. Input: one byte choosing
// the key size, one choosing the block size, then the key, the IV and the cipher
// bytes. Beyond not crashing, it checks that a decryption that succeeds encrypts
// back to the same cipher bytes, and that the portable rounds and the processor's
// instructions agree on every whole-block input.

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

    if (cipher.size() % blockBytes == 0 && Rijndael::ProcessorInstructionsAvailable()) {
        const Rijndael portable(key, blockBytes, Rijndael::Implementation::Portable);
        const Rijndael processor(key, blockBytes, Rijndael::Implementation::Fastest);
        std::vector<std::uint8_t> a(cipher.begin(), cipher.end());
        std::vector<std::uint8_t> b = a;
        std::vector<std::uint8_t> chainA(iv.begin(), iv.end());
        std::vector<std::uint8_t> chainB = chainA;
        portable.DecryptCbc(a, chainA);
        processor.DecryptCbc(b, chainB);
        if (a != b || chainA != chainB) {
            __builtin_trap();
        }
        chainA.assign(iv.begin(), iv.end());
        chainB = chainA;
        portable.EncryptCbc(a, chainA);
        processor.EncryptCbc(b, chainB);
        if (a != b || a != std::vector<std::uint8_t>(cipher.begin(), cipher.end())) {
            __builtin_trap();
        }
    }
    return 0;
}
