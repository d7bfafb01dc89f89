#pragma once
// A decoded image: RGBA pixels, 8 bits per channel, rows from the top.
// Header-only (see Asset.h).

#include "engine/assets/Asset.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Texture2D final : public Asset {
public:
    // `rgba` holds exactly width * height * 4 bytes.
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
        : Asset(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(rgba)) {
        assert(width > 0 && height > 0);
        assert(m_pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }

    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }

    // Row after row from the top, 4 bytes (R, G, B, A) per pixel; empty once
    // the texture is destroyed. The size stays readable after that.
    const std::vector<std::uint8_t>& pixels() const noexcept { return m_pixels; }

private:
    void OnDestroy() override { std::vector<std::uint8_t>().swap(m_pixels); }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace Engine
