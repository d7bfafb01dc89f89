#pragma once
// The notes on moving an account, shown before the take-over services: apply
// runs onApplied (the menu opens the take-over dialog with it) and closes. A
// touch outside the window and the back key are ignored; the close button
// leaves without going on.

#include "src/App/Title/Modal/TitleModals.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <functional>
#include <memory>

namespace Quarn::Presentation::Title::Modal {

class ModalTakeOverTerms final : public AppliedModalBase {
public:
    class Parameters final : public AppliedParameters {
    public:
        using AppliedParameters::AppliedParameters;
        std::string TemplateName() const override { return TitleTemplateName("ModalTakeOverTerms"); }
    };

    Engine::Handle<Engine::Button> applyButton;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override {
        InitializeApplied<Parameters>(parameters);
    }

protected:
    void OnStart() override;

private:
    bool isApplied = false;
};

} // namespace Quarn::Presentation::Title::Modal
