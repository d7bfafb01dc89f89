#pragma once
// A service that may not be there: the service registered under TService in the
// first live locator of class TLocator, or null when no such locator is live or
// it holds no TService. For callers that go on without the service (logging
// that it is missing) instead of failing.

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include "engine/base/Exceptions.h"

#include <memory>

namespace ServiceLocator {

template <class TLocator, class TService>
std::shared_ptr<TService> TryResolve() {
    const auto locator = ServiceLocatorProvider::Resolve<TLocator>();
    if (!locator) return nullptr;
    try {
        return locator->template Resolve<TService>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace ServiceLocator
