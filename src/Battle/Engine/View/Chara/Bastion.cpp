/*
 * Gives the flag-bearer's view its own pace and its own filter on hits. Each frame a speed is
 * chosen before the shared step runs, and each hit passes the filter before the shared delivery
 * publishes it. That delivery reaches the subscription made on waking, which loads the upward
 * power of the flight.
 */
#include "src/Battle/Engine/View/Chara/Bastion.h"

#include "src/Battle/Engine/Bastion/Bastion.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include <utility>

namespace Quarn::View::Chara {

Bastion::~Bastion() = default;

void Bastion::SetBastion(std::shared_ptr<AppBattle::Bastion> bastion) { _bastion = std::move(bastion); }

void Bastion::OnAwake() {
    AbstractUnit::OnAwake();
    _moveSpeed = MOVE_SPEED;
    _knockBackDistance = KnockBackDistance;
    _knockBackHeight = KnockBackHeight;
    // Only hits that ReceiveDamage lets through arrive here, so a flight under way never has its
    // power set back to 200.
    OnReceiveDamage()
        .Subscribe([this](const AppBattle::Units::DamageCalculator&) {
            _knockBackVerticalPower = static_cast<float>(_knockBackHeight);
        })
        .AddTo(*this);
}

void Bastion::OnTimeUpdate(float dt) {
    // Set anew each frame, so a departed ally's speed does not linger; a null front entry or
    // missing stat sheet also leaves 230.
    _moveSpeed = MOVE_SPEED;
    if (const auto* registry = AppBattle::Units::UnitManager::Instance()) {
        const auto& allies = registry->Allies();
        if (!allies.empty() && allies.front() && allies.front()->unitData()) {
            _moveSpeed = allies.front()->unitData()->MoveSpeed();
        }
    }
    AbstractUnit::OnTimeUpdate(dt);
}

void Bastion::ReceiveDamage(const AppBattle::Units::DamageCalculator& calculator) {
    const auto* registry = AppBattle::Units::UnitManager::Instance();
    const auto& attacker = calculator.Attacker();
    if (attacker && attacker->AttackType() == Domain::Usecase::AttackType::Long && registry &&
        !registry->Allies().empty()) {
        return;
    }
    // Without a model there is no state to test, and the hit goes through.
    if (_bastion) {
        const UnitState state = _bastion->UnitState();
        // A Bastion without hit points is dead too, whatever its state shows.
        if (state == UnitState::STATE_KNOCK_BACK || state == UnitState::STATE_DEAD || _bastion->NowHp() <= 0) return;
    }
    AbstractUnit::ReceiveDamage(calculator);
}

} // namespace Quarn::View::Chara
