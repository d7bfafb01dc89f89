#pragma once
// What the account client and master loader tests stand on: a live runtime with
// a manual clock, the request connector talking to a real HTTPS server on
// loopback (the configured API server), the recording dialog and neighbour
// doubles of the connector's tests, a preference store and a persistent data
// folder of the test's own, and a log capture that worker threads may write to.
// Frames are stepped by hand; while the test waits for the server, frames pass
// without game time.

#include "tests/src/Api/Connector/ApiTestEnvironment.h"
#include "tests/src/Api/Connector/ConnectorDoubles.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Data/ServerAddress/ReplacedApiBaseUrl.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace AccountTests {

using ApiTests::DialogKind;
using ApiTests::RecordingModalSystem;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;

inline TestSupport::LoopbackCertificate& Certificate() {
    static TestSupport::LoopbackCertificate s_Certificate;
    return s_Certificate;
}

// The log entries written while it lives, from any thread; kept off standard error.
class SharedLogCapture {
public:
    SharedLogCapture() {
        Engine::Log::SetSink([](Engine::LogType, std::string_view) {});
        m_Id = Engine::Log::AddListener([this](Engine::LogType type, std::string_view message) {
            std::lock_guard lock(m_Mutex);
            m_Entries.emplace_back(type, std::string(message));
        });
    }
    ~SharedLogCapture() {
        Engine::Log::RemoveListener(m_Id);
        Engine::Log::SetSink({});
    }
    SharedLogCapture(const SharedLogCapture&) = delete;
    SharedLogCapture& operator=(const SharedLogCapture&) = delete;

    bool Contains(Engine::LogType type, const std::string& text) const {
        std::lock_guard lock(m_Mutex);
        return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const auto& entry) {
            return entry.first == type && entry.second.find(text) != std::string::npos;
        });
    }
    std::string All() const {
        std::lock_guard lock(m_Mutex);
        std::string text;
        for (const auto& [type, message] : m_Entries)
            text += std::string(Engine::LogTypeName(type)) + ": " + message + "\n";
        return text;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::pair<Engine::LogType, std::string>> m_Entries;
    Engine::Log::ListenerId m_Id = 0;
};

// The returning-user check and the crash reporter, recorded.
class RecordingAccountNeighbours final : public Quarn::Api::IAccountApiNeighbours {
public:
    bool IsComebackUser() override {
        ++comebackChecks;
        return comeback;
    }
    void SetCrashReportUserId(const std::string& userId) override { crashReportUserIds.push_back(userId); }

    bool comeback = false;
    int comebackChecks = 0;
    std::vector<std::string> crashReportUserIds;
};

class ClientTest : public ::testing::Test {
protected:
    ClientTest()
        : server(Certificate()), environment(std::map<std::string, std::string>{{"ApiBaseUrl", server.Url("")}}),
          modal(std::make_shared<RecordingModalSystem>()),
          neighbours(std::make_shared<ApiTests::RecordingNeighbours>(events)),
          tutorial(std::make_shared<ApiTests::FakeTutorialSystem>()),
          accountNeighbours(std::make_shared<RecordingAccountNeighbours>()) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() / ("quarn-loader-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        Engine::DataPaths::SetPersistentDataPath((folder / "persistent").string());

        Engine::WebRequest::SetExtraCaFile(Certificate().CaFile());
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});

        // An app-wide locator of the fixture's own: its recording dialogs stand in
        // for the modal system that Install would register.
        ServiceLocator::Create<App::Locator>();
        appLocator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
        appLocator->Register<ApiTests::Modal::IModalSystem>(modal);
        appLocator->Register<ApiTests::Modal::IClearable>(modal);
        tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(tutorial);
        Quarn::Api::APIConnector::SetNeighbours(neighbours);
        Quarn::Api::AccountApiNeighbours::Set(accountNeighbours);

        GlobalData& global = GlobalData::Get();
        global.localUserData.set_user_id("1001");
        global.localUserData.set_uuid("uuid-of-the-device");
        global.localUserData.set_uuid_check("hash-of-the-uuid");
        global.localUserData.master_version = 0;
        global.localUserData.assetbundle_version = 0;
        global.takeOver.takeover_new_user = 0;

        connector = Quarn::Api::APIConnector::Instance();
        Frame();
    }

    void TearDown() override {
        Quarn::Api::AccountApiNeighbours::Set(nullptr);
        Quarn::Api::APIConnector::SetNeighbours(nullptr);
        runtime.reset();
        tutorialLocator->Dispose();
        appLocator->Dispose();
        Engine::WebRequest::SetExtraCaFile(std::string());
        std::filesystem::remove_all(folder);
    }

    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        runtime->Tick();
    }
    // Frames without game time until the condition holds.
    void PumpUntil(const std::function<bool()>& done, const char* what = "the condition") {
        const auto step = [&] {
            WaitForWorkers();
            Frame();
        };
        if (!TestSupport::PumpUntil(step, done)) FAIL() << "gave up waiting for " << what;
    }
    // Between the frames of a wait: a fixture whose code hands work to a thread
    // pool waits here for that pool's progress rather than spinning frames.
    virtual void WaitForWorkers() {}
    void PumpUntilIdle() {
        PumpUntil([this] { return !connector->IsConnecting() && connector->WaitingConnectionCount() == 0; },
                  "the queue to empty");
    }

    // Answers both methods of the path with the body.
    void Answer(const std::string& path, std::string body, int status = 200) {
        server.Handle("GET", path, [body, status](const LoopbackRequest&) { return LoopbackReply{status, body}; });
        server.Handle("POST", path, [body, status](const LoopbackRequest&) { return LoopbackReply{status, body}; });
    }
    // The requests the server got for the path.
    std::vector<LoopbackRequest> RequestsFor(const std::string& path) const {
        std::vector<LoopbackRequest> found;
        for (const LoopbackRequest& request : server.Requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

    SharedLogCapture log;
    TestSupport::LoopbackServer server;
    ApiTests::ApiEnvironment environment;
    std::filesystem::path folder;
    ApiTests::EventLog events;
    std::shared_ptr<RecordingModalSystem> modal;
    std::shared_ptr<ApiTests::RecordingNeighbours> neighbours;
    std::shared_ptr<ApiTests::FakeTutorialSystem> tutorial;
    std::shared_ptr<RecordingAccountNeighbours> accountNeighbours;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<App::Locator> appLocator;
    std::shared_ptr<Quarn::Application::Tutorial::Locator::Locator> tutorialLocator;
    Engine::Handle<Quarn::Api::APIConnector> connector;
};

} // namespace AccountTests
