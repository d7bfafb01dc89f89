/*
 * Shows the engine's frames in one SDL window and turns that window's events into engine input.
 * Open starts SDL's video and builds the host, and the destructor undoes both. Run repeats a fixed
 * order: PumpEvents hands SDL's events to Handle, which queues input in m_source; the runtime's
 * Tick reads that queue through Input's frame-start hook; PresentFrame then draws and copies the
 * picture to the window. Events therefore have to be pumped before Tick to count for the same
 * frame.
 */
#include "engine/host/WindowHost.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/services/Application.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

namespace Engine {

namespace {

// Whether a window host is open: SDL's event queue is one for the process.
bool s_windowOpen = false;

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Only keys listed here become key events; others give nullopt and are ignored by Handle, and
// letters arrive as typed text instead. Both Enter keys share one KeyCode, so while one is held
// Input takes the other's press as a repeat, and the first release ends the key.
std::optional<KeyCode> ToKeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    default:
        return std::nullopt;
    }
}

// The default wait of Run; duration<double> keeps fractions of a second, such as 0.0117.
void SleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

} // namespace

WindowHost::OpenResult WindowHost::Open() {
    if (s_windowOpen) {
        return {nullptr, "a window is already open"};
    }
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        return {nullptr, "window mode needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set "
                         "(SDL_VIDEODRIVER=dummy runs it without one)"};
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return {nullptr, std::string("could not start SDL's video: ") + SDL_GetError()};
    }
    SDL_Window* window = SDL_CreateWindow("quarn", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Screen::width(),
                                          Screen::height(), SDL_WINDOW_RESIZABLE);
    if (!window) {
        // Copied before the shutdown below, which could replace SDL's error text.
        std::string error = std::string("could not open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, std::move(error)};
    }
    SDL_StartTextInput();
    // The window manager may have given another size than asked for: the
    // window's own size is the screen's.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    s_windowOpen = true;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WindowHost> host(new WindowHost(window, width, height));
    // The constructor only stores the size; this call also passes it to Screen and raises a zero
    // size to 1.
    host->Resized(width, height);
    return {std::move(host), {}};
}

WindowHost::WindowHost(SDL_Window* window, int width, int height)
    : m_window(window), m_source(std::make_shared<InputSource>()), m_width(width), m_height(height) {}

// The window goes before the video subsystem it belongs to, and clearing the flag lets Open
// succeed again. The input source is shared, so Input may go on holding it after the host is gone.
WindowHost::~WindowHost() {
    SDL_StopTextInput();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s_windowOpen = false;
}

// Stops at the first close request, leaving later events in SDL's queue. The flag is never reset,
// so further calls return false without polling.
bool WindowHost::PumpEvents() {
    SDL_Event event;
    while (!m_closeRequested && SDL_PollEvent(&event)) {
        Handle(event);
    }
    return !m_closeRequested;
}

void WindowHost::Handle(const SDL_Event& event) {
    // Flips y with the height known at this moment: in a window 600 high, SDL's row 0 becomes 599
    // and row 599 becomes 0. A size change handled earlier in the queue already counts for the
    // mouse events after it.
    const auto toScreen = [this](int x, int y) {
        return Vector2{static_cast<float>(x), static_cast<float>(m_height - 1 - y)};
    };
    switch (event.type) {
    case SDL_QUIT:
        m_closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_closeRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button's release may never come to this window.
            if (m_mouseDown) {
                // Once this is cleared, a late motion or button-up of the same press is ignored by
                // the cases below, so Input gets no event for a finger that is no longer down.
                m_mouseDown = false;
                m_source->Cancel(0);
            }
            m_focused = false;
            TellPause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true;
            TellPause();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            TellPause();
            break;
        // A minimised window can come back maximised, so both events end the minimised state.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimised = false;
            TellPause();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            m_mouseDown = true;
            m_mousePosition = toScreen(event.button.x, event.button.y);
            m_source->Press(0, m_mousePosition);
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion without the button is not passed on, since Input would drop it as a move of a
        // finger that is not down.
        if (m_mouseDown) {
            m_mousePosition = toScreen(event.motion.x, event.motion.y);
            m_source->Move(0, m_mousePosition);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            // Lifted somewhere the motion events did not tell of.
            if (const Vector2 at = toScreen(event.button.x, event.button.y); at != m_mousePosition) {
                // Release carries no position, so the final one has to go ahead of it as a move.
                // Input then shows Moved in one frame and Ended in the next, at the right place.
                m_source->Move(0, at);
            }
            m_source->Release(0);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat == 0) {
            if (const auto key = ToKeyCode(event.key.keysym.sym)) {
                if (event.type == SDL_KEYDOWN) {
                    m_source->KeyDown(*key);
                } else {
                    m_source->KeyUp(*key);
                }
            }
        }
        break;
    case SDL_TEXTINPUT:
        m_source->TypeText(event.text.text);
        break;
    case SDL_MOUSEWHEEL: {
        // SDL reports flipped (natural) scrolling with the signs reversed; multiplying by -1 turns
        // them back. The precise values keep the fractions of smooth wheels and pads.
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        m_source->Scroll(Vector2{event.wheel.preciseX * sign, event.wheel.preciseY * sign});
        break;
    }
    default:
        break;
    }
}

// Works from both flags rather than from the event, so their order does not matter: a window that
// is restored but still lacks the focus gives false || true and stays paused. The same value may
// be sent twice in a row.
void WindowHost::TellPause() const { Application::NotifyPause(m_minimised || !m_focused); }

// Sizes below 1 are raised to 1, so Screen never gets an empty resolution from here. Full screen
// mode and refresh rate are passed back as they stand.
void WindowHost::Resized(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    Screen::SetResolution(m_width, m_height, Screen::fullScreen(), Screen::preferredRefreshRate());
}

bool WindowHost::Present(const Framebuffer& frame) {
    if (frame.width() < 1 || frame.height() < 1) {
        m_lastError = "the frame has no pixels";
        return false;
    }
    // Fetched anew for each frame, because SDL invalidates the window's surface when the window is
    // resized.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) {
        m_lastError = std::string("could not get the window's surface: ") + SDL_GetError();
        return false;
    }
    // The blit only reads the frame's pixels.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.pixels().data()),
                                                             frame.width(), frame.height(), 32,
                                                             static_cast<int>(frame.stride()), SDL_PIXELFORMAT_RGBA32);
    if (!source) {
        m_lastError = std::string("could not wrap the frame: ") + SDL_GetError();
        return false;
    }
    // Copies the pixels as they are. With blending, a frame's alpha would mix it with what the
    // window showed before.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool sameSize = frame.width() == target->w && frame.height() == target->h;
    const int blitted =
        sameSize ? SDL_BlitSurface(source, nullptr, target, nullptr) : SDL_BlitScaled(source, nullptr, target, nullptr);
    // Frees only the wrapper; the pixels still belong to the frame.
    SDL_FreeSurface(source);
    if (blitted != 0 || SDL_UpdateWindowSurface(m_window) != 0) {
        m_lastError = std::string("could not show the frame: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool WindowHost::PresentFrame() { return Present(Renderer::RenderFrame()); }

int WindowHost::Run(Runtime& runtime, const WindowRunOptions& options) {
    // Checked before anything changes, and needed for the division below: a rate of 0 would give
    // an endless interval.
    if (!std::isfinite(options.framesPerSecond) || options.framesPerSecond <= 0.0) {
        throw ArgumentOutOfRangeException("the frame rate must be finite and above 0");
    }
    // SetSource clears touches and held keys, so a source that is already installed is left alone.
    if (Input::Source() != m_source) {
        Input::SetSource(m_source);
    }
    const std::function<void(double)> wait = options.wait ? options.wait : SleepFor;
    const double interval = 1.0 / options.framesPerSecond;
    IClock& clock = runtime.Clock();
    double nextFrame = clock.Now();
    std::int64_t frames = 0;
    // The limit is tested before the events are pumped, so a limit of 0 returns 0 without running
    // a frame or taking events.
    while (!(options.frameLimit && frames >= *options.frameLimit) && PumpEvents()) {
        runtime.Tick();
        if (!PresentFrame()) {
            Log::ErrorFormat("window: {0}", m_lastError);
            return 1;
        }
        ++frames;
        // Tested again here so that the last frame is not followed by a pointless wait.
        if ((options.frameLimit && frames >= *options.frameLimit) ||
            (options.stopRequested && options.stopRequested())) {
            break;
        }
        // Due times advance by the interval, not from the end of the wait, so small oversleeps do
        // not add up. At 60 frames a second, a frame due at 10.000 that is done by 10.005 waits
        // about 0.0117 s; one done at 10.050 waits not at all, and the schedule restarts from
        // 10.050.
        nextFrame += interval;
        const double now = clock.Now();
        if (nextFrame > now) {
            wait(nextFrame - now);
        } else {
            nextFrame = now; // fell behind: no burst of frames to catch up
        }
    }
    return 0;
}

} // namespace Engine
