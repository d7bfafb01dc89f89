#pragma once
// The master data loader against the loopback API server, which answers each
// table download with the sample master data set (resources/master/<name>.json)
// unless a test tells it otherwise for a table.

#include "tests/src/Api/Client/Account/ClientFixture.h"

#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Text/GameStrings.h"
#include "src/Data/Master/Base/JsonValue.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/threading/ThreadPool.h"
#include "tests/support/TestSettings.h"

#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace LoaderTests {

using AccountTests::DialogKind;
using AccountTests::LoopbackReply;
using AccountTests::LoopbackRequest;
using Quarn::Api::Response::MasterVersionApiResponse;
using Quarn::Api::Response::MasterVersionApiResponseData;
using Quarn::Api::Response::MasterVersionApiResponseVersion;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string SampleTable(const std::string& name) {
    return ReadFile(std::string(QUARN_RESOURCES_DIR) + "/master/" + name + ".json");
}

// The component the loader's routine runs on, as the title scene's would.
class Host final : public Engine::Component {};

// A pool of one worker, held at a gate until Open(): what is queued on it
// waits unread, so a test sees a run whose workers are still busy.
class GatedPool {
public:
    GatedPool() {
        pool.QueueUserWorkItem([opened = m_opened] { opened.wait(); });
    }
    ~GatedPool() { Open(); }
    GatedPool(const GatedPool&) = delete;
    GatedPool& operator=(const GatedPool&) = delete;

    void Open() {
        if (m_open) return;
        m_open = true;
        m_gate.set_value();
    }

    Engine::ThreadPool pool{Engine::ThreadPoolOptions{.processorCount = 1}};

private:
    std::promise<void> m_gate;
    std::shared_future<void> m_opened = m_gate.get_future().share();
    bool m_open = false;
};

// One run's outcome as the title flow sees it.
struct RunOutcome {
    std::vector<WaitingBoard::DownloadProgress> progress;
    std::vector<bool> finished;
};

class LoaderTest : public AccountTests::ClientTest {
protected:
    // Short: a frame that waits on the workers while the loader also waits on
    // the server should still look at the network soon.
    static constexpr double kWorkerWaitSeconds = 0.005;

    void SetUp() override {
        ClientTest::SetUp();
        App::MasterData::SetThreadPool(&pool);
        for (App::IMasterTable* table : App::MasterData::GetMasterTableList()) {
            table->DeleteData();
            names.push_back(table->GetTableName());
        }
        server.Handle("GET", "/v1/Masterdata", [this](const LoopbackRequest& request) { return Serve(request); });
    }

    void WaitForWorkers() override { pool.WaitForProgress(kWorkerWaitSeconds); }

    void TearDown() override {
        host = {};
        ClientTest::TearDown();
        App::MasterData::SetThreadPool(nullptr);
        App::MasterData::SetTableListSource({});
        for (App::IMasterTable* table : App::MasterData::GetMasterTableList()) table->DeleteData();
    }

    // The server's version list: every table at version 1 unless listed.
    static std::shared_ptr<MasterVersionApiResponse> VersionsOf(const std::vector<std::string>& tables,
                                                                const std::map<std::string, int>& changed = {}) {
        auto answer = std::make_shared<MasterVersionApiResponse>();
        answer->Result.emplace();
        for (const std::string& name : tables) {
            const auto found = changed.find(name);
            answer->Result->VersionList.push_back({name, found == changed.end() ? 1 : found->second});
        }
        return answer;
    }
    std::shared_ptr<MasterVersionApiResponse> Versions(const std::map<std::string, int>& changed = {}) const {
        return VersionsOf(names, changed);
    }

    // Starts a run on a fresh host component; Finish() then steps frames until
    // it reports.
    RunOutcome& Start(std::shared_ptr<const Quarn::ApiBase::Response::JsonResponseBase> versions) {
        outcome = std::make_shared<RunOutcome>();
        auto recorded = outcome;
        host = Engine::GameObject::Create("TitleSceneManager")->AddComponent<Host>();
        host->StartCoroutine(App::MasterData::CheckMasterDataVersion(
            [recorded](const WaitingBoard::DownloadProgress& progress) { recorded->progress.push_back(progress); },
            std::move(versions), [recorded](bool finished) { recorded->finished.push_back(finished); }));
        return *outcome;
    }
    void Finish() {
        PumpUntil([this] { return !outcome->finished.empty(); }, "the load to finish");
    }
    RunOutcome& Run(std::shared_ptr<const Quarn::ApiBase::Response::JsonResponseBase> versions) {
        RunOutcome& run = Start(std::move(versions));
        Finish();
        return run;
    }

    // The table names the server was asked for, in order.
    std::vector<std::string> Downloads() const {
        std::vector<std::string> asked;
        for (const LoopbackRequest& request : RequestsFor("/v1/Masterdata")) {
            const auto at = request.target.find("?Name=");
            asked.push_back(at == std::string::npos ? std::string() : request.target.substr(at + 6));
        }
        return asked;
    }

    // The kept version list, by name.
    static std::map<std::string, int> KeptVersions() {
        std::map<std::string, int> kept;
        for (const auto& [name, version] : App::MasterData::GetMasterDataVersions()) kept[name] = version;
        return kept;
    }

    static std::size_t RowCount(const std::string& name) {
        App::IMasterTable* table = App::MasterTableRegistry::Find(name);
        return table ? TestSupport::JsonSize(table->GetListJson()) : 0;
    }
    static std::size_t SampleRowCount(const std::string& name) { return TestSupport::JsonSize(SampleTable(name)); }
    static void EmptyAllTables() {
        for (App::IMasterTable* table : App::MasterData::GetMasterTableList()) table->DeleteData();
    }

    // What a finished first run leaves on the device: every table's local copy
    // (its sample rows) and the version list with every table at version 1,
    // except the tables named.
    void SeedLocalCopies(const std::vector<std::string>& except = {}) const {
        std::vector<std::string> kept;
        for (const std::string& name : names) {
            if (std::find(except.begin(), except.end(), name) != except.end()) continue;
            App::LocalFileSystem::SaveLocalMasterData(SampleTable(name), name);
            kept.push_back(name);
        }
        App::MasterData::SaveMasterDataVersions(*VersionsOf(kept));
    }

    // What the server answers for a table instead of its sample rows.
    void AnswerTableWith(const std::string& name, std::string body) {
        std::lock_guard lock(overridesMutex);
        overrides[name] = std::move(body);
    }

    Engine::ThreadPool pool{Engine::ThreadPoolOptions{.processorCount = 4}};
    std::vector<std::string> names;
    std::shared_ptr<RunOutcome> outcome;
    Engine::Handle<Host> host;

private:
    LoopbackReply Serve(const LoopbackRequest& request) {
        const auto at = request.target.find("?Name=");
        const std::string name = at == std::string::npos ? std::string() : request.target.substr(at + 6);
        {
            std::lock_guard lock(overridesMutex);
            if (const auto found = overrides.find(name); found != overrides.end())
                return LoopbackReply{200, found->second};
        }
        const std::string rows = SampleTable(name);
        if (rows.empty()) return LoopbackReply{404, "no such table"};
        return LoopbackReply{200, "{\"Code\":0,\"Message\":\"\",\"Result\":{\"" + name + "\":" + rows + "}}"};
    }

    std::mutex overridesMutex;
    std::map<std::string, std::string> overrides;
};

} // namespace LoaderTests
