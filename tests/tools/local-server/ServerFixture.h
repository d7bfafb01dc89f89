#pragma once
// The client against the local server: the master loader's test world (a live
// runtime on a manual clock, the request connector, recording dialogs and
// neighbours, a preference store and data folder of the test's own, a thread
// pool for the loader) with the build's settings pointing the API and content
// addresses at a local server that the fixture starts on a free loopback port,
// its data in the test's own folder. A device is an identity of the local user
// data: a uuid, its hash and the user id the server gave it.

#include "tests/src/Data/Master/Loader/LoaderFixture.h"

#include "src/Api/Client/Account/UserApi.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/IAssetBundleNeighbours.h"
#include "src/Data/LocalUserData/EncryptedText.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"
#include "tools/local-server/LocalServer.h"

#include "engine/crypto/Md5.h"
#include "engine/net/WebRequest.h"
#include "tests/support/TestSettings.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace LocalServerTests {

class RecordingBundleNeighbours final : public IAssetBundleNeighbours {
public:
    void LoadTitleScene() override { ++titleLoads; }
    void Quit() override { ++quits; }
    std::string NextSceneName() override { return "Home"; }
    int titleLoads = 0;
    int quits = 0;
};

struct Device {
    std::string uuid;
    std::string userId;
    std::string hash;
};

class ServerTest : public LoaderTests::LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        StartServer();
        AssetManager::SetNeighbours(bundleNeighbours);
    }

    void TearDown() override {
        AssetManager::ClearAllTemporaryAssetBundles();
        AssetManager::SetNeighbours(nullptr);
        LoaderTest::TearDown();
        local.reset();
    }

    std::string ServerData() const { return (folder / "local-server").string(); }

    // Starts the server on a free port, its data in the test's folder, and points
    // the client at it: settings, trust root and the URL table.
    void StartServer() {
        LocalServer::Options options;
        options.dataDir = ServerData();
        options.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798329600)); };
        local = std::make_unique<LocalServer::Server>(options);
        App::Settings::Install(
            TestSupport::BuildSettingsWith({{"ApiBaseUrl", local->BaseUrl()}, {"AssetServerUrl", local->BaseUrl()}}));
        Engine::WebRequest::SetExtraCaFile(local->CaFile());
        UrlDefine::ClearUrlDic();
    }
    // Both ends restart: the client's identity is read back from its saved
    // preferences, the server starts again on its data folder.
    void RestartBoth() {
        PumpUntilIdle();
        GlobalData::Get().localUserData.Save();
        local.reset();
        GlobalData::Get().localUserData.set_user_id("");
        GlobalData::Get().localUserData.set_uuid("");
        GlobalData::Get().localUserData.Load();
        StartServer();
    }

    // A fresh install: a new uuid with its hash and no user id yet.
    Device NewDevice() {
        static std::atomic<int> counter{0};
        Device device;
        device.uuid = "device-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        device.hash = LocalUserData::UuidCheck(device.uuid);
        Become(device);
        return device;
    }
    void Become(const Device& device) {
        auto& local = GlobalData::Get().localUserData;
        local.set_uuid(device.uuid);
        local.set_uuid_check(device.hash);
        local.set_user_id(device.userId);
    }
    Device Current() const {
        const auto& local = GlobalData::Get().localUserData;
        return Device{local.uuid(), local.user_id(), local.uuid_check()};
    }

    // The account request of the title flow; true when it succeeded.
    bool SignIn() {
        bool succeeded = false;
        Quarn::Api::UserApi().Connect([&](const Quarn::Api::ResponsePointer&) { succeeded = true; });
        PumpUntilIdle();
        return succeeded;
    }

    // A request through the connector with the URL table's address and parser;
    // the failure code when it failed (claimed, so no dialog opens).
    struct Outcome {
        Quarn::Api::ResponsePointer answer;
        std::optional<int> failedCode;
        std::string message;
    };
    Outcome Send(UrlDefine::Kind kind, std::optional<Quarn::Api::FormFields> fields = std::nullopt,
                 bool claimFailures = true) {
        auto outcome = std::make_shared<Outcome>();
        const auto data = UrlDefine::GetData(kind);
        EXPECT_TRUE(data.has_value());
        connector->WWW(
            data->GetUrl(), std::move(fields), data->GetParse(),
            [outcome](const Quarn::Api::ResponsePointer& answer) { outcome->answer = answer; },
            [outcome, claimFailures](int code, const std::string& message) {
                outcome->failedCode = code;
                outcome->message = message;
                return claimFailures;
            });
        PumpUntilIdle();
        return *outcome;
    }

    // The requests the server got whose target begins with `prefix`.
    std::vector<std::string> Received(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : local->RequestLog()) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
        }
        return found;
    }

    std::unique_ptr<LocalServer::Server> local;
    std::shared_ptr<RecordingBundleNeighbours> bundleNeighbours = std::make_shared<RecordingBundleNeighbours>();
};

} // namespace LocalServerTests
