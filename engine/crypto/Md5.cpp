#include "engine/crypto/Md5.h"

#include "engine/base/Exceptions.h"

#include <openssl/evp.h>

namespace Engine::Crypto {

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
        // Only a crypto library built without MD5 gets here; nothing the caller passes can.
        throw InvalidOperationException("MD5 digest is not available from the crypto library");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(2 * static_cast<std::size_t>(length), '0');
    for (std::size_t i = 0; i < length; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return text;
}

std::string Md5Hex(std::string_view text) {
    return Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace Engine::Crypto
