/*
 * Sizes a quad to fill the view of the orthographic camera on the same object, and places it in
 * front. The work is done in the first Update, which then leaves the component disabled; enabling
 * it again repeats the fit, for instance after the aspect has changed. With a mask, the texture is
 * also scaled to keep its proportions.
 */
#include "src/Common/Sprite/AutoScaleQuad.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Material.h"

#include <algorithm>
#include <cmath>

namespace {

// The camera's view direction: its local +z in the world, from its rotation
// alone (z, then x, then y, as the transform applies them).
Engine::Vector3 Forward(const Engine::Transform& transform) {
    constexpr float kRadians = 0.017453292519943295f;
    const Engine::Vector3 euler = transform.eulerAngles();
    const float cx = std::cos(euler.x * kRadians), sx = std::sin(euler.x * kRadians);
    const float cy = std::cos(euler.y * kRadians), sy = std::sin(euler.y * kRadians);
    // The z angle is left out because a roll about the view axis does not change it. Angles of (0,
    // 90, 0) give (1, 0, 0).
    return {sy * cx, -sx, cy * cx};
}

} // namespace

void AutoScaleQuad::Update() {
    // Comes before the checks, so a missing camera or quad is logged once rather than every frame.
    SetEnabled(false);
    const Engine::Handle<Engine::Camera> camera = GetComponent<Engine::Camera>();
    if (!camera || !targetQuad) {
        Engine::Log::ErrorFormat("AutoScaleQuad on '{0}' needs a camera on its object and a target quad", name());
        return;
    }
    // The orthographic size is half the view height: size 5 with aspect 2 gives h = 10 and w = 20.
    // Box then uses 20 by 20.
    const float h = 2.0f * camera->orthographicSize();
    const float w = h * camera->aspect();
    if (scaleType == ScaleType::Box) {
        const float m = std::max(w, h);
        targetQuad->SetLocalScale({m, m, 0.0f});
    } else {
        targetQuad->SetLocalScale({w, h, 0.0f});
    }
    targetQuad->SetLocalPosition(Forward(*transform()));
    if (scalableMask) {
        const Engine::Handle<Engine::MeshRenderer> renderer = targetQuad->GetComponent<Engine::MeshRenderer>();
        if (renderer) {
            const std::shared_ptr<Engine::Material>& material = renderer->material();
            const float ratio = h / w;
            material->SetTextureScale(kMaskTextureProperty, {1.0f, ratio});
            // Centres the visible part of the mask. For w = 20 and h = 10 the ratio is 0.5 and the
            // offset 0.25, showing the middle half.
            material->SetTextureOffset(kMaskTextureProperty, {0.0f, (1.0f - ratio) * 0.5f});
        }
    }
}
