#include "src/Data/ZR/Encrypt.h"

#include "src/App/Diagnostics/FormattedLog.h"
#include "src/Data/ZR/File.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Rijndael.h"

#include <exception>
#include <string>

namespace ZR {

namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Key and block sizes are taken from the character counts of the texts while the
// cipher uses their bytes, so a text that is not ASCII cannot make a key.
void RequireAscii(std::string_view text, const char* what) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            throw Engine::ArgumentException(std::string("Encrypt: the cipher ") + what + " text must be ASCII");
        }
    }
}

void LogFailure(std::string_view operation, std::string_view message) {
    FormattedLog::LogScene("{0}: {1}", operation, message);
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
        return {};
    }
}

std::optional<Encrypt::Bytes> Encrypt::decryptDataToByte(std::span<const std::uint8_t> iData, std::string_view iKey,
                                                         std::string_view iIv) {
    try {
        RequireAscii(iKey, "key");
        RequireAscii(iIv, "IV");
        std::optional<Bytes> plain = Engine::Crypto::RijndaelCbcDecrypt(BytesOf(iKey), BytesOf(iIv), iData);
        if (!plain) {
            LogFailure("Encrypt.decryptDataToByte",
                       "the data cannot be decrypted: it is truncated or damaged, or the key or IV is "
                       "wrong (the padding is invalid)");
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
    return Engine::Crypto::Base64Encode(encryptDataToByte(iData, iKey, iIv));
}

std::optional<std::string> Encrypt::decryptData(std::string_view iStr, std::string_view iKey, std::string_view iIv) {
    const std::optional<Bytes> cipher = Engine::Crypto::Base64Decode(iStr);
    if (!cipher) {
        throw Engine::FormatException("Encrypt.decryptData: the text is not valid Base64");
    }
    return decryptData(std::span<const std::uint8_t>(*cipher), iKey, iIv);
}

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
    const std::u16string pad = Engine::Utf16::FromUtf8(padText);
    if (pad.empty()) {
        throw Engine::ArgumentException("Encrypt.ObfuscationData: the key and IV texts are both empty");
    }
    std::size_t p = 0;
    for (std::uint8_t& byte : iDate) {
        byte = static_cast<std::uint8_t>(byte ^ static_cast<std::uint8_t>(pad[p] & 0xFF));
        if (++p == pad.size()) p = 0;
    }
    return iDate;
}

Encrypt::Bytes& Encrypt::ObfuscationData(Bytes& iDate, std::string_view iKey, std::string_view iIv) {
    ObfuscationData(std::span<std::uint8_t>(iDate), iKey, iIv);
    return iDate;
}

void Encrypt::ObfuscationFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                              std::string_view iIv) {
    std::optional<Bytes> data = File::readFile(iSourceFile);
    if (!data) return;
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
    if (!plain) return;
    File::writeFile(iDestFile, *plain);
}

void Encrypt::encryptTextFile(const std::string& iSourceFile, const std::string& iDestFile, std::string_view iKey,
                              std::string_view iIv) {
    const std::optional<Bytes> data = File::readFile(iSourceFile);
    if (!data) return;
    const Bytes cipher = encryptDataToByte(*data, iKey, iIv);
    if (cipher.empty()) return;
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
    File::writeFile(iDestFile, *plain);
}

} // namespace ZR
