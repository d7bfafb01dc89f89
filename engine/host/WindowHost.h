#pragma once
// Window mode: a desktop window through SDL2 that shows the frames and feeds
// the input. Headless runs never make one, and SDL is initialised only when a
// window is opened.
//
// In the executable (which links engine_host):
//
//   auto opened = Engine::WindowHost::Open();          // after the runtime is made
//   if (!opened.host) {
//       std::fprintf(stderr, "quarn: %s\n", opened.error.c_str());
//       return 1;
//   }
//   Engine::WindowRunOptions run;
//   run.framesPerSecond = options.fps;
//   run.frameLimit = options.frames;                    // optional
//   run.stopRequested = [] { return g_stopRequested.load(); };
//   return opened.host->Run(*runtime, run);             // 0 once the window is closed
//
// The window has the screen's size (Screen) and is titled "quarn". Each frame
// the host turns the window's events into its InputSource, which Run installs
// with Input::SetSource (unless it is the source already):
// - the left mouse button is finger 0 (pressed, moved while held, released;
//   finger 0 is also the primary pointer); the window losing the focus while
//   it is held cancels the touch;
// - Escape (and a keyboard's back key) as the back key, and Backspace, Tab,
//   Return (either), Space, Delete, the arrows, Home and End go down and up
//   (the keyboard's own repeats are dropped);
// - typed text (SDL text input is on while the window is open) and the wheel;
// - a change of the window's size sets the screen's resolution to it;
// - the window losing the focus or being minimised pauses the application
//   (Application::NotifyPause(true)), and it resumes (NotifyPause(false)) once
//   the window has the focus again and is no longer minimised;
// - closing the window (or SDL_QUIT) ends the run.
// SDL's mouse positions count from the top-left corner; the engine's screen
// points from the lower-left (y up): pixel row r from the top is y = height − 1 − r.
//
// After the frame's Tick, Run draws a frame (Renderer::RenderFrame) and
// copies it to the window's surface, scaled when the sizes differ.
//
// One window at a time; main thread only.

#include "engine/core/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Engine {

class Framebuffer;
class InputSource;
class Runtime;

struct WindowRunOptions {
    // Frames a second to aim for; finite and above 0.
    double framesPerSecond = 60.0;
    // Stop after this many frames of this run.
    std::optional<std::int64_t> frameLimit;
    // Asked after each frame; true stops the run (a signal, a time limit).
    std::function<bool()> stopRequested;
    // Waits `seconds` (above 0) until the next frame is due; null sleeps the
    // thread. The run reads the time from the runtime's clock, so a test
    // passes a wait that advances its manual clock.
    std::function<void(double seconds)> wait;
};

class WindowHost final {
public:
    struct OpenResult {
        std::unique_ptr<WindowHost> host; // null when it could not be opened
        std::string error;                // why not
    };

    // Initialises SDL's video and opens the window. Fails, touching no SDL
    // state, when there is no display (neither DISPLAY nor WAYLAND_DISPLAY is
    // set) and no video driver is chosen through SDL_VIDEODRIVER ("dummy"
    // runs without a display), or when another window host is open; any SDL
    // failure gives SDL_GetError().
    static OpenResult Open();

    // Closes the window and shuts SDL's video down.
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Where the window's input goes.
    const std::shared_ptr<InputSource>& inputSource() const noexcept { return m_source; }

    // Moves the pending window events into the input source; false once the
    // window was closed (then and ever after).
    bool PumpEvents();
    bool closeRequested() const noexcept { return m_closeRequested; }

    // Shows `frame` in the window (rows from the top, RGBA). False, with the
    // reason in lastError(), when SDL fails.
    bool Present(const Framebuffer& frame);
    // Draws a frame with the renderer and presents it.
    bool PresentFrame();
    const std::string& lastError() const noexcept { return m_lastError; }

    // Runs frames until the window is closed, the frame limit is reached or a
    // stop is asked for: events, Tick, present, wait. Returns 0 then, or 1
    // when a frame could not be presented (the reason logged). Throws
    // ArgumentOutOfRangeException for a frame rate that is not finite and
    // above 0.
    int Run(Runtime& runtime, const WindowRunOptions& options);

    // The window's size in pixels, as of the last events pumped.
    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }
    SDL_Window* window() const noexcept { return m_window; }

private:
    WindowHost(SDL_Window* window, int width, int height);
    void Handle(const SDL_Event& event);
    void Resized(int width, int height);
    // Tells the application whether it is in the background now.
    void TellPause() const;

    SDL_Window* m_window;
    std::shared_ptr<InputSource> m_source;
    int m_width;
    int m_height;
    bool m_mouseDown = false;
    Vector2 m_mousePosition{}; // where finger 0 was last put
    bool m_closeRequested = false;
    // A window opens in front, with the focus.
    bool m_focused = true;
    bool m_minimised = false;
    std::string m_lastError;
};

} // namespace Engine
