#pragma once
// Taking an account over on this device: the player types the account's user
// id and take-over password. Apply can be tapped only while both fields hold
// something (blanks count), as judged when the dialog starts and whenever
// either field ends an edit. Apply locks both fields, the close button and
// itself and asks the server to check and run the take-over; on success the
// dialog closes (the take-over then shows its finish message and returns to
// the title), on a failure (shown by the take-over's error dialog or the
// request connector) the four controls unlock again.
//
// A touch outside the window and the back key are ignored.

#include "src/App/Title/Modal/TitleModals.h"
#include "src/Common/Modal/ModalBase.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <memory>

namespace Quarn::Presentation::Title::Modal {

class ModalTakeOverInput final : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public TitleParameters {
    public:
        std::string TemplateName() const override { return TitleTemplateName("ModalTakeOverInput"); }
    };

    Engine::Handle<Engine::InputField> userIdInput;
    Engine::Handle<Engine::InputField> passwordInput;
    Engine::Handle<Engine::Button> applyButton;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;

protected:
    void OnStart() override;

private:
    void UpdateApplyButton();
    void Apply();
    void SetControlsInteractable(bool interactable);

    bool isRequesting = false;
};

} // namespace Quarn::Presentation::Title::Modal
