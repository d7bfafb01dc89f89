#pragma once
// Toasts: short texts the platform shows over the screen for a moment without
// taking input, one after another.
//
// Show logs the text and records it (History); OverlayCanvas asks Showing for
// the text to draw on each frame the renderer draws, each toast standing for
// kToastSeconds from when the one before it went (or from its own Show when
// none was showing). Times are the runtime's real time since start-up
// (Time::RealtimeSinceStartup), 0 without a runtime.
//
// Process-wide state (reset between tests), main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Toast final {
public:
    // A short toast's time on screen.
    static constexpr double kToastSeconds = 2.0;

    Toast() = delete;

    static void Show(std::string_view text);
    // Every text shown in the run, oldest first.
    static const std::vector<std::string>& History();
    // The toast on screen at `realTime`, if any; those that have gone are
    // forgotten.
    static std::optional<std::string> Showing(double realTime);
};

} // namespace Engine
