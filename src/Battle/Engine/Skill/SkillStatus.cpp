#include "src/Battle/Engine/Skill/SkillStatus.h"

#include <algorithm>

namespace AppBattle {

using Quarn::Domain::Skill::Effect::EffectType;

namespace {

PartRate Parts(std::int64_t parts) { return PartRate(PartRate::Part::TenThousand, static_cast<float>(parts)); }

} // namespace

const std::array<SkillStatus::RateSource, static_cast<std::size_t>(SkillStatus::Rate::Count)> SkillStatus::kRateSources{
    {
        {EffectType::AttackUp, EffectType::AttackDown, 10000, 1},
        {EffectType::AttackUpToMelee, {}, 10000, 1},
        {EffectType::AttackUpToRanged, {}, 10000, 1},
        {EffectType::ReceiveDamageUp, EffectType::AntiDamage, 10000, 1},
        {EffectType::AntiDamageFromMelee, {}, 10000, -1},
        {EffectType::AntiDamageFromRanged, {}, 10000, -1},
        {EffectType::MaxHpUp, {}, 10000, 1},
        {EffectType::CriticalRateUp, {}, 10000, 1},
        {EffectType::AntiKnockBackDistance, {}, 10000, -1},
        {EffectType::AntiKnockBackDamageFromRanged, {}, 10000, -1},
        {EffectType::MoveSpeedUp, EffectType::MoveSpeedDown, 10000, 1},
        {EffectType::KnockBackHorizontalPowerUp, {}, 10000, 1},
        {EffectType::AvoidanceUp, {}, 0, 1},
    }};

const std::array<std::int8_t, SkillStatus::kTypes> SkillStatus::kRateOfType = [] {
    std::array<std::int8_t, kTypes> rateOf{};
    rateOf.fill(-1);
    for (std::size_t rate = 0; rate < kRateSources.size(); ++rate) {
        for (const EffectType type : {kRateSources[rate].up, kRateSources[rate].down}) {
            if (type != EffectType{}) rateOf[static_cast<std::size_t>(type)] = static_cast<std::int8_t>(rate);
        }
    }
    return rateOf;
}();

bool SkillStatus::Add(const EffectPtr& effect) {
    if (!effect) return false;
    const Engine::Guid guid = effect->Guid();
    if (std::any_of(effects.begin(), effects.end(), [&](const EffectPtr& held) { return held->Guid() == guid; })) {
        return false;
    }
    return AddUnheld(effect);
}

bool SkillStatus::AddUnheld(const EffectPtr& effect) {
    if (!effect) return false;
    effects.push_back(effect);
    Count(effect, 1);
    Refresh(effect->Type());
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
    if (first) Refresh(first->Type());
    for (const EffectPtr& held : more) Refresh(held->Type());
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

void SkillStatus::Refresh(EffectType type) {
    const auto typeIndex = static_cast<std::size_t>(type);
    if (typeIndex >= kRateOfType.size() || kRateOfType[typeIndex] < 0) return;
    const auto rate = static_cast<std::size_t>(kRateOfType[typeIndex]);
    const RateSource& from = kRateSources[rate];
    rates[rate] = Parts(from.base + from.sign * Net(from.up, from.down));
    if (rate == static_cast<std::size_t>(Rate::MoveSpeedRate)) ++s_moveSpeedChanges;
}

} // namespace AppBattle
