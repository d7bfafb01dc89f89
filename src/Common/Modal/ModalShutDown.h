#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalShutDown". It stays over the screen
// transition.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Quarn::Common::Modal {

// The forced shut-down: one button whose first click runs OnTouchButton and
// then ends the application. The dialog never closes; it has no close button,
// no outside-touch action and no back-key entry, so the back key goes on to
// the next entry.
class ModalShutDown : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        Parameters(std::string iTitle, std::string iMessage, std::function<void()> iOnTouchButton);

        std::string Title;
        std::string Message;
        std::function<void()> OnTouchButton;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalShutDown"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::OverTransition; }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;

    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::Text> _message;
    Engine::Handle<Engine::Button> _decideButton;

protected:
    // Replaces the dialogs' start-up wiring: only the decide button's first click.
    void Start() override;

private:
    std::shared_ptr<Parameters> _parameters;
};

} // namespace Quarn::Common::Modal
