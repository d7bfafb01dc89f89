#pragma once
// A drop target: when the event system reports a drop on it, the callback is
// called with its own object and the dragged one. Pointer enter and exit do
// nothing.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventInterfaces.h"

#include <functional>

class DropObject : public Engine::Component,
                   public Engine::IDropHandler,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler {
public:
    using DropCallback =
        std::function<void(Engine::Handle<Engine::GameObject> target, Engine::Handle<Engine::GameObject> dragged)>;

    DropCallback dropCallback;

    void SetCallback(DropCallback callback) { dropCallback = std::move(callback); }

    void OnDrop(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData&) override {}
    void OnPointerExit(Engine::PointerEventData&) override {}
};
