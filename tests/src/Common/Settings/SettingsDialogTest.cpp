// The settings dialog through the modal system: the sliders' steps and what
// they store, the release sounds, the push switch, and the save when the dialog
// has closed (and none when it is cleared away).
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/Settings/Modal/ModalSettings.h"
#include "tests/src/Common/Modal/ModalFixture.h"

#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace SettingsTests {
namespace {

namespace Modal = Quarn::Common::Modal;
using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using Quarn::Presentation::Settings::Modal::ModalSettings;

// Adds to the modal fixture a distinct confirmation sound and the settings template, plus helpers
// that open and close the dialog and read saved values back from disk.
class SettingsDialogTest : public ModalTests::ModalFixture {
protected:
    SettingsDialogTest() {
        // The confirmation sound at sixteen times the dialog sound's level.
        const auto yesOk = m_root / "Sounds" / "SE" / "SE_3.wav";
        // The higher level makes the sound recognisable in SoundsPlayed(): one confirmation raises
        // the figure by 16, one dialog sound by 1.
        const auto bytes = ModalTests::LevelWav(kSeLevel * 16.0f, kSeFrames);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test can load it.
        std::ofstream(yesOk, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ModalSettings::RegisterTemplate();
    }

    // Takes the handle right after opening, then lets 14 frames pass so that tests work on a
    // dialog that has had time to open.
    Engine::Handle<ModalSettings> Open() {
        modal->Open(std::make_shared<ModalSettings::Parameters>(), true);
        const auto dialog = modal->GetModal<ModalSettings>();
        Frames(14);
        return dialog;
    }
    // Stops at the first frame with no dialog left; the limit turns a dialog that never closes
    // into a failed assertion instead of an endless loop.
    bool ClosesWithin30Frames() {
        for (int i = 0; i < 30 && modal->Any(); ++i) Frame();
        return !modal->Any();
    }
    // Calls the trigger directly in place of a real pointer. A slider without a trigger is passed
    // over silently, so the music slider's case also checks that the trigger is absent.
    static void Release(const Engine::Handle<Engine::Slider>& slider) {
        const auto trigger = slider->gameObject()->GetComponent<Engine::EventTrigger>();
        if (!trigger) return;
        Engine::PointerEventData data;
        trigger->OnPointerUp(data);
    }
    // What the preference store file holds, read through a store opened anew.
    float StoredBgm() {
        // The global binding is dropped before the store it points to is destroyed. Reopening the
        // same file then leaves out values that exist only in memory, and the -1 default tells a
        // missing key from a stored volume of 0. The new store stays bound for the rest of the
        // test.
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        store = std::make_unique<Engine::PreferenceStore>((m_root / "preferences.db").string());
        Engine::PlayerPrefs::Bind(store.get());
        return PlayerPrefsUtil::GetFloat(LocalUserDataSaveKey::BGM_VOL, -1.0f);
    }
};

TEST_F(SettingsDialogTest, StoredVolumesShowTruncatedAndAMoveStoresTheStep) {
    auto& user = GlobalData::Get().localUserData;
    user.sound_bgm_val = 0.55f;
    user.sound_voice_val = 1.0f;
    user.sound_se_val = 0.29f;
    const auto dialog = Open();
    const auto& sound = dialog->soundSettings;
    // The slider runs in tenths: 0.55 becomes 5.5 and shows 5, and 0.29 becomes 2.9 and shows 2,
    // where rounding would give 3.
    EXPECT_EQ(sound->bgmSlider->value(), 5.0f);
    EXPECT_EQ(sound->voiceSlider->value(), 10.0f);
    EXPECT_EQ(sound->seSlider->value(), 2.0f);
    EXPECT_EQ(sound->bgmSlider->maxValue(), 10.0f);
    EXPECT_FLOAT_EQ(user.sound_bgm_val, 0.55f); // showing it stored nothing

    // The slider already stands at 5, so it is moved away first to make the step to 5 a real
    // change; that stores 0.5 over the old 0.55.
    sound->bgmSlider->SetValue(4.0f);
    sound->bgmSlider->SetValue(5.0f);
    EXPECT_FLOAT_EQ(user.sound_bgm_val, 0.5f);
    sound->voiceSlider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(user.sound_voice_val, 0.3f);
    sound->seSlider->SetValue(7.0f);
    EXPECT_FLOAT_EQ(user.sound_se_val, 0.7f);
}

TEST_F(SettingsDialogTest, ReleasingTheEffectSliderPlaysTheCheckSoundAndTheMusicSliderNothing) {
    const auto dialog = Open();
    // Taken after opening, so sounds made by the dialog's appearance do not enter the comparison.
    const int before = SoundsPlayed();
    Release(dialog->soundSettings->bgmSlider);
    Frames(3);
    EXPECT_EQ(SoundsPlayed(), before);
    EXPECT_FALSE(dialog->soundSettings->bgmSlider->gameObject()->GetComponent<Engine::EventTrigger>());
    Release(dialog->soundSettings->seSlider);
    Frames(3);
    EXPECT_EQ(SoundsPlayed() - before, 16); // YesOk once
}

TEST_F(SettingsDialogTest, ClosingSavesAndAClearedDialogLeavesTheValuesInMemory) {
    GlobalData::Get().localUserData.sound_bgm_val = 0.5f;
    // Puts a known 0.5 on disk, so that the later check can tell an unsaved 0.8 from a saved one.
    GlobalData::Get().localUserData.Save();
    auto dialog = Open();
    dialog->soundSettings->bgmSlider->SetValue(8.0f);
    // Clearing removes the dialog without the normal close, so the slider's 0.8 stays in memory
    // and the file keeps 0.5.
    clearable->Clear();
    Frames(3);
    EXPECT_FLOAT_EQ(GlobalData::Get().localUserData.sound_bgm_val, 0.8f);
    EXPECT_FLOAT_EQ(StoredBgm(), 0.5f);

    dialog = Open();
    dialog->soundSettings->bgmSlider->SetValue(3.0f);
    // A touch outside the dialog takes the normal close path, and by the time no dialog is left
    // the 0.3 must have been written.
    dialog->OnTouchOutArea();
    ASSERT_TRUE(ClosesWithin30Frames());
    EXPECT_FLOAT_EQ(StoredBgm(), 0.3f);
}

TEST_F(SettingsDialogTest, ThePushSwitchIsOnOnlyForOneAndStoresItsState) {
    auto& user = GlobalData::Get().localUserData;
    // 2 and -1 are neither of the two values the switch writes: they show as off, stay untouched
    // while shown, and become 1 once the switch is turned on.
    for (const int stored : {1, 0, 2, -1}) {
        user.push_switch = stored;
        const auto dialog = Open();
        const auto toggle = dialog->notificationSettings->toggleButton->toggle();
        EXPECT_EQ(toggle->isOn(), stored == 1) << stored;
        EXPECT_EQ(user.push_switch, stored) << "showing it stores nothing";
        toggle->SetIsOn(!toggle->isOn());
        EXPECT_EQ(user.push_switch, stored == 1 ? 0 : 1) << stored;
        // Removes this dialog so that the next round opens a new one, which reads the next stored
        // value.
        clearable->Clear();
        Frames(2);
    }
}

TEST_F(SettingsDialogTest, AnotherDialogsParametersLeaveTheViewsAsTheTemplateMadeThem) {
    GlobalData::Get().localUserData.sound_bgm_val = 0.9f;
    // Built from the template and initialized by hand, since going through the modal system would
    // pair the dialog with its own parameters.
    const auto root = Engine::Instantiate(Engine::Templates::Find("Templates/Settings/Modal/ModalSettings"));
    const auto dialog = root->GetComponent<ModalSettings>();
    dialog->Initialize(std::make_shared<Modal::ModalMessage::Parameters>("t", "m", nullptr));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "型が違うよ"));
    // The stored 0.9 would show as 9; a value of 0 means initialization stopped before filling the
    // sliders.
    EXPECT_EQ(dialog->soundSettings->bgmSlider->value(), 0.0f);
}

} // namespace
} // namespace SettingsTests
