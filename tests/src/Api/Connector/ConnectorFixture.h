#pragma once
// The request connector on a live runtime with a manual clock, talking to a real
// server on loopback (plain HTTP for speed; a test that goes through the
// configured API server makes an HTTPS one with UseSecureApiServer), with
// recording doubles for the dialogs and the components around it. Frames are stepped by hand: while the test waits for
// the server, frames pass without game time; time moves only when a test steps it.

#include "tests/src/Api/Connector/ApiTestEnvironment.h"
#include "tests/src/Api/Connector/ConnectorDoubles.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Data/ServerAddress/ReplacedApiBaseUrl.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ApiTests {

using Quarn::Api::APIConnector;
using Quarn::Api::ErrorCode;
using Quarn::Api::FormFields;
using Quarn::Api::ResponsePointer;
using Quarn::ApiBase::Response::JsonResponseBase;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;
using Key = GameStrings::Key;

inline TestSupport::LoopbackCertificate& Certificate() {
    static TestSupport::LoopbackCertificate s_Certificate;
    return s_Certificate;
}

// What a requester saw of its request.
struct Outcome {
    int succeeded = 0;
    std::vector<std::pair<int, std::string>> failed;
    ResponsePointer answer;
    // The failure function's verdict for each code; false when not listed.
    std::function<bool(int)> claims = [](int) { return false; };

    Quarn::Api::SucceededCallback OnSuccess() {
        return [this](const ResponsePointer& response) {
            ++succeeded;
            answer = response;
        };
    }
    Quarn::Api::FailedFunction OnFailed() {
        return [this](int code, const std::string& message) {
            failed.emplace_back(code, message);
            return claims(code);
        };
    }
    bool WasTold(int code) const {
        for (const auto& [told, message] : failed) {
            if (told == code) return true;
        }
        return false;
    }
};

inline std::string Envelope(int code, const std::string& message = "", const std::string& extra = "") {
    return "{\"Code\":" + std::to_string(code) + ",\"Message\":\"" + message + "\"" +
           (extra.empty() ? "" : "," + extra) + "}";
}

class ConnectorTest : public ::testing::Test {
protected:
    ConnectorTest()
        : environment(std::map<std::string, std::string>{{"ApiBaseUrl", "https://127.0.0.1:1"}}),
          modal(std::make_shared<RecordingModalSystem>()), neighbours(std::make_shared<RecordingNeighbours>(events)),
          tutorial(std::make_shared<FakeTutorialSystem>()),
          missions(std::make_shared<RecordingMissionUpdater>(events)) {}

    void SetUp() override {
        Engine::WebRequest::SetExtraCaFile(Certificate().CaFile());
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});

        // An app-wide locator of the fixture's own: its recording dialogs stand in
        // for the modal system that Install would register.
        ServiceLocator::Create<App::Locator>();
        appLocator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
        appLocator->Register<Modal::IModalSystem>(modal);
        appLocator->Register<Modal::IClearable>(modal);
        appLocator->Register<Quarn::Domain::Mission::UseCase::IMissionProgressUpdater>(missions);
        tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(tutorial);
        APIConnector::SetNeighbours(neighbours);

        GlobalData& global = GlobalData::Get();
        global.localUserData.set_user_id("1001");
        global.localUserData.set_uuid("uuid-SECRET-of-the-device");
        global.localUserData.set_uuid_check("hash-SECRET-of-the-uuid");
        global.localUserData.master_version = 0;
        global.localUserData.assetbundle_version = 0;
        global.localUserData.need_redownload_master = false;
        global.localUserData.need_redownload_assetbundle = false;
        global.takeOver.takeover_new_user = 0;

        connector = APIConnector::Instance();
        Frame();
    }

    void TearDown() override {
        APIConnector::SetNeighbours(nullptr);
        runtime.reset();
        tutorialLocator->Dispose();
        appLocator->Dispose();
        Engine::WebRequest::SetExtraCaFile(std::string());
    }

    // One frame, after `seconds` of clock time.
    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        runtime->Tick();
    }
    // Frames of a quarter second (under the longest frame step) until `seconds`
    // of game time have passed.
    void Step(double seconds) {
        for (double passed = 0.0; passed + 1e-9 < seconds; passed += 0.25) Frame(0.25);
    }
    // Frames without game time until the condition holds.
    void PumpUntil(const std::function<bool()>& done, const char* what = "the condition") {
        if (!TestSupport::PumpUntil([&] { Frame(); }, done)) FAIL() << "gave up waiting for " << what;
    }
    void PumpUntilIdle() {
        PumpUntil([this] { return !connector->IsConnecting() && connector->WaitingConnectionCount() == 0; },
                  "the queue to empty");
    }
    void PumpUntilDialogs(std::size_t count) {
        PumpUntil([this, count] { return modal->Count() >= count; }, "a dialog");
    }
    void PumpUntilServerGot(std::size_t requests) {
        PumpUntil([this, requests] { return server.Requests().size() >= requests; }, "the server");
    }
    // Until the server has received this many requests in all (while it holds
    // them, the last one waits there). Counted by arrivals rather than by what is
    // held: a request that an earlier hold kept may be held again.
    void PumpUntilReceived(std::size_t requests) { PumpUntilServerGot(requests); }

    // An HTTPS server with the test certificate becomes the configured API
    // server; the URL table then points at it.
    TestSupport::LoopbackServer& UseSecureApiServer() {
        secure = std::make_unique<TestSupport::LoopbackServer>(Certificate());
        App::Settings::Install(BuildSettingsWith({{"ApiBaseUrl", secure->Url("")}}));
        UrlDefine::ClearUrlDic();
        return *secure;
    }

    std::string Url(const std::string& path) const { return server.Url(path); }
    // Queues a POST (or a GET without fields) for the path with the base parser.
    bool Queue(const std::string& path, Outcome& outcome, std::optional<FormFields> fields = std::nullopt,
               bool checkMasterVersion = true) {
        return connector->WWW(Url(path), std::move(fields), JsonResponseBase::Parse, outcome.OnSuccess(),
                              outcome.OnFailed(), checkMasterVersion);
    }
    void Answer(const std::string& path, std::string body, int status = 200) { Answer(server, path, body, status); }
    static void Answer(TestSupport::LoopbackServer& server, const std::string& path, std::string body,
                       int status = 200) {
        server.Handle("GET", path, [body, status](const LoopbackRequest&) { return LoopbackReply{status, body}; });
        server.Handle("POST", path, [body, status](const LoopbackRequest&) { return LoopbackReply{status, body}; });
    }
    static std::string Text(Key key) { return GameStrings::GetString(key); }

    TestSupport::LogCapture log;
    TestSupport::LoopbackServer server;
    std::unique_ptr<TestSupport::LoopbackServer> secure;
    ApiEnvironment environment;
    EventLog events;
    std::shared_ptr<RecordingModalSystem> modal;
    std::shared_ptr<RecordingNeighbours> neighbours;
    std::shared_ptr<FakeTutorialSystem> tutorial;
    std::shared_ptr<RecordingMissionUpdater> missions;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<App::Locator> appLocator;
    std::shared_ptr<Quarn::Application::Tutorial::Locator::Locator> tutorialLocator;
    Engine::Handle<APIConnector> connector;
};

} // namespace ApiTests
