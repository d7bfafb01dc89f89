#include "src/Battle/Engine/View/Chara/LongRangeUnit.h"

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"

namespace Quarn::View::Chara {

void LongRangeUnit::Initialize(std::shared_ptr<AppBattle::IBattleUnitData> data,
                               std::shared_ptr<AppBattle::IndividualUnitData> individual) {
    AbstractUnit::Initialize(std::move(data), std::move(individual));
    if (!_battleUnitData) return;
    _relativePosition = _battleUnitData->RelativePosition();
    _attackWaitTimer.startTime(_battleUnitData->AttackWaitTime());
    _attackCoolTimeTimer.startTime(_battleUnitData->AttackCoolTime());
    _attackTest = _isEnemy ? AttackTest::Enemy : AttackTest::Ally;
}

bool LongRangeUnit::IsChangeAttack() const {
    const auto* registry = AppBattle::Units::UnitManager::Instance();
    switch (_attackTest) {
    case AttackTest::None:
        return false;
    case AttackTest::Enemy:
        if (!registry) return false;
        return RectRef().anchoredPosition().x <= registry->GetFrontPositionAllyOrBastion() + _relativePosition;
    case AttackTest::Ally: {
        const auto bastion = registry ? registry->AllyBastion() : Engine::Handle<Bastion>();
        const Bastion* const flag = bastion.Get();
        if (!flag) return false;
        return RectRef().anchoredPosition().x >= flag->RectRef().anchoredPosition().x + _relativePosition;
    }
    }
    return false;
}

// The frame step of the view's updater does the same inline (StepGroup::StepAs
// in the view's base source): a change here goes there too.
void LongRangeUnit::OnTimeUpdate(float dt) {
    AbstractUnit::OnTimeUpdate(dt);
    StepAttackCycle();
}

void LongRangeUnit::StepAttackCycle() {
    if (!_individual) return;
    switch (_individual->UnitState()) {
    case UnitState::STATE_WALK:
    case UnitState::STATE_DASH:
        UpdateWalk();
        break;
    case UnitState::STATE_ATTACK_BEFORE:
        UpdateAttackWait();
        break;
    case UnitState::STATE_ATTACK:
        UpdateAttackCoolTime();
        break;
    default:
        break;
    }
}

void LongRangeUnit::UpdateWalk() {
    const UnitState next = IsChangeAttack() ? UnitState::STATE_ATTACK_BEFORE : UnitState::STATE_WALK;
    // Walking on is no change of state.
    if (next != _individual->UnitState()) _individual->ChangeUnitState(next);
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
