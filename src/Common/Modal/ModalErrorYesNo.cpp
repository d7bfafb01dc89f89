/*
 * Asks an error question and runs the action of the button chosen. Initialize takes over the texts
 * and actions and subscribes both buttons through one shared filter, whose flag Answer sets.
 */
#include "src/Common/Modal/ModalErrorYesNo.h"

#include "src/Common/Modal/ParameterCheck.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalErrorYesNo::Parameters::Parameters(std::string iTitle, std::string iMessage, std::function<void()> iYesAction,
                                        std::function<void()> iNoAction)
    : Title(std::move(iTitle)), Message(std::move(iMessage)), YesAction(std::move(iYesAction)),
      NoAction(std::move(iNoAction)) {}

void ModalErrorYesNo::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    SetText(_title, own->Title);
    SetText(_message, own->Message);
    yesAction = own->YesAction;
    noAction = own->NoAction;
    // Read at each click, not at subscription, so the first click on either button shuts out both,
    // also while the closing animation runs.
    const auto notClicked = [this](const Rx::Unit&) { return !isClicked; };
    if (_yesButton) {
        AddDisposable(_yesButton->OnClickAsObservable().Where(notClicked).Subscribe([this] { Answer(yesAction); }));
    }
    if (_noButton) {
        AddDisposable(_noButton->OnClickAsObservable().Where(notClicked).Subscribe([this] { Answer(noAction); }));
    }
}

void ModalErrorYesNo::Answer(const std::function<void()>& action) {
    // Set before the action runs, so a click arriving meanwhile is already ignored. An empty
    // action just closes the dialog.
    isClicked = true;
    if (action) action();
    Close(true);
}

} // namespace Quarn::Common::Modal
