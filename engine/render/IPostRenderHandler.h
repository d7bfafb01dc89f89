#pragma once
// A component on a camera's object that wants to hear when that camera has
// drawn its part of a frame (after its sprite renderers and canvases, before
// the next camera and the overlay canvases): OnPostRender. Reading the
// screen's pixels there (Texture2D::ReadPixels) sees what is drawn so far.
// Only enabled components on active objects hear it. Main thread only.

namespace Engine {

class IPostRenderHandler {
public:
    virtual void OnPostRender() = 0;

protected:
    ~IPostRenderHandler() = default;
};

} // namespace Engine
