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
    // and the attack test of its rules state's state.
    void StepAttackCycle();
    bool IsChangeAttack() const;
    void UpdateWalk();
    void UpdateAttackWait();
    void UpdateAttackCoolTime();

    float _relativePosition = 0.0f;
    AttackTest _attackTest = AttackTest::None;
    WaitGameTimeObject _attackWaitTimer;
    WaitGameTimeObject _attackCoolTimeTimer;
};

} // namespace Quarn::View::Chara
