#pragma once
// PNG through libpng's simplified interface, which reports every failure of a
// damaged or hostile file as an error result (no crash, no longjmp into our
// frames). Kept out of the public headers so that libpng stays private.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Detail {

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size from the file's header, without decoding; std::nullopt with the
// reason in `error` when it is no PNG.
std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> png, std::string& error);

// The pixels as RGBA, 8 bits per channel, rows from the top. Refuses (with the
// reason in `error`) a file that is not a PNG, whose size differs from the
// expected one, which is larger than the image limits of BundleFormat.h, or
// whose data is damaged.
std::optional<std::vector<std::uint8_t>> DecodePngRgba(std::span<const std::uint8_t> png, std::uint32_t expectedWidth,
                                                       std::uint32_t expectedHeight, std::string& error);

// A PNG of 8-bit RGBA pixels (straight alpha, rows from the top; exactly
// width * height * 4 bytes), stored as they are: colour type RGBA, marked as
// sRGB, so DecodePngRgba gives back the same bytes. Refuses (with the reason in
// `error`) an empty picture, one whose byte count differs from its size, and
// what libpng cannot write.
std::optional<std::vector<std::uint8_t>> EncodePngRgba(std::uint32_t width, std::uint32_t height,
                                                       std::span<const std::uint8_t> rgba, std::string& error);

} // namespace Engine::Detail
