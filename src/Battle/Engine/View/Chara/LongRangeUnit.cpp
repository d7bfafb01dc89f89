#include "src/Battle/Engine/View/Chara/LongRangeUnit.h"

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"

namespace Quarn::View::Chara {

void LongRangeUnit::OnAwake() {
    AbstractUnit::OnAwake();
    _unitStateActions[UnitState::STATE_WALK] = [this] { UpdateWalk(); };
    _unitStateActions[UnitState::STATE_DASH] = [this] { UpdateWalk(); };
    _unitStateActions[UnitState::STATE_ATTACK_BEFORE] = [this] { UpdateAttackWait(); };
    _unitStateActions[UnitState::STATE_ATTACK] = [this] { UpdateAttackCoolTime(); };
}

void LongRangeUnit::Initialize(std::shared_ptr<AppBattle::IBattleUnitData> data,
                               std::shared_ptr<AppBattle::IndividualUnitData> individual) {
    AbstractUnit::Initialize(std::move(data), std::move(individual));
    if (!_battleUnitData) return;
    _relativePosition = _battleUnitData->RelativePosition();
    _attackWaitTimer.startTime(_battleUnitData->AttackWaitTime());
    _attackCoolTimeTimer.startTime(_battleUnitData->AttackCoolTime());
    if (_isEnemy) {
        _isChangeAttack = [this] {
            const auto* registry = AppBattle::Units::UnitManager::Instance();
            if (!registry) return false;
            return SelfRectTransform()->anchoredPosition().x <=
                   registry->GetFrontPositionAllyOrBastion() + _relativePosition;
        };
    } else {
        _isChangeAttack = [this] {
            const auto* registry = AppBattle::Units::UnitManager::Instance();
            const auto bastion = registry ? registry->AllyBastion() : Engine::Handle<Bastion>();
            if (!bastion) return false;
            return SelfRectTransform()->anchoredPosition().x >=
                   bastion->SelfRectTransform()->anchoredPosition().x + _relativePosition;
        };
    }
}

void LongRangeUnit::OnTimeUpdate(float dt) {
    AbstractUnit::OnTimeUpdate(dt);
    if (!_individual) return;
    const auto action = _unitStateActions.find(_individual->UnitState());
    if (action != _unitStateActions.end()) action->second();
}

void LongRangeUnit::UpdateWalk() {
    const bool attack = _isChangeAttack && _isChangeAttack();
    _individual->ChangeUnitState(attack ? UnitState::STATE_ATTACK_BEFORE : UnitState::STATE_WALK);
}

void LongRangeUnit::UpdateAttackWait() {
    if (!_attackWaitTimer.checkWaitTime()) return;
    _individual->ChangeUnitState(UnitState::STATE_ATTACK);
    _attackWaitTimer.reset();
}

void LongRangeUnit::UpdateAttackCoolTime() {
    if (!_attackCoolTimeTimer.checkWaitTime()) return;
    _individual->ChangeUnitState(UnitState::STATE_WALK);
    Attacker()->PublishPreAttack();
    _attackCoolTimeTimer.reset();
}

} // namespace Quarn::View::Chara
