#pragma once
// The listening side of the battle event bus: one stream per event, in the
// bus's slot order. Every stream is synchronous: a value reaches the subscribers
// present when it is sent, in the order they subscribed, inside the sending
// call; nothing is buffered or replayed, so a late subscriber misses what was
// sent before it; no stream ever ends. Subscriptions end with the battle scene.

#include "src/Battle/Engine/Event/EventPayloads.h"

#include "engine/rx/Observable.h"

namespace AppBattle {

class IEventBus {
public:
    virtual ~IEventBus() = default;
    // The opening has ended; the battle proper begins.
    virtual Rx::Observable<Rx::Unit> OnBattleStart() const = 0;
    // A wave begins (its number, from 1).
    virtual Rx::Observable<std::int32_t> OnWaveStart() const = 0;
    // The march to the next wave begins (the number of the wave broken through).
    virtual Rx::Observable<std::int32_t> OnMarchStart() const = 0;
    // March progress from 0 to 1, every game-time frame of a march.
    virtual Rx::Observable<float> OnMarching() const = 0;
    // Every enemy of the last wave is defeated (always true).
    virtual Rx::Observable<bool> OnBrokenThroughAllWaves() const = 0;
    // The judge decided a win.
    virtual Rx::Observable<Rx::Unit> OnGameWin() const = 0;
    // The judge decided a loss.
    virtual Rx::Observable<Rx::Unit> OnGameLose() const = 0;
    // The player confirmed retiring.
    virtual Rx::Observable<Rx::Unit> OnGameRetire() const = 0;
    // The player asked to pause.
    virtual Rx::Observable<Rx::Unit> OnPause() const = 0;
    // The pause menu closed.
    virtual Rx::Observable<Rx::Unit> OnResume() const = 0;
    // How far the battlefield has scrolled.
    virtual Rx::Observable<float> OnUpdateBattleBgWidth() const = 0;
    // The new game speed (also once at the start).
    virtual Rx::Observable<float> OnChangedGameSpeed() const = 0;
    // The new playing game speed (also once at the start).
    virtual Rx::Observable<float> OnChangedPlayingGameSpeed() const = 0;
    // An item drop at a position.
    virtual Rx::Observable<Engine::Vector3> OnItemDrop() const = 0;
    // A dropped-item effect has finished playing.
    virtual Rx::Observable<Rx::Unit> OnItemDropAnimationComplete() const = 0;
    // A unit took damage.
    virtual Rx::Observable<DamageResultPtr> OnDamagedUnit() const = 0;
    // A unit died (its stat sheet).
    virtual Rx::Observable<BattleUnitDataPtr> OnDeadUnit() const = 0;
    // A unit left the battle's registry.
    virtual Rx::Observable<Rx::Unit> OnRemoveUnit() const = 0;
    // A ranged unit fired.
    virtual Rx::Observable<UnitShotDataPtr> OnUnitShot() const = 0;
    // A skill was executed.
    virtual Rx::Observable<ExecuteResultPtr> OnExecuteSkillSubject() const = 0;
    // The player's Bastion was created.
    virtual Rx::Observable<BastionPtr> OnCreatedBastion() const = 0;
    // The Bastion lost one HP.
    virtual Rx::Observable<BastionPtr> OnDamagedBastion() const = 0;
    // The Bastion is down to its last HP (right after DamagedBastion).
    virtual Rx::Observable<BastionPtr> OnPinchBastion() const = 0;
    // The Bastion died.
    virtual Rx::Observable<BastionPtr> OnDeadBastion() const = 0;
    // Strategy charge from 0 to 1.
    virtual Rx::Observable<float> OnUpdateStrategyProgress() const = 0;
    // The strategy attack was triggered.
    virtual Rx::Observable<Rx::Unit> OnActivateStrategy() const = 0;
    // The strategy attack strikes (the attacker record used against every enemy).
    virtual Rx::Observable<AttackablePtr> OnAttackStrategy() const = 0;
};

} // namespace AppBattle
