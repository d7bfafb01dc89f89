/*
 * Exercises the headless analytics family, which writes events, crash reports and push topics to
 * files in a folder and lets a test play the part of the push service. The fixture supplies a
 * temporary folder, a manual clock, a thread pool and a log capture, and builds a family over any
 * folder on request. The tests call the clients and then read the resulting files back as JSON, or
 * look at what handlers and the log received. The dependency check is the asynchronous part: it
 * completes on a pool thread, so the fixture has a helper that waits for its answer.
 */
#include "engine/services/AnalyticsFamily.h"

#include "engine/base/Exceptions.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/threading/ThreadPool.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

using Engine::DependencyStatus;
using Engine::HeadlessAnalyticsFamily;
using nlohmann::json;

// Members are destroyed in reverse order, so the pool goes away before the clock and the folder
// that its work may still use.
class AnalyticsFamilyTest : public ::testing::Test {
protected:
    TestSupport::ServicesTempFolder m_folder;
    std::shared_ptr<TestSupport::ManualDeviceClock> m_clock = std::make_shared<TestSupport::ManualDeviceClock>();
    Engine::ThreadPool m_pool{Engine::ThreadPoolOptions{2, 2}};
    TestSupport::LogCapture m_log;

    // The family gets a plain pointer to the fixture's pool and must not outlive the fixture.
    HeadlessAnalyticsFamily Family(std::string folder) {
        return HeadlessAnalyticsFamily({std::move(folder), &m_pool, m_clock});
    }

    // Runs the check and waits on the pool (not the clock) for its completion.
    std::optional<DependencyStatus> Check(HeadlessAnalyticsFamily& family, std::thread::id* completedOn = nullptr) {
        // Minus one means no answer yet. The callback writes the thread id first and the atomic
        // status second, so whoever sees a status of zero or more can also read the id; in the
        // opposite order the two threads would race on it.
        std::atomic<int> status{-1};
        std::thread::id thread;
        family.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            thread = std::this_thread::get_id();
            status = static_cast<int>(s);
        });
        // Bounded, so a check that never completes yields an empty optional, which equals no
        // status, and the test fails instead of hanging.
        for (int i = 0; i < 1000 && status < 0; ++i) m_pool.WaitForProgress(1.0);
        if (status < 0) return std::nullopt;
        if (completedOn) *completedOn = thread;
        return static_cast<DependencyStatus>(status.load());
    }

    std::vector<json> Records(const std::string& file) {
        std::vector<json> records;
        // json::parse throws on a damaged line, so a record mixed up with another one fails the
        // test here.
        for (const auto& line : TestSupport::ReadLines(m_folder.File(file))) records.push_back(json::parse(line));
        return records;
    }
};

TEST_F(AnalyticsFamilyTest, TheCheckCompletesOnAWorkerAndReportsWhetherTheFolderCanBeWritten) {
    auto writable = Family(m_folder.Path() + "/telemetry");
    std::thread::id completedOn;
    EXPECT_EQ(Check(writable, &completedOn), DependencyStatus::Available);
    EXPECT_NE(completedOn, std::this_thread::get_id());
    EXPECT_TRUE(Engine::Files::ListFiles(m_folder.Path() + "/telemetry").empty()); // the probe is gone

    // A plain file stands where a parent folder is needed, so the folder cannot be created
    // whatever rights the user has. Permission bits alone would not stop a test run as root.
    Engine::Files::WriteAllText(m_folder.File("blocked"), "a file where the folder should be");
    auto blocked = Family(m_folder.File("blocked") + "/telemetry");
    EXPECT_EQ(Check(blocked), DependencyStatus::UnavailablePermission);
    EXPECT_STREQ(Engine::DependencyStatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
}

TEST_F(AnalyticsFamilyTest, WithoutADataFolderTheCheckDoesNotStart) {
    Engine::DataPaths::Reset();
    HeadlessAnalyticsFamily family({"", &m_pool, m_clock});
    // The refusal is thrown by the call itself on the calling thread, not reported through the
    // callback.
    EXPECT_THROW(family.CheckAndFixDependenciesAsync([](DependencyStatus) {}), Engine::InvalidOperationException);
}

TEST_F(AnalyticsFamilyTest, EventsAreJsonLinesAndLogLines) {
    auto family = Family(m_folder.Path());
    family.Analytics().LogEvent("tutorial_complete");
    family.Analytics().LogEvent("LoadScene", "SceneName", "Home");
    family.Analytics().LogEvent("level_up", "PlayerLevel_Int", std::int64_t{40});

    const auto records = Records("analytics.jsonl");
    ASSERT_EQ(records.size(), 3u);
    // The manual clock makes the time predictable, so the whole record can be compared, including
    // the empty object written for an event without parameters.
    EXPECT_EQ(records[0],
              (json{{"time", "2026-12-01 09:00:00"}, {"event", "tutorial_complete"}, {"parameters", json::object()}}));
    EXPECT_EQ(records[1]["parameters"], (json{{"SceneName", "Home"}}));
    // The number must stay a number in the file: JSON 40 does not compare equal to the text "40".
    EXPECT_EQ(records[2]["parameters"], (json{{"PlayerLevel_Int", 40}}));
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Log, "Analytics event: LoadScene SceneName = Home"));
}

TEST_F(AnalyticsFamilyTest, CrashReportsFromManyThreadsArriveWholeWithTheirUser) {
    auto family = Family(m_folder.Path());
    family.CrashReports().SetUserId("100234");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&family, t] {
            // Every message is unique because i stays below 100: thread 2 with i = 7 writes "error
            // 207". Four threads of 25 give 100 records and 100 distinct messages, so a lost,
            // repeated or interleaved line shows up.
            for (int i = 0; i < 25; ++i) family.CrashReports().LogException("error " + std::to_string(t * 100 + i));
        });
    }
    for (auto& thread : threads) thread.join();

    const auto records = Records("crashes.jsonl");
    ASSERT_EQ(records.size(), 100u);
    std::set<std::string> messages;
    for (const auto& record : records) {
        EXPECT_EQ(record["userId"], "100234");
        EXPECT_EQ(record["fatal"], false);
        messages.insert(record["message"].get<std::string>());
    }
    EXPECT_EQ(messages.size(), 100u);
}

TEST_F(AnalyticsFamilyTest, PushTopicsOutliveTheClientAndEveryHandlerHearsADelivery) {
    {
        // This family is gone before the next one is built over the same folder, so the topic can
        // only come back from disk. Subscribing to it twice still leaves one entry.
        auto family = Family(m_folder.Path());
        family.PushMessaging().SubscribeAsync("all");
        family.PushMessaging().SubscribeAsync("all");
    }
    auto family = Family(m_folder.Path());
    EXPECT_EQ(family.PushMessaging().Topics(), std::vector<std::string>{"all"});

    std::vector<std::string> heard;
    const auto first = family.PushMessaging().AddMessageReceived(
        [&](const Engine::PushMessage& m) { heard.push_back("1:" + m.from); });
    family.PushMessaging().AddMessageReceived([&](const Engine::PushMessage& m) { heard.push_back("2:" + m.from); });
    family.PushMessaging().AddTokenReceived([&](const std::string& token) { heard.push_back("token:" + token); });
    family.DeliverMessage({"quarn-news", {}});
    // The value returned on registration identifies the handler to remove. Only the second one is
    // left for the next delivery, which is why "again" is heard once.
    family.PushMessaging().RemoveMessageReceived(first);
    family.DeliverMessage({"again", {}});
    family.DeliverToken("t0k3n");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:quarn-news", "2:quarn-news", "2:again", "token:t0k3n"}));

    // Damages the stored list behind a live family that has just reported a topic. The empty
    // answer shows that Topics reads the file at each call, and that unreadable content is logged
    // as an error rather than thrown.
    Engine::Files::WriteAllText(m_folder.File("push-topics.json"), "{not json");
    EXPECT_TRUE(family.PushMessaging().Topics().empty());
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, "is not a list of topics"));
}

TEST_F(AnalyticsFamilyTest, TheInstalledFamilyIsHandedToAnyThread) {
    auto installed =
        std::make_shared<HeadlessAnalyticsFamily>(Engine::HeadlessTelemetryOptions{m_folder.Path(), &m_pool, m_clock});
    Engine::PlatformServices::InstallAnalyticsFamily(installed);
    std::shared_ptr<Engine::IAnalyticsFamily> seen;
    // Joined at once, so the write to the captured pointer is finished before it is compared.
    std::thread([&] { seen = Engine::PlatformServices::AnalyticsFamily(); }).join();
    EXPECT_EQ(seen, installed);
}

} // namespace
