/*
 * Tells a callback whether a target lies in a zone, first from Initialize and then from
 * LateUpdate, which compares each frame's answer with the one kept in _isInViewRect. LateUpdate
 * does nothing until Initialize has run with a callback and while the zone is gone.
 */
#include "src/Data/ZR/ViewRectObserveComponent.h"

#include "engine/base/Log.h"

#include <sstream>

namespace ZR {

namespace {

bool Contains(const Engine::Rect& rect, float x, float y) {
    // The lower edges belong to the zone and the upper ones do not: with x from 0 to 100, 0 is
    // inside and 100 outside.
    return x >= rect.x && x < rect.xMax() && y >= rect.y && y < rect.yMax();
}

} // namespace

void ViewRectObserveComponent::Initialize(const Engine::RectTransform& targetRect,
                                          std::function<void(bool)> onEnteredViewRect) {
    _targetViewRect = targetRect.rect();
    _onEnteredViewRect = std::move(onEnteredViewRect);
    _initialized = true;
    const Engine::RectTransform* zone = _visibleZoneRectTransform.Get();
    // Without a zone an empty rectangle stands in, which contains no point, so the first callback
    // reports false.
    const Engine::Rect zoneRect = zone != nullptr ? zone->rect() : Engine::Rect{};
    std::ostringstream log;
    log << "Rect : " << zoneRect.x << " : " << zoneRect.y << "/" << zoneRect.width << ":" << zoneRect.height;
    Engine::Log::Info(log.str());
    const Engine::Vector3 position = targetRect.localPosition();
    _isInViewRect = Contains(zoneRect, position.x, position.y);
    if (_onEnteredViewRect) {
        _onEnteredViewRect(_isInViewRect);
    }
}

void ViewRectObserveComponent::LateUpdate() {
    const Engine::RectTransform* zone = _visibleZoneRectTransform.Get();
    if (!_initialized || zone == nullptr || !_onEnteredViewRect) {
        return;
    }
    const bool inside = Contains(zone->rect(), _targetViewRect.x, _targetViewRect.y);
    const bool before = _isInViewRect;
    // Stored before the callback runs, so code called from there already sees the new state.
    _isInViewRect = inside;
    if (inside != before) {
        _onEnteredViewRect(inside);
    }
}

} // namespace ZR
