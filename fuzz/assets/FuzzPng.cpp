// Decodes arbitrary bytes as a PNG picture, as a bundle's image asset is
// decoded. Beyond not crashing: a picture whose header reads is decoded at its
// own size to exactly width * height RGBA pixels or refused with a reason, and a
// decode asked for another size is refused.

#include "engine/assets/detail/Png.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> png(data, size);
    std::string error;
    const auto header = Engine::Detail::ReadPngSize(png, error);
    if (!header) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    error.clear();
    if (const auto pixels = Engine::Detail::DecodePngRgba(png, header->width, header->height, error)) {
        if (pixels->size() != std::size_t{header->width} * header->height * 4) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    if (Engine::Detail::DecodePngRgba(png, header->width + 1, header->height, error)) __builtin_trap();
    return 0;
}
