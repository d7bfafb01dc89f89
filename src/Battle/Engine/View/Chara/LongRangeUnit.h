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

    using FrontReader = AppBattle::Units::UnitManager::FrontAllyOrBastionReader;

    // What the view does after AbstractUnit's step in each frame: the timers
    // and the attack test of its rules state's state. Inline, for the frame
    // step of the view's updater, which reads the front through `front` and
    // has it forget the front before each change of state (whose listeners may
    // change the lane); the timers' ends are out of line.
    [[gnu::always_inline]] inline void StepAttackCycle(FrontReader& front);
    [[gnu::always_inline]] inline bool IsChangeAttack(FrontReader& front) const;
    // The walk's attack test, for a rules state in `state`: the test only
    // reads, so the state stands through it.
    [[gnu::always_inline]] inline void UpdateWalk(UnitState state, FrontReader& front);
    // The attack test of an ally: the Bastion looked up.
    [[gnu::noinline]] bool AllyChangesAttack() const;
    // The wait and the cool time, once over: the rules state takes the next
    // state of the cycle and the timer starts again.
    void EndAttackWait();
    void EndAttackCoolTime();

    float _relativePosition = 0.0f;
    AttackTest _attackTest = AttackTest::None;
    WaitGameTimeObject _attackWaitTimer;
    WaitGameTimeObject _attackCoolTimeTimer;
};

inline bool LongRangeUnit::IsChangeAttack(FrontReader& front) const {
    switch (_attackTest) {
    case AttackTest::None:
        return false;
    case AttackTest::Enemy: {
        // The registry's GetFrontPositionAllyOrBastion(), as the reader keeps it.
        if (!AppBattle::Units::UnitManager::Instance()) return false;
        return RectRef().anchoredPosition().x <= front.X() + _relativePosition;
    }
    case AttackTest::Ally:
        return AllyChangesAttack();
    }
    return false;
}

inline void LongRangeUnit::StepAttackCycle(FrontReader& front) {
    if (!_individual) return;
    // A walk first, the common case. A timer's question only reads the
    // battle's time and speed.
    const UnitState state = _individual->UnitState();
    if (state == UnitState::STATE_WALK || state == UnitState::STATE_DASH) [[likely]] {
        UpdateWalk(state, front);
    } else if (state == UnitState::STATE_ATTACK_BEFORE) {
        if (_attackWaitTimer.checkWaitTime()) {
            front.Forget();
            EndAttackWait();
        }
    } else if (state == UnitState::STATE_ATTACK) {
        if (_attackCoolTimeTimer.checkWaitTime()) {
            front.Forget();
            EndAttackCoolTime();
        }
    }
}

inline void LongRangeUnit::UpdateWalk(UnitState state, FrontReader& front) {
    const UnitState next = IsChangeAttack(front) ? UnitState::STATE_ATTACK_BEFORE : UnitState::STATE_WALK;
    // Walking on is no change of state.
    if (next != state) {
        front.Forget();
        _individual->ChangeUnitState(next);
    }
}

} // namespace Quarn::View::Chara
