#pragma once
// The view of a ranged unit: it walks until the attack test holds (an enemy
// within its relative position of the front ally or the Bastion, an ally its
// relative position ahead of the Bastion), waits AttackWaitTime in
// STATE_ATTACK_BEFORE, then stays AttackCoolTime in STATE_ATTACK while the
// attack motion plays (the motion fires the shot on its completion) and walks
// again. Both timers count game time only in frames their state is active.

#include "src/App/Time/WaitGameTimeObject.h"
#include "src/Battle/Engine/View/Chara/AbstractUnit.h"

namespace Quarn::View::Chara {

class LongRangeUnit final : public AbstractUnit {
public:
    LongRangeUnit() : AbstractUnit(UnitAttacker::Kind::Long) {}

    void Initialize(std::shared_ptr<AppBattle::IBattleUnitData> data,
                    std::shared_ptr<AppBattle::IndividualUnitData> individual) override;

protected:
    friend class StepGroup;

    void OnTimeUpdate(float dt) override;

private:
    // Which attack test Initialize chose: none before a stat sheet was given.
    enum class AttackTest { None, Enemy, Ally };

    // What the view does after AbstractUnit's step in each frame: the timers
    // and the attack test of its rules state's state. Inline, for the frame
    // step of the view's updater; the timers' steps are out of line.
    [[gnu::always_inline]] inline void StepAttackCycle();
    [[gnu::always_inline]] inline bool IsChangeAttack() const;
    // The walk's attack test, for a rules state in `state`: the test only
    // reads, so the state stands through it.
    [[gnu::always_inline]] inline void UpdateWalk(UnitState state);
    // The attack test of an ally: the Bastion looked up.
    [[gnu::noinline]] bool AllyChangesAttack() const;
    void UpdateAttackWait();
    void UpdateAttackCoolTime();

    float _relativePosition = 0.0f;
    AttackTest _attackTest = AttackTest::None;
    WaitGameTimeObject _attackWaitTimer;
    WaitGameTimeObject _attackCoolTimeTimer;
};

inline bool LongRangeUnit::IsChangeAttack() const {
    switch (_attackTest) {
    case AttackTest::None:
        return false;
    case AttackTest::Enemy: {
        const auto* registry = AppBattle::Units::UnitManager::Instance();
        if (!registry) return false;
        return RectRef().anchoredPosition().x <= registry->GetFrontPositionAllyOrBastion() + _relativePosition;
    }
    case AttackTest::Ally:
        return AllyChangesAttack();
    }
    return false;
}

inline void LongRangeUnit::StepAttackCycle() {
    if (!_individual) return;
    // A walk first, the common case.
    const UnitState state = _individual->UnitState();
    if (state == UnitState::STATE_WALK || state == UnitState::STATE_DASH) [[likely]] {
        UpdateWalk(state);
    } else if (state == UnitState::STATE_ATTACK_BEFORE) {
        UpdateAttackWait();
    } else if (state == UnitState::STATE_ATTACK) {
        UpdateAttackCoolTime();
    }
}

inline void LongRangeUnit::UpdateWalk(UnitState state) {
    const UnitState next = IsChangeAttack() ? UnitState::STATE_ATTACK_BEFORE : UnitState::STATE_WALK;
    // Walking on is no change of state.
    if (next != state) _individual->ChangeUnitState(next);
}

} // namespace Quarn::View::Chara
