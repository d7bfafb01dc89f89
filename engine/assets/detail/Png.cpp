/*
 * Reads a PNG's size, decodes it to RGBA bytes and encodes such bytes again, all in memory through
 * libpng. Both reading functions open the data with a PngReader, whose destructor releases
 * libpng's state on each return. Encoding fills its own png_image and frees it by hand straight
 * after the write. Failures come back as an empty optional with the reason in `error`.
 */
#include "engine/assets/detail/Png.h"

#include "engine/assets/BundleFormat.h"

#include <png.h>

#include <cstring>

namespace Engine::Detail {

namespace {

// Frees what libpng holds on every way out.
class PngReader {
public:
    // libpng expects a cleared structure with the version set before the first call on it.
    PngReader() {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&m_image); }
    // A copy would share libpng's internal pointer, and both destructors would free it.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the header only. libpng goes on reading from the same memory when the pixels are
    // decoded, so `png` must stay alive until then.
    bool Begin(std::span<const std::uint8_t> png, std::string& error) {
        if (png.empty()) {
            error = "the PNG data is empty";
            return false;
        }
        if (!png_image_begin_read_from_memory(&m_image, png.data(), png.size())) {
            error = Message("not a readable PNG");
            return false;
        }
        return true;
    }

    std::string Message(const char* fallback) const {
        return m_image.message[0] != '\0' ? std::string("PNG: ") + m_image.message : std::string(fallback);
    }

    png_image& image() { return m_image; }

private:
    png_image m_image;
};

} // namespace

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> png, std::string& error) {
    PngReader reader;
    if (!reader.Begin(png, error)) {
        return std::nullopt;
    }
    return PngSize{reader.image().width, reader.image().height};
}

std::optional<std::vector<std::uint8_t>> DecodePngRgba(std::span<const std::uint8_t> png, std::uint32_t expectedWidth,
                                                       std::uint32_t expectedHeight, std::string& error) {
    PngReader reader;
    if (!reader.Begin(png, error)) {
        return std::nullopt;
    }
    png_image& image = reader.image();
    // Both this check and the limits below come before the pixel buffer is allocated, so a
    // header's claim alone cannot make it large.
    if (image.width != expectedWidth || image.height != expectedHeight) {
        error = "the PNG is " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", the entry says " +
                std::to_string(expectedWidth) + "x" + std::to_string(expectedHeight);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > BundleFormat::kMaxImageSide ||
        image.height > BundleFormat::kMaxImageSide ||
        std::uint64_t{image.width} * image.height > BundleFormat::kMaxImagePixels) {
        error = "the PNG is larger than an image may be";
        return std::nullopt;
    }
    // Set between begin and finish, this makes libpng convert whatever colour type the file has to
    // four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width) * image.height * 4);
    // A row stride of 0 means rows packed without gaps. No background colour is passed, because
    // alpha is kept.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = reader.Message("the PNG data is damaged");
        return std::nullopt;
    }
    return pixels;
}

std::optional<std::vector<std::uint8_t>> EncodePngRgba(std::uint32_t width, std::uint32_t height,
                                                       std::span<const std::uint8_t> rgba, std::string& error) {
    if (width == 0 || height == 0) {
        error = "an empty picture cannot be written as a PNG";
        return std::nullopt;
    }
    const std::uint64_t pixelCount = std::uint64_t{width} * height; // cannot overflow: both are 32 bits
    // The first comparison keeps the multiplication from wrapping: a side of 2^31 each way gives
    // 2^62 pixels, and times 4 that would be 0 in 64 bits and match an empty span.
    if (pixelCount > rgba.size() / 4 || rgba.size() != pixelCount * 4) {
        error = "the pixels do not fill a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // Written once into a buffer of the largest size the data can take, then
    // cut to what was written (asking for the exact size first would compress
    // twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> png(size);
    // `size` goes in as the buffer's capacity and comes out as the bytes written, which the resize
    // below relies on.
    const int written = png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (!written) {
        error = !message.empty() ? "PNG: " + message : std::string("the PNG could not be written");
        return std::nullopt;
    }
    png.resize(size);
    return png;
}

} // namespace Engine::Detail
