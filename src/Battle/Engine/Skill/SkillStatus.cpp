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

PartRate SkillStatus::AttackRate() const { return Parts(10000 + Net(EffectType::AttackUp, EffectType::AttackDown)); }
PartRate SkillStatus::AttackUpToMeleeRate() const { return Parts(10000 + Net(EffectType::AttackUpToMelee)); }
PartRate SkillStatus::AttackUpToRangedRate() const { return Parts(10000 + Net(EffectType::AttackUpToRanged)); }
PartRate SkillStatus::DamageRate() const {
    return Parts(10000 + Net(EffectType::ReceiveDamageUp, EffectType::AntiDamage));
}
PartRate SkillStatus::AntiDamageFromMeleeRate() const { return Parts(10000 - Net(EffectType::AntiDamageFromMelee)); }
PartRate SkillStatus::AntiDamageFromRangedRate() const { return Parts(10000 - Net(EffectType::AntiDamageFromRanged)); }
PartRate SkillStatus::MaxHpUpRate() const { return Parts(10000 + Net(EffectType::MaxHpUp)); }
PartRate SkillStatus::CriticalUpRate() const { return Parts(10000 + Net(EffectType::CriticalRateUp)); }
PartRate SkillStatus::AntiKnockBackDistanceRate() const {
    return Parts(10000 - Net(EffectType::AntiKnockBackDistance));
}
PartRate SkillStatus::AntiKnockBackDamageFromRangedRate() const {
    return Parts(10000 - Net(EffectType::AntiKnockBackDamageFromRanged));
}
PartRate SkillStatus::MoveSpeedRate() const {
    return Parts(10000 + Net(EffectType::MoveSpeedUp, EffectType::MoveSpeedDown));
}
PartRate SkillStatus::KnockBackHorizontalRate() const {
    return Parts(10000 + Net(EffectType::KnockBackHorizontalPowerUp));
}
PartRate SkillStatus::AvoidanceRate() const { return Parts(Net(EffectType::AvoidanceUp)); }

} // namespace AppBattle
