/*
 * Shows the shut-down notice and ends the application from its one button. Initialize keeps the
 * typed parameters, and the subscription made in Start reads them only at the click, so the order
 * of the two calls does not matter.
 */
#include "src/Common/Modal/ModalShutDown.h"

#include "src/Common/Modal/ParameterCheck.h"

#include "engine/services/Application.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalShutDown::Parameters::Parameters(std::string iTitle, std::string iMessage, std::function<void()> iOnTouchButton)
    : Title(std::move(iTitle)), Message(std::move(iMessage)), OnTouchButton(std::move(iOnTouchButton)) {}

void ModalShutDown::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    _parameters = own;
    SetText(_title, own->Title);
    SetText(_message, own->Message);
}

void ModalShutDown::Start() {
    if (!_decideButton) return;
    // Take(1) ends the subscription with the first click; without parameters or a callback, that
    // click still reaches Quit.
    AddDisposable(_decideButton->OnClickAsObservable().Take(1).Subscribe([this] {
        if (_parameters && _parameters->OnTouchButton) _parameters->OnTouchButton();
        Engine::Application::Quit();
    }));
}

} // namespace Quarn::Common::Modal
