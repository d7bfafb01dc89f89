#pragma once
// The client as quarn starts it, against the local server started in-process
// on a free loopback port: the build's settings pointing at the server, a data
// folder and preference store of the test's own, the app-wide services, the
// screen-wide pieces and the templates, and the title and home scenes. Frames
// run on a manual clock at 30 a second; a script plays through engine input.
// Restart ends the client as a process end would (the preferences saved, every
// process-wide state gone) and boots it again on the same data folder, the
// server still running.

#include "src/Api/Url/UrlDefine.h"
#include "src/App/Device/ConfigApp.h"
#include "src/App/Locator/Startup.h"
#include "src/App/Locator/StartupScenes.h"
#include "src/App/Neighbours/AppNeighbours.h"
#include "src/App/Settings/DefaultFont.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Title/SceneManager/IapManager.h"
#include "src/Debug/Script/PlayScript.h"
#include "tests/support/FramePump.h"
#include "tests/support/TestSettings.h"
#include "tools/local-server/LocalServer.h"

#include "engine/base/ProcessState.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Attribution.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TitleFlowTests {

// The store client, recorded.
class RecordingIapManager final : public IapManager {
public:
    void Initialize(const std::vector<std::string>& iProductIds) override { initialized.push_back(iProductIds); }
    std::vector<std::vector<std::string>> initialized;
};

class TitleFlowTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("quarn-title-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder);
        LocalServer::Options options;
        options.dataDir = (folder / "server").string();
        options.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798329600)); };
        server = std::make_unique<LocalServer::Server>(options);
        Boot();
    }

    void TearDown() override {
        ShutDown();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    void Boot() {
        App::Settings::Install(
            TestSupport::BuildSettingsWith({{"ApiBaseUrl", server->BaseUrl()}, {"AssetServerUrl", server->BaseUrl()}}));
        App::InstallDefaultFont(App::FontPathSetting(App::Settings::Current()));
        App::ConfigApp::ConfigureApplication();
        Engine::WebRequest::SetExtraCaFile(server->CaFile());
        UrlDefine::ClearUrlDic();
        Engine::DataPaths::SetPersistentDataPath((folder / "data").string());
        preferences = std::make_unique<Engine::PreferenceStore>(Engine::DataPaths::PreferencesFile());
        Engine::PlayerPrefs::Bind(preferences.get());
        App::AppNeighbours::Install();
        // The platform's tracking answer outlives the client's runs.
        if (!attribution) {
            attribution = std::make_shared<Engine::HeadlessAttribution>((folder / "telemetry").string());
        }
        Engine::PlatformServices::InstallAttribution(attribution);
        iap = std::make_shared<RecordingIapManager>();
        IapManager::SetInstance(iap);
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        Engine::Input::SetSource(input);

        App::Startup::RunBeforeFirstScene();
        App::Startup::RegisterTemplates();
        App::Startup::MakeScreenWidePieces();
        App::Startup::RegisterScenes();
        Engine::SceneManager::LoadSceneAsync("Title");
    }

    // The client's end, as at the end of a run: the objects go, then the
    // preferences are saved; then everything process-wide is forgotten.
    void ShutDown() {
        if (!runtime) return;
        Engine::Input::SetSource(nullptr);
        runtime.reset();
        preferences->Save();
        Engine::PlayerPrefs::Bind(nullptr);
        preferences.reset();
        Engine::WebRequest::SetExtraCaFile(std::string());
        Engine::ResetProcessState();
    }

    void Restart() {
        ShutDown();
        Boot();
    }

    void Frame(double seconds = kFrame) {
        clock.Advance(seconds);
        runtime->Tick();
    }

    // Plays the script to its end (or failure) in frames of 1/30 s.
    Quarn::Debug::PlayScript Play(const std::string& text) {
        auto parsed = Quarn::Debug::PlayScript::Parse(text);
        EXPECT_FALSE(parsed.error) << *parsed.error;
        Quarn::Debug::PlayScript::Options options;
        options.shotFolder = (folder / "shots").string();
        options.shotScale = 8;
        Quarn::Debug::PlayScript player(std::move(parsed.commands), options, input);
        TestSupport::PumpUntil(
            [&] {
                Frame();
                player.Step();
            },
            [&] { return player.status() != Quarn::Debug::PlayScript::Status::Running; }, 100'000);
        return player;
    }

    static std::string ShippedScript() {
        const auto text = Engine::Files::ReadAllText(std::string(QUARN_RESOURCES_DIR) + "/scripts/title-to-home.txt");
        return text.value_or("");
    }

    // The requests the server got, "METHOD path" without the query.
    std::vector<std::string> Requests() const {
        std::vector<std::string> paths;
        for (std::string line : server->RequestLog()) {
            if (const auto query = line.find('?'); query != std::string::npos) line.resize(query);
            paths.push_back(line);
        }
        return paths;
    }

    std::filesystem::path folder;
    std::unique_ptr<LocalServer::Server> server;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::PreferenceStore> preferences;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Engine::InputSource> input = std::make_shared<Engine::InputSource>();
    std::shared_ptr<RecordingIapManager> iap;
    std::shared_ptr<Engine::IAttributionClient> attribution;
};

} // namespace TitleFlowTests
