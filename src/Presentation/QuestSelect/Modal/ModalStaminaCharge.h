#pragma once
// The stamina refill dialog: buys an immediate stamina recovery for diamonds.
// Its object template is "Templates/Common/Modal/ModalStaminaCharge".

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include <string>

namespace Quarn::Presentation::QuestSelect::Modal {

class ModalStaminaCharge : public Quarn::Common::Modal::ModalBase {
public:
    // No inputs.
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        Parameters() = default;
        std::string TemplateName() const override { return "Templates/Common/Modal/ModalStaminaCharge"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };
};

} // namespace Quarn::Presentation::QuestSelect::Modal
