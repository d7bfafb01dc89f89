/*
 * Routes the menu's buttons to the service dialogs and the contact page. OnStart wires the taps,
 * and each service dialog is given the callback from CloseMenu, so the menu goes away when a
 * service is applied and not when its dialog is merely dismissed.
 */
#include "src/App/Title/Modal/ModalMenu.h"

#include "src/App/Title/Modal/ModalCacheClear.h"
#include "src/App/Title/Modal/ModalCreateUser.h"
#include "src/App/Title/Modal/ModalTakeOver.h"
#include "src/App/Title/Modal/ModalTakeOverTerms.h"
#include "src/Common/Modal/ParameterCheck.h"
#include "src/Data/ServerAddress/Global.h"
#include "src/Data/UserModel/User.h"

#include "engine/services/Application.h"

namespace Quarn::Presentation::Title::Modal {

void ModalMenu::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = Quarn::Common::Modal::OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
}

void ModalMenu::OnStart() {
    // Every click counts: a service dialog closed without applying leaves the
    // menu ready for the next choice.
    const auto wire = [this](const Engine::Handle<Engine::Button>& button, void (ModalMenu::*open)()) {
        if (!button) return;
        AddDisposable(button->OnClickAsObservable().Subscribe([this, open] {
            // Taps landing while the menu closes are dropped, so no dialog opens from a menu on
            // its way out.
            if (!IsDuringCloseAnimation()) (this->*open)();
        }));
    };
    wire(cacheClearButton, &ModalMenu::OpenCacheClear);
    wire(createUserButton, &ModalMenu::OpenCreateUser);
    wire(takeOverButton, &ModalMenu::OpenTakeOverTerms);
    if (contactButton) AddDisposable(contactButton->OnClickAsObservable().Subscribe([] { OpenContact(); }));
}

void ModalMenu::OnTouchOutArea() { Close(true); }

std::function<void()> ModalMenu::CloseMenu() {
    // A handle and not `this`: the callback is held by another dialog and may run after the menu
    // is gone, when it does nothing.
    const Engine::Handle<ModalMenu> self(this);
    return [self] {
        if (self) self->Close(true);
    };
}

void ModalMenu::OpenCacheClear() { OpenTitleModal(std::make_shared<ModalCacheClear::Parameters>(CloseMenu())); }

void ModalMenu::OpenCreateUser() { OpenTitleModal(std::make_shared<ModalCreateUser::Parameters>(CloseMenu(), true)); }

void ModalMenu::OpenTakeOverTerms() {
    // Two steps: accepting the notes opens the take-over dialog and hands it closeMenu. The menu
    // therefore stays through the notes and closes when the take-over dialog runs its own
    // onApplied.
    OpenTitleModal(std::make_shared<ModalTakeOverTerms::Parameters>(
        [closeMenu = CloseMenu()] { OpenTitleModal(std::make_shared<ModalTakeOver::Parameters>(closeMenu)); }));
}

void ModalMenu::OpenContact() {
    Engine::Application::OpenURL(Const::Global::GetContactUrl(Domain::UserModel::User::Instance().UserId.Value()));
}

} // namespace Quarn::Presentation::Title::Modal
