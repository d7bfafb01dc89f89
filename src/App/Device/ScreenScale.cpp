/*
 * Computes one scale factor on start and applies it to both dimensions, capped at 1 so that a
 * screen is never enlarged.
 */
#include "src/App/Device/ScreenScale.h"

#include "engine/ui/Screen.h"

#include <algorithm>

void ScreenScale::Start() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (height <= 0) return;
    // A 1536 by 2048 screen scales by 0.5 to 768 by 1024.
    const float scale = std::min(static_cast<float>(maxHeight) / static_cast<float>(height), 1.0f);
    const int newHeight = static_cast<int>(scale * static_cast<float>(height));
    if (newHeight != height) {
        Engine::Screen::SetResolution(static_cast<int>(scale * static_cast<float>(width)), newHeight, true, 15);
    }
}
