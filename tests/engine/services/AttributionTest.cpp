/*
 * Checks the headless attribution client, which appends what it would send to a file and keeps
 * tokens out of the log. The fixture builds a client over a temporary folder and reads its records
 * back for comparison. Events count only between a successful start and disabling, and the
 * tracking answer arrives through the runtime's next tick.
 */
#include "engine/services/Attribution.h"

#include "engine/core/Runtime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Engine::AttributionEvent;
using Engine::HeadlessAttribution;
using nlohmann::json;

class AttributionTest : public ::testing::Test {
protected:
    TestSupport::ServicesTempFolder m_folder;
    TestSupport::LogCapture m_log;
    // Must be declared after the folder, because members are initialised in order and this
    // initialiser reads the folder's path.
    HeadlessAttribution m_client{m_folder.Path(), std::make_shared<TestSupport::ManualDeviceClock>()};

    std::vector<json> Records() {
        std::vector<json> records;
        for (const auto& line : TestSupport::ReadLines(m_folder.File("attribution.jsonl"))) {
            json record = json::parse(line);
            // The time is left out so that records can be compared with fixed lists.
            record.erase("time");
            records.push_back(record);
        }
        return records;
    }
};

TEST_F(AttributionTest, EventsGoOutOnlyWhileStartedAndEnabledAndTheLogNeverNamesATokens) {
    m_client.TrackEvent(AttributionEvent("abc123"));
    EXPECT_FALSE(m_client.IsEnabled());

    m_client.Start({"qwertyuiop12", Engine::AttributionEnvironment::Production});
    EXPECT_TRUE(m_client.IsEnabled());
    m_client.TrackEvent(AttributionEvent("lvl040"));
    AttributionEvent purchase("pur001");
    purchase.SetRevenue(480.0, "JPY");
    m_client.TrackEvent(purchase);
    m_client.SetEnabled(false);
    m_client.TrackEvent(AttributionEvent("late00"));

    // The events sent before the start and after disabling leave no record. The start record names
    // the environment but not the app token.
    EXPECT_EQ(Records(),
              (std::vector<json>{{{"kind", "start"}, {"environment", "production"}},
                                 {{"kind", "event"}, {"token", "lvl040"}},
                                 {{"kind", "event"}, {"token", "pur001"}, {"revenue", 480.0}, {"currency", "JPY"}}}));
    // Matches the two events that were dropped, one at each end.
    EXPECT_EQ(m_log.Count(Engine::LogType::Warning), 2u);
    for (const auto& entry : m_log.Entries()) {
        // The tokens of the dropped events are searched for too, since a warning about a dropped
        // event could easily quote them.
        for (const char* secret : {"qwertyuiop12", "lvl040", "pur001", "abc123", "late00"}) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
    }
}

TEST_F(AttributionTest, AStartWithoutAnAppTokenIsRefused) {
    m_client.Start({"", Engine::AttributionEnvironment::Sandbox});
    EXPECT_FALSE(m_client.IsEnabled());
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, "no app token"));
}

TEST_F(AttributionTest, TheTrackingAuthorisationIsUndeterminedUntilAskedAndAnsweredInTheNextFrame) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    EXPECT_EQ(m_client.GetAuthorizationStatus(), Engine::TrackingAuthorization::NotDetermined);
    // Minus one marks the callback as not yet run. It must still be there right after the request,
    // because the answer is delivered by Tick and not from inside the call.
    int answered = -1;
    m_client.RequestTrackingAuthorization([&](int status) { answered = status; });
    EXPECT_EQ(answered, -1);
    runtime.Tick();
    EXPECT_EQ(answered, Engine::TrackingAuthorization::Authorized);
    EXPECT_EQ(m_client.GetAuthorizationStatus(), Engine::TrackingAuthorization::Authorized);
}

} // namespace
