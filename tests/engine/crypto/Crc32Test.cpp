/*
 * Pins a CRC-32 function to fixed checksums, then checks that it can be continued. Its second
 * argument takes the checksum of the bytes that came before, so pieces fed in order, each with the
 * previous result, must end at the value of the whole buffer.
 */
#include "engine/crypto/Crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Engine::Crypto::Crc32;

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc32, KnownChecksums) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t crc;
    };
    const auto text = [](std::string_view t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
    const Case cases[] = {
        {{}, 0x00000000u},
        {text("123456789"), 0xCBF43926u},
        {text("a"), 0xE8B7BE43u},
        {text("The quick brown fox jumps over the lazy dog"), 0x414FA339u},
        {std::vector<std::uint8_t>(32, 0x00), 0x190A55ADu},
        {std::vector<std::uint8_t>(4, 0xff), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes.size() << " bytes";
    }
}

TEST(Crc32, PiecesGiveTheChecksumOfTheWhole) {
    std::mt19937 random(20240611);
    std::vector<std::uint8_t> data(1000);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(random());
    }
    const std::uint32_t whole = Crc32(data);
    const std::span<const std::uint8_t> all(data);
    // Both ends are included, so the first piece is empty at split 0 and the second at split 1000.
    for (std::size_t split = 0; split <= data.size(); ++split) {
        ASSERT_EQ(Crc32(all.subspan(split), Crc32(all.first(split))), whole) << "split at " << split;
    }
    // A stream read in fixed chunks, as a file is, with an empty read at the end.
    std::uint32_t running = 0;
    // 1000 bytes make 15 chunks of 64 and a last one of 40, which the minimum keeps inside the
    // buffer.
    for (std::size_t offset = 0; offset < data.size(); offset += 64) {
        running = Crc32(all.subspan(offset, std::min<std::size_t>(64, data.size() - offset)), running);
    }
    EXPECT_EQ(Crc32({}, running), whole);
    EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), 0xCBF43926u);
}

} // namespace
