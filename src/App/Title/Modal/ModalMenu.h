#pragma once
// The title menu: clearing the downloaded data, starting over as a new user,
// moving the account between devices, and the contact page. Each of the first
// three opens its dialog over the menu, which stays open until that dialog's
// service has been applied and then closes. The contact button opens the
// contact form page for the live account in the external browser. A touch
// outside the window, or the back key, closes the menu.

#include "src/App/Title/Modal/TitleModals.h"
#include "src/Common/Modal/ModalBase.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <memory>

namespace Quarn::Presentation::Title::Modal {

class ModalMenu final : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public TitleParameters {
    public:
        std::string TemplateName() const override { return TitleTemplateName("ModalMenu"); }
    };

    Engine::Handle<Engine::Button> cacheClearButton;
    Engine::Handle<Engine::Button> createUserButton;
    Engine::Handle<Engine::Button> takeOverButton;
    Engine::Handle<Engine::Button> contactButton;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override;

protected:
    void OnStart() override;

private:
    void OpenCacheClear();
    void OpenCreateUser();
    void OpenTakeOverTerms();
    static void OpenContact();
    // Closes the menu when it is still there: what the service dialogs'
    // onApplied do.
    std::function<void()> CloseMenu();
};

} // namespace Quarn::Presentation::Title::Modal
