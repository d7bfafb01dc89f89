/*
 * Defines what the kinds of running effect do to their target, and turns a definition into a
 * started effect of the matching kind. EffectProvider::Get selects the class and Effect::Create
 * builds and starts it; from then on the base class calls Act at each activation and Undo on
 * termination. Registering kinds and MaxHpUp hand themselves to the target and later withdraw the
 * same object, while Heal and SendDamage pass it a rate made from the effect value.
 */
#include "src/Battle/Engine/Skill/Effect/EffectKinds.h"

#include "src/Battle/Engine/Units/DamageCalculator.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace Quarn::Domain::Battle::Skill::Effect {

namespace {

// Reads an effect value as parts per 10,000: 2500 becomes a rate of one quarter.
PartRate Parts(std::int32_t value) { return PartRate(PartRate::Part::TenThousand, static_cast<float>(value)); }

} // namespace

// Runs at each activation, so the target can be given the same effect more than once before Undo.
void RegisteringEffect::Act(AppBattle::IndividualUnitData& target) { target.AddEffect(Self()); }

// Terminate calls this without checking that Act has run, so the effect passed may never have been
// added. Self() needs a living shared owner, so this can't be called from the destructor.
void RegisteringEffect::Undo(AppBattle::IndividualUnitData& target) { target.RemoveEffect(Self()); }

void MaxHpUp::Act(AppBattle::IndividualUnitData& target) { target.SkillHpUp(Self()); }

void MaxHpUp::Undo(AppBattle::IndividualUnitData& target) { target.SkillHpUpEnd(Self()); }

void Heal::Act(AppBattle::IndividualUnitData& target) { target.SkillRecover(Parts(EffectValue())); }

// Without a skill owner the attack counts as Long, as it does for an owner of any range type but
// Short.
Quarn::Domain::Usecase::AttackType SendDamage::Attacker::AttackType() const {
    return m_SkillOwner && m_SkillOwner->AttackRangeType() == Quarn::Domain::Chara::AttackType::Short
               ? Quarn::Domain::Usecase::AttackType::Short
               : Quarn::Domain::Usecase::AttackType::Long;
}

// The pointer given to the calculator aliases the attacker member but shares ownership of the
// whole effect, so the attacker can't be destroyed while the calculator or a copy of that pointer
// is held.
void SendDamage::Act(AppBattle::IndividualUnitData& target) {
    const AppBattle::Units::DamageCalculator calculator(
        std::shared_ptr<Quarn::Domain::Usecase::IAttackable>(shared_from_this(), &attacker), std::nullopt);
    target.SkillDamage(calculator, Parts(EffectValue()));
}

// Copies the definition onto the heap, since the running effect keeps a share of it and the
// caller's object may be gone before the effect ends.
std::shared_ptr<IEffect> EffectProvider::Get(std::shared_ptr<const AppBattle::IBattleUnitData> skillOwner,
                                             const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                             const Quarn::Domain::Skill::Effect::Effect& definition,
                                             const Engine::Guid& guid,
                                             const std::shared_ptr<AppBattle::IUpdater>& updater) {
    return Get(std::move(skillOwner), individual,
               std::make_shared<const Quarn::Domain::Skill::Effect::Effect>(definition), guid, updater);
}

std::shared_ptr<IEffect> EffectProvider::Get(std::shared_ptr<const AppBattle::IBattleUnitData> skillOwner,
                                             const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                             Definition definition, const Engine::Guid& guid,
                                             const std::shared_ptr<AppBattle::IUpdater>& updater) {
    using Type = Quarn::Domain::Skill::Effect::EffectType;
    const auto& u = updater;
    // The definition must not be null. Its type is taken before a case moves the pointer away.
    const Type type = definition->Type();
    switch (type) {
    case Type::AttackUp:
        return Effect::Create<AttackUp>(u, individual, std::move(definition), guid);
    case Type::AttackUpToMelee:
        return Effect::Create<AttackUpToMelee>(u, individual, std::move(definition), guid);
    case Type::AttackUpToRanged:
        return Effect::Create<AttackUpToRanged>(u, individual, std::move(definition), guid);
    case Type::MoveSpeedUp:
        return Effect::Create<MoveSpeedUp>(u, individual, std::move(definition), guid);
    case Type::AntiDamage:
        return Effect::Create<AntiDamage>(u, individual, std::move(definition), guid);
    case Type::AntiDamageFromMelee:
        return Effect::Create<AntiDamageFromMelee>(u, individual, std::move(definition), guid);
    case Type::AntiDamageFromRanged:
        return Effect::Create<AntiDamageFromRanged>(u, individual, std::move(definition), guid);
    case Type::MaxHpUp:
        return Effect::Create<MaxHpUp>(u, individual, std::move(definition), guid);
    case Type::CriticalRateUp:
        return Effect::Create<CriticalRateUp>(u, individual, std::move(definition), guid);
    case Type::AntiKnockBackDistance:
        return Effect::Create<AntiKnockBackDistance>(u, individual, std::move(definition), guid);
    case Type::KnockBackHorizontalPowerUp:
        return Effect::Create<KnockBackHorizontalPowerUp>(u, individual, std::move(definition), guid);
    case Type::AntiKnockBackDamageFromRanged:
        return Effect::Create<AntiKnockBackDamageFromRanged>(u, individual, std::move(definition), guid);
    case Type::AttackDown:
        return Effect::Create<AttackDown>(u, individual, std::move(definition), guid);
    case Type::MoveSpeedDown:
        return Effect::Create<MoveSpeedDown>(u, individual, std::move(definition), guid);
    case Type::ReceiveDamageUp:
        return Effect::Create<ReceiveDamageUp>(u, individual, std::move(definition), guid);
    case Type::SendDamage:
        // The one kind that receives the skill owner, which its attacker needs to tell the attack
        // type; the other cases let it go.
        return Effect::Create<SendDamage>(u, std::move(skillOwner), individual, std::move(definition), guid);
    case Type::Heal:
        return Effect::Create<Heal>(u, individual, std::move(definition), guid);
    case Type::AvoidanceUp:
        return Effect::Create<AvoidanceUp>(u, individual, std::move(definition), guid);
    }
    // The definition casts its effect id to EffectType unchecked, so an id without an enumerator,
    // such as 19, gets this far and is named in the message.
    throw Engine::Exception(Engine::Format("次のEffectTypeクラスの取得処理を追加する必要があります。- {0}",
                                           static_cast<std::int32_t>(type)));
}

} // namespace Quarn::Domain::Battle::Skill::Effect
