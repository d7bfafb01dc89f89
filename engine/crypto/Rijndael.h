#pragma once
// Rijndael, the block cipher that AES standardised for 128-bit blocks only, here with
// every key size (128, 192, 256 bits) and every block size (128, 192, 256 bits) of
// its definition, and its CBC mode with PKCS7 padding: the client's cipher for what
// it keeps on the device. It is not constant-time; it is meant for local
// obfuscation, not for secrets facing an attacker who can time the device.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine::Crypto {

class Rijndael {
public:
    enum class Implementation {
        // The widest the processor has: CBC decryption of the 32-byte block on its
        // 256-bit AES instructions (VAES with AVX-512 byte permutes) where it has
        // them, everything else as AesInstructions.
        Fastest,
        // Table-driven standard C++ only; gives the same bytes as every other path.
        Portable,
        // The processor's 128-bit AES instructions where it has them, else Portable.
        AesInstructions,
    };

    // key: 16, 24 or 32 bytes; blockBytes: 16, 24 or 32. Any other size is a
    // programming error and throws Engine::ArgumentException.
    Rijndael(std::span<const std::uint8_t> key, std::size_t blockBytes,
             Implementation implementation = Implementation::Fastest);

    std::size_t BlockBytes() const noexcept { return static_cast<std::size_t>(m_BlockWords) * 4; }
    std::size_t KeyBytes() const noexcept { return static_cast<std::size_t>(m_KeyWords) * 4; }
    int Rounds() const noexcept { return m_Rounds; }
    bool UsesProcessorInstructions() const noexcept { return m_UsesProcessor; }
    // Whether DecryptCbc runs on the 256-bit AES instructions (32-byte blocks only).
    bool UsesWideInstructions() const noexcept { return m_UsesWide; }

    // One block of BlockBytes() bytes. `in` and `out` may be the same buffer; they
    // must not overlap otherwise.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC over whole blocks, in place. `chain` holds the IV on entry and the last
    // cipher block on return, so a long message may be processed in pieces. The data
    // size must be a multiple of BlockBytes() and chain exactly BlockBytes() long
    // (Engine::ArgumentException otherwise).
    void EncryptCbc(std::span<std::uint8_t> data, std::span<std::uint8_t> chain) const;
    void DecryptCbc(std::span<std::uint8_t> data, std::span<std::uint8_t> chain) const;

    // Whether this processor has the AES instructions that Fastest uses.
    static bool ProcessorInstructionsAvailable() noexcept;
    // Whether this processor has what the 256-bit path of Fastest needs (VAES,
    // AVX-512VL and AVX-512VBMI), asked of the processor at run time.
    static bool WideInstructionsAvailable() noexcept;

    // Round keys: one row of 8 words per round (columns beyond the block are 0),
    // each word a column with row 0 in its lowest byte.
    static constexpr int MaxRounds = 14;
    static constexpr int WordsPerRound = 8;
    using Schedule = std::array<std::uint32_t, static_cast<std::size_t>(MaxRounds + 1) * WordsPerRound>;

private:
    int m_BlockWords;
    int m_KeyWords;
    int m_Rounds;
    bool m_UsesProcessor;
    bool m_UsesWide;
    // Encryption keys in round order; decryption keys of the equivalent inverse
    // cipher, also in the order they are applied.
    alignas(16) Schedule m_EncryptKeys{};
    alignas(16) Schedule m_DecryptKeys{};
};

// CBC with PKCS7 padding. The key is 16, 24 or 32 bytes and the IV's length (16, 24
// or 32 bytes) sets the block size; other sizes throw Engine::ArgumentException.
// Encryption always adds 1 to BlockBytes bytes of padding, so the result is a
// positive multiple of the block size.
std::vector<std::uint8_t> RijndaelCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plain);

// Gives none when the cipher length is not a positive multiple of the block size or
// the padding is wrong (the last byte n must be 1..block size and the last n bytes
// must all equal n). A wrong key or damaged data almost always fails the padding
// check, but not always: about one damaged last block in 256 ends in a valid
// padding by chance and decrypts to garbage. Never reads outside its inputs.
std::optional<std::vector<std::uint8_t>> RijndaelCbcDecrypt(std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> cipher);

} // namespace Engine::Crypto
