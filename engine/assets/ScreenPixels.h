#pragma once
// The screen's pixels as the renderer last drew them, for what reads the
// screen (Texture2D::ReadPixels): while a frame is drawn, what is drawn so
// far; after it, the whole frame. The renderer publishes its framebuffer
// here (pixels stay owned by the renderer and valid until it publishes
// again); before the first frame nothing is published.
//
// RGBA, 8 bits a channel, rows from the top of the screen. Process-wide, reset
// between tests. Main thread only.

#include <cstdint>

namespace Engine {

struct ScreenPixelView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;

    bool empty() const noexcept { return pixels == nullptr || width <= 0 || height <= 0; }
};

class ScreenPixels final {
public:
    ScreenPixels() = delete;

    static void Publish(ScreenPixelView view);
    static ScreenPixelView Current();
};

} // namespace Engine
