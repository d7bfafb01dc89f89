#include "src/Battle/Engine/View/Chara/LongRangeUnit.h"

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"

namespace Quarn::View::Chara {

void LongRangeUnit::Initialize(std::shared_ptr<AppBattle::IBattleUnitData> data,
                               std::shared_ptr<AppBattle::IndividualUnitData> individual) {
    TakeSheet(std::move(data), std::move(individual));
    if (_battleUnitData) {
        _relativePosition = _battleUnitData->RelativePosition();
        _attackWaitTimer.startTime(_battleUnitData->AttackWaitTime());
        _attackCoolTimeTimer.startTime(_battleUnitData->AttackCoolTime());
        _attackTest = _isEnemy ? AttackTest::Enemy : AttackTest::Ally;
    }
    // The frame step tells the attack cycles apart by the test and the rules
    // state.
    TellStepsInitialized();
}

bool LongRangeUnit::AllyChangesAttack() const {
    const auto* registry = AppBattle::Units::UnitManager::Instance();
    const auto bastion = registry ? registry->AllyBastion() : Engine::Handle<Bastion>();
    const Bastion* const flag = bastion.Get();
    if (!flag) return false;
    // With the Bastion at x 100 and a relative position of 300, the test holds from 400 on.
    return RectRef().anchoredPosition().x >= flag->RectRef().anchoredPosition().x + _relativePosition;
}

// The frame step of the view's updater does the same inline (StepGroup::Step
// in the view's base source): a change here goes there too.
void LongRangeUnit::OnTimeUpdate(float dt) {
    AbstractUnit::OnTimeUpdate(dt);
    FrontReader front;
    StepReads reads{front};
    StepAttackCycle<Known::Nothing>(reads);
}

void LongRangeUnit::EndAttackWait() {
    _individual->ChangeUnitState(UnitState::STATE_ATTACK);
    _attackWaitTimer.reset();
}

void LongRangeUnit::EndAttackCoolTime() {
    _individual->ChangeUnitState(UnitState::STATE_WALK);
    Attacker()->PublishPreAttack();
    _attackCoolTimeTimer.reset();
}

} // namespace Quarn::View::Chara
