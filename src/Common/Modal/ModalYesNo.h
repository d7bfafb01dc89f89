#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalYesNo". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Quarn::Common::Modal {

// A question with Yes and No. Only the first click of either counts: it runs
// its action, then closes the dialog. With IsTouchableOutArea a touch outside
// the window or the back key counts as No while nothing was clicked; without
// it they do nothing.
class ModalYesNo : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        Parameters(std::string iTitle, std::string iMessage, std::function<void()> iYesAction,
                   std::function<void()> iNoAction, bool iIsTouchableOutArea);

        std::string Title;
        std::string Message;
        std::function<void()> YesAction;
        std::function<void()> NoAction;
        bool IsTouchableOutArea;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalYesNo"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Normal; }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;
    void OnTouchOutArea() override;
    bool CanTouchOutArea() const noexcept { return !isClicked && isTouchableOutArea; }

    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::Text> _message;
    Engine::Handle<Engine::Button> _yesButton;
    Engine::Handle<Engine::Button> _noButton;

private:
    void Answer(const std::function<void()>& action);

    std::function<void()> yesAction;
    std::function<void()> noAction;
    bool isClicked = false;
    bool isTouchableOutArea = false;
};

} // namespace Quarn::Common::Modal
