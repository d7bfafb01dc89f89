#include "src/App/Locator/Locator.h"

#include "src/App/Locator/EventBus.h"
#include "src/App/Locator/IEventObservable.h"
#include "src/App/Locator/IEventObserver.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include <memory>

namespace App {

// The registration table. Its order is a dependency order: several services
// resolve earlier ones from this locator in their constructors, so an entry
// never moves above an entry it depends on (Install would then throw
// KeyNotFoundException). Rows that other subsystems fill keep their place.
void Locator::Install() {
    if (ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        return;
    }
    const std::shared_ptr<Locator> locator = ServiceLocator::Create<Locator>();

    // rows 1-4: the modal canvas layer and the modal system (the modal windows register them)

    // rows 5, 6: the app event bus, under both of its sides.
    const auto eventBus = std::make_shared<EventBus>();
    locator->Register<IEventObservable>(eventBus);
    locator->Register<IEventObserver>(eventBus);

    // rows 7-27: translators, unit details, badges, missions, notices, story scenes (their subsystems register them)
    // rows 28-30: the back-key handler, manager and scene action manager (back-key handling registers them)
}

void Locator::Dispose() {
    // back-key handling disposes its event handler (row 28) here, before the base disposal
    ServiceLocatorBase::Dispose();
}

} // namespace App
