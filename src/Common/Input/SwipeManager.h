#pragma once
// Reports a swipe: a press and its release more than `threthold` pixels apart.
// onSwipe gets the vector from the release point back to the press point.
// OnPointerExit makes the same test with the event's position; it is not one of
// the pointer events the component takes, so it runs only when something calls
// it (an event trigger of a template, say).
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/EventInterfaces.h"

#include <functional>

namespace Engine {
class PointerEventData;
} // namespace Engine

class SwipeManager : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    float threthold = 50.0f;
    Engine::Vector2 inPos{};
    std::function<void(Engine::Vector2)> onSwipe;

    void SetDelegate(std::function<void(Engine::Vector2)> callback) { onSwipe = std::move(callback); }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData);

private:
    void Check(Engine::Vector2 position);
};
