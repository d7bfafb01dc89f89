// A take-over cut short by a kill, and the start that follows it. Each run of
// the client is a process of its own: a child process takes the account over and
// is killed at a chosen point; the test process then starts the client on what
// the child left in the preference store, as the next launch would. The game
// server is a loopback server of the test process that remembers whether the
// account has moved.

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/TakeOver/TakeOver.h"
#include "src/App/Title/Startup/UserData.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Data/LocalUserData/EncryptedText.h"
#include "src/Data/ZR/CryptoUtil.h"
#include "tests/src/Api/Connector/ConnectorDoubles.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSettings.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;

// Sent by the client, expected by the server handlers, and searched for in the log at the end of
// the test, so one constant serves all three.
constexpr const char* kDeviceUuid = "7d444840-9dc0-41a4-9c7c-1a6f2f1b2c3d";
constexpr const char* kDeviceUserId = "1001";
constexpr const char* kTakenOverUserId = "5005";

// Adds nothing to Component; it gives Run an object on which StartCoroutine can be called.
class RoutineHost final : public Engine::Component {};

class NoAccountNeighbours final : public Quarn::Api::IAccountApiNeighbours {
public:
    bool IsComebackUser() override { return false; }
    void SetCrashReportUserId(const std::string&) override {}
};

// One launch of the client on the store in `folder`: settings, preferences,
// runtime, the app-wide locator with recording dialogs, the connector.
class ClientRun {
public:
    // Members are built in declaration order, not in the order written here: events comes before
    // neighbours, which takes it as an argument. The body then points process-wide state at these
    // members, settings and preferences first, so that both are in place before the runtime and
    // the connector are created.
    ClientRun(const std::filesystem::path& folder, const std::string& apiBase, const std::string& caFile)
        : store(std::make_unique<Engine::PreferenceStore>((folder / "preferences.db").string())),
          modal(std::make_shared<ApiTests::RecordingModalSystem>()),
          neighbours(std::make_shared<ApiTests::RecordingNeighbours>(events)) {
        App::Settings::Install(TestSupport::BuildSettingsWith({{"ApiBaseUrl", apiBase}}));
        Engine::PlayerPrefs::Bind(store.get());
        Engine::DataPaths::SetPersistentDataPath((folder / "persistent").string());
        Engine::WebRequest::SetExtraCaFile(caFile);
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        appLocator = ServiceLocator::Create<App::Locator>();
        // One object is registered under both interfaces, so modal->Count() sees the dialogs
        // whichever interface the client asks for.
        appLocator->Register<ApiTests::Modal::IModalSystem>(modal);
        appLocator->Register<ApiTests::Modal::IClearable>(modal);
        tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(
            std::make_shared<ApiTests::FakeTutorialSystem>());
        Quarn::Api::APIConnector::SetNeighbours(neighbours);
        Quarn::Api::AccountApiNeighbours::Set(std::make_shared<NoAccountNeighbours>());
        Quarn::Api::APIConnector::Instance();
        host = Engine::GameObject::Create("TitleSceneManager")->AddComponent<RoutineHost>();
        runtime->Tick();
    }
    // Takes down what the constructor set up, with the runtime going before the locators and the
    // settings last. The preferences are unbound before the store is deleted, because Bind was
    // given a raw pointer. In the child process this never runs: SIGKILL and _Exit both skip
    // destructors, so the store file holds just what had been written by then.
    ~ClientRun() {
        Quarn::Api::AccountApiNeighbours::Set(nullptr);
        Quarn::Api::APIConnector::SetNeighbours(nullptr);
        runtime.reset();
        tutorialLocator->Dispose();
        appLocator->Dispose();
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        Engine::WebRequest::SetExtraCaFile(std::string());
        App::Settings::Uninstall();
    }
    // A copy would tear down the same process-wide bindings a second time, so copying is ruled
    // out.
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    bool PumpUntil(const std::function<bool()>& done) {
        return TestSupport::PumpUntil([this] { runtime->Tick(); }, done);
    }
    // Runs the routine on the title's stand-in until it ends.
    bool Run(Engine::Routine routine) {
        bool ended = false;
        // The wrapper receives the routine and the flag as parameters instead of captures.
        // Parameters are kept in the coroutine's own frame, whereas captures would live in the
        // lambda object, which is gone once this statement ends. The flag is set after the inner
        // routine has finished, and that is what the pump waits for.
        host->StartCoroutine([](Engine::Routine inner, bool* flag) -> Engine::Routine {
            co_await std::move(inner);
            *flag = true;
        }(std::move(routine), &ended));
        return PumpUntil([&] { return ended; });
    }

    std::unique_ptr<Engine::PreferenceStore> store;
    // Has to stay above neighbours, whose constructor is handed this log.
    ApiTests::EventLog events;
    std::shared_ptr<ApiTests::RecordingModalSystem> modal;
    std::shared_ptr<ApiTests::RecordingNeighbours> neighbours;
    // Declared before runtime because the runtime is constructed with it.
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<App::Locator> appLocator;
    std::shared_ptr<Quarn::Application::Tutorial::Locator::Locator> tutorialLocator;
    Engine::Handle<RoutineHost> host;
};

// The value travels to the child as an integer. After the check save a take-over is pending but
// the server still has 1001 as the live account. After the run answer the server has moved to 5005
// and the take-over is still pending on the device. After the identity save both sides are on 5005
// and nothing is pending.
enum class KillPoint { AfterTheCheckSave, AfterTheRunAnswer, AfterTheIdentitySave };

// The environment entry that makes this program the child of a test.
constexpr const char* kChildJob = "QUARN_TAKEOVER_CHILD_JOB";

// Owns the server and the folder, the two things that outlive the killed child. The child talks to
// the server over its URL and writes its preferences into the folder; the test body then starts a
// second client on both, so moved and the store file carry the state from one launch to the next.
class InterruptedTakeOverTest : public ::testing::TestWithParam<KillPoint> {
protected:
    InterruptedTakeOverTest() : server(certificate) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would become nested directories:
        // KillPoints/InterruptedTakeOverTest turns into KillPoints_InterruptedTakeOverTest.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id and the test name keep parallel runs apart. The folder is emptied first
        // because a process id can come round again with leftovers from an earlier run.
        folder = std::filesystem::temp_directory_path() / ("quarn-takeover-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);

        const std::string hash = CryptoUtil::Md5Sum(std::string(kDeviceUuid) + Salt());
        // The check names the account but leaves moved unchanged, so a kill before the run request
        // leaves 1001 live.
        server.Handle("POST", "/v1/TakeOver/Check", [](const LoopbackRequest&) {
            return LoopbackReply{200, std::string(R"({"Code":0,"Result":{"UserId":)") + kTakenOverUserId + "}}"};
        });
        server.Handle("POST", "/v1/TakeOver/Run", [this, hash](const LoopbackRequest&) {
            // Set before the reply goes out, so a client that has seen the answer can rely on the
            // account having moved.
            moved = true;
            return LoopbackReply{200, std::string(R"({"Code":0,"Result":{"UserId":)") + kTakenOverUserId +
                                          R"(,"Uuid":")" + kDeviceUuid + R"(","UidHash":")" + hash + R"("}})"};
        });
        // Accepts one user id at a time: 1001 until the move, 5005 after it, and in both cases
        // with the device's uuid. Loading with the wrong identity therefore fails, which is how
        // the test tells whether the client settled on the live account.
        server.Handle("GET", "/v1/User", [this, hash](const LoopbackRequest& request) {
            const std::string userId = request.Header("User-id");
            const bool accepted = request.Header("User-uuid") == kDeviceUuid &&
                                  (moved ? userId == kTakenOverUserId : userId == kDeviceUserId);
            // A refused 1001 gets the take-over code, any other refused id gets 100405. Both
            // travel in the Code field under HTTP status 200.
            if (!accepted) {
                const int code =
                    userId == kDeviceUserId ? static_cast<int>(Quarn::Api::ErrorCode::USER_TAKE_OVER) : 100405;
                return LoopbackReply{200, R"({"Code":)" + std::to_string(code) + R"(,"Message":"not this account"})"};
            }
            return LoopbackReply{200, R"({"Code":0,"MasterVersionSum":0,"AssetBundleVersion":0,"Result":{"User":{)"
                                      R"("UserId":")" +
                                          userId + R"(","Uuid":")" + kDeviceUuid + R"(","UidHash":")" + hash +
                                          R"(","FakeTime":""}}})"};
        });
    }
    ~InterruptedTakeOverTest() override { std::filesystem::remove_all(folder); }

    static std::string Salt() { return TestSupport::BuildSettingsWith({}).GetString(App::SettingNames::CheckSalt); }

    // The first launch, in a child: an account of its own, then a take-over of
    // 5005, killed at `point`. The child is this test program started afresh
    // (fork, then exec) with only the child's test to run, so it inherits no
    // thread and no lock of this process. Returns the child's wait status.
    int TakeOverAndDie(KillPoint point) {
        // Four fields split by newlines: kill point, server URL, CA file, folder. The child reads
        // them back by position, so the order here and the indexes there must change together, and
        // no field may contain a newline.
        const std::string job = std::to_string(static_cast<int>(point)) + "\n" + server.Url("") + "\n" +
                                certificate.CaFile() + "\n" + folder.string();
        // Everything the child needs is made before the fork: after it, the child
        // only execs.
        std::vector<std::string> environment{std::string(kChildJob) + "=" + job};
        for (char** entry = environ; *entry; ++entry) {
            // Drops an inherited job entry, so the child finds the one placed at the front of the
            // list and no second one.
            if (std::string_view(*entry).rfind(kChildJob, 0) != 0) environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        // These pointers lead into the strings of environment, which must not grow or change from
        // here on. The closing null pointer is how execve finds the end of the list.
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=InterruptedTakeOverChild.*";
        std::string brief = "--gtest_brief=1";
        char* argv[] = {program.data(), filter.data(), brief.data(), nullptr};
        // Pushes out buffered output now, so it appears ahead of anything the child prints.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        // When exec fails the child leaves with code 6 through _exit, which skips the exit
        // handlers and stream buffers copied from the parent. That is a normal exit, so the
        // caller's check for SIGKILL fails.
        if (pid == 0) {
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(6);
        }
        // Blocks the test thread until the child is dead, which also means that its store file is
        // no longer being written when the next client opens it.
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // Must stay above server, which is constructed from it.
    TestSupport::LoopbackCertificate certificate;
    TestSupport::LoopbackServer server;
    // Atomic because the server answers the child while the test thread is blocked in waitpid, so
    // the handlers write it from another thread.
    std::atomic<bool> moved{false};
    std::filesystem::path folder;
};

TEST_P(InterruptedTakeOverTest, TheNextStartSettlesOnOneLiveAccount) {
    const KillPoint point = GetParam();
    const int status = TakeOverAndDie(point);
    // Only death by SIGKILL counts as an interrupted run. A child that left with 4, 6 or 7, or
    // whose own assertion failed, stops the test here, before its store is judged.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;
    EXPECT_EQ(moved.load(), point != KillPoint::AfterTheCheckSave) << "the run reached the server";
    // Fixed before the next launch, so that launch is measured against the state at the kill: 1001
    // after the check save, 5005 after the other two points.
    const std::string expected = moved ? kTakenOverUserId : kDeviceUserId;

    TestSupport::LogCapture log;
    {
        // The next launch: the title's identity step, the take-over check when
        // one is pending, then the account load.
        ClientRun run(folder, server.Url(""), certificate.CaFile());
        GlobalData& global = GlobalData::Get();
        UserData::createUUID();
        EXPECT_EQ(global.localUserData.uuid(), kDeviceUuid) << "the device keeps its uuid";
        EXPECT_EQ(global.takeOver.IsTakeOver(), point != KillPoint::AfterTheIdentitySave);
        // Pending for the first two kill points, where the check has to settle which account is
        // live. After the identity save there is nothing to settle and the load follows directly.
        if (global.takeOver.IsTakeOver()) {
            std::optional<bool> settled;
            // Run reports that the routine ended, not that it succeeded; the callback's value says
            // that. An optional also shows a callback that was never called.
            ASSERT_TRUE(run.Run(UserData::_CheckUserData([&](bool result) { settled = result; })));
            EXPECT_EQ(settled, true);
        }
        std::optional<bool> loaded;
        ASSERT_TRUE(run.Run(UserData::apiConnectUserData(0, {}, [&](bool result) { loaded = result; }, {})));
        EXPECT_EQ(loaded, true) << "the server accepts the live identity";
        EXPECT_EQ(global.localUserData.user_id(), expected);
        EXPECT_EQ(run.modal->Count(), 0u) << "no dialog on the way";
    }

    // What a third launch would find: one identity, no take-over left.
    App::Settings::Install(TestSupport::BuildSettingsWith({}));
    {
        // The client above is destroyed by now, so these reads come from the file and not from its
        // memory. Its destructor also removed the settings, which is why they are installed again
        // for this block.
        Engine::PreferenceStore store((folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(&store);
        EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), expected);
        EXPECT_EQ(LocalUserData::ReadEncryptedText(LocalUserDataSaveKey::UUID), kDeviceUuid);
        for (auto key : {LocalUserDataSaveKey::TAKEOVER_USER_ID, LocalUserDataSaveKey::TAKEOVER_PRE_USER_ID}) {
            EXPECT_FALSE(PlayerPrefsUtil::HasKey(key)) << key;
        }
        // Unbound while the local store still exists, since Bind holds its address.
        Engine::PlayerPrefs::Bind(nullptr);
    }
    App::Settings::Uninstall();
    // Neither the password nor the uuid may show up in log messages. The capture covers this
    // process, from the next launch to the reads above; the child sends its own log to an empty
    // sink.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("pass-1234"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(kDeviceUuid), std::string::npos) << entry.message;
    }
}

// The child of InterruptedTakeOverTest; skipped in every other run.
TEST(InterruptedTakeOverChild, TakesTheAccountOverUntilKilled) {
    // The variable is set by TakeOverAndDie alone, so an ordinary run of the whole program skips
    // this test.
    const char* job = std::getenv(kChildJob);
    if (!job) GTEST_SKIP() << "runs only as the child process of InterruptedTakeOverTest";
    std::vector<std::string> parts;
    std::string part;
    // The loop has no end condition because the terminating null has to be handled as well: it
    // closes the last field before the break. Three newlines thus give four parts.
    for (const char* c = job;; ++c) {
        if (*c == '\n' || *c == '\0') {
            parts.push_back(part);
            part.clear();
            if (*c == '\0') break;
        } else {
            part.push_back(*c);
        }
    }
    ASSERT_EQ(parts.size(), 4u);
    const auto point = static_cast<KillPoint>(std::stoi(parts[0]));

    Engine::Log::SetSink([](Engine::LogType, std::string_view) {});
    // The constructor wants folder, URL, CA file, while the job lists the folder last, hence 3, 1,
    // 2.
    ClientRun run(parts[3], parts[1], parts[2]);
    LocalUserDataController& local = GlobalData::Get().localUserData;
    // Gives the device its own account, 1001, and saves it before the take-over starts. Without
    // that save, a kill after the check would leave the next launch no identity to return to.
    local.set_user_id(kDeviceUserId);
    local.set_uuid(kDeviceUuid);
    UserData::createUUID();
    local.Save();
    TakeOverController& record = GlobalData::Get().takeOver;
    Quarn::Domain::TakeOver::TakeOver().RequestCheck(
        kTakenOverUserId, "pass-1234",
        [point] {
            // Killed inside the callback, so no later step of the take-over gets to run, not even
            // the rest of the current frame.
            if (point == KillPoint::AfterTheRunAnswer) std::raise(SIGKILL);
        },
        [] { std::_Exit(4); });
    // Runs frames until the chosen state is visible, looking at the saved record or at the dialog
    // count, and the kill follows right after the pump returns.
    const bool reached = run.PumpUntil([&] {
        switch (point) {
        case KillPoint::AfterTheCheckSave:
            return record.IsTakeOver();
        case KillPoint::AfterTheIdentitySave:
            return run.modal->Count() > 0; // the finish message, after the save
        // Never satisfied here, because the callback above does the killing. If it is not called,
        // the pump gives up and the child leaves with 7.
        case KillPoint::AfterTheRunAnswer:
            return false;
        }
        return false;
    });
    // A kill point never reached ends the child otherwise, which fails the test.
    if (!reached) std::_Exit(7);
    std::raise(SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, InterruptedTakeOverTest,
                         ::testing::Values(KillPoint::AfterTheCheckSave, KillPoint::AfterTheRunAnswer,
                                           KillPoint::AfterTheIdentitySave),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             // The returned text becomes the end of the test name, and through it
                             // part of the folder name, so each kill point needs its own, made of
                             // letters, digits or underscores.
                             switch (info.param) {
                             case KillPoint::AfterTheCheckSave:
                                 return "AfterTheCheckSave";
                             case KillPoint::AfterTheRunAnswer:
                                 return "AfterTheRunAnswer";
                             case KillPoint::AfterTheIdentitySave:
                                 return "AfterTheIdentitySave";
                             }
                             return "Unknown";
                         });

} // namespace
