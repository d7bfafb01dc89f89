/*
 * Collects a user id and password and sends them for the take-over check. Ended edits lead to
 * UpdateApplyButton, a tap leads to Apply, and isRequesting keeps the two apart: while it is set,
 * no second request starts and an ended edit cannot enable the button again.
 */
#include "src/App/Title/Modal/ModalTakeOverInput.h"

#include "src/App/TakeOver/TakeOver.h"
#include "src/Common/Modal/ParameterCheck.h"

#include <string>

namespace Quarn::Presentation::Title::Modal {

void ModalTakeOverInput::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = Quarn::Common::Modal::OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
}

void ModalTakeOverInput::OnStart() {
    const Engine::Handle<ModalTakeOverInput> self(this);
    for (const auto& field : {userIdInput, passwordInput}) {
        if (!field) continue;
        field->onEndEdit().AddListener([self](const std::string&) {
            if (self) self->UpdateApplyButton();
        });
    }
    if (applyButton) AddDisposable(applyButton->OnClickAsObservable().Subscribe([this] { Apply(); }));
    // Sets the first state, before an edit has ended.
    UpdateApplyButton();
}

void ModalTakeOverInput::UpdateApplyButton() {
    if (!applyButton || isRequesting) return;
    // A user id with an empty password leaves the button disabled; a single space in each field
    // enables it.
    applyButton->SetInteractable(userIdInput && passwordInput && !userIdInput->text().empty() &&
                                 !passwordInput->text().empty());
}

void ModalTakeOverInput::SetControlsInteractable(bool interactable) {
    if (userIdInput) userIdInput->SetInteractable(interactable);
    if (passwordInput) passwordInput->SetInteractable(interactable);
    if (_close) _close->SetInteractable(interactable);
    if (applyButton) applyButton->SetInteractable(interactable);
}

void ModalTakeOverInput::Apply() {
    if (isRequesting || !userIdInput || !passwordInput) return;
    const std::string userId = userIdInput->text();
    const std::string password = passwordInput->text();
    // Also judged here: a field still being edited has not reported its end.
    if (userId.empty() || password.empty()) return;
    // Set before the controls lock, so an edit that ends because of the locking finds
    // UpdateApplyButton inactive.
    isRequesting = true;
    SetControlsInteractable(false);
    const Engine::Handle<ModalTakeOverInput> self(this);
    const auto takeOver = std::make_shared<Domain::TakeOver::TakeOver>();
    takeOver->RequestCheck(
        userId, password,
        [self, takeOver] {
            if (self) self->Close(true);
        },
        [self, takeOver] {
            if (!self) return;
            // Cleared first, because UpdateApplyButton returns at once while it is set.
            self->isRequesting = false;
            self->SetControlsInteractable(true);
            // The line above enables apply whatever the fields hold, so its state is judged again
            // from their text.
            self->UpdateApplyButton();
        });
}

} // namespace Quarn::Presentation::Title::Modal
