#pragma once
// The battle locator's BattleStartAnimationComplete updater, the one skill
// effects tick on, as last found. It is found again only after the locator
// provider's list has changed since (a listed locator's registrations are never
// replaced, and it empties them only after leaving the list) or, for a share of
// it, once it has gone. A look-up that finds none is not remembered, as the
// service may still be registered.

#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"

#include <cstdint>
#include <memory>

namespace AppBattle {

namespace detail {

struct KeptProperUpdater {
    std::uint64_t generation = ~std::uint64_t{0};
    std::weak_ptr<IUpdater> updater;
    const IUpdater* address = nullptr;

    std::shared_ptr<IUpdater> Find(std::uint64_t now) {
        auto found = FindBattleService<IUpdater>(UpdateType::BattleStartAnimationComplete);
        if (found) {
            generation = now;
            updater = found;
            address = found.get();
        }
        return found;
    }
};

// Set up before any code runs: read without a guard.
constinit inline KeptProperUpdater keptProperUpdater;

} // namespace detail

// A share of the updater; null without one.
inline std::shared_ptr<IUpdater> BattleProperUpdater() {
    auto& kept = detail::keptProperUpdater;
    const std::uint64_t now = ServiceLocator::ServiceLocatorProvider::Generation();
    if (now == kept.generation) {
        if (auto live = kept.updater.lock()) return live;
    }
    return kept.Find(now);
}

// The updater's address, only to compare with: without taking a share, it may
// name an updater gone since.
inline const IUpdater* BattleProperUpdaterAddress() {
    auto& kept = detail::keptProperUpdater;
    const std::uint64_t now = ServiceLocator::ServiceLocatorProvider::Generation();
    if (now == kept.generation) return kept.address;
    return kept.Find(now).get();
}

} // namespace AppBattle
