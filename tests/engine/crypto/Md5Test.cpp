#include "engine/crypto/Md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Engine::Crypto::Md5Hex;
using namespace std::string_view_literals;

TEST(Md5Hex, KnownDigestsOfText) {
    struct Case {
        std::string_view text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // 64 bytes: the length no longer fits the first block, so padding takes a second.
        {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "fe3a1ff59f3b89b2ad3d33f08984874b"},
        // Non-ASCII text is digested as its UTF-8 bytes.
        {"é", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
        {"日本語テキスト", "291a033f45232d75458716bcc03d90a0"},
        // A NUL byte is data, not the end of the text.
        {"a\0b"sv, "70350f6027bce3713f6b76473084309b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
    }
}

// The test suite of RFC 1321.
TEST(Md5Hex, ReferenceSuite) {
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(Md5Hex(text), digest) << text;
    }
}

// Every length through the padding's block boundaries (55/56, 63/64, 119/120)
// and past the length from which the crypto library digests the text, each
// against the library's own digest of the same bytes.
TEST(Md5Hex, AgreesWithTheCryptoLibraryAtEveryLength) {
    std::vector<std::uint8_t> bytes(1200);
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        ASSERT_EQ(EVP_Digest(bytes.data(), length, digest, &size, EVP_md5(), nullptr), 1);
        std::string expected;
        for (unsigned int i = 0; i < size; ++i) {
            static constexpr char kHex[] = "0123456789abcdef";
            expected += kHex[digest[i] >> 4];
            expected += kHex[digest[i] & 0x0f];
        }
        ASSERT_EQ(Md5Hex(std::span(bytes.data(), length)), expected) << "length " << length;
    }
}

TEST(Md5Hex, BytesAndTextAgree) {
    const std::vector<std::uint8_t> bytes{0xe6, 0x97, 0xa5, 0x00, 0xff};
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(Md5Hex(bytes), Md5Hex(text));
    EXPECT_EQ(Md5Hex(std::vector<std::uint8_t>{}), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
