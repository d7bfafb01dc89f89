#pragma once
// The client's one cipher, for what it keeps on the device: Rijndael in CBC mode
// with PKCS7 padding, whose key and block sizes follow the lengths of the key and
// IV texts (a 32-character key and IV give a 256-bit key and a 256-bit block, a
// block size AES does not have). Key and IV are ASCII texts used as their bytes.
// Every caller passes a fixed key and IV, so one plain text always gives one
// cipher text; the encrypted preferences look their names up by it.
//
// Text forms are standard Base64 (with "=" padding) of the cipher bytes over the
// UTF-8 bytes of the plain text.
//
// Failures: encryption never fails towards the caller (an empty result comes back
// and the cause is logged with the scene tag); decryption that fails (wrong key or
// IV, damaged or truncated data, a bad padding) gives none and is logged the same
// way. Only decryptData of a text that is not Base64 throws, Engine::FormatException,
// since that is not cipher text at all. Log lines never carry keys or data.
//
// Also the byte scrambler of the downloaded asset bundles (ObfuscationData).
//
// Stateless and synchronous: safe on any thread, though the client calls it from
// the main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZR {

class Encrypt {
public:
    using Bytes = std::vector<std::uint8_t>;

    Encrypt() = default;

    // The cipher bytes of iData; empty when the key or IV cannot be used (logged).
    static Bytes encryptDataToByte(std::span<const std::uint8_t> iData, std::string_view iKey, std::string_view iIv);
    // The plain bytes; none when decryption fails (logged).
    static std::optional<Bytes> decryptDataToByte(std::span<const std::uint8_t> iData, std::string_view iKey,
                                                  std::string_view iIv);

    // Base64 of the cipher bytes of the text's UTF-8 bytes; the empty text when
    // encryption failed.
    static std::string encryptData(std::string_view iStr, std::string_view iKey, std::string_view iIv);
    // Base64 of the cipher bytes of iData.
    static std::string encryptData(std::span<const std::uint8_t> iData, std::string_view iKey, std::string_view iIv);

    // The plain text of a Base64 cipher text; none when decryption fails. Throws
    // Engine::FormatException when iStr is not Base64.
    static std::optional<std::string> decryptData(std::string_view iStr, std::string_view iKey, std::string_view iIv);
    // decryptData, decoding and decrypting in the text's own buffer, which
    // becomes the plain text's (a large text then needs no second buffer).
    static std::optional<std::string> decryptDataInPlace(std::string&& iStr, std::string_view iKey,
                                                         std::string_view iIv);
    // Runs part(0) .. part(count - 1), each once, perhaps several at the same
    // time on other threads, and returns once every one has run.
    using PartRunner = std::function<void(std::size_t count, const std::function<void(std::size_t)>& part)>;
    // decryptDataInPlace with the cipher blocks decrypted in up to `parts`
    // ranges of whole blocks through `runner` (a CBC block needs only the cipher
    // block before it, kept aside before any range starts). The same answers,
    // logs and exceptions as decryptDataInPlace.
    static std::optional<std::string> decryptDataInPlace(std::string&& iStr, std::string_view iKey,
                                                         std::string_view iIv, std::size_t parts,
                                                         const PartRunner& runner);
    // The plain text (UTF-8; invalid sequences read as U+FFFD) of the cipher bytes;
    // none when decryption fails.
    static std::optional<std::string> decryptData(std::span<const std::uint8_t> iData, std::string_view iKey,
                                                  std::string_view iIv);

    // Scrambles, or unscrambles, the bytes in place and returns them: byte i is
    // combined by exclusive or with the low 8 bits of the UTF-16 code unit
    // i mod n of the pad iKey + iIv (n its length in UTF-16 code units). Applying it
    // twice restores the bytes. An empty pad is a programming error
    // (Engine::ArgumentException).
    static std::span<std::uint8_t> ObfuscationData(std::span<std::uint8_t> iDate, std::string_view iKey,
                                                   std::string_view iIv);
    static Bytes& ObfuscationData(Bytes& iDate, std::string_view iKey, std::string_view iIv);

    // File forms. Each does nothing when the source file does not exist; a
    // destination is written (atomically replaced) only when its bytes could be
    // made, so a failed encryption or decryption (logged) leaves it as it was.
    // Other file-system errors throw Engine::IOException.
    static void ObfuscationFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                                std::string_view iIv);
    static void encryptFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                            std::string_view iIv);
    static void decryptFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                            std::string_view iIv);
    // The destination holds the Base64 text of the cipher bytes.
    static void encryptTextFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                                std::string_view iIv);
    // The source holds Base64 text; a source that is not Base64 throws
    // Engine::FormatException.
    static void decryptTextFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                                std::string_view iIv);
};

} // namespace ZR
