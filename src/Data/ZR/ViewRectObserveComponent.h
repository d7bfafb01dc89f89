#pragma once
// Reports whether a target has entered a visible zone. Initialize records the
// target's rectangle in its own space and calls back at once with whether the
// zone's rectangle contains the target's local position; after that, once a
// frame after the updates, it calls back only when whether the zone contains
// the recorded rectangle's minimum corner changes.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace ZR {

class ViewRectObserveComponent : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> _visibleZoneRectTransform;

    void Initialize(const Engine::RectTransform& targetRect, std::function<void(bool)> onEnteredViewRect);

    bool _initialized = false;
    Engine::Rect _targetViewRect;
    std::function<void(bool)> _onEnteredViewRect;
    bool _isInViewRect = false;

protected:
    void LateUpdate() override;
};

} // namespace ZR
