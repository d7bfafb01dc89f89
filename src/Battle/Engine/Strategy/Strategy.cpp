/*
 * Runs the strategy gauge: frame times fill it, an activation event spends it when it is full, and
 * observers are told of both. Attack and charge time are looked up from the player's training
 * levels once, at construction, so later training does not change a running battle. A bastion in a
 * pinch raises the attack from then on.
 */
#include "src/Battle/Engine/Strategy/Strategy.h"

#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace AppBattle {

namespace {

namespace Master = Quarn::Domain::MasterModel;

float TrainedAttack() {
    const std::int32_t level = Quarn::Domain::User::BattleStrategyAttack::Instance()->AttackLevel();
    const auto row = Master::BattleStrategyAttack::GetInstance().GetData(level);
    if (!row) {
        Engine::Log::ErrorFormat("BattleStrategyAttacks has no row for training level {0}; the strategy attack is 0",
                                 level);
        return 0.0f;
    }
    return static_cast<float>(row->Attack);
}

// Seconds; 0 when the row is missing.
float TrainedChargeTime() {
    const std::int32_t level = Quarn::Domain::User::BattleStrategyAttack::Instance()->ChargeLevel();
    const auto row = Master::BattleStrategyCharge::GetInstance().GetData(level);
    if (!row) {
        Engine::Log::ErrorFormat(
            "BattleStrategyAttackCharges has no row for training level {0}; the strategy gauge does not charge", level);
        // The constructor takes 0 as a gauge that does not charge and logs an error of its own.
        return 0.0f;
    }
    return static_cast<float>(row->ChargeTime);
}

} // namespace

Strategy::Strategy(const Rx::Observable<float>& timeUpdater, const IEventBus& bus, const IEventObserver& observer)
    : Strategy(timeUpdater, bus, observer, TrainedAttack(), TrainedChargeTime()) {}

Strategy::Strategy(const Rx::Observable<float>& timeUpdater, const IEventBus& bus, const IEventObserver& observer,
                   float attack, float chargeTimeSeconds)
    : m_EventObserver(observer), m_Attack(attack) {
    if (chargeTimeSeconds > 0.0f) {
        // A charge time of 20 seconds adds a twentieth of kMaxPoint per second.
        m_ChargePointForSecond = kMaxPoint / chargeTimeSeconds;
    } else {
        // Only a positive time fills the gauge; a zero or negative one would divide by zero or drain it.
        Engine::Log::ErrorFormat("The strategy charge time is {0} s; the strategy gauge does not charge",
                                 chargeTimeSeconds);
    }

    // The handlers capture a plain this, so the destructor must end these subscriptions.
    m_Subscriptions.Add(timeUpdater.Subscribe([this](const float& dt) { Charge(dt); }));
    m_Subscriptions.Add(bus.OnActivateStrategy().Subscribe([this](const Rx::Unit&) { Activate(); }));
    m_Subscriptions.Add(bus.OnPinchBastion().Subscribe([this](const BastionPtr&) { m_IsBastionPinch = true; }));
}

Strategy::~Strategy() { m_Subscriptions.Dispose(); }

// The pinch is applied when the value is read, so one that begins after the activation still
// counts for later reads.
float Strategy::Attack() const {
    return m_IsBastionPinch ? m_Attack * Configs::UnitConfig::BastionPinchedAttackRate : m_Attack;
}

void Strategy::ForceFullCharge() {
    m_CurrentPoint = kMaxPoint;
    m_EventObserver.UpdateStrategyProgressSubject().OnNext(1.0f);
}

void Strategy::Charge(float dt) {
    // Capped at the maximum, so surplus frame time is lost and not carried into the next charge.
    m_CurrentPoint = std::min(m_CurrentPoint + m_ChargePointForSecond * dt, kMaxPoint);
    m_EventObserver.UpdateStrategyProgressSubject().OnNext(progress());
}

void Strategy::Activate() {
    // A request before the gauge is full is dropped, not queued.
    if (progress() < 1.0f) return;
    // Emptied before the events go out, so a handler that activates again finds the gauge empty.
    // The new progress is published by the next Charge.
    m_CurrentPoint = 0.0f;
    preAttackSubject.OnNext(Rx::Unit{});
    // Locking gives the observers a shared owner of this object. If no shared_ptr owns it, the
    // attack event is skipped, though the gauge is already spent and preAttackSubject has fired.
    if (const auto self = weak_from_this().lock()) {
        m_EventObserver.AttackStrategySubject().OnNext(self);
    }
}

} // namespace AppBattle
