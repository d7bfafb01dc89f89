#pragma once
// A camera-side screen cover driven by a cut-off shader ("Fade/Cutoff"), for
// fades with a texture and a mask.
//
// FadeOut(duration, action) covers the screen, FadeIn uncovers it: while the
// fade runs, "_Cutoff" of the cover's material goes from 1 down to −1 (out)
// or from −1 up to 1 (in), and when it ends the action is called once. A
// second fade replaces the running one, whose action is then never called.
// A finished fade-out keeps the cover shown and the camera on; a finished
// fade-in hides the cover and switches the camera off.
//
// Kept across scene loads; a later scene's copy destroys itself when it wakes.
// Its template (TemplatePath) carries the camera and the cover quad.
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
class Material;
class Texture2D;
} // namespace Engine

class FadeCamera : public SingletonBehaviour<FadeCamera> {
public:
    static constexpr std::string_view ClassName = "FadeCamera";
    static constexpr std::string_view TemplatePath = "Templates/Common/FadeCamera";
    static constexpr std::string_view ShaderName = "Fade/Cutoff";
    static constexpr std::string_view cutoff = "_Cutoff";
    static constexpr std::string_view mainTex = "_MainTex";
    static constexpr std::string_view maskTex = "_MaskTex";
    // Over the front camera's canvases.
    static constexpr float CameraDepth = 20.0f;

    static void RegisterTemplate();

    void SetTargetRender(Engine::Handle<Engine::MeshRenderer> renderer) { targetRender = std::move(renderer); }

    void FadeOut(float duration, std::function<void()> action = {});
    void FadeIn(float duration, std::function<void()> action = {});
    bool fading() const;

    void UpdateTexture(std::shared_ptr<Engine::Texture2D> texture);
    void UpdateMaskTexture(std::shared_ptr<Engine::Texture2D> texture);

    const std::shared_ptr<Engine::Material>& CoverMaterial() const noexcept { return material; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartTimer(float duration, std::function<void()> action);
    void SetCameraEnabled(bool enabled);

    Engine::Handle<Engine::MeshRenderer> targetRender;
    float goalTime = 0.0f;
    float time = 0.0f;
    std::shared_ptr<Engine::Material> material;
    bool fadein = true;
    std::function<void()> action;
};
