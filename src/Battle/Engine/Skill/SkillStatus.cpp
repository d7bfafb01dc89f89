#include "src/Battle/Engine/Skill/SkillStatus.h"

#include <algorithm>

namespace AppBattle {

using Quarn::Domain::Skill::Effect::EffectType;

namespace {

PartRate Parts(std::int64_t parts) { return PartRate(PartRate::Part::TenThousand, static_cast<float>(parts)); }

} // namespace

bool SkillStatus::Add(const EffectPtr& effect) {
    if (!effect) return false;
    const Engine::Guid guid = effect->Guid();
    if (std::any_of(effects.begin(), effects.end(), [&](const EffectPtr& held) { return held->Guid() == guid; })) {
        return false;
    }
    effects.push_back(effect);
    Count(effect, 1);
    Refresh();
    return true;
}

bool SkillStatus::Remove(const EffectPtr& effect) {
    if (!effect) return false;
    const Engine::Guid guid = effect->Guid();
    // Nearly always one effect goes; a list is made only for a second one.
    EffectPtr first;
    std::vector<EffectPtr> more;
    std::erase_if(effects, [&](const EffectPtr& held) {
        if (held->Guid() != guid) return false;
        Count(held, -1);
        if (first) {
            more.push_back(held);
        } else {
            first = held;
        }
        return true;
    });
    if (first) Refresh();
    // Revoked after the list is settled, so a revoke that reaches back into the
    // status sees it whole.
    if (first && first != effect) first->Revoke();
    for (const EffectPtr& held : more) {
        if (held != effect) held->Revoke();
    }
    return static_cast<bool>(first);
}

void SkillStatus::Count(const EffectPtr& effect, std::int64_t sign) {
    const auto index = static_cast<std::size_t>(effect->Type());
    if (index < sums.size()) sums[index] += sign * effect->EffectValue();
}

void SkillStatus::Refresh() {
    const auto set = [this](Rate rate, std::int64_t parts) { rates[static_cast<std::size_t>(rate)] = Parts(parts); };
    set(Rate::AttackRate, 10000 + Net(EffectType::AttackUp, EffectType::AttackDown));
    set(Rate::AttackUpToMeleeRate, 10000 + Net(EffectType::AttackUpToMelee));
    set(Rate::AttackUpToRangedRate, 10000 + Net(EffectType::AttackUpToRanged));
    set(Rate::DamageRate, 10000 + Net(EffectType::ReceiveDamageUp, EffectType::AntiDamage));
    set(Rate::AntiDamageFromMeleeRate, 10000 - Net(EffectType::AntiDamageFromMelee));
    set(Rate::AntiDamageFromRangedRate, 10000 - Net(EffectType::AntiDamageFromRanged));
    set(Rate::MaxHpUpRate, 10000 + Net(EffectType::MaxHpUp));
    set(Rate::CriticalUpRate, 10000 + Net(EffectType::CriticalRateUp));
    set(Rate::AntiKnockBackDistanceRate, 10000 - Net(EffectType::AntiKnockBackDistance));
    set(Rate::AntiKnockBackDamageFromRangedRate, 10000 - Net(EffectType::AntiKnockBackDamageFromRanged));
    set(Rate::MoveSpeedRate, 10000 + Net(EffectType::MoveSpeedUp, EffectType::MoveSpeedDown));
    set(Rate::KnockBackHorizontalRate, 10000 + Net(EffectType::KnockBackHorizontalPowerUp));
    set(Rate::AvoidanceRate, Net(EffectType::AvoidanceUp));
}

} // namespace AppBattle
