#pragma once
// Screenshots: the screen's pixels written as PNG files (8-bit RGBA, straight
// alpha, rows from the top, as the framebuffer holds them). A file is written
// as a whole or not at all: the bytes go to a temporary file beside it, which
// is then renamed over it (Files::WriteAllBytes), so an old screenshot of that
// name stays whole until the new one is complete. A failure to write is
// logged with its reason, never thrown. Main thread only.

#include <string>

namespace Engine {

class Framebuffer;

class ScreenCapture final {
public:
    ScreenCapture() = delete;

    // Asks for a frame (Renderer::RequestFrame: at the end of the current
    // frame with a live runtime, at once without one) and writes the first
    // frame drawn from now on to `path`, once, as it stands when it is
    // complete. The path is taken as given (relative to the working folder
    // unless absolute); its folder must exist.
    static void CaptureScreenshot(const std::string& path);

    // Writes `frame` to `path` as a PNG now. False, after logging why, when it
    // could not be encoded or written.
    static bool WritePng(const Framebuffer& frame, const std::string& path);
};

} // namespace Engine
