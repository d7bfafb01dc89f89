#pragma once
// The app-wide service locator: the services every scene shares, installed once
// before the first scene loads and live for the whole run.
//
// Components reach it through the provider and resolve a service by its
// interface:
//
//     auto bus = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()
//                    ->Resolve<App::IEventObservable>();
//
// Install registers the services in dependency order: a service may resolve the
// services registered before it from this locator inside its own constructor,
// because the locator enters the provider before the first registration.
//
// Main thread only.

#include "src/App/ServiceLocator/ServiceLocatorBase.h"

namespace App {

class Locator final : public ServiceLocator::ServiceLocatorBase<> {
public:
    // Does nothing when the provider already lists an App::Locator; otherwise
    // creates it and registers its services. A service constructor that throws
    // ends the installation there and the exception reaches the caller.
    static void Install();

    // Disposes the services that need it, then leaves the provider and empties
    // the registry. Nothing disposes the app-wide locator during a run.
    void Dispose() override;

    // The back-key services (the last three rows): the real ones of the
    // Android build, which Install registers, and the do-nothing ones of other
    // platforms.
    static void RegisterBackKeyManagementOnAndroid(Locator& locator);
    static void RegisterBackKeyManagementOnNotAndroid(Locator& locator);
};

} // namespace App
