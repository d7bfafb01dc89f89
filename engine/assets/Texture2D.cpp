#include "engine/assets/Texture2D.h"

#include "engine/assets/ScreenPixels.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

// A half-open range [begin, end) of pixels along one axis, in 64 bits so that
// no sum of an outside rectangle's numbers can overflow.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

// The source pixels along one axis that lie on the screen (0 .. screenSize)
// and land on the texture (0 .. textureSize) when `sourceStart` goes to `dest`.
Span Clip(int sourceStart, int sourceSize, int screenSize, int dest, int textureSize) {
    const std::int64_t start = sourceStart;
    // Texture position of a source pixel s: dest + (s - start).
    const std::int64_t shift = std::int64_t{dest} - start;
    const std::int64_t begin = std::max({start, std::int64_t{0}, -shift});
    const std::int64_t end =
        std::min({start + std::max(sourceSize, 0), std::int64_t{screenSize}, std::int64_t{textureSize} - shift});
    return {begin, end};
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain*/)
    : Asset(std::string()), m_width(width), m_height(height), m_format(format) {
    assert(width > 0 && height > 0);
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void Texture2D::ReadPixels(PixelRect source, int destX, int destY) {
    if (IsDestroyed()) {
        return;
    }
    const ScreenPixelView screen = ScreenPixels::Current();
    if (screen.empty()) {
        Log::Error("Texture2D.ReadPixels: there are no screen pixels to read, since no frame has been drawn yet.");
        return;
    }
    const Span xs = Clip(source.x, source.width, screen.width, destX, m_width);
    const Span ys = Clip(source.y, source.height, screen.height, destY, m_height);
    if (xs.begin >= xs.end || ys.begin >= ys.end) {
        return;
    }
    if (m_pending.empty()) {
        m_pending = m_pixels;
    }
    const std::size_t screenStride = static_cast<std::size_t>(screen.width) * 4;
    const std::size_t textureStride = static_cast<std::size_t>(m_width) * 4;
    const std::size_t bytes = static_cast<std::size_t>(xs.end - xs.begin) * 4;
    const std::int64_t textureX = destX + (xs.begin - source.x);
    for (std::int64_t y = ys.begin; y < ys.end; ++y) {
        // Both are stored from the top: screen row y (from the bottom) is
        // stored row height - 1 - y, and so is the texture's.
        const std::int64_t textureY = destY + (y - source.y);
        const std::uint8_t* from = screen.pixels + static_cast<std::size_t>(screen.height - 1 - y) * screenStride +
                                   static_cast<std::size_t>(xs.begin) * 4;
        std::uint8_t* to = m_pending.data() + static_cast<std::size_t>(m_height - 1 - textureY) * textureStride +
                           static_cast<std::size_t>(textureX) * 4;
        std::memcpy(to, from, bytes);
    }
}

void Texture2D::Apply() {
    if (IsDestroyed() || m_pending.empty()) {
        return;
    }
    // Copied rather than swapped, so that the sampled storage stays where it is.
    std::copy(m_pending.begin(), m_pending.end(), m_pixels.begin());
    std::vector<std::uint8_t>().swap(m_pending);
    ++m_updateCount;
}

} // namespace Engine
