#pragma once
// The player's strategy attack: a gauge of 10,000 points that fills in the
// charge time of the player's charge training, on the game-time frames of the
// battle proper, and publishes its progress on every frame. An activation
// request on the battle event bus strikes only with a full gauge: the gauge
// empties, OnPreAttack fires, and the strategy itself goes out on the bus as
// the attacker of the strike, which every enemy on the field takes (knocked
// back, then damaged). The strike's attack is the attack training's value,
// raised by the Bastion's pinch rate from the Bastion's first pinch to the end
// of the battle.
//
// A training level without its master row, or a charge time of 0 seconds or
// less, logs an error and leaves that value at 0: the gauge then never
// charges, or the strike does no damage.
//
// Main thread only; lives as long as the battle locator. It must be owned by a
// shared pointer, since it publishes itself.

#include "src/Battle/Engine/Damage/IAttackable.h"
#include "src/Battle/Engine/Strategy/IStrategy.h"
#include "src/Battle/Engine/Strategy/ITutorialStrategy.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <memory>

namespace AppBattle {

class IEventBus;
class IEventObserver;

class Strategy final : public IStrategy,
                       public ITutorialStrategy,
                       public Quarn::Domain::Usecase::IAttackable,
                       public std::enable_shared_from_this<Strategy> {
public:
    static constexpr float kMaxPoint = 10000.0f;

    // `timeUpdater`: the game-scaled frame times of the battle proper. The
    // attack and the charge time come from the master tables at the player's
    // training levels.
    Strategy(const Rx::Observable<float>& timeUpdater, const IEventBus& bus, const IEventObserver& observer);
    // The same with the attack and the charge time (seconds) given.
    Strategy(const Rx::Observable<float>& timeUpdater, const IEventBus& bus, const IEventObserver& observer,
             float attack, float chargeTimeSeconds);
    ~Strategy() override;
    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;

    float MaxPoint() const override { return kMaxPoint; }
    float ChargePointForSecond() const override { return m_ChargePointForSecond; }
    float CurrentPoint() const override { return m_CurrentPoint; }
    float progress() const override { return m_CurrentPoint / kMaxPoint; }

    void ForceFullCharge() override;

    Quarn::Domain::Usecase::AttackType AttackType() const override {
        return Quarn::Domain::Usecase::AttackType::Strategy;
    }
    float Attack() const override;
    PartRate AttackUpToMeleeRate() const override { return PartRate::One(); }
    PartRate AttackUpToRangedRate() const override { return PartRate::One(); }
    PartRate CriticalProbability() const override { return PartRate::Zero(); }
    Rx::Observable<Rx::Unit> OnPreAttack() const override { return preAttackSubject; }

private:
    void Charge(float dt);
    void Activate();

    float m_ChargePointForSecond = 0.0f;
    float m_CurrentPoint = 0.0f;
    Rx::Subject<Rx::Unit> preAttackSubject;
    const IEventObserver& m_EventObserver;
    float m_Attack = 0.0f;
    bool m_IsBastionPinch = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
