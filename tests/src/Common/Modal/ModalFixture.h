/*
 * Builds a separate small world for each test in a temporary folder and takes it down again
 * afterwards. The constructor sets the global state first (data path, preferences, settings,
 * volume), then makes the runtime and mixer, then the scene objects and templates, and last the
 * locator. The three modal interfaces resolved from it are one shared ModalSystem, so opening,
 * clearing and observing act on the same dialogs. Tests move time through Frame, and SoundsPlayed
 * reads the resulting mix back from the recording sink.
 */
#pragma once
// The world of the dialog tests: a runtime on a manual clock stepped at 1/60 s,
// the app-wide locator with the canvas layers and the modal system, the front
// camera and the canvas templates, and the sound manager placed from its
// template over a recording mixer. The dialog sound is a one-frame clip of a
// known level written into the runtime's resources folder, so the number of
// times it played is read back from what was mixed.

#include "src/App/Fade/FrontCamera.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Common/Modal/IClearable.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/IObservable.h"
#include "src/Common/Modal/ModalSystem.h"
#include "src/Common/ModalCanvas/IModalCanvasLayer.h"
#include "src/Common/ModalCanvas/ModalCanvasLayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSettings.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ModalTests {

namespace Modal = Quarn::Common::Modal;
namespace ModalCanvas = Quarn::Common::ModalCanvas;

// A mono 16-bit WAV at 48 kHz of `frames` samples of `level`.
inline std::vector<std::uint8_t> LevelWav(float level, std::size_t frames) {
    // The level must stay below 1.0, since 1.0 gives 32768, one more than a 16-bit sample holds.
    // The dialog sound's 1/256 becomes exactly 128.
    const auto sample = static_cast<std::int16_t>(std::lround(level * 32768.0f));
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian, so the lowest byte goes first: 48000 is 0xBB80 and is written
    // as 80 BB 00 00.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xff));
    };
    const auto text = [&out](const char* chars) {
        for (; *chars != '\0'; ++chars) out.push_back(static_cast<std::uint8_t>(*chars));
    };
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    text("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data header, then the samples. 800 frames give 36 + 1600 = 1636.
    put(36 + dataBytes, 4);
    text("WAVEfmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    // The rate, the bytes per second (48000 * 2) and the two bytes per sample frame have to agree;
    // change one and the others must follow.
    put(48000, 4);
    put(96000, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(dataBytes, 4);
    for (std::size_t i = 0; i < frames; ++i) put(static_cast<std::uint16_t>(sample), 2);
    return out;
}

class ModalFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // The dialog sound: one frame of mixing long.
    static constexpr float kSeLevel = 1.0f / 256.0f;
    // 48000 / 60 = 800, so this length is tied to the sample rate in LevelWav and to kFrame.
    static constexpr std::size_t kSeFrames = 800;

    ModalFixture() {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders. Names of parameterised tests contain '/', which would otherwise split
        // the path.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_root = std::filesystem::temp_directory_path() / ("quarn-modal-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_root);
        const auto sound = m_root / "Sounds" / "SE" / "SE_4.wav";
        std::filesystem::create_directories(sound.parent_path());
        const auto bytes = LevelWav(kSeLevel, kSeFrames);
        // The temporary stream closes at the end of this statement, so the clip is complete on
        // disk before the runtime is made.
        std::ofstream(sound, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        Engine::DataPaths::SetPersistentDataPath((m_root / "persistent").string());
        store = std::make_unique<Engine::PreferenceStore>((m_root / "preferences.db").string());
        Engine::PlayerPrefs::Bind(store.get());
        App::Settings::Install(TestSupport::BuildSettingsWith({}));
        // SoundsPlayed divides by the clip's unscaled level, so the volume has to be at full.
        GlobalData::Get().localUserData.sound_se_val = 1.0f;
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{m_root.string()});
        mixer = std::make_unique<Engine::AudioMixer>(recording);

        Sound::SoundManager::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(Sound::SoundManager::TemplatePath));
        FrontCamera::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(FrontCamera::TemplatePath));
        ModalCanvas::ModalCanvasLayer::RegisterTemplates();

        InstallLocator();
        modal = appLocator->Resolve<Modal::IModalSystem>();
        clearable = appLocator->Resolve<Modal::IClearable>();
        observable = appLocator->Resolve<Modal::IObservable>();
        Frame();
    }

    ~ModalFixture() override {
        // Reset by hand because the members' own order would destroy the mixer before the runtime.
        runtime.reset();
        mixer.reset();
        while (auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) locator->Dispose();
        // PlayerPrefs was given a plain pointer to the store, so it is unbound before the store
        // goes.
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        std::filesystem::remove_all(m_root);
    }

    void InstallLocator() {
        appLocator = ServiceLocator::Create<App::Locator>();
        appLocator->Register<ModalCanvas::IModalCanvasLayer>(std::make_shared<ModalCanvas::ModalCanvasLayer>());
        // One object stands behind the three interfaces; separate ones would each keep their own
        // list of dialogs.
        const auto system = std::make_shared<Modal::ModalSystem>();
        appLocator->Register<Modal::IModalSystem>(system);
        appLocator->Register<Modal::IClearable>(system);
        appLocator->Register<Modal::IObservable>(system);
    }

    void Frame(double seconds = kFrame) {
        // The clock moves first, so the tick already sees the new time.
        clock.Advance(seconds);
        runtime->Tick();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // How many times the dialog sound has been heard so far.
    int SoundsPlayed() const {
        double sum = 0.0;
        // Each play adds 800 * 1/256 = 3.125 to the sum, so a sum of 6.25 means two plays.
        // Overlapping plays add up as well, and rounding absorbs small mixing errors. Any other
        // sound in the mix would falsify the count.
        for (std::size_t i = 0; i < recording.frames(); ++i) sum += recording.Left(i);
        return static_cast<int>(std::lround(sum / (static_cast<double>(kSeLevel) * kSeFrames)));
    }

    TestSupport::LogCapture log;
    std::filesystem::path m_root;
    std::unique_ptr<Engine::PreferenceStore> store;
    // Declared before the runtime built on it, and so destroyed after it.
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::RecordingAudioSink recording;
    std::unique_ptr<Engine::AudioMixer> mixer;
    std::shared_ptr<App::Locator> appLocator;
    std::shared_ptr<Modal::IModalSystem> modal;
    std::shared_ptr<Modal::IClearable> clearable;
    std::shared_ptr<Modal::IObservable> observable;
};

} // namespace ModalTests
