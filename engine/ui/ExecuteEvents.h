#pragma once
// Sending an event to the handlers of an object.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
//
// Execute calls every handler of that interface among the object's components
// that is enabled on an active object, in component order, and says whether
// there was one. GetEventHandler finds the nearest object, from the object up
// through its ancestors, that has such a handler; ExecuteHierarchy sends the
// event there and returns that object. A handler may destroy objects: the
// handlers are listed before the first call, and one destroyed meanwhile is
// skipped. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Engine {

namespace ExecuteEvents {

template <class Handler>
bool CanHandle(const GameObject& object) {
    for (const Handle<Handler>& handler : object.GetComponents<Handler>()) {
        const auto* component = dynamic_cast<const Component*>(handler.Get());
        if (component && component->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

template <class Handler, class Call>
bool Execute(const Handle<GameObject>& target, Call&& call) {
    if (!target) {
        return false;
    }
    bool handled = false;
    for (const Handle<Handler>& handler : target->GetComponents<Handler>()) {
        Handler* live = handler.Get();
        const auto* component = dynamic_cast<const Component*>(live);
        if (!live || !component || !component->isActiveAndEnabled()) {
            continue;
        }
        handled = true;
        call(*live);
    }
    return handled;
}

template <class Handler>
Handle<GameObject> GetEventHandler(const Handle<GameObject>& start) {
    if (!start) {
        return {};
    }
    for (Handle<Transform> at = start->transform(); at; at = at->parent()) {
        const Handle<GameObject> object = at->gameObject();
        if (CanHandle<Handler>(*object)) {
            return object;
        }
    }
    return {};
}

template <class Handler, class Call>
Handle<GameObject> ExecuteHierarchy(const Handle<GameObject>& start, Call&& call) {
    const Handle<GameObject> target = GetEventHandler<Handler>(start);
    if (target) {
        Execute<Handler>(target, call);
    }
    return target;
}

} // namespace ExecuteEvents

} // namespace Engine
