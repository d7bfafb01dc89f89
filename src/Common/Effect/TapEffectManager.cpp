#include "src/Common/Effect/TapEffectManager.h"

#include "src/Common/Input/TouchUtil.h"

#include "engine/core/Transform.h"

namespace Quarn::Common::Effect {

void TapEffectManager::Awake() {
    if (_TapEffect) {
        _TapEffect->transform()->SetParent(transform(), true);
    }
}

void TapEffectManager::Update() {
    if (!TouchUtil::IsTouch()) {
        return;
    }
    const int count = TouchUtil::GetTouchCount();
    for (int n = 0; n < count; ++n) {
        if (TouchUtil::GetTouchInfo(n) == TouchUtil::TouchInfo::Began) {
            const Engine::Vector2 at = TouchUtil::GetTouchWorldPosition(n);
            StartTapEffect(at.x, at.y);
        }
    }
}

void TapEffectManager::StartTapEffect(float x, float y) {
    if (!_TapEffect) {
        return;
    }
    _TapEffect->transform()->SetPosition({x, y, 0.0f});
    _TapEffect->Play();
}

} // namespace Quarn::Common::Effect
