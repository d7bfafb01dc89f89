#pragma once
// The two sides of moving an account. "Issue a password" asks the server for a
// take-over password of the live account and, once it has one, shows it with
// the user id (ModalTakeOverPassword), runs onApplied and closes; a failed
// request (its error shown by the request connector) makes both buttons
// tappable again. "Enter a password" opens the input dialog of the device
// that takes an account over, runs onApplied and closes.
//
// A touch outside the window, or the back key, closes it.

#include "src/App/Title/Modal/TitleModals.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <functional>
#include <memory>

namespace Quarn::Presentation::Title::Modal {

class ModalTakeOver final : public AppliedModalBase {
public:
    class Parameters final : public AppliedParameters {
    public:
        using AppliedParameters::AppliedParameters;
        std::string TemplateName() const override { return TitleTemplateName("ModalTakeOver"); }
    };

    Engine::Handle<Engine::Button> requestPasswordButton;
    Engine::Handle<Engine::Button> inputPasswordButton;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override {
        InitializeApplied<Parameters>(parameters);
    }
    void OnTouchOutArea() override;

protected:
    void OnStart() override;

private:
    void RequestPassword();
    void InputPassword();
    void SetButtonsInteractable(bool interactable);

    bool isActing = false;
};

} // namespace Quarn::Presentation::Title::Modal
