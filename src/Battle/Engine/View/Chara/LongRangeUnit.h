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
    // step of the view's updater, which reads the front through `reads` and
    // has it forget what it read before each change of state (whose listeners
    // may change the lane and the rates); the timers' ends are out of line.
    // What the caller knows of the view: RectKept, the rectangle is kept
    // (m_Rect), as in the walk; EnemyWithState, that too and that the view
    // has a rules state and the enemy's attack test (the frame step's kind
    // RangedEnemy).
    enum class Known { Nothing, RectKept, EnemyWithState };
    template <Known known>
    [[gnu::always_inline]] inline void StepAttackCycle(StepReads& reads);
    template <Known known>
    [[gnu::always_inline]] inline bool IsChangeAttack(StepReads& reads) const;
    template <Known known>
    [[gnu::always_inline]] inline bool EnemyChangesAttack(StepReads& reads) const;
    // The walk's attack test, for a rules state in `state`: the test only
    // reads, so the state stands through it.
    template <Known known>
    [[gnu::always_inline]] inline void UpdateWalk(UnitState state, StepReads& reads);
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

template <LongRangeUnit::Known known>
inline bool LongRangeUnit::EnemyChangesAttack(StepReads& reads) const {
    // The registry's GetFrontPositionAllyOrBastion(), as the reader keeps it;
    // a front ally it keeps was found through the live registry.
    if (!reads.front.KeepsFrontAlly() && !AppBattle::Units::UnitManager::Instance()) return false;
    const Engine::RectTransform& rect = known != Known::Nothing ? *KeptRect() : RectRef();
    return rect.anchoredPosition().x <= reads.front.X() + _relativePosition;
}

template <LongRangeUnit::Known known>
inline bool LongRangeUnit::IsChangeAttack(StepReads& reads) const {
    if constexpr (known == Known::EnemyWithState) {
        return EnemyChangesAttack<known>(reads);
    } else {
        switch (_attackTest) {
        case AttackTest::None:
            return false;
        case AttackTest::Enemy:
            return EnemyChangesAttack<known>(reads);
        case AttackTest::Ally:
            return AllyChangesAttack();
        }
        return false;
    }
}

template <LongRangeUnit::Known known>
inline void LongRangeUnit::StepAttackCycle(StepReads& reads) {
    if (known != Known::EnemyWithState && !_individual) return;
    // A walk first, the common case. A timer's question only reads the
    // battle's time and speed.
    const UnitState state = _individual->UnitState();
    if (state == UnitState::STATE_WALK || state == UnitState::STATE_DASH) [[likely]] {
        UpdateWalk<known>(state, reads);
    } else if (state == UnitState::STATE_ATTACK_BEFORE) {
        if (_attackWaitTimer.checkWaitTime()) {
            reads.Forget();
            EndAttackWait();
        }
    } else if (state == UnitState::STATE_ATTACK) {
        if (_attackCoolTimeTimer.checkWaitTime()) {
            reads.Forget();
            EndAttackCoolTime();
        }
    }
}

template <LongRangeUnit::Known known>
inline void LongRangeUnit::UpdateWalk(UnitState state, StepReads& reads) {
    const UnitState next = IsChangeAttack<known>(reads) ? UnitState::STATE_ATTACK_BEFORE : UnitState::STATE_WALK;
    // Walking on is no change of state.
    if (next != state) {
        reads.Forget();
        _individual->ChangeUnitState(next);
    }
}

} // namespace Quarn::View::Chara
