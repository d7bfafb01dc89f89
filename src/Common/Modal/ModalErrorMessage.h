#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalErrorMessage". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::Modal {

// An error message with one close button; callers subscribe to its closing. A
// touch outside the window and the back key close it.
class ModalErrorMessage : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        // Every two-character sequence of a backslash and the letter n in the
        // message becomes a line break.
        Parameters(std::string iTitle, std::string iMessage);

        std::string Title;
        std::string Message;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalErrorMessage"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Error; }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::Text> _message;
};

} // namespace Quarn::Common::Modal
