/*
 * Turns composition values (y downwards, percent, clockwise degrees) into engine values and writes
 * them straight to a layer's components. The image and group overloads each apply opacity in their
 * own way and hand the rest to the rectangle overload, while the sprite overload splits the pose
 * between the renderer's transform and its parent. The two searches bisect ascending key times and
 * differ in which neighbour, and which of several equal times, they return. No state is kept here,
 * so a pose depends on the arguments and on what the target already holds, such as its size or
 * group alpha.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsUtil.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace AfterEffectsToVelde {

void AfterEffectsUtil::Set(const Engine::Handle<Engine::Graphic>& graphic, float anchorX, float anchorY,
                           float positionX, float positionY, float scaleX, float scaleY, float rotation,
                           float opacity) {
    Engine::Graphic* target = graphic.Get();
    if (target == nullptr || target->IsDestroying()) {
        return;
    }
    Engine::Color color = target->color();
    // The opacity goes to the canvas renderer alone, so the colour must not carry a second alpha
    // factor.
    color.a = 1.0f;
    target->SetColor(color);
    target->canvasRenderer()->SetAlpha(opacity * 0.01f);
    Set(target->rectTransform(), anchorX, anchorY, positionX, positionY, scaleX, scaleY, rotation);
}

void AfterEffectsUtil::Set(const Engine::Handle<Engine::RectTransform>& rectTransform, float anchorX, float anchorY,
                           float positionX, float positionY, float scaleX, float scaleY, float rotation) {
    Engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({0.0f, 1.0f});
    const Engine::Vector2 size = rect->sizeDelta();
    // The anchor counts down from the top and the pivot up from the bottom: size 200 x 100 with
    // anchor (50, 25) gives pivot (0.25, 0.75).
    rect->SetPivot({anchorX / size.x, 1.0f - anchorY / size.y});
    rect->SetAnchoredPosition({positionX, -positionY});
    rect->SetLocalScale({scaleX * 0.01f, scaleY * 0.01f, 1.0f});
    rect->SetLocalEulerAngles({0.0f, 0.0f, -rotation});
}

void AfterEffectsUtil::Set(const Engine::Handle<Engine::CanvasGroup>& group, float anchorX, float anchorY,
                           float positionX, float positionY, float scaleX, float scaleY, float rotation,
                           float opacity) {
    Engine::CanvasGroup* target = group.Get();
    if (target == nullptr) {
        return;
    }
    // Builds on the alpha already set: starting from 1, two calls with opacity 50 leave 0.5 and
    // then 0.25.
    target->SetAlpha(target->alpha() * opacity * 0.01f);
    Set(Engine::HandleCast<Engine::RectTransform>(target->transform()), anchorX, anchorY, positionX, positionY, scaleX,
        scaleY, rotation);
}

void AfterEffectsUtil::Set(const Engine::Handle<Engine::SpriteRenderer>& renderer, float z,
                           Engine::Vector2 parentSpritePivot, float anchorX, float anchorY, float positionX,
                           float positionY, float scaleX, float scaleY, float rotation, float opacity) {
    Engine::SpriteRenderer* target = renderer.Get();
    if (target == nullptr) {
        return;
    }
    // Without a sprite the default scale and a zero pivot still give a usable position.
    float pixelsPerUnit = Engine::Sprite::kDefaultPixelsPerUnit;
    Engine::Vector2 pivot{};
    if (const auto& sprite = target->sprite()) {
        pixelsPerUnit = sprite->pixelsPerUnit();
        pivot = sprite->pivot();
    }
    Engine::Transform& own = *target->transform();
    // With 100 pixels per unit, pivot (50, 50) and anchor (20, 30), the offset is (0.3, -0.2).
    own.SetLocalPosition({(pivot.x - anchorX) / pixelsPerUnit, (anchorY - pivot.y) / pixelsPerUnit, z});
    own.SetLocalScale(Engine::Vector3::One());
    own.SetLocalEulerAngles(Engine::Vector3::Zero());
    // Scale and rotation go on the parent so that they act about the anchor point; a renderer
    // without a parent gets only the offset, z and the alpha.
    if (Engine::Handle<Engine::Transform> parent = own.parent()) {
        parent->SetLocalPosition({(positionX - parentSpritePivot.x) / pixelsPerUnit,
                                  (parentSpritePivot.y - positionY) / pixelsPerUnit, 0.0f});
        parent->SetLocalScale({scaleX * 0.01f, scaleY * 0.01f, 1.0f});
        parent->SetLocalEulerAngles({0.0f, 0.0f, -rotation});
    }
    Engine::Color color = target->color();
    color.a = opacity * 0.01f;
    target->SetColor(color);
}

int AfterEffectsUtil::FindLargestLessEqual(std::span<const std::int16_t> times, float search) noexcept {
    const int last = static_cast<int>(times.size()) - 1;
    if (search < static_cast<float>(times[0])) {
        return -1;
    }
    if (search >= static_cast<float>(times[static_cast<std::size_t>(last)])) {
        return last;
    }
    int lo = 0;
    int hi = last;
    // Keeps times[lo] <= search < times[hi]. For times 0, 10, 10, 20 and search 10, lo moves to 1,
    // then 2, the last of the equal times.
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        if (search < static_cast<float>(times[static_cast<std::size_t>(mid)])) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return lo;
}

int AfterEffectsUtil::FindSmallestGreaterEqual(std::span<const std::int16_t> times, float search) noexcept {
    const int last = static_cast<int>(times.size()) - 1;
    if (search <= static_cast<float>(times[0])) {
        return 0;
    }
    if (static_cast<float>(times[static_cast<std::size_t>(last)]) < search) {
        return -1;
    }
    int lo = 0;
    int hi = last;
    // Keeps times[lo] < search <= times[hi]. For times 0, 10, 10, 20 and search 10, hi drops to 1,
    // the first of the equal times.
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        if (search <= static_cast<float>(times[static_cast<std::size_t>(mid)])) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

// Truncation rounds towards zero, so Fmod(-7, 5) is -7 + 5 = -2.
float AfterEffectsUtil::Fmod(float x, float y) noexcept { return x - std::trunc(x / y) * y; }

} // namespace AfterEffectsToVelde
