/*
 * Fills the two fields while the dialog is initialized, taking the user id from the live user
 * model and the password from the parameters; parameters of another class leave the fields
 * untouched.
 */
#include "src/App/Title/Modal/ModalTakeOverPassword.h"

#include "src/Common/Modal/ParameterCheck.h"
#include "src/Data/UserModel/User.h"

namespace Quarn::Presentation::Title::Modal {

void ModalTakeOverPassword::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = Quarn::Common::Modal::OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    if (userIdInput) {
        userIdInput->SetReadOnly(true);
        // Set without notifying, so filling the field does not count as an edit.
        userIdInput->SetTextWithoutNotify(Domain::UserModel::User::Instance().UserId.Value());
    }
    if (passwordInput) {
        passwordInput->SetReadOnly(true);
        passwordInput->SetTextWithoutNotify(own->Password);
    }
}

} // namespace Quarn::Presentation::Title::Modal
