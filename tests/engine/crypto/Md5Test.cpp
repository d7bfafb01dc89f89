#include "engine/crypto/Md5.h"

#include <gtest/gtest.h>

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

TEST(Md5Hex, BytesAndTextAgree) {
    const std::vector<std::uint8_t> bytes{0xe6, 0x97, 0xa5, 0x00, 0xff};
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(Md5Hex(bytes), Md5Hex(text));
    EXPECT_EQ(Md5Hex(std::vector<std::uint8_t>{}), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
