#include "src/App/Title/Locator/Locator.h"

#include "src/App/Title/Repository/ITitleCallVoices.h"
#include "src/App/Title/Repository/TitleCallVoices.h"
#include "src/App/Title/UseCase/ITitleCall.h"
#include "src/App/Title/UseCase/TitleCall.h"

#include <memory>

namespace Quarn::Application::Title::Locator {

Locator::Locator() : SceneBoundLocator({"Title"}) {}

void Locator::Installer::Install() {
    // None while a title locator is live, and none outside a title scene.
    const auto locator = ServiceLocator::CreateUnlessLive<Locator>();
    if (!locator) return;
    // In this order: the title call looks the voices up when it is made.
    locator->Register<Quarn::Domain::Title::Repository::ITitleCallVoices>(
        std::make_shared<Quarn::Domain::Title::Repository::TitleCallVoices>());
    locator->Register<Quarn::Domain::Title::UseCase::ITitleCall>(
        std::make_shared<Quarn::Domain::Title::UseCase::TitleCall>());
}

void Locator::Installer::Install(const std::string&) { Install(); }

} // namespace Quarn::Application::Title::Locator
