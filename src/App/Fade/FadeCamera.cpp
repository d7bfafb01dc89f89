/*
 * Covers and uncovers the screen by moving a shader cutoff over time, with the component's enabled
 * state as the running flag. FadeOut and FadeIn set the direction, goal time and callback and
 * enable it; Update moves the cutoff each frame, and past the goal it disables the component and
 * runs the callback. After FadeOut the cover and the camera stay on, after FadeIn both go off.
 */
#include "src/App/Fade/FadeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Material.h"

#include <string>
#include <utility>

void FadeCamera::RegisterTemplate() {
    // Makes repeated calls harmless: the first registration stays.
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto camera = root->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        // An orthographic size is half the view's height: 750 / 2 = 375.
        camera->SetOrthographicSize(375.0f);
        camera->SetDepth(CameraDepth);
        // Nothing is cleared, so the picture drawn by earlier cameras stays visible wherever the
        // cover is cut away.
        camera->SetClearFlags(Engine::Camera::ClearFlags::Nothing);
        camera->SetNearClipPlane(0.0f);
        camera->SetFarClipPlane(10.0f);
        camera->SetEnabled(false);
        // The cover: a quad filling the camera's 1334 × 750 view, just in front of it.
        const auto cover = Engine::GameObject::Create("Cover", root->transform());
        cover->transform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
        cover->transform()->SetLocalScale({1334.0f, 750.0f, 1.0f});
        const auto renderer = cover->AddComponent<Engine::MeshRenderer>();
        auto coverMaterial = std::make_shared<Engine::Material>(std::string(ShaderName));
        coverMaterial->SetName("FadeCover");
        coverMaterial->SetColor(Engine::Color::black());
        // The value at which FadeOut ends and FadeIn begins.
        coverMaterial->SetFloat(cutoff, -1.0f);
        renderer->SetSharedMaterial(std::move(coverMaterial));
        cover->SetActive(false);
        const auto fade = root->AddComponent<FadeCamera>();
        fade->SetTargetRender(renderer);
        fade->SetEnabled(false);
    });
}

void FadeCamera::Awake() {
    // When this answers false the material stays unset, and the cutoff and texture updates then do
    // nothing.
    if (!KeepOnlyInstance()) return;
    if (targetRender) material = targetRender->material();
}

void FadeCamera::OnEnable() { SetCameraEnabled(true); }

void FadeCamera::OnDisable() {
    // After FadeOut the camera has to outlast the component's own switch-off, or the cover would
    // vanish as soon as it was complete.
    if (!fadein) SetCameraEnabled(false);
}

void FadeCamera::FadeOut(float duration, std::function<void()> callback) {
    // The flag means that the cover comes in, which is the scene fading out; FadeIn clears it.
    fadein = true;
    StartTimer(duration, std::move(callback));
}

void FadeCamera::FadeIn(float duration, std::function<void()> callback) {
    fadein = false;
    StartTimer(duration, std::move(callback));
}

// A call during a running fade replaces its goal and callback; the earlier callback is dropped
// without being called.
void FadeCamera::StartTimer(float duration, std::function<void()> callback) {
    if (targetRender) targetRender->gameObject()->SetActive(true);
    time = duration;
    action = std::move(callback);
    goalTime = static_cast<float>(Engine::Time::GetTime()) + duration;
    SetEnabled(true);
}

// At exactly the goal time this is already false, while Update finishes only once the time is past
// it.
bool FadeCamera::fading() const { return goalTime > static_cast<float>(Engine::Time::GetTime()); }

void FadeCamera::Update() {
    const float now = static_cast<float>(Engine::Time::GetTime());
    if (goalTime < now) {
        if (targetRender) targetRender->gameObject()->SetActive(fadein);
        // Has to come before the callback: a fade started there enables the component again, and
        // switching off afterwards would stop it.
        SetEnabled(false);
        if (action) {
            // Taken first: the action may start the next fade.
            const std::function<void()> done = std::exchange(action, nullptr);
            done();
        }
    }
    // A zero-length fade counts as already at its end.
    const float r = time > 0.0f ? (goalTime - now) / time : 0.0f;
    // The cutoff falls from 1 to -1 in FadeOut and rises from -1 to 1 in FadeIn. Half a second
    // into a 2 second fade r is 0.75, so v is 1.5 and the cutoff 0.5 for FadeOut, or v is 0.5 and
    // the cutoff -0.5 for FadeIn. If the callback has just started another fade, these are already
    // that fade's values.
    const float v = fadein ? 2.0f * r : 2.0f - 2.0f * r;
    if (material) material->SetFloat(cutoff, v - 1.0f);
}

void FadeCamera::UpdateTexture(std::shared_ptr<Engine::Texture2D> texture) {
    // Takes effect only once Awake has fetched the material; before that the texture is dropped.
    if (material) material->SetTexture(mainTex, std::move(texture));
}

void FadeCamera::UpdateMaskTexture(std::shared_ptr<Engine::Texture2D> texture) {
    if (material) material->SetTexture(maskTex, std::move(texture));
}

void FadeCamera::SetCameraEnabled(bool enabled) {
    if (const auto camera = GetComponent<Engine::Camera>()) camera->SetEnabled(enabled);
}
