#pragma once
// The world of the bundle tests: a live runtime on a manual clock, a fresh
// persistent data folder with a real preference store, the build's settings with
// the content server on loopback HTTPS, the app-wide locator with a recording modal
// system, recording neighbours, and an asset manager component.

#include "tests/src/Data/AssetBundle/ContentServer.h"

#include "src/Api/Url/UrlDefine.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Settings/Settings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/IAssetBundleNeighbours.h"
#include "src/Data/Sprite/SpriteLoader.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace BundleTests {

namespace Modal = Quarn::Common::Modal;

// A dialog whose closing the test finishes.
template <class TDialog>
class RecordedDialog final : public TDialog {
public:
    void FinishClosing() {
        this->closedSubject.OnNext(Rx::Unit{});
        Engine::Object::Destroy(this->gameObject());
    }
};

class RecordingModalSystem final : public Modal::IModalSystem {
public:
    struct Opened {
        std::string title;
        std::string message;
        std::shared_ptr<Modal::Parameters> parameters;
        Engine::Handle<Modal::ModalBase> dialog;
    };

    void Open(std::shared_ptr<Modal::Parameters> parameters, bool) override {
        Opened opened;
        opened.parameters = parameters;
        auto object = Engine::GameObject::Create("Dialog");
        if (auto* p = dynamic_cast<Modal::ModalErrorMessage::Parameters*>(parameters.get())) {
            opened.title = p->Title;
            opened.message = p->Message;
            opened.dialog = object->AddComponent<RecordedDialog<Modal::ModalErrorMessage>>();
        } else if (auto* q = dynamic_cast<Modal::ModalErrorYesNo::Parameters*>(parameters.get())) {
            opened.title = q->Title;
            opened.message = q->Message;
            opened.dialog = object->AddComponent<RecordedDialog<Modal::ModalErrorYesNo>>();
        }
        m_opened.push_back(opened);
    }

    Engine::Handle<Modal::ModalBase> GetModal(const std::type_info& type) override {
        for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) {
            if (it->dialog && typeid(*it->dialog.Get()).name() != nullptr) {
                const bool message = type == typeid(Modal::ModalErrorMessage) &&
                                     dynamic_cast<Modal::ModalErrorMessage*>(it->dialog.Get());
                const bool question =
                    type == typeid(Modal::ModalErrorYesNo) && dynamic_cast<Modal::ModalErrorYesNo*>(it->dialog.Get());
                if (message || question) return it->dialog;
            }
        }
        return {};
    }

    bool Exists(const std::type_info& type) override { return static_cast<bool>(GetModal(type)); }
    bool Any() override {
        for (const Opened& opened : m_opened) {
            if (opened.dialog) return true;
        }
        return false;
    }

    std::size_t Count() const { return m_opened.size(); }
    const Opened& Last() const { return m_opened.back(); }
    void CloseLast() {
        if (auto* d = dynamic_cast<RecordedDialog<Modal::ModalErrorMessage>*>(m_opened.back().dialog.Get())) {
            d->FinishClosing();
        }
    }
    // The player answers the last question.
    void AnswerLast(bool yes) {
        auto* p = dynamic_cast<Modal::ModalErrorYesNo::Parameters*>(m_opened.back().parameters.get());
        ASSERT_NE(p, nullptr) << "the last dialog is not a question";
        const auto action = yes ? p->YesAction : p->NoAction;
        if (action) action();
        if (auto* d = dynamic_cast<RecordedDialog<Modal::ModalErrorYesNo>*>(m_opened.back().dialog.Get())) {
            d->FinishClosing();
        }
    }

private:
    std::vector<Opened> m_opened;
};

class RecordingNeighbours final : public IAssetBundleNeighbours {
public:
    void LoadTitleScene() override { ++titleLoads; }
    void Quit() override { ++quits; }
    std::string NextSceneName() override { return "Home"; }

    int titleLoads = 0;
    int quits = 0;
};

using TestSupport::BuildSettingsWith;

class BundleFixture : public ::testing::Test {
protected:
    BundleFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_root = std::filesystem::temp_directory_path() / ("quarn-bundles-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "resources" / "Text");
        // The interface texts, from the build's resources.
        std::filesystem::copy_file(std::string(QUARN_RESOURCES_DIR) + "/Text/GameStrings.txt",
                                   m_root / "resources" / "Text" / "GameStrings.txt");
        Engine::DataPaths::SetPersistentDataPath((m_root / "persistent").string());
        std::filesystem::create_directories(std::filesystem::path(Engine::DataPaths::PreferencesFile()).parent_path());
        m_store = std::make_unique<Engine::PreferenceStore>(Engine::DataPaths::PreferencesFile());
        Engine::PlayerPrefs::Bind(m_store.get());
        App::Settings::Install(BuildSettingsWith({{"AssetServerUrl", content.Host()}}));
        Engine::WebRequest::SetExtraCaFile(content.Certificate().CaFile());

        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{(m_root / "resources").string()});
        // An app-wide locator of the fixture's own: its recording dialogs stand in
        // for the modal system that Install would register.
        ServiceLocator::Create<App::Locator>();
        appLocator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
        appLocator->Register<Modal::IModalSystem>(modal);
        AssetManager::SetNeighbours(neighbours);
    }

    ~BundleFixture() override {
        // The opened bundles are unloaded while their runtime lives.
        AssetManager::ClearAllTemporaryAssetBundles();
        runtime.reset();
        while (auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) locator->Dispose();
        Engine::WebRequest::SetExtraCaFile(std::string());
        Engine::PlayerPrefs::Bind(nullptr);
        m_store.reset();
        std::filesystem::remove_all(m_root);
    }

    // An asset manager on an object of the active scene.
    Engine::Handle<AssetManager> MakeAssetManager() {
        auto object = Engine::GameObject::Create("AssetManager");
        return object->AddComponent<AssetManager>();
    }

    // An asset manager holding the published manifest.
    Engine::Handle<AssetManager> ReadyAssetManager() {
        auto manager = MakeAssetManager();
        manager->LoadManifestToCall();
        PumpUntil([&] { return manager->IsAllBundleChecked(); }, "the manifest");
        EXPECT_TRUE(manager->isReady());
        return manager;
    }

    // One frame of `seconds` on the manual clock.
    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        runtime->Tick();
    }
    // Frames of a quarter second until `seconds` of game time have passed.
    void Step(double seconds) {
        for (double passed = 0.0; passed + 1e-9 < seconds; passed += 0.25) Frame(0.25);
    }
    // Frames without game time until the condition holds (the loopback server
    // answers on its own threads).
    // `seconds` per frame lets waits on game time pass as well.
    void PumpUntil(const std::function<bool()>& done, const char* what = "the condition", double seconds = 0.0) {
        if (!TestSupport::PumpUntil([&] { Frame(seconds); }, done)) FAIL() << "gave up waiting for " << what;
    }

    std::string Persistent() const { return Engine::DataPaths::PersistentDataPath(); }
    std::string LocalFile(const std::string& bundle) const { return *AssetManager::GetLocalBundlePath(bundle); }
    std::optional<std::vector<std::uint8_t>> Stored(const std::string& bundle) const {
        return Engine::Files::ReadAllBytes(LocalFile(bundle));
    }
    // Puts the server's copy of a bundle into the local store, as an earlier run left it.
    void StoreLocally(const std::string& bundle) {
        Engine::Files::WriteAllBytes(LocalFile(bundle), content.Served(bundle));
    }
    std::filesystem::path Resources() const { return m_root / "resources"; }

    TestSupport::LogCapture log;
    ContentServer content;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<RecordingModalSystem> modal = std::make_shared<RecordingModalSystem>();
    std::shared_ptr<RecordingNeighbours> neighbours = std::make_shared<RecordingNeighbours>();
    std::shared_ptr<App::Locator> appLocator;

private:
    std::filesystem::path m_root;
    std::unique_ptr<Engine::PreferenceStore> m_store;
};

} // namespace BundleTests
