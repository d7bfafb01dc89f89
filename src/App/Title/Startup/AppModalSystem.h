#pragma once
// The modal system of the app-wide locator, for the title's start-up services.

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/IModalSystem.h"

#include "engine/base/Exceptions.h"

#include <memory>

namespace TitleStartup {

// The app-wide modal system, or null while none is installed.
inline std::shared_ptr<Quarn::Common::Modal::IModalSystem> AppModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Quarn::Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace TitleStartup
