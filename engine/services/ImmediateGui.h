#pragma once
// The immediate-mode overlay: components that draw diagnostics over the screen
// (a frame-rate monitor) add a drawer, which is run each time the overlay is
// recorded and calls Gui and GuiLayout to place boxes and labels in screen
// pixels from the top-left corner. The overlay is drawn last, over everything
// else, in the order its items were recorded.
//
// This side records a frame's items (RecordFrame, LastFrame); OverlayCanvas
// records them at the start of every frame the renderer draws and shows them
// on it. Headless nobody draws frames, and drawers do not run.
//
// Layout: GuiLayout::BeginArea opens an area at a rectangle; inside it (and
// inside its vertical groups) each layout label takes the area's width and
// kLineHeight pixels for each of its lines, placed below the one before.
// Gui and GuiLayout calls are valid only while a drawer runs (otherwise
// InvalidOperationException); an area or group a drawer leaves open is closed
// for it, and logged as an error.
//
// Process-wide state (reset between tests), main thread only.

#include "engine/rx/Disposable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

struct GuiItem {
    enum class Kind { Box, Label };
    Kind kind = Kind::Box;
    GuiRect rect;
    std::string text;
};

class ImmediateGui final {
public:
    // Pixels of one line of label text.
    static constexpr float kLineHeight = 15.0f;

    ImmediateGui() = delete;

    // Adds a drawer, run at each recording after those added before it, until
    // the handle is disposed.
    static Rx::Disposable AddDrawer(std::function<void()> onGui);
    // Runs the drawers and keeps what they placed as the last frame. A drawer
    // that throws is logged and the others still run.
    static const std::vector<GuiItem>& RecordFrame();
    static const std::vector<GuiItem>& LastFrame();
};

class Gui final {
public:
    Gui() = delete;
    static void Box(const GuiRect& rect, std::string_view text = {});
    static void Label(const GuiRect& rect, std::string_view text);
};

class GuiLayout final {
public:
    GuiLayout() = delete;
    static void BeginArea(const GuiRect& rect);
    static void EndArea();
    static void BeginVertical();
    static void EndVertical();
    static void Label(std::string_view text);
};

} // namespace Engine
