#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalErrorYesNo". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Quarn::Common::Modal {

// An error question: two buttons, only the first click of either counting (it
// runs its action, then closes the dialog); the back key and touches outside
// the window do nothing, since a choice is required.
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

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;

    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::Text> _message;
    Engine::Handle<Engine::Button> _yesButton;
    Engine::Handle<Engine::Button> _noButton;

private:
    void Answer(const std::function<void()>& action);

    std::function<void()> yesAction;
    std::function<void()> noAction;
    bool isClicked = false;
};

} // namespace Quarn::Common::Modal
