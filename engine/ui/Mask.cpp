/*
 * Decides whether a pointer position gets past the masks over an object. IsInsideMaskChain climbs
 * from the object through its parents and asks each mask there through IsRaycastLocationValid,
 * stopping at the first refusal.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

Handle<Graphic> Mask::graphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const { return isActiveAndEnabled() && static_cast<bool>(graphic()); }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!MaskEnabled()) {
        return true;
    }
    // The test uses the whole rectangle, not the graphic's shape; an object without a
    // RectTransform clips nothing here.
    const auto* rect = dynamic_cast<const RectTransform*>(transform().Get());
    return rect == nullptr || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

bool Mask::IsInsideMaskChain(const GameObject& object, Vector2 screenPoint, const Camera* eventCamera) {
    for (Handle<Transform> at = object.transform(); at; at = at->parent()) {
        for (const Handle<Mask>& mask : at->GetComponents<Mask>()) {
            if (!mask->IsRaycastLocationValid(screenPoint, eventCamera)) {
                return false;
            }
        }
        // A nested canvas with its own sorting is drawn apart from what lies above it.
        bool ownSorting = false;
        for (const Handle<Canvas>& canvas : at->GetComponents<Canvas>()) {
            ownSorting = ownSorting || (canvas->isActiveAndEnabled() && canvas->overrideSorting());
        }
        // Checked after the masks at this level, so a mask on the nested canvas's own object still
        // counts while those above it do not.
        if (ownSorting) {
            return true;
        }
    }
    return true;
}

} // namespace Engine
