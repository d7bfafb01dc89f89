#pragma once
// The picture a frame is drawn into: width × height pixels of RGBA, 8 bits a
// channel, straight (not premultiplied) alpha, rows from the top of the
// screen. So a PNG writes it row by row as it stands; screen points (origin
// lower left, y up) are found at row height − 1 − y. Main thread only.

#include "engine/ui/Color.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace Engine {

class Framebuffer final {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { Resize(width, height); }

    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }
    std::size_t stride() const noexcept { return static_cast<std::size_t>(m_width) * 4; }

    // Sizes below 1 are taken as 1; the pixels are cleared to transparent black.
    void Resize(int width, int height) {
        m_width = std::max(width, 1);
        m_height = std::max(height, 1);
        m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0);
    }

    // Row `y` from the top.
    std::uint8_t* Row(int y) noexcept {
        assert(y >= 0 && y < m_height);
        return m_pixels.data() + static_cast<std::size_t>(y) * stride();
    }
    const std::uint8_t* Row(int y) const noexcept {
        assert(y >= 0 && y < m_height);
        return m_pixels.data() + static_cast<std::size_t>(y) * stride();
    }
    std::span<std::uint8_t> pixels() noexcept { return m_pixels; }
    std::span<const std::uint8_t> pixels() const noexcept { return m_pixels; }

    void Clear(Color color) {
        const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        // The first row pixel by pixel, the others copied from it.
        std::uint8_t* first = m_pixels.data();
        for (std::size_t i = 0; i < stride(); i += 4) {
            std::memcpy(first + i, rgba, 4);
        }
        for (int y = 1; y < m_height; ++y) {
            std::memcpy(first + static_cast<std::size_t>(y) * stride(), first, stride());
        }
    }

    // A colour channel as a byte: clamped to 0..1, rounded to the nearest.
    static std::uint8_t ToByte(float channel) noexcept {
        return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace Engine
