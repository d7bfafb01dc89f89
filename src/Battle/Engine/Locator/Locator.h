#pragma once
// The battle scene's locator: every service of one battle, built afresh by
// Installer::Install when the battle scene manager is made and dropped when the
// battle scene unloads.
//
// It lives only in a scene whose name contains "Battle": made anywhere else it
// logs "Battleシーンのみで有効です。" and disposes itself at once, so the provider
// never finds it; made in a battle scene it disposes itself when a scene whose
// name contains "Battle" unloads. Services find their collaborators through it,
// most of them while they are built, so the registration order of Install is the
// order in which they may look each other up.
//
//     auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
//     auto bus = locator->Resolve<AppBattle::IEventBus>();
//
// Main thread only.

#include "src/App/ServiceLocator/SceneBoundLocator.h"
#include "src/Battle/Engine/Locator/IAppBattleLocator.h"

namespace AppBattle {

class Locator final : public ServiceLocator::SceneBoundLocator<ServiceLocator::ServiceLocatorBase<IAppBattleLocator>>,
                      public IAppBattleLocator {
public:
    Locator();

    class Installer {
    public:
        Installer() = delete;

        // Builds the battle locator and registers the battle's services in their
        // fixed order. Does nothing while the provider already holds a battle
        // locator, so a second call leaves one set of services. A service whose
        // constructor throws ends the installation there; the exception reaches
        // the caller.
        static void Install();
    };
};

} // namespace AppBattle
