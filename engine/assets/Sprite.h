#pragma once
// A named rectangle of a texture: one picture of a packed texture (an atlas)
// or the whole of a single picture. Header-only (see Asset.h).

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// In pixels of the texture, origin at its top-left corner.
struct SpriteRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

class Sprite final : public Asset {
public:
    // `rect` lies inside the texture and is not empty.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, SpriteRect rect)
        : Asset(std::move(name)), m_texture(std::move(texture)), m_rect(rect) {
        assert(m_texture);
        assert(rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0);
        assert(rect.x + rect.width <= m_texture->width() && rect.y + rect.height <= m_texture->height());
    }

    // The texture it is cut from, shared by all sprites of that texture.
    const std::shared_ptr<Texture2D>& texture() const noexcept { return m_texture; }
    const SpriteRect& rect() const noexcept { return m_rect; }
    // The native size, in pixels.
    int width() const noexcept { return m_rect.width; }
    int height() const noexcept { return m_rect.height; }

    // Its own pixels, copied out of the texture: width * height * 4 bytes of
    // RGBA, rows from the top. Empty when the sprite or its texture has been
    // destroyed.
    std::vector<std::uint8_t> CopyPixels() const {
        std::vector<std::uint8_t> out;
        const auto& source = m_texture->pixels();
        if (IsDestroyed() || source.empty()) {
            return out;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(m_rect.width) * 4;
        const std::size_t stride = static_cast<std::size_t>(m_texture->width()) * 4;
        out.reserve(rowBytes * static_cast<std::size_t>(m_rect.height));
        for (int row = 0; row < m_rect.height; ++row) {
            const std::size_t start =
                static_cast<std::size_t>(m_rect.y + row) * stride + static_cast<std::size_t>(m_rect.x) * 4;
            out.insert(out.end(), source.begin() + static_cast<std::ptrdiff_t>(start),
                       source.begin() + static_cast<std::ptrdiff_t>(start + rowBytes));
        }
        return out;
    }

private:
    std::shared_ptr<Texture2D> m_texture;
    SpriteRect m_rect;
};

} // namespace Engine
