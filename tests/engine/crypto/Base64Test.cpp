#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Engine::Crypto::Base64Decode;
using Engine::Crypto::Base64Encode;
using namespace std::string_view_literals;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, KnownTextsEncodeAndDecodeBack) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {{}, ""},
        {Bytes("f"), "Zg=="},
        {Bytes("fo"), "Zm8="},
        {Bytes("foo"), "Zm9v"},
        {Bytes("foob"), "Zm9vYg=="},
        {Bytes("fooba"), "Zm9vYmE="},
        {Bytes("foobar"), "Zm9vYmFy"},
        {{0xfb, 0xff}, "+/8="},
        {{0x00, 0x00, 0x00}, "AAAA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        const auto decoded = Base64Decode(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
}

TEST(Base64, AgreesWithOpenSslOnRandomData) {
    std::mt19937 random(7);
    for (std::size_t length = 0; length <= 200; ++length) {
        std::vector<std::uint8_t> data(length);
        for (auto& b : data) {
            b = static_cast<std::uint8_t>(random());
        }
        std::string expected(4 * ((length + 2) / 3) + 1, '\0');
        const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), data.data(), static_cast<int>(length));
        expected.resize(static_cast<std::size_t>(written));

        const std::string text = Base64Encode(data);
        ASSERT_EQ(text, expected) << length << " bytes";
        const auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        ASSERT_EQ(*decoded, data);
    }
}

TEST(Base64, StrictDecodingRejectsEverythingElse) {
    const std::string_view rejected[] = {
        // Length not a multiple of 4.
        "Z",
        "Zg",
        "Zg=",
        "Zm9vY",
        "Zm9vYg=",
        // Characters outside the alphabet: URL-safe digits, whitespace, NUL, non-ASCII.
        "-_8=",
        "Zm9v\n",
        "Zm\t9",
        " Zm9",
        "Zm9 ",
        "Zm9v\r\nZm9vYg",
        "Zm\0v"sv,
        "\xff\xff\xff\xff",
        "Zm.v",
        // "=" in the wrong places or too many of them.
        "====",
        "Z===",
        "=Zm9",
        "Zg=a",
        "Zg==Zm9v",
        "Zg==Zg==",
        "Zm=v",
        // Unused bits in the last group that are not zero (only "Zg==" and "Zm8=" are
        // the encodings of "f" and "fo").
        "Zh==",
        "Zm9=",
    };
    for (std::string_view text : rejected) {
        EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
    }
}

TEST(Base64, DecodesIntoABufferOfExactlyTheDecodedSize) {
    using Engine::Crypto::Base64DecodedSize;
    using Engine::Crypto::Base64DecodeInto;
    EXPECT_EQ(Base64DecodedSize(""), 0u);
    EXPECT_EQ(Base64DecodedSize("Zg=="), 1u);
    EXPECT_EQ(Base64DecodedSize("Zm8="), 2u);
    EXPECT_EQ(Base64DecodedSize("Zm9vYmFy"), 6u);
    EXPECT_FALSE(Base64DecodedSize("Zm9vY").has_value());

    std::vector<std::uint8_t> out(5, 0xAA);
    ASSERT_TRUE(Base64DecodeInto("Zm9vYmE=", out));
    EXPECT_EQ(out, Bytes("fooba"));
    // A buffer of another size is refused, whatever the text.
    std::vector<std::uint8_t> wrong(6);
    EXPECT_FALSE(Base64DecodeInto("Zm9vYmE=", wrong));
    EXPECT_FALSE(Base64DecodeInto("Zm9vYmE=", std::span<std::uint8_t>(out).first(4)));
    // What Base64Decode rejects, so does the sized form (here with a buffer of
    // the size the length and padding give).
    for (std::string_view text :
         {"Zm9v\n"sv, "Zg=a"sv, "Z==="sv, "===="sv, "Zh=="sv, "Zm9="sv, "Zm.vYmFy"sv, "Zm9vYm.y"sv}) {
        std::vector<std::uint8_t> buffer(Base64DecodedSize(text).value_or(0));
        EXPECT_FALSE(Base64DecodeInto(text, buffer)) << text;
    }
}

// Long texts are decoded many digits at a time where the processor allows:
// every byte value and every position within a step must come out as the
// digit-by-digit decoding gives it, and a stray character anywhere, in the
// middle of a step or just before the last group, must still be refused.
TEST(Base64, LongTextsDecodeAndRefuseStrayCharactersAnywhere) {
    std::mt19937 random(11);
    std::vector<std::uint8_t> data(64 * 1024 + 7);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(random());
    }
    const std::string text = Base64Encode(data);
    const auto decoded = Base64Decode(text);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, data);

    const std::string shorter = text.substr(0, 4 * 130);
    ASSERT_TRUE(Base64Decode(shorter).has_value());
    for (const char stray : {'=', '-', '\n', '\0', '\x80', '@', '[', '`', '{', ':', ','}) {
        for (std::size_t at = 0; at < shorter.size(); ++at) {
            // A "=" that ends the text is padding, which may be valid there.
            if (stray == '=' && at + 1 == shorter.size()) {
                continue;
            }
            std::string damaged = shorter;
            damaged[at] = stray;
            ASSERT_FALSE(Base64Decode(damaged).has_value()) << "a stray " << int(stray) << " at " << at;
        }
    }
}

} // namespace
