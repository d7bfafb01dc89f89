#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalMaintenance". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::Modal {

// The maintenance notice with a back-to-title button; callers subscribe to its
// closing. The button, a touch outside the window and the back key all do one
// thing, once: close the dialog and go back to the title scene.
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

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { BackToTitle(); }

    Engine::Handle<Engine::Text> _message;
    Engine::Handle<Engine::Button> _backTitleButton;

private:
    void BackToTitle();

    bool _isClicked = false;
};

} // namespace Quarn::Common::Modal
