/*
 * Looks up the app-wide modal system through the service locator on every call and hands it the
 * dialog's parameters, so no pointer to it is kept between dialogs.
 */
#include "src/App/Title/Modal/TitleModals.h"

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/IModalSystem.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Presentation::Title::Modal {

void OpenTitleModal(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    std::shared_ptr<Quarn::Common::Modal::IModalSystem> modal;
    if (const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) {
        try {
            // An unregistered modal system throws here; the empty handler leaves modal null, so
            // that case ends in the same logged error as a missing locator.
            modal = locator->Resolve<Quarn::Common::Modal::IModalSystem>();
        } catch (const Engine::KeyNotFoundException&) {
        }
    }
    if (!modal) {
        Engine::Log::Error("Title dialogs: no modal system to open " + parameters->TemplateName() + " with");
        return;
    }
    modal->Open(std::move(parameters), true);
}

} // namespace Quarn::Presentation::Title::Modal
