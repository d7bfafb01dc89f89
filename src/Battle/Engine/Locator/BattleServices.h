#pragma once
// Looks a service up in the live battle locator without throwing: null when no
// battle locator is live or it holds no such service. For services that work on
// without a collaborator (a skill effect outside a running battle).

#include "src/Battle/Engine/Locator/Locator.h"

#include "engine/base/Exceptions.h"

#include <memory>

namespace AppBattle {

template <class T>
std::shared_ptr<T> FindBattleService() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<T>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

template <class T, class K>
std::shared_ptr<T> FindBattleService(const K& key) {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator>();
    if (!locator) return nullptr;
    try {
        return locator->template Resolve<T>(key);
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace AppBattle
