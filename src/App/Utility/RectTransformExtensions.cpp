/*
 * Changes a UI rectangle's pivot or anchors and then offsets the anchored position, and for
 * anchors the size delta, to compensate for the change. The shorter overloads forward to one pivot
 * method and one min/max anchor method, which do the work. In both, differences are taken from the
 * old values before the setters replace them.
 */
#include "src/App/Utility/RectTransformExtensions.h"

#include "engine/base/Log.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

void RectTransformExtensions::SetPivotWithKeepingPosition(Engine::RectTransform& rectTransform,
                                                          Engine::Vector2 targetPivot) {
    const Engine::Vector2 change = targetPivot - rectTransform.pivot();
    const Engine::Vector2 size = rectTransform.sizeDelta();
    // The change must already be computed here, since afterwards the old pivot is gone. Moving the
    // pivot from x 0 to 1 with a size delta of 100 shifts the anchored position by +100.
    rectTransform.SetPivot(targetPivot);
    rectTransform.SetAnchoredPosition(rectTransform.anchoredPosition() +
                                      Engine::Vector2{size.x * change.x, size.y * change.y});
}

void RectTransformExtensions::SetPivotWithKeepingPosition(Engine::RectTransform& rectTransform, float x, float y) {
    SetPivotWithKeepingPosition(rectTransform, Engine::Vector2{x, y});
}

// Both corners get the same point, so a stretched rectangle stops stretching and its size delta
// takes up the difference.
void RectTransformExtensions::SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform,
                                                           Engine::Vector2 targetAnchor) {
    SetAnchorWithKeepingPosition(rectTransform, targetAnchor, targetAnchor);
}

void RectTransformExtensions::SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform, float x, float y) {
    SetAnchorWithKeepingPosition(rectTransform, Engine::Vector2{x, y}, Engine::Vector2{x, y});
}

void RectTransformExtensions::SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform,
                                                           Engine::Vector2 targetMinAnchor,
                                                           Engine::Vector2 targetMaxAnchor) {
    const Engine::Handle<Engine::RectTransform> parent =
        Engine::HandleCast<Engine::RectTransform>(rectTransform.parent());
    if (!parent) {
        // Without the parent's size the corners cannot be kept: leave the rectangle as it is.
        Engine::Log::Error("Parent cannot find.");
        return;
    }
    // Both differences are needed before either anchor is written, as the old anchors are not kept
    // elsewhere.
    const Engine::Vector2 minChange = targetMinAnchor - rectTransform.anchorMin();
    const Engine::Vector2 maxChange = targetMaxAnchor - rectTransform.anchorMax();
    rectTransform.SetAnchorMin(targetMinAnchor);
    rectTransform.SetAnchorMax(targetMaxAnchor);

    const Engine::Rect parentRect = parent->rect();
    const float width = parentRect.width;
    const float height = parentRect.height;
    // Example: in a parent 200 wide, going from anchors 0.5/0.5 to 0/1 gives changes of -0.5 and
    // +0.5, so the width delta drops by 200.
    rectTransform.SetSizeDelta(
        rectTransform.sizeDelta() +
        Engine::Vector2{width * minChange.x - width * maxChange.x, height * minChange.y - height * maxChange.y});
    const Engine::Vector2 pivot = rectTransform.pivot();
    // The anchor shift is weighted by the pivot between the min and max sides. In that example,
    // with pivot 0.5, the two sides cancel and x stays put; moving both anchors from 0.5 to 0
    // instead adds 100.
    rectTransform.SetAnchoredPosition(
        rectTransform.anchoredPosition() -
        Engine::Vector2{width * minChange.x * (1.0f - pivot.x) + width * maxChange.x * pivot.x,
                        height * minChange.y * (1.0f - pivot.y) + height * maxChange.y * pivot.y});
}

void RectTransformExtensions::SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform, float minX, float minY,
                                                           float maxX, float maxY) {
    SetAnchorWithKeepingPosition(rectTransform, Engine::Vector2{minX, minY}, Engine::Vector2{maxX, maxY});
}
