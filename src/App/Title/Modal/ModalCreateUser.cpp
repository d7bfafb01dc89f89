/*
 * Gates the apply button with the toggle and runs the new-user routine as a coroutine. OnStart
 * wires the controls, the first tap starts Apply, and Apply bars closing through the shared
 * parameters while it awaits CreateNewUser.
 */
#include "src/App/Title/Modal/ModalCreateUser.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/Common/Modal/ParameterCheck.h"
#include "src/Common/View/ToggleButton.h"

#include "engine/ui/Toggle.h"

namespace Quarn::Presentation::Title::Modal {

void ModalCreateUser::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = Quarn::Common::Modal::OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // Both pointers share one object, so what Apply writes to canClose is what CanClose() answers.
    m_parameters = own;
    own->canClose = true;
}

void ModalCreateUser::OnStart() {
    const auto toggle = toggleButton ? toggleButton->toggle() : Engine::Handle<Engine::Toggle>();
    if (toggle) {
        const Engine::Handle<Engine::Button> apply = applyButton;
        toggle->onValueChanged().AddListener([apply](bool isOn) {
            if (apply) apply->SetInteractable(isOn);
        });
        toggleButton->SetValueChange(false);
    }
    if (applyButton) {
        // Read after the reset above, so the button agrees with the toggle even if the reset
        // raised no event; without a toggle it stays disabled.
        applyButton->SetInteractable(toggle && toggle->isOn());
        AddDisposable(applyButton->OnClickAsObservable().Subscribe([this] {
            if (isApplied) return;
            isApplied = true;
            StartCoroutine(Apply());
        }));
    }
}

void ModalCreateUser::OnTouchOutArea() { Close(true); }

Engine::Routine ModalCreateUser::Apply() {
    if (toggleButton && toggleButton->toggle()) toggleButton->toggle()->SetInteractable(false);
    if (applyButton) applyButton->SetInteractable(false);
    const auto parameters = m_parameters;
    if (parameters) parameters->canClose = false;

    co_await GlobalData::Get().localUserData.CreateNewUser();

    // Restored before Close, so CanClose() answers true again by then.
    if (parameters) parameters->canClose = true;
    if (parameters && parameters->onApplied) parameters->onApplied();
    Close(true);
}

} // namespace Quarn::Presentation::Title::Modal
