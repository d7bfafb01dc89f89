#pragma once
// The size of the screen the interface is drawn on, in pixels: 1334 × 750
// until the host (or a test) sets the resolution. Process-wide, reset between
// tests. Main thread only.

namespace Engine {

class Screen final {
public:
    Screen() = delete;

    static int width();
    static int height();
    static bool fullScreen();
    // The preferred refresh rate last asked for; 0 means the display's own.
    static int preferredRefreshRate();

    // Sizes below 1 pixel are taken as 1.
    static void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate = 0);

    static constexpr int kDefaultWidth = 1334;
    static constexpr int kDefaultHeight = 750;
};

} // namespace Engine
