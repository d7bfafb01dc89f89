#pragma once
// Valid conditions of skill effects: when does a created effect apply itself to
// its target. The effect ticks its condition once per game-time tick while it
// runs and applies itself at each activation.

#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Battle/Engine/Skill/Effect.h"
#include "src/Battle/Engine/Skill/Effect/EndCondition/EndCondition.h"
#include "src/Battle/Engine/Time/IBattleTimer.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <memory>
#include <optional>

namespace AppBattle {
class IndividualUnitData;
} // namespace AppBattle

namespace Quarn::Domain::Battle::Skill::Effect::ValidCondition {

class IValidCondition {
public:
    // The one who hears the activations directly, before the subscribers of
    // OnActivated: the effect that owns the condition.
    class IListener {
    public:
        virtual void OnConditionActivated() = 0;

    protected:
        ~IListener() = default;
    };

    virtual ~IValidCondition() = default;

    // True, with the end condition this kind of condition brings, when it brings
    // one; false otherwise (the end-condition provider decides then).
    virtual bool TryGetSpecifiedEndCondition(std::unique_ptr<EndCondition::IEndCondition>& endCondition) const = 0;
    // Whether the effect starts over with a fresh condition after it ends.
    virtual bool IsRecyclable() const = 0;
    virtual Rx::Observable<Rx::Unit> OnActivated() const = 0;
    // The listener (null for none); it must outlive the condition or be unset.
    virtual void SetListener(IListener* listener) = 0;
    // One game-time tick.
    virtual void Update() = 0;
    // False once Update can do nothing any more, for good: its caller may stop
    // ticking it.
    bool NeedsUpdates() const { return needsUpdates; }

protected:
    bool needsUpdates = true;
};

class ValidConditionBase : public IValidCondition {
public:
    bool TryGetSpecifiedEndCondition(std::unique_ptr<EndCondition::IEndCondition>& endCondition) const override {
        endCondition.reset();
        return false;
    }
    bool IsRecyclable() const override { return false; }
    // The stream is made at the first call: a condition only its effect hears
    // publishes on none.
    Rx::Observable<Rx::Unit> OnActivated() const override {
        if (!activatedSubject) activatedSubject.emplace();
        return *activatedSubject;
    }
    void SetListener(IListener* iListener) override { listener = iListener; }

protected:
    // Tells the listener, then the subscribers. Nothing of the condition is
    // read after the listener has been told but the stream it held before
    // (and, when the listener threw, the listener itself).
    void Activate();

private:
    IListener* listener = nullptr;
    mutable std::optional<Rx::Subject<Rx::Unit>> activatedSubject;
};

// Activates once, at the first tick.
class ValidConditionNone final : public ValidConditionBase {
public:
    void Update() override;

private:
    bool isValid = true;
};

// Activates whenever the target's HP rate falls strictly below the value (the
// first tick counts as coming from above); ends, through EndConditionOverHp, once
// it is back at or above it, and starts over.
class ValidConditionRemainingHp final : public ValidConditionBase {
public:
    ValidConditionRemainingHp(std::weak_ptr<const AppBattle::IndividualUnitData> individual,
                              const PartRate& conditionValue)
        : individual(std::move(individual)), conditionValue(conditionValue) {}

    bool TryGetSpecifiedEndCondition(std::unique_ptr<EndCondition::IEndCondition>& endCondition) const override;
    bool IsRecyclable() const override { return true; }
    void Update() override;

private:
    std::weak_ptr<const AppBattle::IndividualUnitData> individual;
    PartRate conditionValue;
    bool prevIsValid = false;
};

// Activates once, the first time the remaining share of the stage's time limit
// is strictly below the value; after that it looks no more.
class ValidConditionRemainingBattleTime final : public ValidConditionBase {
public:
    // Reads the battle locator's stage timer.
    explicit ValidConditionRemainingBattleTime(const PartRate& conditionValue);
    // Reads the given timer; without one (or with a limit of 0 or less) it never
    // activates.
    ValidConditionRemainingBattleTime(const PartRate& conditionValue,
                                      std::shared_ptr<const AppBattle::IBattleTimer> battleTimer)
        : conditionValue(conditionValue), m_BattleTimer(std::move(battleTimer)) {
        needsUpdates = static_cast<bool>(m_BattleTimer);
    }

    void Update() override;

private:
    PartRate conditionValue;
    bool prevIsValid = false;
    std::shared_ptr<const AppBattle::IBattleTimer> m_BattleTimer;
};

// Activates just before each attack of the target is resolved; its ticks do
// nothing.
class ValidConditionOnAttack final : public ValidConditionBase {
public:
    // Without a target it never activates.
    explicit ValidConditionOnAttack(const std::shared_ptr<AppBattle::IndividualUnitData>& individual);

    void Update() override {}

private:
    Rx::Disposable m_PreAttack;
};

// Activates just before each hit the target takes from an attacker of the kind
// the effect guards against: melee for AntiDamage and AntiDamageFromMelee,
// ranged for AntiDamage and AntiDamageFromRanged. The strategy attack never
// matches, nor does any hit for another effect type. The hit is not worked out
// yet, so the applied effect already acts on it. Its ticks do nothing.
class ValidConditionOnDamage final : public ValidConditionBase {
public:
    // Without a target it never activates.
    ValidConditionOnDamage(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                           Quarn::Domain::Skill::Effect::EffectType effectType);

    void Update() override {}

private:
    bool melee = false;
    bool ranged = false;
    Rx::Disposable m_PreDamage;
};

class ValidConditionProvider {
public:
    ValidConditionProvider() = delete;

    // The condition of the definition's ConditionType for that target. A type
    // outside the enumeration throws Engine::Exception
    // "次のConditionTypeクラスの取得処理を追加する必要があります。- {0}".
    static std::unique_ptr<IValidCondition> Get(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                                const Quarn::Domain::Skill::Effect::Effect& effect);
};

} // namespace Quarn::Domain::Battle::Skill::Effect::ValidCondition
