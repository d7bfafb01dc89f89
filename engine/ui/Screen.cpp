/*
 * Keeps the screen's size, full-screen flag and refresh rate in one process-wide record, which the
 * getters read and SetResolution overwrites as a whole.
 */
#include "engine/ui/Screen.h"

#include "engine/base/ProcessState.h"

#include <algorithm>

namespace Engine {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool fullScreen = true;
    int refreshRate = 0;
};

ProcessGlobal<ScreenState> s_screen{"Screen"};

} // namespace

int Screen::width() { return s_screen.Get().width; }
int Screen::height() { return s_screen.Get().height; }
bool Screen::fullScreen() { return s_screen.Get().fullScreen; }
int Screen::preferredRefreshRate() { return s_screen.Get().refreshRate; }

void Screen::SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate) {
    ScreenState& state = s_screen.Get();
    // SetResolution(0, -5, true) stores 1 × 1, so neither size can be a zero divisor.
    state.width = std::max(width, 1);
    state.height = std::max(height, 1);
    state.fullScreen = fullScreen;
    state.refreshRate = std::max(preferredRefreshRate, 0);
}

} // namespace Engine
