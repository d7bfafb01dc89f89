#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalMaintenance". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include <string>

namespace Quarn::Common::Modal {

// The maintenance notice with a back-to-title button; callers subscribe to its closing.
class ModalMaintenance : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        explicit Parameters(std::string iMessage);

        std::string Message;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalMaintenance"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Error; }
        bool CanClose() const override { return true; }
    };
};

} // namespace Quarn::Common::Modal
