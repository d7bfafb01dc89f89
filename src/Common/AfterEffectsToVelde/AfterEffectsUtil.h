#pragma once
// Posing layers directly (the compositions' first-frame and end poses) and the
// searches over sorted key times that the curves evaluate with.
//
// Poses take composition values: pixels from the top-left corner of the
// parent with y downwards, the anchor in pixels from the layer's own top-left
// corner, scale and opacity in percent, rotation in degrees clockwise. A
// missing or destroyed target is left alone.

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <span>

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class SpriteRenderer;
} // namespace Engine

namespace AfterEffectsToVelde {

class AfterEffectsUtil final {
public:
    AfterEffectsUtil() = delete;

    // An image layer: colour alpha 1 (red, green and blue kept), canvas
    // renderer alpha opacity / 100, then its rectangle as below.
    static void Set(const Engine::Handle<Engine::Graphic>& graphic, float anchorX, float anchorY, float positionX,
                    float positionY, float scaleX, float scaleY, float rotation, float opacity);
    // Anchors at the parent's top-left corner, the pivot at the anchor point
    // (a fraction of the current size delta), the anchored position (x, -y),
    // scale / 100 and a rotation of -rotation degrees about z.
    static void Set(const Engine::Handle<Engine::RectTransform>& rectTransform, float anchorX, float anchorY,
                    float positionX, float positionY, float scaleX, float scaleY, float rotation);
    // A nested composition's root: the group's alpha is multiplied by
    // opacity / 100, then its object's rectangle is posed as above.
    static void Set(const Engine::Handle<Engine::CanvasGroup>& group, float anchorX, float anchorY, float positionX,
                    float positionY, float scaleX, float scaleY, float rotation, float opacity);
    // A sprite layer: the renderer's transform is moved so that the anchor
    // lies on its parent's origin, and the parent is placed, scaled and
    // rotated; the colour's alpha becomes opacity / 100.
    static void Set(const Engine::Handle<Engine::SpriteRenderer>& renderer, float z, Engine::Vector2 parentSpritePivot,
                    float anchorX, float anchorY, float positionX, float positionY, float scaleX, float scaleY,
                    float rotation, float opacity);

    // The index of the last time <= search (the last of equal times), -1 when
    // search lies before the first; `times` is ascending and not empty.
    static int FindLargestLessEqual(std::span<const std::int16_t> times, float search) noexcept;
    // The index of the first time >= search (the first of equal times), -1
    // when search lies after the last.
    static int FindSmallestGreaterEqual(std::span<const std::int16_t> times, float search) noexcept;

    // x - trunc(x / y) * y: the remainder with the sign of x.
    static float Fmod(float x, float y) noexcept;
};

} // namespace AfterEffectsToVelde
