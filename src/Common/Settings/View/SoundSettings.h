#pragma once
// The three volume sliders of the settings dialog, in steps of 0 to 10: a move
// applies the volume at once through the sound manager (which stores it in the
// local user data); releasing the voice slider plays the check voice, releasing
// the effect slider the check sound. The music slider has no release sound.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace Quarn::Presentation::Settings::View {

class SoundSettings : public Engine::Component {
public:
    static constexpr int MAX_VOLUME = 10;

    Engine::Handle<Engine::Slider> bgmSlider;
    Engine::Handle<Engine::Slider> voiceSlider;
    Engine::Handle<Engine::Slider> seSlider;

    // Shows the stored volumes, then starts listening.
    void Init();
    void OnChangedBgmSlider(float value);
    void OnChangedVoiceSlider(float value);
    void OnChangedSeSlider(float value);
    void OnPointerUpVoiceSlider();
    void OnPointerUpSeSlider();

    // normalized × 10, truncated.
    static int GetSettingVolume(float normalized);
    static float GetNormalizedVolume(float volume);
};

} // namespace Quarn::Presentation::Settings::View
