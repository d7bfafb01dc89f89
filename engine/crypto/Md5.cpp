#include "engine/crypto/Md5.h"

#include "engine/base/Exceptions.h"

#include <openssl/evp.h>

namespace Engine::Crypto {

namespace {

// The digest's implementation, looked up once: handing EVP_md5() to each digest
// makes the library look it up among its providers every time, which costs
// more than hashing a short text. The fetched object is immutable and may be
// used from any thread; it lives until the process ends.
const EVP_MD* Md5Method() {
    static const EVP_MD* const s_Method = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched != nullptr ? fetched : EVP_md5();
    }();
    return s_Method;
}

} // namespace

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, Md5Method(), nullptr) != 1 || length != 16) {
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
