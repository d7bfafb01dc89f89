#include "src/Battle/Engine/DamageAnimation/DamageAnimationPlayer.h"

#include "src/Battle/Engine/DamageAnimation/DamageAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>

namespace Quarn::Battle {

DamageAnimationPlayer::DamageAnimationPlayer() {
    // The popup is a built-in template of the battle; registered once per runtime.
    UI::DamageAnimation::RegisterTemplate();
    _textParams.emplace(DamageReceiveType::Ally, TextParam(155, 216, 255, 255, 26));
    _textParams.emplace(DamageReceiveType::Enemy, TextParam(255, 240, 0, 255, 26));
    _textParams.emplace(DamageReceiveType::Critical, TextParam(255, 0, 12, 255, 50));
    _textParams.emplace(DamageReceiveType::Special, TextParam(207, 150, 255, 255, 26));
    _textParams.emplace(DamageReceiveType::Heal, TextParam(71, 242, 95, 255, 26));
}

const TextParam& DamageAnimationPlayer::Style(DamageReceiveType type) const {
    const auto found = _textParams.find(type);
    // A value outside the enumeration takes the enemy's plain style.
    return found != _textParams.end() ? found->second : _textParams.at(DamageReceiveType::Enemy);
}

Engine::Handle<UI::DamageAnimation> DamageAnimationPlayer::TakeFree() {
    // A popup can only be gone with its lane layer; drop such handles.
    std::erase_if(_damageAnimations, [](const Engine::Handle<UI::DamageAnimation>& popup) { return !popup; });
    for (const auto& popup : _damageAnimations) {
        if (!popup->gameObject()->ActiveSelf()) return popup;
    }
    const Engine::Template original = Engine::Resources::Load<Engine::GameObject>(UI::DamageAnimation::TemplatePath);
    if (!original) {
        Engine::Log::Error("DamageAnimationPlayer: there is no template " +
                           std::string(UI::DamageAnimation::TemplatePath));
        return {};
    }
    const auto popup = Engine::Instantiate(original)->GetComponent<UI::DamageAnimation>();
    if (!popup) {
        Engine::Log::Error("DamageAnimationPlayer: the template " + std::string(UI::DamageAnimation::TemplatePath) +
                           " has no DamageAnimation");
        return {};
    }
    _damageAnimations.push_back(popup);
    return popup;
}

void DamageAnimationPlayer::Play(const Engine::Handle<Engine::RectTransform>& unitRectTransform, DamageReceiveType type,
                                 std::int32_t amount) {
    if (!unitRectTransform) return;
    const auto popup = TakeFree();
    if (!popup) return;
    const auto unitParent = unitRectTransform->parent();
    const auto layer = unitParent ? unitParent->parent() : Engine::Handle<Engine::Transform>();
    const auto transform = popup->transform();
    transform->SetParent(layer, false);
    transform->SetPosition(unitRectTransform->position());
    transform->SetLocalScale({1.0f, 1.0f, 1.0f});
    popup->Play(Style(type), amount);
}

} // namespace Quarn::Battle
