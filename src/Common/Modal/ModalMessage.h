#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalMessage". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Quarn::Common::Modal {

// A message with one close button; OnClose runs once it has closed (never when
// the dialog is cleared). A touch outside the window and the back key close it.
class ModalMessage : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        Parameters(std::string iTitle, std::string iMessage, std::function<void()> iOnClose);

        std::function<void()> OnClose;
        std::string Title;
        std::string Message;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalMessage"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Normal; }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::Text> _message;
};

} // namespace Quarn::Common::Modal
