/*
 * Drives a WindowHost through SDL's event queue and checks what comes out on the engine's side:
 * touches, keys, text, screen size, pixels and the end of a run. EnvironmentTest looks after the
 * environment and SDL's shutdown, and its own tests cover opening a window; WindowHostTest adds an
 * open host, a manual clock and a runtime whose Input reads the host's source. Pushed events reach
 * Input only once the host has pumped them and the runtime has ticked, which Frame does once and
 * Run does in a loop. Time moves only through clock.Advance, so the waits Run asks for can be
 * checked exactly.
 */
#include "engine/host/WindowHost.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/render/Framebuffer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// Puts the variables that choose SDL's video back as they were, and SDL too.
class EnvironmentTest : public ::testing::Test {
protected:
    EnvironmentTest() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate getenv's pointer; nullopt
            // keeps an unset variable apart from one set to an empty string.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // As the base destructor this runs after WindowHostTest has given up its host, so SDL_Quit
    // finds no window still owned.
    ~EnvironmentTest() override {
        SDL_Quit();
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

    // These are string literals, which is why m_saved can keep bare pointers to the names.
    static constexpr std::array<const char*, 3> kNames{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(EnvironmentTest, OpeningWithoutADisplayOrADriverFailsWithAMessage) {
    for (const char* name : kNames) {
        unsetenv(name);
    }
    const auto opened = WindowHost::Open();
    EXPECT_EQ(opened.host, nullptr);
    EXPECT_NE(opened.error.find("needs a display"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << opened.error;
    // With the full mask the result is 0 only if no subsystem is up, so the failed open leaves
    // nothing of SDL running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0U);
}

TEST_F(EnvironmentTest, SdlFailuresCarrySdlsMessage) {
    // Naming a driver gets past the check for a display, so the failure now comes from SDL itself
    // and its text must follow the host's prefix.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const auto opened = WindowHost::Open();
    EXPECT_EQ(opened.host, nullptr);
    EXPECT_NE(opened.error.find("could not start SDL's video: "), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("no-such-driver"), std::string::npos) << opened.error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
}

TEST_F(EnvironmentTest, OneWindowAtATime) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Screen::SetResolution(64, 48, true);
    auto first = WindowHost::Open();
    ASSERT_NE(first.host, nullptr) << first.error;
    int width = 0;
    int height = 0;
    // The window takes its size from the resolution set on Screen before Open.
    SDL_GetWindowSize(first.host->window(), &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_STREQ(SDL_GetWindowTitle(first.host->window()), "quarn");

    // The refusal must leave the first window alone; it lasts as long as the first host lives.
    const auto second = WindowHost::Open();
    EXPECT_EQ(second.host, nullptr);
    EXPECT_EQ(second.error, "a window is already open");

    // Destroying the host shuts SDL's video down and frees the one place, so the next Open
    // succeeds. That last host is a temporary and closes at the end of its statement.
    first.host.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
    EXPECT_NE(WindowHost::Open().host, nullptr);
}

// A 64 × 64 window under SDL's dummy driver, its input read by a runtime on a
// manual clock.
class WindowHostTest : public EnvironmentTest {
protected:
    // `clock` is declared before m_runtime, so it is built before the runtime that uses it and
    // destroyed after it.
    WindowHostTest() : m_runtime(clock) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::SetResolution(64, 64, true);
        auto opened = WindowHost::Open();
        host = std::move(opened.host);
        if (!host) {
            throw std::runtime_error(opened.error);
        }
        // Setting a source needs a live runtime, which the member initialiser has already made.
        Input::SetSource(host->inputSource());
    }
    ~WindowHostTest() override {
        // Input lets go of the host's source first, while both the host and the runtime still
        // exist.
        Input::SetSource(nullptr);
        host.reset();
    }

    // The events pushed so far, then one frame.
    void Frame() {
        // Pumping comes before the tick, so that what was pushed is in the input source when the
        // frame reads it.
        host->PumpEvents();
        clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    int Run(WindowRunOptions options) { return host->Run(m_runtime, options); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union: motion and button events lay out their fields differently, so only
        // the part that matches the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        Push(event);
    }
    static void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        Push(event);
    }
    // For a size change data1 and data2 carry the new width and height; the other events here
    // leave them at 0.
    static void WindowEvent(Uint8 which, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        event.window.data1 = data1;
        event.window.data2 = data2;
        Push(event);
    }

    // The colour of the window's pixel (x, y from the top-left) as RGB.
    std::array<int, 3> WindowPixel(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(host->window());
        EXPECT_NE(surface, nullptr);
        // The copy below reads four bytes a pixel, so a surface of another depth is reported
        // rather than misread.
        if (!surface || surface->format->BytesPerPixel != 4) {
            ADD_FAILURE() << "unexpected window surface";
            return {};
        }
        Uint32 pixel = 0;
        SDL_LockSurface(surface);
        // Rows are `pitch` bytes apart, which may be more than width * 4. Pixel (10, 5) starts at
        // byte 5 * pitch + 40. Copying the bytes avoids reading them through a pointer of the
        // wrong type.
        std::memcpy(&pixel, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        SDL_UnlockSurface(surface);
        Uint8 r = 0, g = 0, b = 0;
        // The surface's format decides where each channel sits, so the result does not depend on
        // the driver's byte order.
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return {r, g, b};
    }

    ManualClock clock;
    std::unique_ptr<WindowHost> host;

private:
    Runtime m_runtime;
};

TEST_F(WindowHostTest, TheLeftButtonIsTouchZeroWithYUp) {
    Mouse(SDL_MOUSEMOTION, 3, 3); // not held: no touch
    Mouse(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 5, 10);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL counts rows from the top and touches count from the bottom: 64 - 1 - 10 = 53.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{5, 53}));
    EXPECT_TRUE(Input::PrimaryPointerDown());

    Mouse(SDL_MOUSEMOTION, 7, 0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The top row is the other end of the range: 64 - 1 - 0 = 63.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{7, 63}));
    EXPECT_EQ(Input::PrimaryPointerPosition(), (Vector2{7, 63}));

    // Let go somewhere the motion events did not tell of: it moves there first.
    Mouse(SDL_MOUSEBUTTONUP, 60, 63);
    Frame();
    // The release at a new place takes two frames: this one shows the move to (60, 64 - 1 - 63 =
    // 0), the next one the end.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{60, 0}));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::PrimaryPointerUp());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // The window losing the focus takes a held touch away.
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    Frame();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The touch is already cancelled, so this release must not turn the phase into Ended or start
    // another touch.
    Mouse(SDL_MOUSEBUTTONUP, 1, 1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowHostTest, MousePressesClickAButton) {
    auto canvas = GameObject::Create<RectTransform>("Canvas")->AddComponent<Canvas>();
    static_cast<void>(GameObject::Create("EventSystem")->AddComponent<EventSystem>());
    // The window's top quarter: screen y 48 .. 64, rows 0 .. 15 from the top.
    auto object = GameObject::Create<RectTransform>("Button", canvas->transform());
    auto rect = HandleCast<RectTransform>(object->transform());
    rect->SetSizeDelta({64, 16});
    // Counted from the middle of the canvas: 32 + 24 = 56, and half of 16 to either side gives y
    // 48 .. 64.
    rect->SetAnchoredPosition({0, 24});
    object->AddComponent<Image>();
    auto button = object->AddComponent<Button>();
    int clicks = 0;
    static_cast<void>(button->onClick().AddListener([&] { ++clicks; }));

    // One tap near the bottom of the window (where the button would be if y
    // were not turned), one near the top, then the window is closed.
    const std::vector<std::function<void()>> script = {
        [] { Mouse(SDL_MOUSEBUTTONDOWN, 32, 58); },
        [] { Mouse(SDL_MOUSEBUTTONUP, 32, 58); },
        [&] {
            // Row 58 turns into y = 5, below the button; left unturned, 58 would lie within 48 ..
            // 64 and count as a click.
            EXPECT_EQ(clicks, 0); // the bottom tap missed
            // Row 4 becomes y = 59 and the release at row 6 becomes y = 57. Both are on the
            // button, and the short move between them must not spoil the click.
            Mouse(SDL_MOUSEBUTTONDOWN, 30, 4);
        },
        [] { Mouse(SDL_MOUSEMOTION, 34, 6); },
        [] { Mouse(SDL_MOUSEBUTTONUP, 34, 6); },
        [] {
            // The release was pushed one step earlier, so a frame has made a click of it before
            // the quit ends the run.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        },
    };
    std::size_t step = 0;
    std::vector<double> waits;
    WindowRunOptions options;
    options.framesPerSecond = 30.0;
    // Run calls this between frames, so it serves as the script's clock: each call plays one step,
    // whose events the next frame sees.
    options.wait = [&](double seconds) {
        waits.push_back(seconds);
        clock.Advance(seconds);
        if (step < script.size()) {
            script[step++]();
        }
    };
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(step, script.size());
    // Six steps mean six waits: the sixth pushes the quit, and the run ends without asking for a
    // seventh.
    ASSERT_EQ(waits.size(), script.size()); // after each frame up to the one before the close
    for (double seconds : waits) {
        // The frames take no time on the manual clock, so each wait is the whole slot.
        EXPECT_NEAR(seconds, 1.0 / 30.0, 1e-9);
    }
    EXPECT_TRUE(host->closeRequested());
}

TEST_F(WindowHostTest, KeysTextAndTheWheel) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_a); // not a key the client reads
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    std::strcpy(text.text.text, "\xe3\x81\x82"
                                "b"); // あb
    Push(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The two fields differ on purpose: the expected 1.5 shows that the precise value is read and
    // not the whole step in `y`.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.y = 1;
    Push(wheel);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "\xe3\x81\x82"
                                    "b");
    EXPECT_EQ(Input::scrollDelta(), (Vector2{0, 1.5f}));

    Key(SDL_KEYDOWN, SDLK_ESCAPE, 1); // the keyboard's repeat
    Key(SDL_KEYDOWN, SDLK_RETURN);
    // Only the direction changes, so the same 1.5 must come out as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    // Typed text lasts for one frame only.
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::scrollDelta(), (Vector2{0, -1.5f}));

    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // SDL sends text events for real typing only while text input is on. The pushed event above
    // does not depend on that, so it is checked on its own.
    EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(WindowHostTest, AResizeSetsTheScreenSize) {
    // SDL queues the size change itself; the frame that follows pumps it and passes it on to
    // Screen.
    SDL_SetWindowSize(host->window(), 80, 48);
    Frame();
    EXPECT_EQ(Screen::width(), 80);
    EXPECT_EQ(Screen::height(), 48);
    EXPECT_EQ(host->width(), 80);
    EXPECT_EQ(host->height(), 48);

    // Positions turn with the new height.
    Mouse(SDL_MOUSEBUTTONDOWN, 79, 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // With the new height the top row is 48 - 1 - 0 = 47; the old height would give 63.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{79, 47}));

    // A size the window manager reports.
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 30);
    Frame();
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_EQ(Screen::height(), 30);
    EXPECT_TRUE(Screen::fullScreen()); // left as it was
}

TEST_F(WindowHostTest, PresentingCopiesTheFrameFromTheTop) {
    Framebuffer frame(64, 64);
    frame.Clear(Color{0, 0, 1, 1});
    // The upper half is red with a green ramp of 4 a column: 40 at x = 10 and 252 at x = 63, still
    // within a byte. A mirrored or shifted copy would show in the green.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* pixel = frame.Row(y) + x * 4;
            pixel[0] = 0xff;
            pixel[1] = static_cast<std::uint8_t>(x * 4);
            pixel[2] = 0;
            pixel[3] = x == 0 ? 0 : 0xff; // alpha is not blended away
        }
    }
    ASSERT_TRUE(host->Present(frame)) << host->lastError();
    // This pixel has alpha 0 and must still arrive as full red.
    EXPECT_EQ(WindowPixel(0, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(WindowPixel(10, 31), (std::array<int, 3>{255, 40, 0}));
    // Row 32 is the first one the loop left blue, so the halves meet where they should.
    EXPECT_EQ(WindowPixel(63, 32), (std::array<int, 3>{0, 0, 255}));

    // A frame of another size is scaled to the window.
    Framebuffer small(2, 2);
    small.Clear(Color{0, 1, 0, 1});
    // The pixel at (1, 1) turns white. Scaled by 32 it covers columns and rows 32 .. 63, the
    // bottom right quarter of the window.
    std::copy_n(std::array<std::uint8_t, 4>{0xff, 0xff, 0xff, 0xff}.begin(), 4, small.Row(1) + 4);
    ASSERT_TRUE(host->Present(small)) << host->lastError();
    EXPECT_EQ(WindowPixel(16, 48), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(WindowPixel(48, 16), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(WindowPixel(48, 48), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(WindowPixel(63, 63), (std::array<int, 3>{255, 255, 255}));

    // A frame without pixels is refused with a message, and the window keeps the picture it had.
    EXPECT_FALSE(host->Present(Framebuffer{}));
    EXPECT_EQ(host->lastError(), "the frame has no pixels");
    EXPECT_EQ(WindowPixel(63, 63), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(WindowHostTest, RunPresentsTheRenderedFrame) {
    // A red image over the top half of the screen: rows 0 .. 31 from the top.
    auto canvas = GameObject::Create<RectTransform>("Canvas")->AddComponent<Canvas>();
    auto object = GameObject::Create<RectTransform>("Top", canvas->transform());
    auto rect = HandleCast<RectTransform>(object->transform());
    rect->SetSizeDelta({64, 32});
    // The centre lies at 32 + 16 = 48, so the image spans y 32 .. 64, which is the upper 32 rows.
    rect->SetAnchoredPosition({0, 16});
    object->AddComponent<Image>()->SetColor(Color{1, 0, 0, 1});

    WindowRunOptions options;
    options.frameLimit = 1;
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(WindowPixel(10, 5), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(WindowPixel(63, 31), (std::array<int, 3>{255, 0, 0}));
    // Row 32 is just below the image and nothing is drawn there, so it is black.
    EXPECT_EQ(WindowPixel(10, 32), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(WindowPixel(0, 63), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(WindowHostTest, ClosingEndsTheRunWithZero) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"quit",
         [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             Push(quit);
         }},
        {"window close", [] { WindowEvent(SDL_WINDOWEVENT_CLOSE); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRunOptions options;
        int frames = 0;
        options.wait = [&](double seconds) {
            clock.Advance(seconds);
            // The close is pushed in the second wait and pumped before a third could happen, so
            // `frames` stays at 2.
            if (++frames == 2) {
                c.close();
            }
        };
        EXPECT_EQ(Run(options), 0);
        EXPECT_EQ(frames, 2);
        EXPECT_FALSE(host->PumpEvents());
        // Closed for good: a new run ends at once.
        EXPECT_EQ(Run(options), 0);
        EXPECT_EQ(frames, 2);
        // Being closed stays with the host, so the next case needs a new one. The old one has to
        // go first, as only one window may be open at a time.
        host.reset();
        SDL_Quit();
        auto opened = WindowHost::Open();
        ASSERT_NE(opened.host, nullptr) << opened.error;
        host = std::move(opened.host);
    }
}

TEST_F(WindowHostTest, FrameLimitStopAndPacing) {
    // A frame that takes longer than its slot is followed by the next at once,
    // not by a burst to catch up.
    int ticks = 0;
    // The hook lasts as long as this object, so it also counts the frames of the later run.
    Rx::Disposable slowSecondFrame = Runtime::AddFrameStartHook([&] {
        if (++ticks == 2) {
            clock.Advance(0.05);
        }
    });
    std::vector<double> waits;
    WindowRunOptions options;
    options.framesPerSecond = 50.0;
    options.frameLimit = 4;
    options.wait = [&](double seconds) {
        waits.push_back(seconds);
        clock.Advance(seconds);
    };
    EXPECT_EQ(Run(options), 0);
    EXPECT_EQ(ticks, 4);
    // With slots of 0.02, frame 1 ends at 0 and waits. Frame 2 runs from 0.02 to 0.07, past its
    // slot's end at 0.04, so frame 3 starts at once. The slots count afresh from 0.07, so frame 3
    // waits a full 0.02, and frame 4 reaches the limit and ends the run without a wait.
    ASSERT_EQ(waits.size(), 2U);
    EXPECT_NEAR(waits[0], 0.02, 1e-9);
    EXPECT_NEAR(waits[1], 0.02, 1e-9);

    int asked = 0;
    // Without a limit only stopRequested can end this run.
    options.frameLimit.reset();
    options.stopRequested = [&] { return ++asked == 3; };
    EXPECT_EQ(Run(options), 0);
    // The third answer is the true one and three more frames ran, 4 + 3 = 7, so the question comes
    // after each frame.
    EXPECT_EQ(ticks, 7);
    // A requested stop is not a close, so the host can be run again.
    EXPECT_FALSE(host->closeRequested());

    // A rate of zero gives no slot length and is refused with an exception.
    options.framesPerSecond = 0.0;
    EXPECT_THROW(Run(options), ArgumentOutOfRangeException);
}

} // namespace
