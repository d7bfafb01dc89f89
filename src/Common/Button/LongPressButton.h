#pragma once
// Reports a held press: after beginLongTouchStartTime seconds of held frames
// onLongPress fires at most once a frame and at least intervalAction seconds of
// real time apart, until the release (onPointerUp, at every release) or until
// the finger has moved more than dragThreshold pixels from its press point,
// which turns the press into a drag of the enclosing scroll view.
//
// Drags go on to the nearest scroll view among the object's parents, looked up
// on first use. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class ScrollRect;
} // namespace Engine

class LongPressButton : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    Engine::UIEvent<> onLongPress;
    Engine::UIEvent<> onPointerUp;
    float intervalAction = 0.01f;
    float nextTime = 0.0f;
    float beginLongTouchStartTime = 0.5f;
    float nextBeginLongTouchStartTime = 0.0f;
    float dragThreshold = 20.0f;
    Engine::Vector2 dragStartPoint{};
    bool isDrag = false;

    // Held and not dragging.
    bool pressed() const noexcept { return m_pressed; }
    Engine::Handle<Engine::ScrollRect> ParentScroll();

    // Drops every listener of both events, the template's as well.
    void ClearOnLongPress();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    bool BeyondThreshold(Engine::Vector2 position) const;
    void StartDrag(Engine::PointerEventData& eventData);

    bool m_pressed = false;
    Engine::Handle<Engine::ScrollRect> parentScroll;
    bool m_parentScrollLooked = false;
};
