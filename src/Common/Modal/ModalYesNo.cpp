/*
 * Asks a question and runs one of two callbacks before closing. Initialize copies the callbacks
 * and the outside-touch setting into the dialog and subscribes the buttons; clicks and permitted
 * outside touches then meet in Answer. The isClicked flag is shared by these routes, so the first
 * answer shuts out the rest.
 */
#include "src/Common/Modal/ModalYesNo.h"

#include "src/Common/Modal/ParameterCheck.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalYesNo::Parameters::Parameters(std::string iTitle, std::string iMessage, std::function<void()> iYesAction,
                                   std::function<void()> iNoAction, bool iIsTouchableOutArea)
    : Title(std::move(iTitle)), Message(std::move(iMessage)), YesAction(std::move(iYesAction)),
      NoAction(std::move(iNoAction)), IsTouchableOutArea(iIsTouchableOutArea) {}

void ModalYesNo::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    SetText(_title, own->Title);
    SetText(_message, own->Message);
    yesAction = own->YesAction;
    noAction = own->NoAction;
    isTouchableOutArea = own->IsTouchableOutArea;
    // Evaluated at each click, not at subscription, so a Yes also blocks a later No.
    const auto notClicked = [this](const Rx::Unit&) { return !isClicked; };
    if (_yesButton) {
        AddDisposable(_yesButton->OnClickAsObservable().Where(notClicked).Subscribe([this] { Answer(yesAction); }));
    }
    if (_noButton) {
        AddDisposable(_noButton->OnClickAsObservable().Where(notClicked).Subscribe([this] { Answer(noAction); }));
    }
}

void ModalYesNo::OnTouchOutArea() {
    if (CanTouchOutArea()) Answer(noAction);
}

void ModalYesNo::Answer(const std::function<void()>& action) {
    // Set before the action runs, so that an action which leads to another click or outside touch
    // cannot bring a second answer. An empty action still closes the dialog.
    isClicked = true;
    if (action) action();
    Close(true);
}

} // namespace Quarn::Common::Modal
