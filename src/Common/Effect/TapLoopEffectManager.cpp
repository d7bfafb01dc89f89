#include "src/Common/Effect/TapLoopEffectManager.h"

#include "src/Common/Input/TouchUtil.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Common::Effect {

namespace {

void MoveTo(Engine::ParticleSystem& effect, float x, float y) { effect.transform()->SetPosition({x, y, 0.0f}); }

} // namespace

void TapLoopEffectManager::Update() {
    if (!TouchUtil::IsTouch()) {
        return;
    }
    const int count = TouchUtil::GetTouchCount();
    for (int i = 0; i < count; ++i) {
        const TouchUtil::TouchInfo phase = TouchUtil::GetTouchInfo(i);
        if (phase != TouchUtil::TouchInfo::Began && phase != TouchUtil::TouchInfo::Moved &&
            phase != TouchUtil::TouchInfo::Ended) {
            continue;
        }
        const Engine::Vector2 at = TouchUtil::GetTouchWorldPosition(i);
        if (phase == TouchUtil::TouchInfo::Began) {
            StartLoopEffect(i, at.x, at.y);
        } else if (phase == TouchUtil::TouchInfo::Moved) {
            MoveLoopEffect(i, at.x, at.y);
        } else {
            EndLoopEffect(i, at.x, at.y);
        }
    }
    if (count != _oldTapCount) {
        for (const auto& effect : _LoopEffectList) {
            if (effect) {
                effect->emission().enabled = false;
            }
        }
    }
    _oldTapCount = count;
}

Engine::Handle<Engine::ParticleSystem> TapLoopEffectManager::Copy(int index) const {
    if (index < 0 || index >= static_cast<int>(_LoopEffectList.size())) {
        return {};
    }
    return _LoopEffectList[static_cast<std::size_t>(index)];
}

void TapLoopEffectManager::StartLoopEffect(int index, float x, float y) {
    if (index < 0) {
        return;
    }
    while (static_cast<int>(_LoopEffectList.size()) <= index) {
        if (!_LoopEffect) {
            Engine::Log::Error("TapLoopEffectManager has no loop effect template");
            return;
        }
        const Engine::Handle<Engine::GameObject> copy = Engine::Instantiate(_LoopEffect);
        copy->transform()->SetParent(transform(), true);
        const Engine::Handle<Engine::ParticleSystem> particles = copy->GetComponent<Engine::ParticleSystem>();
        if (!particles) {
            Engine::Log::ErrorFormat("Loop effect template '{0}' has no particle system", _LoopEffect.path());
            Engine::Object::Destroy(copy);
            return;
        }
        _LoopEffectList.push_back(particles);
    }
    if (const auto effect = Copy(index)) {
        MoveTo(*effect, x, y);
    }
}

void TapLoopEffectManager::MoveLoopEffect(int index, float x, float y) {
    if (const auto effect = Copy(index)) {
        MoveTo(*effect, x, y);
        if (!effect->emission().enabled) {
            effect->emission().enabled = true;
        }
    }
}

void TapLoopEffectManager::EndLoopEffect(int index, float x, float y) {
    if (const auto effect = Copy(index)) {
        effect->emission().enabled = false;
        MoveTo(*effect, x, y);
    }
}

} // namespace Quarn::Common::Effect
