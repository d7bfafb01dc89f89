#pragma once
// Holds the camera that draws the interface canvases on top of each scene; the
// dialog canvases and the tutorial canvas draw through it.
//
// Kept across scene loads; a later scene's copy destroys itself when it wakes.
// Its template (TemplatePath) carries the camera.
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

#include <string_view>

class FrontCamera : public SingletonBehaviour<FrontCamera> {
public:
    static constexpr std::string_view ClassName = "FrontCamera";
    static constexpr std::string_view TemplatePath = "Templates/Common/FrontCamera";
    // Drawn after the scenes' own cameras.
    static constexpr float CameraDepth = 10.0f;

    static void RegisterTemplate();

    // Points `canvas` at the live front camera's camera, so it draws through
    // it; true when there is one. Looked up, never made: the front camera
    // comes from its own template.
    static bool DrawThrough(const Engine::Handle<Engine::Canvas>& canvas);

    const Engine::Handle<Engine::Camera>& Camera() const noexcept { return camera; }
    void SetCamera(Engine::Handle<Engine::Camera> value) { camera = std::move(value); }

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::Camera> camera;
};
