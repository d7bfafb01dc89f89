/*
 * Shows the maintenance notice and turns a button click or an outside touch into one close and one
 * change to the title scene. Initialize stores the parameters and subscribes the button; both
 * routes then meet in BackToTitle.
 */
#include "src/Common/Modal/ModalMaintenance.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Common/Modal/ParameterCheck.h"

#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalMaintenance::Parameters::Parameters(std::string iMessage) : Message(std::move(iMessage)) {}

void ModalMaintenance::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    SetText(_message, own->Message);
    if (_backTitleButton) {
        AddDisposable(_backTitleButton->OnClickAsObservable().Subscribe([this] { BackToTitle(); }));
    }
}

void ModalMaintenance::BackToTitle() {
    // The flag is set before Close and never reset, so a second tap during the closing, or a call
    // made from within Close, changes nothing.
    if (_isClicked) return;
    _isClicked = true;
    Close(true);
    // The scene change goes through the app's neighbours of the request
    // connector, which reach the scene transition.
    if (auto* neighbours = Api::APIConnector::Neighbours()) {
        neighbours->ToTitle();
    } else {
        Engine::Log::Warning(
            "ModalMaintenance: no neighbours are installed; the change to the title scene is left out");
    }
}

} // namespace Quarn::Common::Modal
