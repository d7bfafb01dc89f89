/*
 * Finds the modal system through the app locator, opens the error dialog, then fetches that dialog
 * back by its type to subscribe to its closing. The connector is cleared and the scene changed
 * only in that callback, so ReturnToTitle itself returns with the request queue untouched.
 */
#include "src/Api/Connector/APIError.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

namespace Quarn::Api {

void APIError::ReturnToTitle() {
    const auto appLocator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    std::shared_ptr<Common::Modal::IModalSystem> modalSystem;
    try {
        if (appLocator) modalSystem = appLocator->Resolve<Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
    }
    // A missing locator and an unregistered modal system both arrive here as a null pointer; the
    // catch above turns only the key-not-found case into one.
    if (!modalSystem) {
        Engine::Log::Error("APIError: no modal system to show the data mismatch with");
        return;
    }
    modalSystem->Open(std::make_shared<Common::Modal::ModalErrorMessage::Parameters>(
                          GameStrings::GetString(GameStrings::Key::DataMismatchTitle),
                          GameStrings::GetString(GameStrings::Key::DataMismatchMessage)),
                      true);
    const Engine::Handle<Common::Modal::ModalErrorMessage> dialog =
        modalSystem->GetModal<Common::Modal::ModalErrorMessage>();
    if (!dialog) return;
    // Ends with the dialog, which fires once.
    dialog->OnClosed()
        .Subscribe([](const Rx::Unit&) {
            // The queue is emptied before the scene change is asked for, and also when no
            // neighbours are installed.
            APIConnector::Instance()->ClearConnectAll(true);
            if (IAPIConnectorNeighbours* neighbours = APIConnector::Neighbours()) {
                neighbours->ToTitle();
            } else {
                Engine::Log::Warning("APIError: no scene transition to return to the title scene with");
            }
        })
        .AddTo(*dialog);
}

} // namespace Quarn::Api
