/*
 * Runs the telemetry classes against headless services that write their output as JSON lines into
 * a temporary folder, which the tests then read back. VantorAppInitializer starts a dependency
 * check that a test finishes by hand, so it can act before, during or after the check. Once the
 * family is available, VantorExceptionReporter turns Error and Exception log entries into crash
 * reports, and the senders add the user id. The attribution client is tested apart from this, with
 * its own file.
 */
#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Telemetry/AttributionInitializer.h"
#include "src/App/Telemetry/FaultlogLogsSender.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "src/App/Telemetry/VantorExceptionReporter.h"
#include "src/Data/UserModel/User.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"
#include "tests/support/TestSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Attribution.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Engine::DependencyStatus;
using Engine::LogType;
using nlohmann::json;

class TelemetryTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Settings::Install(TestSupport::BuildSettingsWith({}));
        // The test keeps its own pointer to the installed family, because it decides when and with
        // which status the check ends.
        m_family = std::make_shared<TestSupport::ManualCheckFamily>(
            Engine::HeadlessTelemetryOptions{m_folder.Path(), nullptr, m_clock});
        Engine::PlatformServices::InstallAnalyticsFamily(m_family);
    }
    // The settings are installed for the whole process, so they are taken out again for the tests
    // that follow.
    void TearDown() override { App::Settings::Uninstall(); }

    // Adding the component is what sets the reporter listening, so a test chooses whether this
    // comes before or after the check.
    void WakeReporter() { Engine::GameObject::Create("Telemetry")->AddComponent<VantorExceptionReporter>(); }
    // Reads the file anew at each call; the reports come in the order they were written.
    std::vector<json> CrashReports() {
        std::vector<json> reports;
        for (const auto& line : TestSupport::ReadLines(m_folder.File("crashes.jsonl")))
            reports.push_back(json::parse(line));
        return reports;
    }

    // Members are built from top to bottom and destroyed in reverse: the runtime needs m_frames,
    // and the folder outlasts the family that writes into it.
    TestSupport::ServicesTempFolder m_folder;
    std::shared_ptr<TestSupport::ManualDeviceClock> m_clock = std::make_shared<TestSupport::ManualDeviceClock>();
    std::shared_ptr<TestSupport::ManualCheckFamily> m_family;
    TestSupport::LogCapture m_log;
    Engine::ManualClock m_frames;
    Engine::Runtime m_runtime{m_frames};
};

TEST_F(TelemetryTest, AFailedCheckIsLoggedOnceAndNothingIsSentForTheRun) {
    // The reporter listens before the check fails, so the error that logs the failure also passes
    // it without becoming a report.
    WakeReporter();
    VantorAppInitializer::Initialize();
    EXPECT_TRUE(m_family->CheckStarted());
    m_family->CompleteOnWorker(DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(VantorAppInitializer::IsAvailable());
    EXPECT_EQ(m_log.Count(LogType::Error), 1u);
    EXPECT_TRUE(m_log.Contains(LogType::Error, "Could not resolve all Vantor dependencies: UnavailableMissing"));

    // Tries the user id, a logged error and a scene change in turn; after a failed check none of
    // them may reach a file.
    FaultlogLogsSender::SetUserId("100234");
    Engine::Log::Error("a fault after the failed check");
    AnalyticsLogsSender::ChangeScene("Home");
    EXPECT_TRUE(CrashReports().empty());
    EXPECT_FALSE(Engine::Files::Exists(m_folder.File("analytics.jsonl")));
}

TEST_F(TelemetryTest, ACheckThatCannotStartLeavesTheFamilyUnavailable) {
    // The family throws when the check is started; the initializer catches that and logs its text
    // after its own prefix.
    m_family->refuseToStart = true;
    VantorAppInitializer::Initialize();
    EXPECT_FALSE(VantorAppInitializer::IsAvailable());
    EXPECT_TRUE(m_log.Contains(LogType::Error,
                               "VantorAppInitializer: the dependency check could not start: the check cannot start"));
}

TEST_F(TelemetryTest, ErrorAndExceptionEntriesAreReportedWarningsAndInformationNever) {
    // This id in the user model goes into the memory error message; the userId field of a report
    // is set separately through SetUserId.
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("100234");
    VantorAppInitializer::Initialize();
    m_family->CompleteOnWorker(DependencyStatus::Available);
    EXPECT_TRUE(m_log.Contains(LogType::Log, "Complete Initialize Vantor App"));
    WakeReporter();
    FaultlogLogsSender::SetUserId("100234");

    Engine::Log::Warning("a missing voice file");
    Engine::Log::Info("an information line");
    // Asserts are not reported either: of the five entries written here, two become reports.
    Engine::Log::Assert("an assertion");
    Engine::Log::Error("the master table has no row");
    Engine::Log::Write(LogType::Exception, "java.lang.SecurityException: memory was changed");

    const auto reports = CrashReports();
    ASSERT_EQ(reports.size(), 2u);
    const std::string first = reports[0]["message"];
    // rfind with position 0 matches at the start alone, so this asks whether the message begins
    // with the logged text.
    EXPECT_EQ(first.rfind("the master table has no row\n", 0), 0u) << first;
    EXPECT_GT(first.size(), std::string("the master table has no row\n").size()); // the stack trace
    EXPECT_EQ(first.find("100234"), std::string::npos);
    // An exception entry that names SecurityException is not passed on as written: a fixed message
    // with the model's user id takes its place.
    EXPECT_EQ(reports[1]["message"], "MemoryError Detect uuid = 100234");
    EXPECT_EQ(reports[1]["userId"], "100234");
}

TEST_F(TelemetryTest, AnErrorLoggedOnAWorkerThreadIsReportedThere) {
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("7");
    VantorAppInitializer::Initialize();
    m_family->CompleteOnWorker(DependencyStatus::Available);
    WakeReporter();
    // The thread is joined before the id becomes 8, so the 7 in the report shows that the message
    // was put together while the worker logged, not later on the main thread.
    std::thread([] {
        Engine::Log::Error("a worker's fault");
        Engine::Log::Write(LogType::Exception, "SecurityException on a worker");
    }).join();
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("8"); // the main thread changes the model meanwhile
    const auto reports = CrashReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["message"].get<std::string>().rfind("a worker's fault\n", 0), 0u);
    EXPECT_EQ(reports[1]["message"], "MemoryError Detect uuid = 7");
}

TEST_F(TelemetryTest, AUserIdSetWhileTheCheckRunsIsLostForTheRun) {
    VantorAppInitializer::Initialize();
    // The id is neither kept nor sent later: once the check succeeds, the report still goes out,
    // with an empty userId.
    FaultlogLogsSender::SetUserId("100234");
    m_family->CompleteOnWorker(DependencyStatus::Available);
    FaultlogLogsSender::LogException("a report");
    const auto reports = CrashReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["userId"], "");
}

TEST_F(TelemetryTest, TheAttributionInitializerStartsTheClientOnceInProduction) {
    auto attribution = std::make_shared<Engine::HeadlessAttribution>(m_folder.Path(), m_clock);
    Engine::PlatformServices::InstallAttribution(attribution);
    auto first = Engine::GameObject::Create("Attribution");
    first->AddComponent<AttributionInitializer>();
    auto second = Engine::GameObject::Create("Attribution (copy)");
    second->AddComponent<AttributionInitializer>();
    // After one tick the second object is gone, which its handle shows by testing false, and the
    // first one remains.
    m_runtime.Tick();
    EXPECT_TRUE(attribution->IsEnabled());
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    const auto lines = TestSupport::ReadLines(m_folder.File("attribution.jsonl"));
    // One line in the file means one start, although two components were added.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["environment"], "production");
    EXPECT_EQ(AttributionInitializer::AppToken(), "hr3zbnvv17my"); // the build's setting
    EXPECT_FALSE(m_log.Contains(LogType::Log, "hr3zbnvv17my"));
}

} // namespace
