#pragma once
// A picture to draw with: RGBA pixels, 8 bits per channel, rows from the top.
// Textures come decoded from bundles, or are made empty in a given size and
// filled from the screen (ReadPixels, then Apply), as a capture of what a
// camera drew. Main thread only.

#include "engine/assets/Asset.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The layouts a texture is made in. Both hold 32 bits a pixel, and the engine
// stores both in its own byte order, R, G, B, A, whatever the format is called:
// ARGB32 names the layout the phone platforms kept alpha first in; pixels()
// always hands out R, G, B, A.
enum class TextureFormat { RGBA32, ARGB32 };

// A rectangle of whole pixels: its lower-left corner (x, y), with y growing
// upwards, and its size. An empty or negative size covers nothing.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Texture2D final : public Asset {
public:
    // `rgba` holds exactly width * height * 4 bytes.
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
        : Asset(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(rgba)) {
        assert(width > 0 && height > 0);
        assert(m_pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }

    // An unnamed texture of that size, transparent black. The renderer samples
    // the full-size picture only (bilinear), so no smaller levels are made,
    // whatever `mipChain` asks for.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }
    TextureFormat format() const noexcept { return m_format; }

    // What drawing samples: row after row from the top, 4 bytes (R, G, B, A)
    // per pixel; empty once the texture is destroyed. The size stays readable
    // after that. The vector's storage stays in place for the texture's life,
    // Apply included.
    const std::vector<std::uint8_t>& pixels() const noexcept { return m_pixels; }

    // Copies the screen's pixels in `source` (screen pixels, origin at the
    // lower-left corner, y up) from what the renderer last published
    // (ScreenPixels) into this texture, the source's lower-left corner going to
    // the texture's pixel (destX, destY), likewise counted from the lower left.
    // What falls outside the screen or outside the texture is skipped. The
    // pixels go into a pending copy of the texture: drawing goes on sampling
    // the old picture until Apply. With nothing published yet it logs an error
    // and reads nothing; a destroyed texture ignores it.
    void ReadPixels(PixelRect source, int destX, int destY);

    // Makes what ReadPixels read the picture that drawing samples, and counts
    // one update. Without a pending read, and on a destroyed texture, it does
    // nothing.
    void Apply();

    // How many times Apply has changed the picture: a cache of something made
    // from the pixels is stale when this differs from what it was made at.
    std::uint64_t updateCount() const noexcept { return m_updateCount; }

private:
    void OnDestroy() override {
        std::vector<std::uint8_t>().swap(m_pixels);
        std::vector<std::uint8_t>().swap(m_pending);
    }

    int m_width;
    int m_height;
    TextureFormat m_format = TextureFormat::RGBA32;
    std::vector<std::uint8_t> m_pixels;
    // Written by ReadPixels, empty while no read is pending.
    std::vector<std::uint8_t> m_pending;
    std::uint64_t m_updateCount = 0;
};

} // namespace Engine
