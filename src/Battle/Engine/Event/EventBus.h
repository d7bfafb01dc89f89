/*
 * Holds the subjects through which the battle's events pass, and hands each one out twice: as an
 * observable to those who listen and as the subject itself to those who send. Both getters of an
 * event return the same member, which is the whole link between sender and listener. The bus adds
 * no logic of its own: it neither filters events nor remembers the last value, and leaves delivery
 * to the subjects.
 */
#pragma once
// The battle's event bus: 27 plain multicast subjects, made in slot order when
// the bus is built. Built once per battle and registered twice in the battle
// locator, as the sending side (IEventObserver) and the listening side
// (IEventBus); dropped with the locator when the battle scene unloads. Main
// thread only.

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"

namespace AppBattle {

// One object implements both interfaces, so both registrations must name the same instance; with
// two instances, events sent on one would not reach listeners of the other. A new event needs a
// member here and a getter in each interface, and a subscription in BattleEventRecorder if it is
// to appear in the record.
class EventBus final : public IEventBus, public IEventObserver {
public:
    // The listening side. The return type turns the subject into an observable, so a listener is
    // handed a type for subscribing and not the subject. Events that share a payload type need
    // care: returning gameLoseSubject from OnGameWin would compile just as well, and only the
    // events would come out wrong.
    Rx::Observable<Rx::Unit> OnBattleStart() const override { return battleStartSubject; }
    Rx::Observable<std::int32_t> OnWaveStart() const override { return waveStartSubject; }
    Rx::Observable<std::int32_t> OnMarchStart() const override { return marchStartSubject; }
    Rx::Observable<float> OnMarching() const override { return marchingSubject; }
    // Carries a bool, so an event here does not by itself mean true: a listener has to look at the
    // value.
    Rx::Observable<bool> OnBrokenThroughAllWaves() const override { return brokenThroughAllWavesSubject; }
    Rx::Observable<Rx::Unit> OnGameWin() const override { return gameWinSubject; }
    Rx::Observable<Rx::Unit> OnGameLose() const override { return gameLoseSubject; }
    Rx::Observable<Rx::Unit> OnGameRetire() const override { return gameRetireSubject; }
    Rx::Observable<Rx::Unit> OnPause() const override { return pauseSubject; }
    Rx::Observable<Rx::Unit> OnResume() const override { return resumeSubject; }
    // The member behind this event has a different name, moveBaseSubject.
    // UpdateBattleBgWidthSubject returns the same one, so the two sides do meet.
    Rx::Observable<float> OnUpdateBattleBgWidth() const override { return moveBaseSubject; }
    // This and the next are separate subjects with the same payload type. A value sent on one does
    // not reach listeners of the other, so code that follows both speeds subscribes to both.
    Rx::Observable<float> OnChangedGameSpeed() const override { return changedGameSpeedSubject; }
    Rx::Observable<float> OnChangedPlayingGameSpeed() const override { return changedPlayingGameSpeedSubject; }
    Rx::Observable<Engine::Vector3> OnItemDrop() const override { return itemDropSubject; }
    // Carries no value: a listener learns that an animation has completed, but not for which drop.
    Rx::Observable<Rx::Unit> OnItemDropAnimationComplete() const override { return itemDropAnimationCompleteSubject; }
    // The payload is a pointer and may be tested before use, as BattleEventRecorder does here and
    // for the dead unit and the Bastion.
    Rx::Observable<DamageResultPtr> OnDamagedUnit() const override { return damagedUnitSubject; }
    Rx::Observable<BattleUnitDataPtr> OnDeadUnit() const override { return deadUnitSubject; }
    // Unlike OnDeadUnit, this does not say which unit it concerns. A listener that needs the unit
    // has to take it from elsewhere.
    Rx::Observable<Rx::Unit> OnRemoveUnit() const override { return removeUnitSubject; }
    Rx::Observable<UnitShotDataPtr> OnUnitShot() const override { return unitShotSubject; }
    // Belongs to the listening side in spite of its ending: it returns an observable, while
    // ExecuteSkillSubject below returns the subject for sending.
    Rx::Observable<ExecuteResultPtr> OnExecuteSkillSubject() const override { return executeSkillSubject; }
    // The four Bastion events carry the same pointer type and differ only in the subject they use,
    // so the compiler cannot tell a mix-up among them.
    Rx::Observable<BastionPtr> OnCreatedBastion() const override { return createdBastionSubject; }
    Rx::Observable<BastionPtr> OnDamagedBastion() const override { return damagedBastionSubject; }
    Rx::Observable<BastionPtr> OnPinchBastion() const override { return pinchBastionSubject; }
    Rx::Observable<BastionPtr> OnDeadBastion() const override { return deadBastionSubject; }
    Rx::Observable<float> OnUpdateStrategyProgress() const override { return updateStrategyProgressSubject; }
    Rx::Observable<Rx::Unit> OnActivateStrategy() const override { return activateStrategySubject; }
    Rx::Observable<AttackablePtr> OnAttackStrategy() const override { return attackStrategySubject; }

    // The sending side. These are references to the bus's own members, not copies, so a sender
    // that keeps one must not use it after the bus is gone. They are const, so sending has to work
    // through a const subject.
    const Rx::Subject<Rx::Unit>& BattleStartSubject() const override { return battleStartSubject; }
    const Rx::Subject<std::int32_t>& WaveStartSubject() const override { return waveStartSubject; }
    const Rx::Subject<std::int32_t>& MarchStartSubject() const override { return marchStartSubject; }
    const Rx::Subject<float>& MarchingSubject() const override { return marchingSubject; }
    const Rx::Subject<bool>& BrokenThroughAllWavesSubject() const override { return brokenThroughAllWavesSubject; }
    const Rx::Subject<Rx::Unit>& GameWinSubject() const override { return gameWinSubject; }
    const Rx::Subject<Rx::Unit>& GameLoseSubject() const override { return gameLoseSubject; }
    const Rx::Subject<Rx::Unit>& GameRetireSubject() const override { return gameRetireSubject; }
    const Rx::Subject<Rx::Unit>& PauseSubject() const override { return pauseSubject; }
    const Rx::Subject<Rx::Unit>& ResumeSubject() const override { return resumeSubject; }
    // The counterpart of OnUpdateBattleBgWidth, by way of the same differently named member.
    const Rx::Subject<float>& UpdateBattleBgWidthSubject() const override { return moveBaseSubject; }
    const Rx::Subject<float>& ChangedGameSpeedSubject() const override { return changedGameSpeedSubject; }
    const Rx::Subject<float>& ChangedPlayingGameSpeedSubject() const override { return changedPlayingGameSpeedSubject; }
    const Rx::Subject<Engine::Vector3>& ItemDropSubject() const override { return itemDropSubject; }
    const Rx::Subject<Rx::Unit>& ItemDropAnimationCompleteSubject() const override {
        return itemDropAnimationCompleteSubject;
    }
    const Rx::Subject<DamageResultPtr>& DamagedUnitSubject() const override { return damagedUnitSubject; }
    const Rx::Subject<BattleUnitDataPtr>& DeadUnitSubject() const override { return deadUnitSubject; }
    const Rx::Subject<Rx::Unit>& RemoveUnitSubject() const override { return removeUnitSubject; }
    const Rx::Subject<UnitShotDataPtr>& UnitShotSubject() const override { return unitShotSubject; }
    // Differs from the listening getter OnExecuteSkillSubject only by the missing "On" and by what
    // it returns.
    const Rx::Subject<ExecuteResultPtr>& ExecuteSkillSubject() const override { return executeSkillSubject; }
    const Rx::Subject<BastionPtr>& CreatedBastionSubject() const override { return createdBastionSubject; }
    const Rx::Subject<BastionPtr>& DamagedBastionSubject() const override { return damagedBastionSubject; }
    const Rx::Subject<BastionPtr>& PinchBastionSubject() const override { return pinchBastionSubject; }
    const Rx::Subject<BastionPtr>& DeadBastionSubject() const override { return deadBastionSubject; }
    const Rx::Subject<float>& UpdateStrategyProgressSubject() const override { return updateStrategyProgressSubject; }
    const Rx::Subject<Rx::Unit>& ActivateStrategySubject() const override { return activateStrategySubject; }
    const Rx::Subject<AttackablePtr>& AttackStrategySubject() const override { return attackStrategySubject; }

private:
    // Members are built from top to bottom and destroyed from bottom to top, so moving a line
    // changes the order in which the subjects are made.
    Rx::Subject<Rx::Unit> battleStartSubject;
    Rx::Subject<std::int32_t> waveStartSubject;
    Rx::Subject<std::int32_t> marchStartSubject;
    Rx::Subject<float> marchingSubject;
    Rx::Subject<bool> brokenThroughAllWavesSubject;
    Rx::Subject<Rx::Unit> gameWinSubject;
    Rx::Subject<Rx::Unit> gameLoseSubject;
    Rx::Subject<Rx::Unit> gameRetireSubject;
    Rx::Subject<Rx::Unit> pauseSubject;
    Rx::Subject<Rx::Unit> resumeSubject;
    // Serves the background width event on both sides; there is no separate member under that
    // event's name.
    Rx::Subject<float> moveBaseSubject;
    Rx::Subject<float> changedGameSpeedSubject;
    Rx::Subject<float> changedPlayingGameSpeedSubject;
    Rx::Subject<Engine::Vector3> itemDropSubject;
    Rx::Subject<Rx::Unit> itemDropAnimationCompleteSubject;
    Rx::Subject<DamageResultPtr> damagedUnitSubject;
    Rx::Subject<BattleUnitDataPtr> deadUnitSubject;
    Rx::Subject<Rx::Unit> removeUnitSubject;
    Rx::Subject<UnitShotDataPtr> unitShotSubject;
    Rx::Subject<ExecuteResultPtr> executeSkillSubject;
    Rx::Subject<BastionPtr> createdBastionSubject;
    Rx::Subject<BastionPtr> damagedBastionSubject;
    Rx::Subject<BastionPtr> pinchBastionSubject;
    Rx::Subject<BastionPtr> deadBastionSubject;
    // Progress arrives as a float, while activation below is a bare signal on its own subject.
    // Nothing here derives the one from the other, so the sender has to raise both.
    Rx::Subject<float> updateStrategyProgressSubject;
    Rx::Subject<Rx::Unit> activateStrategySubject;
    Rx::Subject<AttackablePtr> attackStrategySubject;
};

} // namespace AppBattle
