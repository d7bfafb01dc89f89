/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer input passes through UpdateDrag, SetNormalizedValue and SetValue into Set,
 * where the value is clamped, stored, drawn and reported, in that order. Changes to the range or
 * rounding send the stored value through Set again, so it keeps to the new rules.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Returns a reference, so an anchor's x or y can be assigned through it; Get below only reads.
float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace

void Slider::SetFillRect(Handle<RectTransform> value) {
    m_fillRect = value;
    UpdateVisuals();
}

void Slider::SetHandleRect(Handle<RectTransform> value) {
    m_handleRect = value;
    UpdateVisuals();
}

void Slider::SetDirection(Direction value) {
    m_direction = value;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    m_minValue = value;
    Set(m_value, true);
    // Set returns early when the value itself stays, yet its fraction may have moved: a value of 5
    // in 0 .. 10 sits at 0.5, and at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    m_maxValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Guards the division below against an empty range.
    if (m_maxValue == m_minValue) {
        return 0.0f;
    }
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    const float t = std::clamp(value, 0.0f, 1.0f);
    SetValue(m_minValue + (m_maxValue - m_minValue) * t);
}

float Slider::ClampValue(float value) const {
    // NaN would pass through std::clamp unchanged, so it and the infinities become the minimum
    // first.
    if (!std::isfinite(value)) {
        value = m_minValue;
    }
    // The limits may be set in either order; std::clamp needs the lower one first. With a minimum
    // of 10 and a maximum of 0, a value of 2 has the fraction 0.8.
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    float clamped = std::clamp(value, low, high);
    if (m_wholeNumbers) {
        clamped = std::nearbyint(clamped); // half to even under the default rounding mode
    }
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    // Compared after clamping and rounding, so a drag that stays within one whole number reports
    // nothing.
    if (clamped == m_value) {
        return;
    }
    // Stored and drawn before listeners run, so they read the new value, and a listener that sets
    // the same value again ends at the test above.
    m_value = clamped;
    UpdateVisuals();
    if (notify) {
        m_onValueChanged.Invoke(m_value);
    }
}

int Slider::axis() const noexcept {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const noexcept {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = m_fillRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // A reversed fill grows from the far end: at 0.25, RightToLeft gives anchors 0.75 .. 1
        // along x, where LeftToRight gives 0 .. 0.25. The other axis stays stretched over 0 .. 1.
        if (reverseValue()) {
            AxisOf(anchorMin, a) = 1.0f - n;
        } else {
            AxisOf(anchorMax, a) = n;
        }
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // Both anchors meet at one point along the axis, so the handle moves without stretching.
        AxisOf(anchorMin, a) = AxisOf(anchorMax, a) = reverseValue() ? 1.0f - n : n;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    Handle<RectTransform> area;
    if (m_handleRect) {
        area = HandleCast<RectTransform>(m_handleRect->parent());
    }
    if (!area && m_fillRect) {
        area = HandleCast<RectTransform>(m_fillRect->parent());
    }
    if (!area) {
        return;
    }
    const Rect rect = area->rect();
    const int a = axis();
    const float size = Get(rect.size(), a);
    // An area without extent along the axis has no fraction to compute, so the value stays.
    if (!(size > 0.0f)) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.pressEventCamera().Get(), local)) {
        return;
    }
    // With an area starting at -50 and 200 wide, a local x of 0 gives (0 + 50) / 200 = 0.25, or
    // 0.75 when reversed. Positions outside the area stop at its ends.
    const float t = std::clamp((Get(local, a) - Get(rect.position(), a)) / size, 0.0f, 1.0f);
    SetNormalizedValue(reverseValue() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base handler returns silently when the widget is not interactable, so the condition is
    // tested again here.
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without invoking onValueChanged, unlike Set.
    m_value = ClampValue(m_value);
    UpdateVisuals();
}

} // namespace Engine
