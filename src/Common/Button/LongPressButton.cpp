/*
 * Tells a held press from a drag by combining pointer events with a check in each Update.
 * OnPointerDown arms the press; Update first fills a delay counter with frame time and then fires
 * by the real-time clock. OnPointerUp, StartDrag and OnEndDrag disarm the press and zero the
 * counter for the next one.
 */
#include "src/Common/Button/LongPressButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace {

float RealTime() { return static_cast<float>(Engine::Time::RealtimeSinceStartup()); }

} // namespace

Engine::Handle<Engine::ScrollRect> LongPressButton::ParentScroll() {
    if (!m_parentScrollLooked) {
        // Set before the search, so a failed search is remembered too and the parents are walked
        // only once.
        m_parentScrollLooked = true;
        const Engine::Handle<Engine::Transform> parent = transform()->parent();
        if (parent) parentScroll = parent->GetComponentInParent<Engine::ScrollRect>();
    }
    return parentScroll;
}

void LongPressButton::ClearOnLongPress() {
    onLongPress = Engine::UIEvent<>();
    onPointerUp = Engine::UIEvent<>();
}

void LongPressButton::OnPointerDown(Engine::PointerEventData& eventData) {
    m_pressed = true;
    nextTime = RealTime() + intervalAction;
    dragStartPoint = eventData.position;
}

void LongPressButton::Update() {
    if (!m_pressed) {
        return;
    }
    // With frames of 0.125 s and the default delay of 0.5 s, four frames fill the counter and the
    // fifth is the first that can fire.
    if (nextBeginLongTouchStartTime < beginLongTouchStartTime) {
        nextBeginLongTouchStartTime += Engine::Time::DeltaTime();
        return;
    }
    if (nextTime < RealTime()) {
        onLongPress.Invoke();
        // Counts from now and not from the time that was due, so a slow frame causes one call and
        // no burst to catch up.
        nextTime = RealTime() + intervalAction;
    }
}

void LongPressButton::OnPointerUp(Engine::PointerEventData&) {
    nextBeginLongTouchStartTime = 0.0f;
    m_pressed = false;
    onPointerUp.Invoke();
}

bool LongPressButton::BeyondThreshold(Engine::Vector2 position) const {
    const Engine::Vector2 moved = position - dragStartPoint;
    // A move of exactly the threshold is still a press: (12, 16) has length 20 and does not exceed
    // 20.
    return std::sqrt(moved.x * moved.x + moved.y * moved.y) > dragThreshold;
}

void LongPressButton::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (BeyondThreshold(eventData.position)) {
        StartDrag(eventData);
    }
}

void LongPressButton::OnDrag(Engine::PointerEventData& eventData) {
    if (const auto scroll = ParentScroll()) scroll->OnDrag(eventData);
    // The begin event may have come below the threshold, so the distance is tested again until
    // isDrag is set.
    if (!isDrag && BeyondThreshold(eventData.position)) {
        StartDrag(eventData);
    }
}

void LongPressButton::StartDrag(Engine::PointerEventData& eventData) {
    isDrag = true;
    m_pressed = false;
    if (const auto scroll = ParentScroll()) scroll->OnBeginDrag(eventData);
    nextBeginLongTouchStartTime = 0.0f;
}

void LongPressButton::OnEndDrag(Engine::PointerEventData& eventData) {
    if (const auto scroll = ParentScroll()) scroll->OnEndDrag(eventData);
    nextBeginLongTouchStartTime = 0.0f;
    isDrag = false;
    m_pressed = false;
}
