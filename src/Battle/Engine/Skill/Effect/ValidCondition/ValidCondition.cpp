/*
 * Decides when a created effect applies itself, and reports each such moment through Activate. The
 * first-tick, HP and battle-time kinds look for their moment in Update, whereas the attack and
 * damage kinds are driven by the target's event streams and clear needsUpdates. The provider picks
 * the kind from the definition's ConditionType. State is written before Activate is called, since
 * the listener may destroy the condition during the call.
 */
#include "src/Battle/Engine/Skill/Effect/ValidCondition/ValidCondition.h"

#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <exception>
#include <stdexcept>

namespace Quarn::Domain::Battle::Skill::Effect::ValidCondition {

using Quarn::Domain::Skill::Effect::EffectType;
using Quarn::Domain::Usecase::AttackType;

void ValidConditionBase::Activate() {
    // The handle is taken first: the listener may end the condition's life.
    const auto subject = activatedSubject;
    if (listener) {
        // As a subscriber of the stream would be: a listener that throws is
        // logged and hears no more.
        try {
            listener->OnConditionActivated();
        } catch (const std::exception& error) {
            // Reaching a handler means the listener threw, and only on this path is the condition
            // itself touched again after the call.
            listener = nullptr;
            Engine::Log::Exception(error);
        } catch (...) {
            listener = nullptr;
            Engine::Log::Exception(
                std::runtime_error("unhandled stream error of a type not derived from std::exception"));
        }
    }
    // Empty unless OnActivated was called before this activation began. A stream first requested
    // from within the listener's call hears only later activations, as the copy was taken earlier.
    if (subject) subject->OnNext();
}

void ValidConditionNone::Update() {
    if (!isValid) return;
    isValid = false;
    needsUpdates = false;
    Activate();
}

bool ValidConditionRemainingHp::TryGetSpecifiedEndCondition(
    std::unique_ptr<EndCondition::IEndCondition>& endCondition) const {
    // Uses the same target and value as the activation, so the two tests are complements: with a
    // normalized value of 0.3, a rate of 0.29 activates and a rate of 0.3 ends.
    endCondition = std::make_unique<EndCondition::EndConditionOverHp>(individual, conditionValue);
    return true;
}

void ValidConditionRemainingHp::Update() {
    const auto target = individual.lock();
    const bool valid = target && target->HpRate() < conditionValue.Normalized();
    // Only the step from not valid to valid counts: for a value of 0.3, rates of 0.5, 0.2 and 0.1
    // on successive ticks activate once, at 0.2. A target that is gone reads as not valid.
    const bool activate = valid && !prevIsValid;
    prevIsValid = valid;
    if (activate) Activate();
}

ValidConditionRemainingBattleTime::ValidConditionRemainingBattleTime(const PartRate& conditionValue)
    : ValidConditionRemainingBattleTime(conditionValue, AppBattle::FindBattleService<AppBattle::IBattleTimer>()) {}

void ValidConditionRemainingBattleTime::Update() {
    if (prevIsValid || !m_BattleTimer) return;
    const AppBattle::Times times = m_BattleTimer->Times();
    // A stage without a time limit has no share of it left to compare.
    if (times.LimitSeconds.value <= 0.0f) return;
    // With 30 of 120 seconds left the ratio is 0.25, which activates for a value of 0.3 but not
    // for 0.25, as the comparison is strict.
    const float ratio = times.RemainLimitSeconds.value / times.LimitSeconds.value;
    if (ratio < conditionValue.Normalized()) {
        prevIsValid = true;
        needsUpdates = false;
        Activate();
    }
}

ValidConditionOnAttack::ValidConditionOnAttack(const std::shared_ptr<AppBattle::IndividualUnitData>& individual) {
    needsUpdates = false;
    if (!individual) return;
    m_PreAttack = individual->OnPreAttack().Subscribe([this] { Activate(); });
}

ValidConditionOnDamage::ValidConditionOnDamage(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                               EffectType effectType)
    : melee(effectType == EffectType::AntiDamage || effectType == EffectType::AntiDamageFromMelee),
      ranged(effectType == EffectType::AntiDamage || effectType == EffectType::AntiDamageFromRanged) {
    needsUpdates = false;
    // An effect type that guards against neither kind of attacker gets no subscription, so its
    // condition stays silent.
    if (!individual || (!melee && !ranged)) return;
    m_PreDamage = individual->OnPreDamage().Subscribe([this](const AppBattle::Units::DamageCalculator& calculator) {
        const auto& attacker = calculator.Attacker();
        if (!attacker) return;
        const AttackType type = attacker->AttackType();
        // AntiDamage sets both flags and so reacts to either type; an attack type other than Short
        // or Long matches neither test.
        if ((type == AttackType::Short && melee) || (type == AttackType::Long && ranged)) Activate();
    });
}

std::unique_ptr<IValidCondition>
ValidConditionProvider::Get(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                            const Quarn::Domain::Skill::Effect::Effect& effect) {
    using Type = Quarn::Domain::Skill::Effect::ConditionType;
    const Type type = effect.ConditionType();
    switch (type) {
    case Type::None:
        return std::make_unique<ValidConditionNone>();
    case Type::RemainingHp:
        return std::make_unique<ValidConditionRemainingHp>(individual, effect.ConditionValue());
    case Type::RemainingBattleTime:
        return std::make_unique<ValidConditionRemainingBattleTime>(effect.ConditionValue());
    case Type::OnAttack:
        return std::make_unique<ValidConditionOnAttack>(individual);
    case Type::OnDamaged:
        return std::make_unique<ValidConditionOnDamage>(individual, effect.Type());
    }
    // Each case returns, so only a value outside the listed ones gets here.
    throw Engine::Exception(Engine::Format("次のConditionTypeクラスの取得処理を追加する必要があります。- {0}",
                                           static_cast<std::int32_t>(type)));
}

} // namespace Quarn::Domain::Battle::Skill::Effect::ValidCondition
