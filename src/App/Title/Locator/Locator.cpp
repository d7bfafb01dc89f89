#include "src/App/Title/Locator/Locator.h"

#include <memory>

namespace Quarn::Application::Title::Locator {

Locator::Locator() : SceneBoundLocator({"Title"}) {}

void Locator::Installer::Install() {
    if (ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        return;
    }
    const auto locator = ServiceLocator::Create<Locator>();
    if (!ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        // Outside a title scene the locator has already disposed itself.
        return;
    }
    // The registrations, in the order the services look each other up:
    //  1  ITitleCallVoices
    //  2  ITitleCall (looks up the voices)
    (void)locator;
}

void Locator::Installer::Install(const std::string&) { Install(); }

} // namespace Quarn::Application::Title::Locator
