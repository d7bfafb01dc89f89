#pragma once
// Shows the live account's user id and the take-over password just issued, in
// two read-only fields (selectable, so the player can see them whole, but not
// editable). Nothing else happens here; the close button closes it, a touch
// outside the window and the back key are ignored, so the password is not
// lost by a stray touch.

#include "src/App/Title/Modal/TitleModals.h"
#include "src/Common/Modal/ModalBase.h"

#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"

#include <memory>
#include <string>

namespace Quarn::Presentation::Title::Modal {

class ModalTakeOverPassword final : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public TitleParameters {
    public:
        explicit Parameters(std::string password) : Password(std::move(password)) {}
        std::string Password;
        std::string TemplateName() const override { return TitleTemplateName("ModalTakeOverPassword"); }
    };

    Engine::Handle<Engine::InputField> userIdInput;
    Engine::Handle<Engine::InputField> passwordInput;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
};

} // namespace Quarn::Presentation::Title::Modal
