/*
 * Builds the settings dialog's template and starts its two views when the dialog opens. The
 * template builder creates the sliders and the switch, stores their handles in the sound and
 * notification views, and stores those views in the dialog. Initialize later relies on these
 * handles: it checks the parameters, arranges the save on closing, then lets each view show its
 * stored values and listen for changes. The views change the values in memory; writing them out is
 * left to the closed event.
 */
#include "src/Common/Settings/Modal/ModalSettings.h"

#include "src/Common/Modal/DialogTemplateParts.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/Common/Modal/ParameterCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace Quarn::Presentation::Settings::Modal {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;
using namespace Quarn::Common::Modal::TemplateParts;

constexpr Engine::Color kTrack{0.05f, 0.05f, 0.08f, 1.0f};
constexpr Engine::Color kFill{0.85f, 0.62f, 0.2f, 1.0f};
constexpr Engine::Color kKnob{0.95f, 0.95f, 0.95f, 1.0f};
// The close button's position is worked out from this size; the other positions in the window are
// fixed numbers and have to be adjusted by hand if it changes.
constexpr Engine::Vector2 kWindowSize{820.0f, 520.0f};

// A left-aligned line of text.
Handle<Engine::Text> Caption(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                             Engine::Vector2 size, const char* text) {
    const auto label = Label(name, parent, position, size, 28, text);
    label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    return label;
}

// A labelled slider of whole steps from 0 to 10.
Handle<Engine::Slider> MakeSlider(const char* name, const char* text, const Handle<Engine::Transform>& parent,
                                  float y) {
    // Caption and bar share the same y, so the single y argument moves the whole row.
    Caption("Label", parent, {-250.0f, y}, {200.0f, 50.0f}, text);
    const auto rect = Child(name, parent, {110.0f, y}, {440.0f, 24.0f});
    rect->gameObject()->AddComponent<Engine::Image>()->SetColor(kTrack);
    const auto fillArea = Child("Fill Area", rect, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Both areas are stretched over the bar, so the fill and the handle are laid out against its
    // full size.
    Stretch(fillArea);
    const auto fill = Child("Fill", fillArea, {0.0f, 0.0f}, {0.0f, 0.0f});
    fill->gameObject()->AddComponent<Engine::Image>()->SetColor(kFill);
    const auto handleArea = Child("Handle Slide Area", rect, {0.0f, 0.0f}, {0.0f, 0.0f});
    Stretch(handleArea);
    const auto handle = Child("Handle", handleArea, {0.0f, 0.0f}, {40.0f, 40.0f});
    const auto knob = handle->gameObject()->AddComponent<Engine::Image>();
    knob->SetColor(kKnob);
    // Added after the fill, the handle and the knob, because it is given all three. The knob is
    // its target graphic, so the handle rather than the track is what it tints.
    const auto slider = rect->gameObject()->AddComponent<Engine::Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetTargetGraphic(knob);
    slider->SetMinValue(0.0f);
    // The maximum comes from the same constant the sound view divides by, so the top step means
    // full volume: step 10 becomes 1.0 and step 7 becomes 0.7.
    slider->SetMaxValue(static_cast<float>(View::SoundSettings::MAX_VOLUME));
    slider->SetWholeNumbers(true);
    return slider;
}

} // namespace

void ModalSettings::RegisterTemplate() {
    constexpr const char* path = "Templates/Settings/Modal/ModalSettings";
    // The builder captures nothing and works from the root it is given, so it holds no state
    // between the dialogs built from it.
    RegisterOnce(path, [](const Handle<GameObject>& root) {
        const auto frame = MakeFrame(root, true, kWindowSize);
        const auto window = frame.window;
        Label("Title", window, {0.0f, 210.0f}, {400.0f, 60.0f}, 34, "設定");
        // With the 820 by 520 window this gives (370, 220), which is 40 units in from the top
        // right corner when counted from the centre.
        const auto close = MakeButton("CloseButton", window, {kWindowSize.x / 2 - 40.0f, kWindowSize.y / 2 - 40.0f},
                                      "×", kNoButton, {64.0f, 64.0f});

        const auto soundRect = Child("SoundSettings", window, {0.0f, 40.0f}, {760.0f, 260.0f});
        const auto sound = soundRect->gameObject()->AddComponent<View::SoundSettings>();
        // The three rows lie 80 units apart around the middle of their own container, so the whole
        // group moves with the container's position.
        sound->bgmSlider = MakeSlider("BgmSlider", "BGM", soundRect, 80.0f);
        sound->voiceSlider = MakeSlider("VoiceSlider", "ボイス", soundRect, 0.0f);
        sound->seSlider = MakeSlider("SeSlider", "効果音", soundRect, -80.0f);

        const auto notificationRect = Child("NotificationSettings", window, {0.0f, -160.0f}, {760.0f, 80.0f});
        Caption("Label", notificationRect, {-200.0f, 0.0f}, {300.0f, 50.0f}, "プッシュ通知");
        const auto switchRect = Child("PushSwitch", notificationRect, {180.0f, 0.0f}, {160.0f, 60.0f});
        const auto switchImage = switchRect->gameObject()->AddComponent<Engine::Image>();
        switchImage->SetColor(kTrack);
        const auto toggle = switchRect->gameObject()->AddComponent<Engine::Toggle>();
        toggle->SetTargetGraphic(switchImage);
        const auto onLabel = Label("On", switchRect, {0.0f, 0.0f}, {140.0f, 50.0f}, 28, "ON");
        const auto offLabel = Label("Off", switchRect, {0.0f, 0.0f}, {140.0f, 50.0f}, 28, "OFF");
        const auto toggleButton =
            switchRect->gameObject()->AddComponent<Quarn::Presentation::Common::View::ToggleButton>();
        // Both labels occupy the same spot. On is paired with true and Off with false, so the
        // pairs must stay opposite or the labels would be drawn over each other.
        toggleButton->m_SwitchDisplay.targets.push_back({onLabel->gameObject(), true});
        toggleButton->m_SwitchDisplay.targets.push_back({offLabel->gameObject(), false});
        const auto notification = notificationRect->gameObject()->AddComponent<View::NotificationSettings>();
        notification->toggleButton = toggleButton;

        // The dialog is wired last, once the close button and both views exist to be handed to it.
        const auto dialog = Wire<ModalSettings>(root, frame);
        dialog->SetCloseButton(close);
        dialog->soundSettings = sound;
        dialog->notificationSettings = notification;
    });
}

void ModalSettings::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    // Parameters that do not pass the check end the setup here: nothing is saved on closing and
    // neither view is started.
    const auto own = Quarn::Common::Modal::OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // The handler captures nothing and saves the shared user data, so it needs neither the dialog
    // nor its views. Changes made while the dialog is open are already in that data by the time it
    // closes.
    AddDisposable(OnClosed().Subscribe([] { GlobalData::Get().localUserData.Save(); }));
    if (soundSettings) soundSettings->Init();
    if (notificationSettings) notificationSettings->Init();
}

} // namespace Quarn::Presentation::Settings::Modal
