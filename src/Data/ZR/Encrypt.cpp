/*
 * Encrypts and decrypts byte buffers, Base64 texts and files with Rijndael in CBC mode, and also
 * XORs buffers and files with a repeating pad built from the key and IV texts. For a Base64
 * string, DecryptThrough decodes it, DecryptInPlace decrypts it and checks the padding, and
 * DecryptCbcInParts works through the blocks, in one pass or split over a runner. The file methods
 * put a byte method between a read and a write, and skip the write when the read or the cipher
 * fails. Cipher errors are logged and returned as an empty result, while invalid Base64 is thrown
 * to the caller.
 */
#include "src/Data/ZR/Encrypt.h"

#include "src/App/Diagnostics/FormattedLog.h"
#include "src/Data/ZR/File.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

namespace ZR {

namespace {

// The span points into the text's own memory, so it must not outlive the text.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Key and block sizes are taken from the character counts of the texts while the
// cipher uses their bytes, so a text that is not ASCII cannot make a key.
void RequireAscii(std::string_view text, const char* what) {
    for (char c : text) {
        // Every byte of a multi-byte UTF-8 character is 0x80 or above. Without the cast such a
        // byte would be negative where char is signed, and would pass the test.
        if (static_cast<unsigned char>(c) >= 0x80) {
            throw Engine::ArgumentException(std::string("Encrypt: the cipher ") + what + " text must be ASCII");
        }
    }
}

void LogFailure(std::string_view operation, std::string_view message) {
    FormattedLog::LogScene("{0}: {1}", operation, message);
}

// One message serves both a wrong length and bad padding, since neither shows which of the causes
// applies.
constexpr std::string_view kUndecryptable =
    "the data cannot be decrypted: it is truncated or damaged, or the key or IV is "
    "wrong (the padding is invalid)";

// CBC decryption of whole blocks in place, in `parts` ranges through the
// runner: each range starts from the cipher block before it, copied aside
// before any range is decrypted.
void DecryptCbcInParts(const Engine::Crypto::Rijndael& cipher, std::span<std::uint8_t> data,
                       std::span<const std::uint8_t> iv, std::size_t parts, const Encrypt::PartRunner* runner) {
    const std::size_t block = cipher.BlockBytes();
    const std::size_t blocks = data.size() / block;
    // No more ranges than blocks, so that no range is empty and each one after the first has a
    // cipher block before it.
    parts = std::min(parts, blocks);
    if (parts <= 1 || runner == nullptr || !*runner) {
        // 32 bytes hold the largest Rijndael block, 256 bits; only the first `block` bytes are
        // used.
        std::array<std::uint8_t, 32> chain{};
        std::copy(iv.begin(), iv.end(), chain.begin());
        cipher.DecryptCbc(data, std::span(chain.data(), block));
        return;
    }
    // Range i holds blocks [first(i), first(i + 1)).
    const auto first = [&](std::size_t i) { return blocks / parts * i + std::min(i, blocks % parts); };
    // The first blocks % parts ranges take one extra block: 10 blocks in 4 parts start at blocks
    // 0, 3, 6 and 8, and first(4) gives the end, 10. chains keeps one starting block per range,
    // the IV being that of range 0.
    std::vector<std::uint8_t> chains(parts * block);
    std::copy(iv.begin(), iv.end(), chains.begin());
    for (std::size_t i = 1; i < parts; ++i) {
        const std::uint8_t* previous = data.data() + (first(i) - 1) * block;
        std::copy(previous, previous + block, chains.begin() + static_cast<std::ptrdiff_t>(i * block));
    }
    (*runner)(parts, [&](std::size_t i) {
        // The ranges do not overlap and each has its own chain block, so they may run in any
        // order. The runner must finish them all before it returns, because this lambda refers to
        // local variables.
        const std::size_t begin = first(i) * block;
        const std::size_t end = first(i + 1) * block;
        cipher.DecryptCbc(data.subspan(begin, end - begin), std::span(chains.data() + i * block, block));
    });
}

// decryptDataToByte over the caller's buffer: the plain bytes are left at its
// start and their count returned; none (logged as decryptDataToByte logs) when
// decryption fails. With a runner, the blocks are decrypted in up to `parts`
// ranges through it.
std::optional<std::size_t> DecryptInPlace(std::span<std::uint8_t> data, std::string_view iKey, std::string_view iIv,
                                          std::size_t parts = 1, const Encrypt::PartRunner* runner = nullptr) {
    try {
        RequireAscii(iKey, "key");
        RequireAscii(iIv, "IV");
        // The length of the IV text sets the block size: an IV of 16 characters means blocks of 16
        // bytes.
        const Engine::Crypto::Rijndael cipher(BytesOf(iKey), iIv.size());
        const std::size_t block = cipher.BlockBytes();
        // Empty data has to be turned away here, as data.back() below needs at least one byte.
        if (!data.empty() && data.size() % block == 0) {
            DecryptCbcInParts(cipher, data, BytesOf(iIv), parts, runner);
            // PKCS7: the last byte n is 1..block and the last n bytes all equal n.
            const std::uint8_t padding = data.back();
            // The range test comes first so that data.end() - padding cannot step back beyond one
            // block. If 32 bytes end in five bytes of value 5, the result is 27; a single block
            // that is all padding gives 0, which is a valid empty text and not a failure.
            if (padding != 0 && padding <= block &&
                std::all_of(data.end() - padding, data.end(), [padding](std::uint8_t b) { return b == padding; })) {
                return data.size() - padding;
            }
        }
        // Reached for a wrong length and for bad padding. In the second case the caller's buffer
        // has already been overwritten.
        LogFailure("Encrypt.decryptDataToByte", kUndecryptable);
    } catch (const std::exception& error) {
        LogFailure("Encrypt.decryptDataToByte", error.what());
    }
    return std::nullopt;
}

} // namespace

Encrypt::Bytes Encrypt::encryptDataToByte(std::span<const std::uint8_t> iData, std::string_view iKey,
                                          std::string_view iIv) {
    try {
        RequireAscii(iKey, "key");
        RequireAscii(iIv, "IV");
        return Engine::Crypto::RijndaelCbcEncrypt(BytesOf(iKey), BytesOf(iIv), iData);
    } catch (const std::exception& error) {
        LogFailure("Encrypt.encryptDataToByte", error.what());
        // Callers recognise the failure by this empty buffer, as no exception leaves the method.
        return {};
    }
}

// The input is left unchanged and the plain bytes get a buffer of their own. An empty buffer is a
// valid result here; only nullopt means failure.
std::optional<Encrypt::Bytes> Encrypt::decryptDataToByte(std::span<const std::uint8_t> iData, std::string_view iKey,
                                                         std::string_view iIv) {
    try {
        RequireAscii(iKey, "key");
        RequireAscii(iIv, "IV");
        std::optional<Bytes> plain = Engine::Crypto::RijndaelCbcDecrypt(BytesOf(iKey), BytesOf(iIv), iData);
        if (!plain) {
            LogFailure("Encrypt.decryptDataToByte", kUndecryptable);
        }
        return plain;
    } catch (const std::exception& error) {
        LogFailure("Encrypt.decryptDataToByte", error.what());
        return std::nullopt;
    }
}

std::string Encrypt::encryptData(std::string_view iStr, std::string_view iKey, std::string_view iIv) {
    return encryptData(BytesOf(iStr), iKey, iIv);
}

std::string Encrypt::encryptData(std::span<const std::uint8_t> iData, std::string_view iKey, std::string_view iIv) {
    // A failed encryption arrives here as an empty buffer and so comes back as an empty string.
    return Engine::Crypto::Base64Encode(encryptDataToByte(iData, iKey, iIv));
}

namespace {

// The plain text of the Base64 cipher text `text` through `buffer`, which is
// either the text's own (decoding in place) or a buffer of its own: decoded
// into, decrypted in place, cut to the plain length and handed back (a master
// table's text is megabytes long).
std::optional<std::string> DecryptThrough(std::string& buffer, std::string_view text, std::string_view iKey,
                                          std::string_view iIv, std::size_t parts = 1,
                                          const Encrypt::PartRunner* runner = nullptr) {
    const std::optional<std::size_t> size = Engine::Crypto::Base64DecodedSize(text);
    if (!size) {
        // Malformed Base64 throws, whereas a failed decryption returns nullopt, so callers have
        // two kinds of failure to handle.
        throw Engine::FormatException("Encrypt.decryptData: the text is not valid Base64");
    }
    // Equal pointers mean that the text lives in this buffer, and assigning would wipe it before
    // it is decoded. The buffer is long enough then, because Base64 turns four characters into at
    // most three bytes.
    if (buffer.data() != text.data()) {
        buffer.assign(*size, '\0');
    }
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(buffer.data()), *size);
    // Source and target may be the same memory, so the decoder must not write beyond the
    // characters it has already read.
    if (!Engine::Crypto::Base64DecodeInto(text, bytes)) {
        throw Engine::FormatException("Encrypt.decryptData: the text is not valid Base64");
    }
    const std::optional<std::size_t> plain = DecryptInPlace(bytes, iKey, iIv, parts, runner);
    if (!plain) return std::nullopt;
    // Cuts off the padding and, when working in place, the leftover Base64 characters: 24
    // characters that decode to 16 bytes with 5 of padding end as 11.
    buffer.resize(*plain);
    // buffer is a reference, so without std::move the return would copy the whole text.
    if (Engine::Utf8::IsValid(buffer)) return std::move(buffer);
    return Engine::Utf8::Sanitize(buffer);
}

} // namespace

std::optional<std::string> Encrypt::decryptData(std::string_view iStr, std::string_view iKey, std::string_view iIv) {
    // iStr is only a view of the caller's text, so the work needs separate memory.
    std::string buffer;
    return DecryptThrough(buffer, iStr, iKey, iIv);
}

std::optional<std::string> Encrypt::decryptDataInPlace(std::string&& iStr, std::string_view iKey,
                                                       std::string_view iIv) {
    std::string buffer = std::move(iStr);
    // The view of the text is taken from buffer after the move, since a short string can change
    // its address when moved.
    return DecryptThrough(buffer, buffer, iKey, iIv);
}

std::optional<std::string> Encrypt::decryptDataInPlace(std::string&& iStr, std::string_view iKey, std::string_view iIv,
                                                       std::size_t parts, const PartRunner& runner) {
    std::string buffer = std::move(iStr);
    // An empty runner, or a parts value of 0 or 1, falls back to a single pass.
    return DecryptThrough(buffer, buffer, iKey, iIv, parts, &runner);
}

// Takes raw cipher bytes, with no Base64 step. Plain bytes that are not valid UTF-8 are sanitised
// and still count as success.
std::optional<std::string> Encrypt::decryptData(std::span<const std::uint8_t> iData, std::string_view iKey,
                                                std::string_view iIv) {
    const std::optional<Bytes> plain = decryptDataToByte(iData, iKey, iIv);
    if (!plain) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    if (Engine::Utf8::IsValid(text)) return std::string(text);
    return Engine::Utf8::Sanitize(text);
}

std::span<std::uint8_t> Encrypt::ObfuscationData(std::span<std::uint8_t> iDate, std::string_view iKey,
                                                 std::string_view iIv) {
    std::string padText;
    padText.reserve(iKey.size() + iIv.size());
    padText.append(iKey).append(iIv);
    // The pad is counted in UTF-16 units, not UTF-8 bytes, and non-ASCII texts are accepted: "é"
    // gives the single pad byte 0xE9.
    const std::u16string pad = Engine::Utf16::FromUtf8(padText);
    if (pad.empty()) {
        throw Engine::ArgumentException("Encrypt.ObfuscationData: the key and IV texts are both empty");
    }
    std::size_t p = 0;
    for (std::uint8_t& byte : iDate) {
        // XOR undoes itself, so a second call with the same texts restores the data. With key "AB"
        // and IV "C" the pad bytes are 0x41, 0x42 and 0x43, and the fourth data byte meets 0x41
        // again.
        byte = static_cast<std::uint8_t>(byte ^ static_cast<std::uint8_t>(pad[p] & 0xFF));
        if (++p == pad.size()) p = 0;
    }
    return iDate;
}

Encrypt::Bytes& Encrypt::ObfuscationData(Bytes& iDate, std::string_view iKey, std::string_view iIv) {
    // The explicit span selects the other overload; passing iDate itself would call this method
    // again without end.
    ObfuscationData(std::span<std::uint8_t>(iDate), iKey, iIv);
    return iDate;
}

void Encrypt::ObfuscationFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                              std::string_view iIv) {
    std::optional<Bytes> data = File::readFile(iSourceFile);
    if (!data) return;
    // Changes the bytes before anything is written, so the exception for an empty pad leaves the
    // destination untouched.
    ObfuscationData(*data, iKey, iIv);
    File::writeFile(iDestFile, *data);
}

void Encrypt::encryptFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                          std::string_view iIv) {
    const std::optional<Bytes> data = File::readFile(iSourceFile);
    if (!data) return;
    const Bytes cipher = encryptDataToByte(*data, iKey, iIv);
    // Cipher text is never empty (the padding adds at least one byte), so an empty
    // result is a failure, already logged.
    if (cipher.empty()) return;
    File::writeFile(iDestFile, cipher);
}

void Encrypt::decryptFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                          std::string_view iIv) {
    const std::optional<Bytes> data = File::readFile(iSourceFile);
    if (!data) return;
    const std::optional<Bytes> plain = decryptDataToByte(*data, iKey, iIv);
    // Tests for nullopt and not for emptiness, so an empty plain text still writes an empty file.
    if (!plain) return;
    File::writeFile(iDestFile, *plain);
}

void Encrypt::encryptTextFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                              std::string_view iIv) {
    const std::optional<Bytes> data = File::readFile(iSourceFile);
    if (!data) return;
    const Bytes cipher = encryptDataToByte(*data, iKey, iIv);
    if (cipher.empty()) return;
    // The source is read as raw bytes, so it may hold any content; only the result is text.
    File::writeTextFile(iDestFile, Engine::Crypto::Base64Encode(cipher));
}

void Encrypt::decryptTextFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                              std::string_view iIv) {
    const std::optional<std::string> text = File::readTextFile(iSourceFile);
    if (!text) return;
    const std::optional<Bytes> cipher = Engine::Crypto::Base64Decode(*text);
    if (!cipher) {
        throw Engine::FormatException("Encrypt.decryptTextFile: the source is not valid Base64");
    }
    const std::optional<Bytes> plain = decryptDataToByte(*cipher, iKey, iIv);
    if (!plain) return;
    // The plain bytes are written as they are, without the UTF-8 check that decryptData makes.
    File::writeFile(iDestFile, *plain);
}

} // namespace ZR
