// The descrambler over buffers that begin anywhere in memory: a bundle's bytes are
// not always at the start of an allocation.

#include "src/Data/AssetBundle/BundleDescrambler.h"
#include "src/Data/ZR/Encrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace {

const std::string kKey = "E32H6Jo4d7E2hIZKNUyE4snTAtWpr9eO";
const std::string kIv = "7cOv25LD9cvaKAcMAyjlFJzGfAnJNd7p";

// Every start offset within a vector register, and lengths on both sides of the
// four-block step, a single block and the byte-wise tail: the pad starts at the
// span's first byte, and the guard bytes on either side stay untouched.
TEST(BundleDescrambler, MatchesTheByteWiseScramblerAtAnyStartAndTouchesNothingAround) {
    const BundleDescrambler descrambler(kKey, kIv);
    constexpr std::size_t kGuard = 32;
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t length : {0u, 5u, 63u, 64u, 129u, 255u, 256u, 257u, 320u, 1000u, 1283u}) {
            std::vector<std::uint8_t> buffer(kGuard + offset + length + kGuard);
            std::iota(buffer.begin(), buffer.end(), std::uint8_t{11});
            const std::vector<std::uint8_t> original = buffer;
            const auto span = std::span(buffer).subspan(kGuard + offset, length);

            std::vector<std::uint8_t> expected(span.begin(), span.end());
            ZR::Encrypt::ObfuscationData(expected, kKey, kIv);
            descrambler.Apply(span);

            ASSERT_EQ(std::vector<std::uint8_t>(span.begin(), span.end()), expected)
                << "offset " << offset << ", length " << length;
            const auto end = static_cast<std::ptrdiff_t>(kGuard + offset + length);
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kGuard + offset),
                                   original.begin()))
                << "offset " << offset << ", length " << length;
            EXPECT_TRUE(std::equal(buffer.begin() + end, buffer.end(), original.begin() + end))
                << "offset " << offset << ", length " << length;
        }
    }
}

} // namespace
