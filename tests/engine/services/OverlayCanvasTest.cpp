#include "engine/services/OverlayCanvas.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/services/ImmediateGui.h"
#include "engine/services/Toast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace Engine;

namespace {

using Rgba = std::array<int, 4>;

Rgba At(const Framebuffer& frame, int x, int y) {
    const std::uint8_t* p = frame.Row(y) + static_cast<std::ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Pixels of a rectangle (columns x0..x1, rows y0..y1 from the top, ends
// excluded) that are white or nearly (text).
int WhitePixels(const Framebuffer& frame, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgba p = At(frame, x, y);
            count += p[1] > 160 && p[2] > 160 ? 1 : 0;
        }
    }
    return count;
}

// Whether every pixel of the rectangle is the plain red of the client's canvas.
bool AllRed(const Framebuffer& frame, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (At(frame, x, y) != Rgba{255, 0, 0, 255}) {
                return false;
            }
        }
    }
    return true;
}

// A 64 × 64 screen, the test font as the default, and a full-screen red
// interface on the highest sorting order a client's canvas uses.
class OverlayCanvasTest : public ::testing::Test {
protected:
    OverlayCanvasTest() {
        Screen::SetResolution(64, 64, false);
        Font::SetDefault(QuarnTest::TestFont());
        StartRuntime();
    }

    void StartRuntime() {
        runtime.emplace(clock);
        const auto canvas = GameObject::Create<RectTransform>("ClientCanvas")->AddComponent<Canvas>();
        canvas->SetSortingOrder(32767);
        auto background = GameObject::Create<RectTransform>("Background", canvas->transform());
        auto rect = HandleCast<RectTransform>(background->transform());
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        background->AddComponent<Image>()->SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    }

    void Tick() {
        clock.Advance(1.0 / 60.0);
        runtime->Tick();
    }

    static Handle<GameObject> OverlayObject() {
        for (const Handle<Canvas>& canvas : Object::FindObjectsOfType<Canvas>(true)) {
            if (canvas->gameObject()->name() == OverlayCanvas::kObjectName) {
                return canvas->gameObject();
            }
        }
        return nullptr;
    }

    // A box with a label in it, as a diagnostics drawer places them.
    Rx::Disposable AddBoxAndLabel() {
        return ImmediateGui::AddDrawer([this] {
            ++drawerRuns;
            Gui::Box(GuiRect{4.0f, 4.0f, 40.0f, 30.0f});
            Gui::Label(GuiRect{8.0f, 6.0f, 50.0f, ImmediateGui::kLineHeight}, "Hi");
        });
    }

    ManualClock clock;
    std::optional<Runtime> runtime;
    int drawerRuns = 0;
};

TEST_F(OverlayCanvasTest, ADrawersBoxAndLabelAreDrawnOverEveryCanvas) {
    Rx::Disposable drawer = AddBoxAndLabel();
    const Framebuffer& frame = Renderer::RenderFrame();
    EXPECT_EQ(drawerRuns, 1);

    // The box darkens the red by half inside, its rounded corner leaves the
    // corner pixel nearly red, and outside it the red is untouched.
    const Rgba inside = At(frame, 30, 28);
    EXPECT_NEAR(inside[0], 128, 3);
    EXPECT_EQ(inside[1], 0);
    EXPECT_GT(At(frame, 4, 4)[0], 200);
    EXPECT_TRUE(AllRed(frame, 46, 0, 64, 64));
    EXPECT_TRUE(AllRed(frame, 0, 36, 46, 64));
    // The label's white text, in its line from the upper-left corner.
    EXPECT_GT(WhitePixels(frame, 8, 6, 30, 21), 10);
    EXPECT_EQ(WhitePixels(frame, 30, 6, 46, 21) + WhitePixels(frame, 0, 22, 46, 36), 0);

    // Each frame drawn records again; a drawer that goes leaves nothing.
    Renderer::RenderFrame();
    EXPECT_EQ(drawerRuns, 2);
    drawer.Dispose();
    EXPECT_TRUE(AllRed(Renderer::RenderFrame(), 0, 0, 64, 64));
}

TEST_F(OverlayCanvasTest, ItemsAreDrawnInTheOrderRecorded) {
    // A box recorded after a label darkens it; the one recorded before does not.
    Rx::Disposable drawer = ImmediateGui::AddDrawer([] {
        Gui::Label(GuiRect{2.0f, 2.0f, 60.0f, 15.0f}, "II");
        Gui::Label(GuiRect{2.0f, 32.0f, 60.0f, 15.0f}, "II");
        Gui::Box(GuiRect{0.0f, 0.0f, 64.0f, 30.0f});
    });
    const Framebuffer& frame = Renderer::RenderFrame();
    EXPECT_EQ(WhitePixels(frame, 0, 0, 64, 30), 0);
    EXPECT_GT(WhitePixels(frame, 0, 32, 64, 48), 5);
}

TEST_F(OverlayCanvasTest, AToastShowsNearTheBottomWhileItIsDue) {
    Toast::Show("OK");
    const Framebuffer& frame = Renderer::RenderFrame();
    // A dark box about the middle of the lower part, the text white on it,
    // and the top of the screen and its sides untouched.
    EXPECT_LT(At(frame, 19, 42)[0], 100);
    EXPECT_LT(At(frame, 45, 42)[0], 100);
    EXPECT_TRUE(AllRed(frame, 0, 24, 8, 64));
    EXPECT_TRUE(AllRed(frame, 56, 24, 64, 64));
    EXPECT_GT(WhitePixels(frame, 20, 30, 44, 58), 10);
    EXPECT_TRUE(AllRed(frame, 0, 0, 64, 24));

    clock.Advance(1.9);
    EXPECT_GT(WhitePixels(Renderer::RenderFrame(), 20, 30, 44, 58), 10);
    clock.Advance(0.1);
    EXPECT_TRUE(AllRed(Renderer::RenderFrame(), 0, 0, 64, 64));
}

TEST_F(OverlayCanvasTest, NothingIsMadeOrRunUntilAFrameIsDrawn) {
    const std::size_t objects = Runtime::LiveObjectCount();
    Rx::Disposable drawer = AddBoxAndLabel();
    Toast::Show("Hi");
    for (int i = 0; i < 5; ++i) {
        Tick();
    }
    EXPECT_EQ(drawerRuns, 0);
    EXPECT_EQ(Runtime::LiveObjectCount(), objects);
    EXPECT_FALSE(OverlayObject());

    // A frame asked for in the loop draws them.
    Renderer::RequestFrame();
    Tick();
    EXPECT_EQ(drawerRuns, 1);
    EXPECT_TRUE(OverlayObject());
    EXPECT_NEAR(At(*Renderer::LastFrame(), 30, 24)[0], 128, 3);
    EXPECT_GT(WhitePixels(*Renderer::LastFrame(), 20, 30, 44, 58), 5);
}

TEST_F(OverlayCanvasTest, TheOverlayOutlivesSceneLoadsAndEndsWithItsRuntime) {
    Rx::Disposable drawer = AddBoxAndLabel();
    Renderer::RenderFrame();
    const Handle<GameObject> overlay = OverlayObject();
    ASSERT_TRUE(overlay);

    // A single-mode load takes the client's canvas and keeps the overlay.
    SceneManager::RegisterScene("Next", [](Scene) {});
    SceneManager::LoadScene("Next");
    Tick();
    Tick();
    EXPECT_EQ(OverlayObject().Get(), overlay.Get());
    const Framebuffer& alone = Renderer::RenderFrame();
    EXPECT_EQ(At(alone, 50, 50), (Rgba{0, 0, 0, 255}));
    EXPECT_GT(WhitePixels(alone, 8, 6, 30, 21), 10);

    // The runtime's end takes it; the next runtime draws with its own.
    EXPECT_EQ(drawerRuns, 2);
    runtime.reset();
    EXPECT_FALSE(overlay);
    StartRuntime();
    const Framebuffer& next = Renderer::RenderFrame();
    EXPECT_NEAR(At(next, 30, 28)[0], 128, 3);
    EXPECT_TRUE(OverlayObject());
    EXPECT_NE(OverlayObject().Get(), overlay.Get());
    runtime.reset();
}

TEST_F(OverlayCanvasTest, FramesDrawnWithoutARuntimeRunNoDrawer) {
    Rx::Disposable drawer = AddBoxAndLabel();
    runtime.reset();
    Renderer::RenderFrame();
    EXPECT_EQ(drawerRuns, 0);
}

} // namespace
