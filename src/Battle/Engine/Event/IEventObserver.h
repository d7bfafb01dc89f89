/*
 * Gives senders one Rx subject for each battle event, typed by what the event carries. A sender
 * fetches the subject and pushes a value into it, and the subscribers of the matching IEventBus
 * stream receive that value during the push. The subjects come back as const references, so a
 * caller can't assign another subject over one that listeners are subscribed to.
 */
#pragma once
// The sending side of the battle event bus: one subject per event, in the bus's
// slot order (see IEventBus). Sending from inside a handler delivers the inner
// event to all its subscribers before the outer one goes on to its remaining
// subscribers.

#include "src/Battle/Engine/Event/EventPayloads.h"

#include "engine/rx/Subject.h"

namespace AppBattle {

class IEventObserver {
public:
    virtual ~IEventObserver() = default;
    // Rx::Unit marks an event that carries no data: its arrival is the whole message.
    virtual const Rx::Subject<Rx::Unit>& BattleStartSubject() const = 0;
    virtual const Rx::Subject<std::int32_t>& WaveStartSubject() const = 0;
    virtual const Rx::Subject<std::int32_t>& MarchStartSubject() const = 0;
    virtual const Rx::Subject<float>& MarchingSubject() const = 0;
    virtual const Rx::Subject<bool>& BrokenThroughAllWavesSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& GameWinSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& GameLoseSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& GameRetireSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& PauseSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& ResumeSubject() const = 0;
    virtual const Rx::Subject<float>& UpdateBattleBgWidthSubject() const = 0;
    virtual const Rx::Subject<float>& ChangedGameSpeedSubject() const = 0;
    virtual const Rx::Subject<float>& ChangedPlayingGameSpeedSubject() const = 0;
    virtual const Rx::Subject<Engine::Vector3>& ItemDropSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& ItemDropAnimationCompleteSubject() const = 0;
    // The payload is a shared pointer, so subscribers get the same object rather than copies of
    // it; pointing to const keeps one handler from altering what the next one reads.
    virtual const Rx::Subject<DamageResultPtr>& DamagedUnitSubject() const = 0;
    virtual const Rx::Subject<BattleUnitDataPtr>& DeadUnitSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& RemoveUnitSubject() const = 0;
    virtual const Rx::Subject<UnitShotDataPtr>& UnitShotSubject() const = 0;
    virtual const Rx::Subject<ExecuteResultPtr>& ExecuteSkillSubject() const = 0;
    virtual const Rx::Subject<BastionPtr>& CreatedBastionSubject() const = 0;
    virtual const Rx::Subject<BastionPtr>& DamagedBastionSubject() const = 0;
    // Send this after DamagedBastionSubject for the same hit, since listeners are promised that
    // order.
    virtual const Rx::Subject<BastionPtr>& PinchBastionSubject() const = 0;
    virtual const Rx::Subject<BastionPtr>& DeadBastionSubject() const = 0;
    virtual const Rx::Subject<float>& UpdateStrategyProgressSubject() const = 0;
    virtual const Rx::Subject<Rx::Unit>& ActivateStrategySubject() const = 0;
    virtual const Rx::Subject<AttackablePtr>& AttackStrategySubject() const = 0;
};

} // namespace AppBattle
