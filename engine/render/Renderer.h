#pragma once
// The software renderer of the engine: it draws the live scenes into an RGBA
// framebuffer of the screen's size, on demand only. Headless runs and tests
// that never ask pay nothing; a window, a screenshot, a capture component or
// a pixel test asks.
//
// A frame:
//   1. The enabled cameras on active objects, by depth (lowest first; equal
//      depths in the order they were created): each clears its viewport
//      (to its background colour, or not at all), then draws back to front
//      its world: the sprite renderers, mesh renderers, draw-source items and
//      the canvases in camera or world mode that it renders, ordered by
//      sorting order, then by distance from the camera (far first); then
//      tells the IPostRenderHandler components on its object.
//   2. The overlay canvases (and camera-mode canvases without a camera) by
//      sorting order, over everything.
// Before the first camera the framebuffer is cleared to opaque black.
// Within a canvas the graphics are drawn in hierarchy order (depth first, a
// parent before its children), each with its material's shader, its vertex
// colours × its canvas renderer's colour × the canvas groups' alpha; masks
// clip through the stencil (see Renderer.cpp). A destroyed texture or sprite
// draws as its colour without a picture; an unknown shader name draws as
// "UI/Default" and is warned about once per name.
//
// Process-wide state (a ProcessGlobal, so reset between tests), main thread
// only.

#include "engine/render/DrawList.h"
#include "engine/rx/Disposable.h"

#include <functional>

namespace Engine {

class Camera;
class Framebuffer;

class Renderer final {
public:
    Renderer() = delete;

    // Draws a frame now, at the screen's current size, and returns it. The
    // before-frame hooks run first, the frame-drawn hooks after it.
    static const Framebuffer& RenderFrame();
    // The last frame drawn; null before the first.
    static const Framebuffer* LastFrame() noexcept;

    // Asks for a frame at the end of the current frame, after LateUpdate
    // (several asks draw one frame); without a live runtime, draws at once.
    static void RequestFrame();

    // Asked once for every camera that draws, for its items (see DrawList.h).
    static Rx::Disposable AddDrawSource(std::function<void(const Camera&, DrawList&)> source);
    // Called with every frame drawn, after it is complete.
    static Rx::Disposable AddFrameDrawnHook(std::function<void(const Framebuffer&)> hook);
    // Called at the start of every frame drawn, before anything is drawn, in
    // the order added: what it changes in the scenes (objects it makes, moves
    // or hides) shows in that frame. An exception is logged and the frame
    // goes on.
    static Rx::Disposable AddBeforeFrameHook(std::function<void()> hook);
};

} // namespace Engine
