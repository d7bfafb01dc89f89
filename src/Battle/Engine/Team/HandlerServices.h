#pragma once
// What the slots and their handlers share: the points of their side's pool,
// waiting for the battle to reach a state, and the reinforce sound.

#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace AppBattle {

// The side's pool in the battle locator; null without one.
std::shared_ptr<ISortieCost> FindPool(Quarn::Domain::Units::Affiliation affiliation);

// Calls `(handler->*OnPoints)` with the pool's numbers on every value of the
// side's pool (its updates and level-ups); nothing without a pool in the battle
// locator. The pool publishes every frame: each subscription is a handler of
// one pointer, which a delivery runs in place.
template <auto OnPoints, class Handler>
void WatchPool(Quarn::Domain::Units::Affiliation affiliation, Rx::CompositeDisposable& subscriptions,
               Handler* handler) {
    const auto pool = FindPool(affiliation);
    if (!pool) return;
    const auto update = [handler](const SortieCostPointsPtr& points) {
        if (points) (handler->*OnPoints)(*points);
    };
    subscriptions.Add(pool->OnUpdate().Subscribe(update));
    subscriptions.Add(pool->OnLevelUp().Subscribe(update));
}

// Stores `ready` in `isReady` and publishes it on `changed` when it differs
// from `prevIsReady`, which then takes it. Inline: a readiness update runs it.
inline void StoreReadiness(bool ready, bool& isReady, bool& prevIsReady, Rx::Subject<bool>& changed) {
    isReady = ready;
    if (ready != prevIsReady) changed.OnNext(ready);
    prevIsReady = ready;
}

// The unit manager lives and has been initialised.
bool UnitManagerReady();

// Checks `condition` on every frame from the next one on and runs `action` on
// the first frame it holds, then stops checking.
void RunOnceWhen(Rx::CompositeDisposable& subscriptions, std::function<bool()> condition, std::function<void()> action);

// The reinforce sound of the battle's presentation; nothing outside a battle.
void PlayReinforceSound();

} // namespace AppBattle
