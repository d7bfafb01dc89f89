/*
 * Keeps one particle system per touch index and makes it draw a trail by toggling its emission.
 * Update reads each touch's phase and calls StartLoopEffect, MoveLoopEffect or EndLoopEffect,
 * which reach the system through Copy. Only StartLoopEffect makes copies, so moving or ending an
 * index that never began does nothing. Both templates come from RegisterTemplate.
 */
#include "src/Common/Effect/TapLoopEffectManager.h"

#include "src/Common/Input/TouchUtil.h"

#include "engine/base/Log.h"
#include "src/Common/Effect/LoopEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <string>

namespace Quarn::Common::Effect {

namespace {

void MoveTo(Engine::ParticleSystem& effect, float x, float y) { effect.transform()->SetPosition({x, y, 0.0f}); }

} // namespace

void TapLoopEffectManager::RegisterTemplate() {
    // The two paths are checked separately, so one that is already registered does not keep the
    // other from being added. The trail comes first because the manager's builder looks it up by
    // path.
    if (!Engine::Templates::IsRegistered(LoopEffectPath)) {
        Engine::Templates::Register(std::string(LoopEffectPath), [](const Engine::Handle<Engine::GameObject>& root) {
            const auto particles = root->AddComponent<Engine::ParticleSystem>();
            Engine::ParticleMainSettings& main = particles->main();
            main.duration = 1.0f;
            main.loop = true;
            main.startLifetime = {0.2f, 0.35f};
            main.startSpeed = {10.0f, 40.0f};
            main.startSize = {8.0f, 14.0f};
            main.startColor = {Engine::Color{0.7f, 0.9f, 1.0f, 1.0f}, Engine::Color{1.0f, 1.0f, 1.0f, 1.0f}};
            // World space leaves emitted particles behind when the system moves, which is what
            // forms the trail.
            main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
            // LoopEffect plays the system as soon as it wakes, so emission has to start off or
            // particles would appear before any finger moved.
            particles->emission().enabled = false;
            // At 60 a second and lifetimes of 0.2 to 0.35 seconds, a steady trail holds roughly 12
            // to 21 particles.
            particles->emission().rateOverTime = 60.0f;
            particles->colorOverLifetime().enabled = true;
            particles->colorOverLifetime().color = {{0.0f, Engine::Color::white()},
                                                    {1.0f, Engine::Color{1.0f, 1.0f, 1.0f, 0.0f}}};
            particles->SetSortingOrder(kSortingOrder);
            root->AddComponent<LoopEffect>();
        });
    }
    if (!Engine::Templates::IsRegistered(TemplatePath)) {
        Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
            root->AddComponent<TapLoopEffectManager>()->_LoopEffect = Engine::Templates::Find(LoopEffectPath);
        });
    }
}

void TapLoopEffectManager::Update() {
    if (!TouchUtil::IsTouch()) {
        return;
    }
    const int count = TouchUtil::GetTouchCount();
    for (int i = 0; i < count; ++i) {
        const TouchUtil::TouchInfo phase = TouchUtil::GetTouchInfo(i);
        // Other phases are skipped before the world position is requested.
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
    // Runs after the phase loop and so overrides it: when the count goes from 1 to 2, a finger
    // that moved this frame had its emission switched on above and loses it here, until its next
    // Moved.
    if (count != _oldTapCount) {
        for (const auto& effect : _LoopEffectList) {
            if (effect) {
                effect->emission().enabled = false;
            }
        }
    }
    // Frames without touches return early, so this holds the count of the last frame that had one.
    _oldTapCount = count;
}

// Yields null for an index outside the list, which callers test before use.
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
    // Fills every slot up to the index, so that list position equals touch index: index 2 on an
    // empty list makes copies 0, 1 and 2. A failure returns before anything is pushed, leaving
    // earlier copies in place.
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
        // Only new particles stop; those already emitted live out their lifetime.
        effect->emission().enabled = false;
        MoveTo(*effect, x, y);
    }
}

} // namespace Quarn::Common::Effect
