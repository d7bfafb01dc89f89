/*
 * Offers two exclusive actions guarded by isActing. Requesting a password is asynchronous: the
 * buttons lock, and the answer either opens the password dialog or unlocks them. Entering a
 * password opens the input dialog at once and closes this one.
 */
#include "src/App/Title/Modal/ModalTakeOver.h"

#include "src/App/TakeOver/TakeOver.h"
#include "src/App/Title/Modal/ModalTakeOverInput.h"
#include "src/App/Title/Modal/ModalTakeOverPassword.h"

namespace Quarn::Presentation::Title::Modal {

void ModalTakeOver::OnStart() {
    if (requestPasswordButton) {
        AddDisposable(requestPasswordButton->OnClickAsObservable().Subscribe([this] { RequestPassword(); }));
    }
    if (inputPasswordButton) {
        AddDisposable(inputPasswordButton->OnClickAsObservable().Subscribe([this] { InputPassword(); }));
    }
}

void ModalTakeOver::OnTouchOutArea() { Close(true); }

void ModalTakeOver::SetButtonsInteractable(bool interactable) {
    if (requestPasswordButton) requestPasswordButton->SetInteractable(interactable);
    if (inputPasswordButton) inputPasswordButton->SetInteractable(interactable);
}

void ModalTakeOver::RequestPassword() {
    if (isActing) return;
    isActing = true;
    SetButtonsInteractable(false);
    // The dialog can be closed by an outside touch while the request runs, so the callbacks check
    // this handle before touching it.
    const Engine::Handle<ModalTakeOver> self(this);
    // Kept alive by its callbacks until the request has ended.
    const auto takeOver = std::make_shared<Domain::TakeOver::TakeOver>();
    takeOver->RequestPassword(
        [self, takeOver](const std::shared_ptr<const Api::Response::TakeOverApiResponse>& response) {
            // An answer without a password leaves nothing to show: as a failure.
            if (!response || !response->Result) {
                if (self) {
                    self->isActing = false;
                    self->SetButtonsInteractable(true);
                }
                return;
            }
            // Opened before the handle is checked: a password that has been issued is shown even
            // if this dialog was closed in the meantime.
            OpenTitleModal(std::make_shared<ModalTakeOverPassword::Parameters>(response->Result->Password));
            if (!self) return;
            if (self->onApplied) self->onApplied();
            self->Close(true);
        },
        [self, takeOver] {
            if (!self) return;
            self->isActing = false;
            self->SetButtonsInteractable(true);
        });
}

void ModalTakeOver::InputPassword() {
    if (isActing) return;
    // Not reset on this path, since the dialog closes right below; it also blocks a request from
    // starting during the closing.
    isActing = true;
    OpenTitleModal(std::make_shared<ModalTakeOverInput::Parameters>());
    if (onApplied) onApplied();
    Close(true);
}

} // namespace Quarn::Presentation::Title::Modal
