// Textures made empty and filled from the screen (ReadPixels, Apply), and the
// PNG encoding that writes pictures out.

#include "engine/assets/Texture2D.h"
#include "engine/assets/ScreenPixels.h"
#include "engine/assets/detail/Png.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A fill value that no screen pixel can have in any channel: x stays below 4, y below 3, and the
// other two bytes are 0x77 and 0xff.
constexpr std::uint8_t kUntouched = 0xee;

// A 4 × 3 screen whose pixel at (x, y), counted from the lower left, is
// (x, y, 0x77, 0xff), published as the renderer publishes its framebuffer:
// rows from the top.
class PublishedScreen {
public:
    static constexpr int kWidth = 4;
    static constexpr int kHeight = 3;

    PublishedScreen() : m_pixels(kWidth * kHeight * 4) {
        for (int row = 0; row < kHeight; ++row) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* pixel = &m_pixels[static_cast<std::size_t>((row * kWidth + x) * 4)];
                pixel[0] = static_cast<std::uint8_t>(x);
                // Rows are stored from the top but y counts from the bottom, so row 0 holds y = 2
                // and row 2 holds y = 0.
                pixel[1] = static_cast<std::uint8_t>(kHeight - 1 - row);
                pixel[2] = 0x77;
                pixel[3] = 0xff;
            }
        }
        // The published view points into m_pixels, so the vector must neither be resized nor freed
        // while it is published.
        ScreenPixels::Publish({m_pixels.data(), kWidth, kHeight});
    }
    // Withdraws the view before the member vector is freed, since a destructor's body runs before
    // its members are destroyed. It also leaves no screen behind for the next test.
    ~PublishedScreen() { ScreenPixels::Publish({}); }
    // A copy would withdraw the screen in its destructor while the first object still meant it to
    // be published.
    PublishedScreen(const PublishedScreen&) = delete;
    PublishedScreen& operator=(const PublishedScreen&) = delete;

private:
    std::vector<std::uint8_t> m_pixels;
};

Texture2D FilledTexture(int width, int height) {
    // Widening the width first makes the whole product a size_t rather than an int.
    return Texture2D("target", width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, kUntouched));
}

// The texture's pixels, rows from the top separated by "/": a pixel read from
// the screen's (x, y) as "xy", an untouched one as "..", anything else as "??".
std::string Picture(const Texture2D& texture) {
    std::ostringstream text;
    const auto& pixels = texture.pixels();
    for (int row = 0; row < texture.height(); ++row) {
        text << (row > 0 ? "/" : "");
        for (int x = 0; x < texture.width(); ++x) {
            const std::uint8_t* p = &pixels[static_cast<std::size_t>((row * texture.width() + x) * 4)];
            text << (x > 0 ? " " : "");
            if (p[0] == kUntouched && p[1] == kUntouched && p[2] == kUntouched && p[3] == kUntouched) {
                // The limit of 10 keeps each coordinate to one digit, so "12" can only mean x = 1,
                // y = 2.
                text << "..";
            } else if (p[0] < 10 && p[1] < 10 && p[2] == 0x77 && p[3] == 0xff) {
                text << int{p[0]} << int{p[1]};
            } else {
                text << "??";
            }
        }
    }
    return text.str();
}

struct ReadCase {
    const char* what;
    // The region is in screen pixels from the lower left, and the destination counts from the
    // texture's lower left as well. Reading {1, 1, 2, 2} to (1, 0) puts screen pixel (1, 1) in the
    // bottom row, second column.
    PixelRect source;
    int destX;
    int destY;
    int textureWidth;
    int textureHeight;
    const char* expected;
};

TEST(Texture2DReadPixels, CopiesTheScreenRegionThatLandsOnTheTexture) {
    const PublishedScreen screen;
    // Clipping on one side must shift the other by the same amount. With destination (-2, -1) the
    // first pixel to land is screen (2, 1), at texture (0, 0), so the bottom row reads "21 31 ..".
    const ReadCase cases[] = {
        {"the whole screen", {0, 0, 4, 3}, 0, 0, 4, 3, "02 12 22 32/01 11 21 31/00 10 20 30"},
        {"a region to an offset", {1, 1, 2, 2}, 1, 0, 3, 3, ".. .. ../.. 12 22/.. 11 21"},
        {"a source partly left of and above the screen", {-1, 1, 3, 3}, 0, 0, 3, 3, ".. .. ../.. 02 12/.. 01 11"},
        {"a destination partly beyond the texture", {2, 0, 2, 2}, 2, 1, 3, 3, ".. .. 21/.. .. 20/.. .. .."},
        {"a negative destination", {0, 0, 4, 3}, -2, -1, 3, 3, ".. .. ../22 32 ../21 31 .."},
        {"a source off the screen", {4, 0, 2, 2}, 0, 0, 2, 2, ".. ../.. .."},
        {"a destination off the texture", {0, 0, 2, 2}, 0, 2, 2, 2, ".. ../.. .."},
        {"a negative size", {2, 2, -2, -2}, 0, 0, 2, 2, ".. ../.. .."},
        {"sums beyond int",
         {2147483647, -2147483647 - 1, 2147483647, 2147483647},
         -2147483647 - 1,
         2147483647,
         2,
         2,
         ".. ../.. .."},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D texture = FilledTexture(c.textureWidth, c.textureHeight);
        // In the last case x plus width is 4294967294, which an int cannot hold. The clipping has
        // to reach "nothing to copy" without overflowing, as signed overflow is undefined.
        texture.ReadPixels(c.source, c.destX, c.destY);
        texture.Apply();
        EXPECT_EQ(Picture(texture), c.expected);
    }
}

TEST(Texture2DReadPixels, DrawingSeesTheReadPixelsOnlyAfterApply) {
    const PublishedScreen screen;
    Texture2D texture = FilledTexture(2, 2);
    // Kept to show later that applying writes into the same buffer, so a pointer taken before
    // Apply still holds after it.
    const std::uint8_t* storage = texture.pixels().data();
    texture.ReadPixels({0, 0, 1, 1}, 0, 0);
    // A second read before any Apply adds to the pending picture rather than replacing it; the two
    // reads touch opposite corners to make that visible.
    texture.ReadPixels({3, 2, 1, 1}, 1, 1);
    EXPECT_EQ(Picture(texture), ".. ../.. ..");
    EXPECT_EQ(texture.updateCount(), 0u);

    texture.Apply();
    EXPECT_EQ(Picture(texture), ".. 32/00 ..") << "both reads, over the old picture";
    EXPECT_EQ(texture.updateCount(), 1u);
    EXPECT_EQ(texture.pixels().data(), storage) << "the sampled storage stays in place";

    texture.Apply();
    // The count moves only when an Apply has something to bring in, so it can tell a user of the
    // texture whether the pixels changed.
    EXPECT_EQ(texture.updateCount(), 1u) << "nothing was pending";
    // Overwrites the corner that held "32" and leaves "00" alone, so the expected picture shows
    // one new pixel and one kept from the earlier Apply.
    texture.ReadPixels({1, 0, 1, 1}, 1, 1);
    texture.Apply();
    EXPECT_EQ(Picture(texture), ".. 10/00 ..") << "a later read starts from the applied picture";
    EXPECT_EQ(texture.updateCount(), 2u);
}

TEST(Texture2DReadPixels, ReadsNothingBeforeAFrameIsPublishedAndNothingIntoADestroyedTexture) {
    TestSupport::LogCapture log;
    Texture2D texture = FilledTexture(2, 2);
    // No screen exists yet at this point, so the read logs an error and leaves nothing pending for
    // Apply.
    texture.ReadPixels({0, 0, 2, 2}, 0, 0);
    texture.Apply();
    EXPECT_EQ(Picture(texture), ".. ../.. ..");
    EXPECT_EQ(texture.updateCount(), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "no frame has been drawn"));

    const PublishedScreen screen;
    texture.ReadPixels({0, 0, 2, 2}, 0, 0); // pending when the texture goes
    // Destroying drops the pending read along with the pixels. The read and the Apply that follow
    // do nothing and log nothing, so the error count stays at one.
    texture.Destroy();
    texture.ReadPixels({0, 0, 2, 2}, 0, 0);
    texture.Apply();
    EXPECT_TRUE(texture.pixels().empty());
    // The size outlives the pixels: width is still 2 while the buffer is empty, so the size alone
    // does not show that there are pixels to index.
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.updateCount(), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST(Texture2DMade, InAFormatIsUnnamedTransparentBlackRgba) {
    for (const TextureFormat format : {TextureFormat::ARGB32, TextureFormat::RGBA32}) {
        const Texture2D texture(3, 2, format, false);
        EXPECT_EQ(texture.name(), "");
        EXPECT_EQ(texture.format(), format);
        EXPECT_EQ(texture.width(), 3);
        EXPECT_EQ(texture.height(), 2);
        // 3 × 2 pixels at four bytes each give 24 zero bytes, whichever format was asked for.
        EXPECT_EQ(texture.pixels(), std::vector<std::uint8_t>(24, 0));
    }
    EXPECT_EQ(FilledTexture(1, 1).format(), TextureFormat::RGBA32) << "decoded pictures";
}

TEST(Texture2DMade, AnArgbTextureHoldsTheScreenInTheEnginesByteOrder) {
    const PublishedScreen screen;
    Texture2D texture(PublishedScreen::kWidth, PublishedScreen::kHeight, TextureFormat::ARGB32, false);
    texture.ReadPixels({0, 0, PublishedScreen::kWidth, PublishedScreen::kHeight}, 0, 0);
    texture.Apply();
    EXPECT_EQ(Picture(texture), "02 12 22 32/01 11 21 31/00 10 20 30");
}

TEST(PngEncoding, DecodesToTheSameBytes) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(19);
    struct Sample {
        const char* what;
        std::uint32_t width;
        std::uint32_t height;
        std::vector<std::uint8_t> rgba;
    };
    // Random bytes hardly compress, so these 16384 bytes give the encoder a much longer stream
    // than the tiny pictures do.
    std::vector<std::uint8_t> noise(64 * 64 * 4);
    for (auto& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    const Sample pictures[] = {
        {"one transparent pixel", 1, 1, {0, 0, 0, 0}},
        // Straight alpha: colour under a clear or faint alpha is kept as it is.
        {"colour under low alphas", 3, 1, {255, 128, 7, 0, 9, 200, 255, 1, 40, 41, 42, 254}},
        {"an odd width", 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"noise", 64, 64, noise},
    };
    for (const Sample& picture : pictures) {
        SCOPED_TRACE(picture.what);
        std::string error;
        const auto png = Detail::EncodePngRgba(picture.width, picture.height, picture.rgba, error);
        ASSERT_TRUE(png) << error;
        // The size is read back from the encoded bytes on its own, so a wrong header is reported
        // before the pixels are decoded.
        const auto size = Detail::ReadPngSize(*png, error);
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(size->width, picture.width);
        EXPECT_EQ(size->height, picture.height);
        const auto decoded = Detail::DecodePngRgba(*png, picture.width, picture.height, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, picture.rgba);
    }
}

TEST(PngEncoding, RefusesAPictureWhoseBytesDoNotFitItsSize) {
    const std::vector<std::uint8_t> eightPixels(32, 1);
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::size_t bytes;
    };
    // 3 × 3 needs 36 bytes and 2 × 2 only 16, so both too few and too many are refused. The last
    // size needs nearly 2^66 bytes, more than 64 bits can count, and must not wrap into a size
    // that seems to fit.
    for (const Case c :
         {Case{0, 8, 32}, Case{8, 0, 32}, Case{3, 3, 32}, Case{2, 2, 32}, Case{0xffffffffu, 0xffffffffu, 32}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string error;
        // The byte count must not exceed the 32 bytes held, since taking a longer prefix of a span
        // is undefined.
        EXPECT_FALSE(Detail::EncodePngRgba(c.width, c.height, std::span(eightPixels).first(c.bytes), error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
