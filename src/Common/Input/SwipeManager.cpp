/*
 * Remembers where a press began and reports the way back to it when the pointer ends far enough
 * away.
 */
#include "src/Common/Input/SwipeManager.h"

#include "engine/ui/EventData.h"

void SwipeManager::OnPointerDown(Engine::PointerEventData& eventData) { inPos = eventData.position; }

void SwipeManager::OnPointerUp(Engine::PointerEventData& eventData) { Check(eventData.position); }

void SwipeManager::OnPointerExit(Engine::PointerEventData& eventData) { Check(eventData.position); }

void SwipeManager::Check(Engine::Vector2 position) {
    const Engine::Vector2 back = inPos - position;
    // Strictly greater: at 50, a distance of exactly 50 is no swipe.
    if (back.Magnitude() > threthold && onSwipe) {
        onSwipe(back);
    }
}
