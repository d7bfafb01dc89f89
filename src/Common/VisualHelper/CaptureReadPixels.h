#pragma once
// Placed on a camera: after the camera has drawn its first frame since the
// component became active, copies the screen (what is drawn so far) into a
// texture of the screen's size, kept in g_Texture. Later frames change nothing.

#include "engine/assets/Texture2D.h"
#include "engine/core/Component.h"
#include "engine/render/IPostRenderHandler.h"

#include <memory>

class CaptureReadPixels : public Engine::Component, public Engine::IPostRenderHandler {
public:
    std::shared_ptr<Engine::Texture2D> g_Texture;

    void OnPostRender() override;
};
