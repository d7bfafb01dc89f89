/*
 * Brings two sources of change together in OnValueChanged, which applies the state to the three
 * target lists. The toggle's own changes arrive through the listener added in Initialize, and
 * changes made by code arrive through SetValueChange.
 */
#include "src/Common/View/ToggleButton.h"

#include "src/App/Sound/SoundManager.h"
#include "src/App/Utility/ExtensionMethodUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace Quarn::Presentation::Common::View {

void ToggleButton::Awake() { Initialize(); }

void ToggleButton::Initialize() {
    // Keeps an explicit Initialize and the one from Awake from both adding listeners, which would
    // play the sound twice per release.
    if (_initialized) {
        return;
    }
    _initialized = true;
    m_toggle = GetComponent<Engine::Toggle>();
    if (!m_toggle) {
        return;
    }
    const Engine::Handle<ToggleButton> self(this);
    m_toggle->onValueChanged().AddListener([self](bool isOn) {
        if (self) self->OnValueChanged(isOn);
    });
    const auto trigger = ExtensionMethodUtil::SafeGetComponent<Engine::EventTrigger>(*m_toggle->gameObject());
    // The sound hangs on the pointer's release and not on the value change, so SetValueChange does
    // not trigger it.
    trigger->AddListener(Engine::EventTriggerType::PointerUp,
                         [](Engine::BaseEventData&) { Sound::SoundManager::Instance()->PlaySe(Sound::SE::YesOk); });
}

void ToggleButton::SetValueChange(bool isOn) {
    if (m_toggle) m_toggle->SetIsOn(isOn);
    // Called directly because the targets must follow even when the toggle is missing or already
    // has this state. Applying them twice gives the same result, as they are only set to fixed
    // values.
    OnValueChanged(isOn);
}

void ToggleButton::OnValueChanged(bool isOn) {
    for (const auto& target : m_SwitchSprite.targets) {
        if (target.target) target.target->SetSprite(isOn ? target.onSprite : target.offSprite);
    }
    for (const auto& target : m_SwitchPosition.targets) {
        if (target.target) target.target->SetLocalPosition(isOn ? target.onPosition : target.offPosition);
    }
    for (const auto& target : m_SwitchDisplay.targets) {
        // A target with displayWhenIsOn false is shown while the toggle is off.
        if (target.target) target.target->SetActive(isOn == target.displayWhenIsOn);
    }
}

} // namespace Quarn::Presentation::Common::View
