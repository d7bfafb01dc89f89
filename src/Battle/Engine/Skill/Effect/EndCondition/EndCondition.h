#pragma once
// End conditions of skill effects: when does an applied effect end. An effect
// makes its end condition at its first application and asks IsEnded once per
// game-time tick.

#include "src/App/Time/TimeUnit.h"
#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Battle/Engine/Skill/IEffect.h"
#include "src/Battle/Engine/Time/IUpdater.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace AppBattle {
class IndividualUnitData;
} // namespace AppBattle

namespace Quarn::Domain::Battle::Skill::Effect::EndCondition {

// Made in kept small blocks: an effect makes its end condition at its first
// application, and effects come and go with every skill execution.
class IEndCondition : public Rx::detail::MadeInSmallBlocks {
public:
    virtual ~IEndCondition() = default;
    virtual bool IsEnded() const = 0;
    // False for a condition that never ends: its effect need not ask.
    bool CanEnd() const { return canEnd; }

protected:
    bool canEnd = true;
};

class EndConditionBase : public IEndCondition {
public:
    bool IsEnded() const override { return CheckEnded(); }

protected:
    virtual bool CheckEnded() const = 0;
};

// Never ends.
class EndConditionNone final : public EndConditionBase {
public:
    EndConditionNone() { canEnd = false; }

protected:
    bool CheckEnded() const override { return false; }
};

// Seconds of game time left: never below 0, running while above it.
class Countdown {
public:
    Countdown() = default;
    explicit Countdown(float seconds) : remaining(seconds) {}

    // remaining = max(0, remaining − deltaSeconds).
    void Lose(float deltaSeconds) { remaining = std::max(0.0f, remaining - deltaSeconds); }
    bool IsRunning() const { return remaining > 0.0f; }
    float Remaining() const { return remaining; }

private:
    float remaining = 0.0f;
};

// A countdown in game time.
class Timer {
public:
    explicit Timer(const ::TimeUnit& effectTime) : effectTime(effectTime) {}

    // remaining = the effect time.
    void Start() { countdown = Countdown(effectTime.Seconds); }
    // remaining = max(0, remaining − deltaSeconds).
    void Update(float deltaSeconds) { countdown.Lose(deltaSeconds); }
    bool IsInTime() const { return countdown.IsRunning(); }
    float Remaining() const { return countdown.Remaining(); }

private:
    ::TimeUnit effectTime;
    Countdown countdown;
};

// Ends EndValue milliseconds of game time after its creation: its timer loses
// each tick of the updater while time remains, so pauses, slow motion and fast
// mode stretch and shrink it with the battle. An EndValue of 0 is ended at once.
class EndConditionSeconds final : public EndConditionBase {
public:
    // Counts on the battle locator's BattleStartAnimationComplete updater.
    explicit EndConditionSeconds(std::int32_t endValue);
    // Counts on the given updater; without one the time never runs out.
    EndConditionSeconds(std::int32_t endValue, const std::shared_ptr<AppBattle::IUpdater>& updater);
    // The seconds of game time an EndValue gives.
    static float Seconds(std::int32_t endValue) {
        return ::TimeUnit(::TimeUnit::Unit::Milliseconds, static_cast<float>(endValue)).Seconds;
    }

protected:
    bool CheckEnded() const override { return !timer.IsInTime(); }

private:
    Timer timer;
    Rx::Disposable m_Update;
};

// Ends after EndValue applications of its effect, the one that made it included.
class EndConditionCount final : public EndConditionBase {
public:
    EndConditionCount(const IEffect& effect, std::int32_t endValue);

protected:
    bool CheckEnded() const override { return count < 1; }

private:
    std::int32_t count = 0;
    Rx::Disposable m_Affected;
};

// Ends once the target's HP rate is back at or above the value; the end of a
// remaining-HP effect.
class EndConditionOverHp final : public EndConditionBase {
public:
    EndConditionOverHp(std::weak_ptr<const AppBattle::IndividualUnitData> individual, const PartRate& conditionValue)
        : individual(std::move(individual)), conditionValue(conditionValue) {}

protected:
    // A target that is gone counts as ended.
    bool CheckEnded() const override;

private:
    std::weak_ptr<const AppBattle::IndividualUnitData> individual;
    PartRate conditionValue;
};

class EndConditionProvider {
public:
    EndConditionProvider() = delete;

    // The end condition of the effect's EndType: None, Seconds or Count. A type
    // outside the enumeration throws Engine::Exception
    // "次のEndTypeクラスの取得処理を追加する必要があります。- {0}".
    static std::unique_ptr<IEndCondition> Get(const IEffect& effect);
};

} // namespace Quarn::Domain::Battle::Skill::Effect::EndCondition
