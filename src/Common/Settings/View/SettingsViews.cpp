// The settings dialog's volume sliders and push switch.
#include "src/Common/Settings/View/NotificationSettings.h"
#include "src/Common/Settings/View/SoundSettings.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Utility/ExtensionMethodUtil.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Toggle.h"

namespace Quarn::Presentation::Settings::View {

namespace {

// Calls the action when the pointer is released on the slider. The slider handle must not be
// empty, as it is dereferenced at once; Init checks it first.
void AddRelease(const Engine::Handle<Engine::Slider>& slider, std::function<void()> action) {
    const auto trigger = ExtensionMethodUtil::SafeGetComponent<Engine::EventTrigger>(*slider->gameObject());
    trigger->AddListener(Engine::EventTriggerType::PointerUp,
                         [action = std::move(action)](Engine::BaseEventData&) { action(); });
}

} // namespace

// Multiplies before cutting off the fraction, so a volume between two steps shows as the lower
// one: 0.79 becomes 7.9 and then 7.
int SoundSettings::GetSettingVolume(float normalized) {
    return static_cast<int>(normalized * static_cast<float>(MAX_VOLUME));
}

// The way back from a slider step to a volume: 7 becomes 0.7. The result stays within 0 to 1 as
// long as the step is within 0 to MAX_VOLUME.
float SoundSettings::GetNormalizedVolume(float volume) { return volume / static_cast<float>(MAX_VOLUME); }

// Each call adds another set of listeners, so it is meant to run once per view. A slider that was
// not assigned is passed over without affecting the others.
void SoundSettings::Init() {
    const LocalUserDataController& user = GlobalData::Get().localUserData;
    const Engine::Handle<SoundSettings> self(this);
    const auto setUp = [](const Engine::Handle<Engine::Slider>& slider, float stored) {
        if (!slider) return;
        slider->SetMaxValue(static_cast<float>(MAX_VOLUME));
        // Showing the value without notifying keeps the rounding out of the stored data: a stored
        // 0.79 is shown as 7 but stays 0.79 until the slider is moved.
        slider->SetValueWithoutNotify(static_cast<float>(GetSettingVolume(stored)));
    };
    setUp(bgmSlider, user.sound_bgm_val);
    setUp(voiceSlider, user.sound_voice_val);
    setUp(seSlider, user.sound_se_val);
    if (bgmSlider) {
        // The listeners hold a handle rather than this, so an event that arrives after the view is
        // gone does nothing.
        bgmSlider->onValueChanged().AddListener([self](float v) {
            if (self) self->OnChangedBgmSlider(v);
        });
    }
    if (voiceSlider) {
        voiceSlider->onValueChanged().AddListener([self](float v) {
            if (self) self->OnChangedVoiceSlider(v);
        });
        AddRelease(voiceSlider, [self] {
            if (self) self->OnPointerUpVoiceSlider();
        });
    }
    if (seSlider) {
        seSlider->onValueChanged().AddListener([self](float v) {
            if (self) self->OnChangedSeSlider(v);
        });
        AddRelease(seSlider, [self] {
            if (self) self->OnPointerUpSeSlider();
        });
    }
}

void SoundSettings::OnChangedBgmSlider(float value) {
    Sound::SoundManager::Instance()->SetupBgmVolume(GetNormalizedVolume(value));
}

void SoundSettings::OnChangedVoiceSlider(float value) {
    Sound::SoundManager::Instance()->SetupVoiceVolume(GetNormalizedVolume(value));
}

void SoundSettings::OnChangedSeSlider(float value) {
    Sound::SoundManager::Instance()->SetupSeVolume(GetNormalizedVolume(value));
}

// The drag has already applied the new volume through the change handler, so the sample is heard
// at the chosen level.
void SoundSettings::OnPointerUpVoiceSlider() { Sound::SoundManager::Instance()->PlayCheckVoice(); }

void SoundSettings::OnPointerUpSeSlider() { Sound::SoundManager::Instance()->PlayCheckSe(); }

void NotificationSettings::Init() {
    if (!toggleButton) return;
    toggleButton->Initialize();
    // Set before the listener is added, so showing the stored state does not write it back. A
    // stored value other than 1 shows as off and stays as it is until the switch is changed.
    toggleButton->SetValueChange(GlobalData::Get().localUserData.push_switch == 1);
    if (const auto toggle = toggleButton->toggle()) {
        const Engine::Handle<NotificationSettings> self(this);
        toggle->onValueChanged().AddListener([self](bool isOn) {
            if (self) self->OnValueChanged(isOn);
        });
    }
}

void NotificationSettings::OnValueChanged(bool isOn) { GlobalData::Get().localUserData.push_switch = isOn ? 1 : 0; }

} // namespace Quarn::Presentation::Settings::View
