/*
 * Builds the tap feedback template and plays its burst wherever a touch begins. Update polls
 * TouchUtil and passes each new touch's world position to StartTapEffect, which moves and replays
 * the one shared system.
 */
#include "src/Common/Effect/TapEffectManager.h"

#include "src/Common/Input/TouchUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <string>

namespace Quarn::Common::Effect {

void TapEffectManager::RegisterTemplate() {
    // Makes repeated calls harmless: the first registration stays.
    if (Engine::Templates::IsRegistered(TemplatePath)) {
        return;
    }
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        // The system sits on a child object, so moving it to a touch leaves the manager's own
        // transform where it is.
        const auto particles =
            Engine::GameObject::Create("TapEffect", root->transform())->AddComponent<Engine::ParticleSystem>();
        Engine::ParticleMainSettings& main = particles->main();
        main.duration = 0.1f;
        main.loop = false;
        main.startLifetime = {0.25f, 0.4f};
        main.startSpeed = {120.0f, 260.0f};
        main.startSize = {10.0f, 18.0f};
        main.startColor = {Engine::Color{1.0f, 0.95f, 0.6f, 1.0f}, Engine::Color{1.0f, 0.6f, 0.2f, 1.0f}};
        // Sparks live up to 0.4 seconds; simulated in world space, they keep flying from the old
        // point when the system moves to the next tap.
        main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
        // With no steady rate, the 14 particles of the burst at time 0 are all that a play emits.
        particles->emission().rateOverTime = 0.0f;
        particles->emission().bursts = {{0.0f, 14}};
        particles->colorOverLifetime().enabled = true;
        particles->colorOverLifetime().color = {{0.0f, Engine::Color::white()},
                                                {1.0f, Engine::Color{1.0f, 1.0f, 1.0f, 0.0f}}};
        particles->SetSortingOrder(kSortingOrder);
        root->AddComponent<TapEffectManager>()->_TapEffect = particles;
    });
}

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
        // Only the first phase counts, so holding or dragging a finger does not replay the burst.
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
