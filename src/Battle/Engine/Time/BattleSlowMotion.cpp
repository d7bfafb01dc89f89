#include "src/Battle/Engine/Time/BattleSlowMotion.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

#include "engine/rx/Observable.h"

#include <utility>

namespace AppBattle {

BattleSlowMotion::BattleSlowMotion(const IEventBus& eventBus) {
    m_Subscriptions.Add(eventBus.OnDeadUnit().Subscribe([this](const BattleUnitDataPtr& unit) {
        if (unit && (unit->IsNamed() || unit->IsBoss())) {
            PlaySlowMotion(nullptr);
        }
    }));
    m_Subscriptions.Add(eventBus.OnDamagedBastion().Subscribe([this](const BastionPtr&) { PlaySlowMotion(nullptr); }));
}

// A slow motion cut short by the end of the battle scene leaves the game speed
// as the battle left it; the hand-off keeps it, as it keeps the fast mode.
BattleSlowMotion::~BattleSlowMotion() = default;

void BattleSlowMotion::PlaySlowMotion(std::function<void()> callback) {
    m_Disposable.Dispose();
    if (callback) {
        m_CallBack.push_back(std::move(callback));
    }
    BattleDataController::Instance().slowMode = true;
    ++m_Generation;
    m_Disposable = Rx::Observable<>::Timer(SLOW_TIME, true).Subscribe([this](long) { OnSlowTimeEnded(); });
}

void BattleSlowMotion::OnSlowTimeEnded() {
    // Taken out first: a callback that plays a slow motion again adds to a fresh
    // list, and that new slow motion keeps the slow mode on.
    const auto generation = m_Generation;
    auto callbacks = std::move(m_CallBack);
    m_CallBack.clear();
    for (auto& callback : callbacks) {
        callback();
    }
    if (generation == m_Generation) {
        BattleDataController::Instance().slowMode = false;
    }
}

} // namespace AppBattle
