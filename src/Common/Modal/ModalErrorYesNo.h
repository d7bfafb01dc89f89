#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalErrorYesNo". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include <functional>
#include <string>

namespace Quarn::Common::Modal {

// An error question: two buttons, each running its action once; the back key and
// touches outside the window do nothing.
class ModalErrorYesNo : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        Parameters(std::string iTitle, std::string iMessage, std::function<void()> iYesAction,
                   std::function<void()> iNoAction);

        std::string Title;
        std::string Message;
        std::function<void()> YesAction;
        std::function<void()> NoAction;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalErrorYesNo"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Error; }
        bool CanClose() const override { return true; }
    };
};

} // namespace Quarn::Common::Modal
