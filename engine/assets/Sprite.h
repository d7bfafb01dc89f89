#pragma once
// A named rectangle of a texture: one picture of a packed texture (an atlas)
// or the whole of a single picture, with what places and stretches it:
//   pivot          the point it is placed by, in pixels from the lower-left
//                  corner of its rectangle (its centre by default); it may lie
//                  outside the rectangle;
//   pixelsPerUnit  pixels per world unit (100 by default);
//   border         the widths of its left, bottom, right and top edges in
//                  pixels, kept unstretched when an image slices it (none by
//                  default). A border wider than the sprite is kept as given;
//                  the image that slices it shrinks it to fit.
// Header-only (see Asset.h).

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Vector.h"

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

// Edge widths in pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool IsEmpty() const noexcept { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

class Sprite final : public Asset {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // `rect` lies inside the texture and is not empty; the pivot is its centre.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, SpriteRect rect)
        : Sprite(std::move(name), std::move(texture), rect,
                 Vector2{static_cast<float>(rect.width) * 0.5f, static_cast<float>(rect.height) * 0.5f}) {}
    // `pixelsPerUnit` is above zero; the border's widths are not negative.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, SpriteRect rect, Vector2 pivot,
           float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {})
        : Asset(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot),
          m_pixelsPerUnit(pixelsPerUnit), m_border(border) {
        assert(m_texture);
        assert(rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0);
        assert(rect.x + rect.width <= m_texture->width() && rect.y + rect.height <= m_texture->height());
        assert(pixelsPerUnit > 0.0f);
        assert(border.left >= 0.0f && border.bottom >= 0.0f && border.right >= 0.0f && border.top >= 0.0f);
    }

    // The texture it is cut from, shared by all sprites of that texture.
    const std::shared_ptr<Texture2D>& texture() const noexcept { return m_texture; }
    const SpriteRect& rect() const noexcept { return m_rect; }
    // The native size, in pixels.
    int width() const noexcept { return m_rect.width; }
    int height() const noexcept { return m_rect.height; }
    Vector2 pivot() const noexcept { return m_pivot; }
    float pixelsPerUnit() const noexcept { return m_pixelsPerUnit; }
    const SpriteBorder& border() const noexcept { return m_border; }

    // Texture coordinates of its rectangle, fractions of the texture with
    // (0, 0) at the texture's lower-left corner: the lower-left and the
    // upper-right corner.
    Vector2 uvMin() const noexcept {
        return {static_cast<float>(m_rect.x) / static_cast<float>(m_texture->width()),
                1.0f - static_cast<float>(m_rect.y + m_rect.height) / static_cast<float>(m_texture->height())};
    }
    Vector2 uvMax() const noexcept {
        return {static_cast<float>(m_rect.x + m_rect.width) / static_cast<float>(m_texture->width()),
                1.0f - static_cast<float>(m_rect.y) / static_cast<float>(m_texture->height())};
    }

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
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    SpriteBorder m_border;
};

} // namespace Engine
