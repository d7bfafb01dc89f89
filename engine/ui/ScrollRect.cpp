/*
 * Moves a content rectangle under a view from drags, wheel turns and a step each frame. These
 * paths refresh the two bounds in the view's space, use CalculateOffset to find how far a move
 * overshoots, and write the content's anchored position. LateUpdate applies spring and inertia
 * while no drag is on, measures the velocity during one, and reports changes against the values
 * kept from before. CalculateOffset reads the stored bounds, so UpdateBounds has to run before it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The spring of the elastic return: critically damped, reaching the target in
// about smoothTime seconds without overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(−x). It stays between 0 and 1 for any x from 0 up, so a long
    // frame cannot make the spring diverge.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has passed the target from either side; the value then rests on the
    // target with velocity 0.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// How far the content goes for a pull of `overStretching` past the edge of a
// view `viewSize` long: less and less, never more than the view itself.
float RubberDelta(float overStretching, float viewSize) {
    // The negated comparison also sends a NaN size to the 0 result.
    if (!(viewSize > 0.0f)) {
        return 0.0f;
    }
    // With a view 100 long, a pull of 100 gives (1 − 1 / 1.55) × 100, about 35.5, and a pull of
    // 1000 only about 84.6.
    const float magnitude = (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -magnitude : magnitude;
}

} // namespace

Handle<RectTransform> ScrollRect::viewRect() const {
    return m_viewport ? m_viewport : HandleCast<RectTransform>(transform());
}

bool ScrollRect::ActiveForDrag() const { return isActiveAndEnabled() && static_cast<bool>(m_content); }

void ScrollRect::Start() {
    UpdateBounds();
    UpdatePrevData();
}

// Makes the next LateUpdate take a fresh baseline, so a move made while disabled is not reported
// as a change.
void ScrollRect::OnEnable() { m_hasPrevData = false; }

// A drag cut off here does not resume: OnDrag does nothing until OnBeginDrag sets the flag again.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_scrolling = false;
    m_velocity = Vector2::Zero();
}

// Stops coasting content before any drag has begun, so old inertia does not run on under the
// pointer.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = Vector2::Zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!ActiveForDrag()) {
        return;
    }
    const Handle<RectTransform> view = viewRect();
    if (!view) {
        return;
    }
    UpdateBounds();
    m_pointerStartLocalCursor = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *view, eventData.position, eventData.pressEventCamera().Get(), m_pointerStartLocalCursor);
    m_contentStartPosition = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || !ActiveForDrag()) {
        return;
    }
    const Handle<RectTransform> view = viewRect();
    Vector2 localCursor;
    if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *view, eventData.position, eventData.pressEventCamera().Get(), localCursor)) {
        return;
    }
    UpdateBounds();
    // Worked out from the drag's start, not from the last event, so the resistance does not
    // compound and the content meets the pointer again when it comes back.
    Vector2 position = m_contentStartPosition + (localCursor - m_pointerStartLocalCursor);
    // Where the drag would leave the bounds.
    const Vector2 offset = CalculateOffset(position - m_content->anchoredPosition());
    // The offset is the correction that brings the content back to the edge, which is all Clamped
    // needs.
    position += offset;
    if (m_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (Get(offset, axis) != 0.0f) {
                // Lets the content out again by the reduced amount. Dragged 100 past the edge of a
                // view 100 long, the offset is −100 and RubberDelta about −35.5, so the content
                // ends about 35.5 past the edge.
                At(position, axis) -= RubberDelta(Get(offset, axis), Get(m_viewBounds.size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!ActiveForDrag()) {
        return;
    }
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // The wheel turned up shows what lies above: the content moves down.
    delta.y = -delta.y;
    // With one scrolling axis the larger of the two turns drives it: a delta of (3, −1) becomes
    // (0, 3) in a vertical view.
    if (m_vertical && !m_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (m_horizontal && !m_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) {
        m_scrolling = true;
    }
    Vector2 position = m_content->anchoredPosition() + delta * m_scrollSensitivity;
    // Elastic content may pass the edge here; the spring in LateUpdate brings it back.
    if (m_movementType == MovementType::Clamped) {
        position += CalculateOffset(position - m_content->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    if (!m_content) {
        return;
    }
    UpdateBounds();
    if (!m_hasPrevData) {
        UpdatePrevData();
    }
    const float deltaTime = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    const bool moving = m_velocity.x != 0.0f || m_velocity.y != 0.0f;
    if (!m_dragging && deltaTime > 0.0f && (offset.x != 0.0f || offset.y != 0.0f || moving)) {
        Vector2 position = m_content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_movementType == MovementType::Elastic && Get(offset, axis) != 0.0f) {
                float speed = Get(m_velocity, axis);
                const float smoothTime = m_scrolling ? m_elasticity * 3.0f : m_elasticity;
                // The target is the position plus its offset, which is the edge. The speed is
                // carried over in m_velocity, so the spring starts from the velocity of the
                // release.
                At(position, axis) = SmoothDamp(Get(position, axis), Get(position, axis) + Get(offset, axis), speed,
                                                smoothTime, deltaTime);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                At(m_velocity, axis) = speed;
            } else if (m_inertia) {
                // Raising the rate to the frame time makes the decay independent of the frame
                // rate: at 0.135, a speed of 200 falls to 27 after one second, in one step or
                // many.
                float speed = Get(m_velocity, axis) * std::pow(m_decelerationRate, deltaTime);
                if (std::fabs(speed) < 1.0f || !std::isfinite(speed)) {
                    speed = 0.0f;
                }
                At(m_velocity, axis) = speed;
                At(position, axis) += speed * deltaTime;
            } else {
                At(m_velocity, axis) = 0.0f;
            }
        }
        if (m_movementType == MovementType::Clamped) {
            position += CalculateOffset(position - m_content->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && deltaTime > 0.0f) {
        // Has to come before UpdatePrevData below, which overwrites the position this is measured
        // from.
        const Vector2 measured = (m_content->anchoredPosition() - m_prevPosition) / deltaTime;
        // Blends towards the measured speed to smooth out jitter: from rest, a measured 600 over
        // 0.02 s gives a share of 0.2 and a velocity of 120. Frames of 0.1 s or longer take the
        // measured speed whole, and a pointer held still lets the velocity fade.
        const float t = std::min(deltaTime * 10.0f, 1.0f);
        m_velocity = m_velocity + (measured - m_velocity) * t;
    }
    // The bounds are compared too, so resizing the view or the content is reported even when the
    // anchored position stays.
    if (m_viewBounds != m_prevViewBounds || m_contentBounds != m_prevContentBounds ||
        m_content->anchoredPosition() != m_prevPosition) {
        m_onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    m_scrolling = false;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!m_content) {
        return;
    }
    const Vector2 current = m_content->anchoredPosition();
    // An axis that does not scroll keeps its current value, so callers can pass both axes without
    // checking.
    if (!m_horizontal) {
        position.x = current.x;
    }
    if (!m_vertical) {
        position.y = current.y;
    }
    // One coordinate that is not finite drops the whole move, the good axis included.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        return;
    }
    if (position != current) {
        m_content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::UpdateBounds() {
    const Handle<RectTransform> view = viewRect();
    if (!view) {
        return;
    }
    m_viewBounds = view->rect();
    if (!m_content) {
        m_contentBounds = {};
        return;
    }
    // Starts inside out so that the first corner sets both ends; lowest() is needed because min()
    // of a float is its smallest positive value.
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // Taking all four corners gives the box around the content in the view's axes even when it is
    // rotated or scaled.
    for (const Vector3& corner : m_content->GetWorldCorners()) {
        const Vector3 local = view->InverseTransformPoint(corner);
        low = {std::min(low.x, local.x), std::min(low.y, local.y)};
        high = {std::max(high.x, local.x), std::max(high.y, local.y)};
    }
    Vector2 size = high - low;
    Vector2 center = (low + high) * 0.5f;
    // A content smaller than the view is taken as the view's size, placed by
    // its pivot, so that it rests against the edge its pivot names.
    const Vector2 pivot = m_content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Get(m_viewBounds.size(), axis) - Get(size, axis);
        if (excess > 0.0f) {
            // For a view 100 high and a content 60 high with pivot y 1, the excess is 40 and the
            // centre drops by 20: the top edge stays and the box grows downwards to 100.
            At(center, axis) -= excess * (Get(pivot, axis) - 0.5f);
            At(size, axis) = Get(m_viewBounds.size(), axis);
        }
    }
    m_contentBounds = Rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (m_movementType == MovementType::Unrestricted) {
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !m_horizontal : !m_vertical) {
            continue;
        }
        const float low = Get(m_contentBounds.min(), axis) + Get(delta, axis);
        const float high = Get(m_contentBounds.max(), axis) + Get(delta, axis);
        const float viewLow = Get(m_viewBounds.min(), axis);
        const float viewHigh = Get(m_viewBounds.max(), axis);
        // A gap at the low end gives a negative offset: view from 0, content from −10, delta 20
        // puts the low edge at 10 and returns −10. UpdateBounds makes the content at least as long
        // as the view, so gaps at both ends cannot occur together. The 0.001 margin keeps rounding
        // from waking the spring.
        if (viewLow - low < -0.001f) {
            At(offset, axis) = viewLow - low;
        } else if (viewHigh - high > 0.001f) {
            At(offset, axis) = viewHigh - high;
        }
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    if (m_contentBounds.width <= m_viewBounds.width) {
        return m_viewBounds.xMin() > m_contentBounds.xMin() ? 1.0f : 0.0f;
    }
    // The share of the hidden length that lies before the view: view 0 to 100 and content −50 to
    // 250 give 50 / 200 = 0.25. Equal widths have returned above, so the divisor is positive.
    return (m_viewBounds.xMin() - m_contentBounds.xMin()) / (m_contentBounds.width - m_viewBounds.width);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    if (m_contentBounds.height <= m_viewBounds.height) {
        return m_viewBounds.yMin() > m_contentBounds.yMin() ? 1.0f : 0.0f;
    }
    return (m_viewBounds.yMin() - m_contentBounds.yMin()) / (m_contentBounds.height - m_viewBounds.height);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!m_content || !std::isfinite(value)) {
        return;
    }
    UpdateBounds();
    const float hidden = Get(m_contentBounds.size(), axis) - Get(m_viewBounds.size(), axis);
    // The getters' formula solved for the content's low edge: 0.25 with 200 hidden and a view from
    // 0 gives −50. The value is not limited to 0 to 1.
    const float wantedMin = Get(m_viewBounds.min(), axis) - value * hidden;
    const float shift = wantedMin - Get(m_contentBounds.min(), axis);
    if (std::fabs(shift) > 0.01f) {
        Vector2 position = m_content->anchoredPosition();
        At(position, axis) += shift;
        // Written directly, because SetContentAnchoredPosition would refuse the move on an axis
        // that does not scroll.
        m_content->SetAnchoredPosition(position);
        // Otherwise inertia would carry the content away from the place just set; the other axis
        // keeps its velocity.
        At(m_velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

// Copies the stored bounds as they stand, so call it after UpdateBounds.
void ScrollRect::UpdatePrevData() {
    m_prevPosition = m_content ? m_content->anchoredPosition() : Vector2::Zero();
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_hasPrevData = true;
}

} // namespace Engine
