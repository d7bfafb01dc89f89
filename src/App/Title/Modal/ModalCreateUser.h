#pragma once
// Starting over as a new user. The apply button can be tapped only while the
// confirmation toggle is on (the toggle starts off each time the dialog
// opens). Apply runs the local user data's new-user routine: every user table
// is emptied and the preference store with it (identity, volumes, flags, terms
// agreement, take-over record), a message tells the player, and closing that
// message loads the title scene, which then makes a new identity and asks for
// the terms again. While the routine runs the dialog cannot close; afterwards
// it runs onApplied and closes.
//
// A touch outside the window, or the back key, closes it (not while the
// routine runs).

#include "src/App/Title/Modal/TitleModals.h"
#include "src/Common/Modal/ModalBase.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

#include <functional>
#include <memory>

namespace Quarn::Presentation::Common::View {
class ToggleButton;
} // namespace Quarn::Presentation::Common::View

namespace Quarn::Presentation::Title::Modal {

class ModalCreateUser final : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public TitleParameters {
    public:
        Parameters(std::function<void()> onApplied, bool canClose)
            : onApplied(std::move(onApplied)), canClose(canClose) {}
        std::function<void()> onApplied;
        bool canClose;
        std::string TemplateName() const override { return TitleTemplateName("ModalCreateUser"); }
        bool CanClose() const override { return canClose; }
    };

    Engine::Handle<Quarn::Presentation::Common::View::ToggleButton> toggleButton;
    Engine::Handle<Engine::Button> applyButton;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override;

protected:
    void OnStart() override;

private:
    Engine::Routine Apply();

    std::shared_ptr<Parameters> m_parameters;
    bool isApplied = false;
};

} // namespace Quarn::Presentation::Title::Modal
