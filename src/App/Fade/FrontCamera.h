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

#include <string_view>

class FrontCamera : public SingletonBehaviour<FrontCamera> {
public:
    static constexpr std::string_view ClassName = "FrontCamera";
    static constexpr std::string_view TemplatePath = "Templates/Common/FrontCamera";
    // Drawn after the scenes' own cameras.
    static constexpr float CameraDepth = 10.0f;

    static void RegisterTemplate();

    const Engine::Handle<Engine::Camera>& Camera() const noexcept { return camera; }
    void SetCamera(Engine::Handle<Engine::Camera> value) { camera = std::move(value); }

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::Camera> camera;
};
