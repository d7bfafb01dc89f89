// How large an answer the connector takes: the API answer limit of the settings,
// a record's own larger limit (the master tables'), and what a refused answer
// does (a transport failure, its body dropped). Also the two settings' forms and
// defaults, and the frames the queue takes between an answer and the next head.

#include "tests/src/Api/Connector/ConnectorFixture.h"

#include "src/Api/Connector/AnswerLimit.h"
#include "src/Api/Connector/ConnectOne.h"

#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ApiTests {
namespace {

using Quarn::Api::ConnectOne;
namespace AnswerLimit = Quarn::Api::AnswerLimit;

constexpr int kNetwork = static_cast<int>(ErrorCode::NETWORK);

// The build's settings file without the two answer limits.
App::Settings SettingsWithoutLimits(const std::map<std::string, std::string>& replaced = {}) {
    std::ifstream in(App::Settings::DefaultPath(QUARN_RESOURCES_DIR));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str());
    json.erase("ApiAnswerMaxBytes");
    json.erase("MasterTableAnswerMaxBytes");
    for (const auto& [name, value] : replaced) json[name] = value;
    return App::Settings::FromText(json.dump(), "test settings");
}

// An answer envelope of exactly `size` bytes (at least the bare envelope's).
std::string EnvelopeOfSize(std::size_t size) {
    const std::string bare = Envelope(0);
    return Envelope(0, std::string(size - bare.size(), 'x'));
}

TEST_F(ConnectorTest, AnswersAreHeldToTheirLimit) {
    struct Case {
        const char* name;
        std::optional<std::string> setting; // ApiAnswerMaxBytes; none: absent
        std::uint64_t recordLimit;          // the record's own; 0: the API limit
        std::size_t size;
        bool chunked; // without a length, the limit holds while the answer arrives
        bool taken;
    };
    const std::vector<Case> cases = {
        {"at the setting's limit", "2000", 0, 2000, false, true},
        {"one byte beyond it", "2000", 0, 2001, false, false},
        {"beyond it without a length", "2000", 0, 5000, true, false},
        {"within a record's larger limit", "2000", 8000, 5000, true, true},
        {"beyond a record's larger limit", "2000", 8000, 8001, false, false},
        {"a record's limit below the setting's", "8000", 2000, 5000, false, false},
        {"well within the default", std::nullopt, 0, 200000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> settings{{"ApiBaseUrl", "https://127.0.0.1:1"}};
        if (c.setting) settings["ApiAnswerMaxBytes"] = *c.setting;
        App::Settings::Install(c.setting ? BuildSettingsWith(settings) : SettingsWithoutLimits(settings));
        server.Handle("GET", "/v1/big", [&](const LoopbackRequest&) {
            LoopbackReply reply{200, EnvelopeOfSize(c.size)};
            reply.chunked = c.chunked;
            return reply;
        });

        Outcome outcome;
        outcome.claims = [](int code) { return code == kNetwork; };
        auto record = std::make_shared<ConnectOne>();
        record->SetConnectType(Quarn::Api::ConnectType::Get);
        record->SetUrl(Url("/v1/big"));
        record->SetParser(JsonResponseBase::Parse);
        record->SetSucceeded(outcome.OnSuccess());
        record->SetFailed(outcome.OnFailed());
        record->SetMaxAnswerBytes(c.recordLimit);
        ASSERT_TRUE(connector->WWW(record));
        PumpUntil([&] { return outcome.succeeded > 0 || !outcome.failed.empty(); }, "the outcome");

        if (c.taken) {
            EXPECT_EQ(outcome.succeeded, 1);
            EXPECT_TRUE(outcome.failed.empty());
        } else {
            EXPECT_EQ(outcome.succeeded, 0);
            ASSERT_EQ(outcome.failed.size(), 1u);
            EXPECT_EQ(outcome.failed[0].first, kNetwork);
            EXPECT_EQ(outcome.failed[0].second.rfind("Answer larger than the limit of ", 0), 0u)
                << outcome.failed[0].second;
            ASSERT_NE(connector->request(), nullptr);
            EXPECT_TRUE(connector->request()->Data().empty()) << "a refused answer is not kept";
            EXPECT_EQ(modal->Count(), 0u) << "claimed: no dialog";
        }
        // A claimed failure keeps the head; the next case starts on an empty queue.
        connector->ClearConnectAll(true);
    }
}

TEST(AnswerLimitSettingsTest, ByteCountsAreDecimalDigitsFromOneTo1TiB) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> count;
    };
    const std::vector<Case> cases = {
        {"16777216", 16777216},
        {"1", 1},
        {"1099511627776", 1099511627776},
        {"1099511627777", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"1e6", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"16MiB", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerLimit::ParseByteCount(c.text), c.count) << '"' << c.text << '"';
    }
}

TEST(AnswerLimitSettingsTest, TheBuildsSettingsAndTheDefaults) {
    TestSupport::LogCapture log;
    App::Settings::Uninstall();
    EXPECT_EQ(AnswerLimit::ApiAnswers(), 16u * 1024 * 1024) << "no settings installed";
    EXPECT_EQ(AnswerLimit::MasterTableAnswers(), 64u * 1024 * 1024);

    App::Settings::Install(BuildSettingsWith({}));
    EXPECT_EQ(AnswerLimit::ApiAnswers(), 16u * 1024 * 1024) << "the build's settings file";
    EXPECT_EQ(AnswerLimit::MasterTableAnswers(), 64u * 1024 * 1024);

    App::Settings::Install(SettingsWithoutLimits());
    EXPECT_EQ(AnswerLimit::ApiAnswers(), AnswerLimit::DefaultApiAnswerBytes) << "absent";
    EXPECT_EQ(AnswerLimit::MasterTableAnswers(), AnswerLimit::DefaultMasterTableAnswerBytes);
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "AnswerMaxBytes"));

    App::Settings::Install(BuildSettingsWith({{"ApiAnswerMaxBytes", "0x7fffffff"}}));
    EXPECT_EQ(AnswerLimit::ApiAnswers(), AnswerLimit::DefaultApiAnswerBytes) << "a typo does not lift the limit";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"ApiAnswerMaxBytes\""));
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "0x7fffffff")) << "the message never shows the value";
    App::Settings::Uninstall();
}

// The limit is read once for each settings installed: settings installed anew
// bring their own value, whatever was read before, and a faulty value is never
// kept, so it is told on every read.
TEST(AnswerLimitSettingsTest, TheLimitFollowsTheSettingsInstalled) {
    TestSupport::LogCapture log;
    App::Settings::Install(BuildSettingsWith({{"ApiAnswerMaxBytes", "2000"}}));
    EXPECT_EQ(AnswerLimit::ApiAnswers(), 2000u);
    EXPECT_EQ(AnswerLimit::ApiAnswers(), 2000u);
    App::Settings::Install(BuildSettingsWith({{"ApiAnswerMaxBytes", "3000"}}));
    EXPECT_EQ(AnswerLimit::ApiAnswers(), 3000u) << "other settings installed";
    App::Settings::Uninstall();
    EXPECT_EQ(AnswerLimit::ApiAnswers(), AnswerLimit::DefaultApiAnswerBytes) << "none installed";
    App::Settings::Install(BuildSettingsWith({{"ApiAnswerMaxBytes", "3000"}}));
    EXPECT_EQ(AnswerLimit::ApiAnswers(), 3000u) << "installed again after none";
    App::Settings::Install(SettingsWithoutLimits());
    EXPECT_EQ(AnswerLimit::ApiAnswers(), AnswerLimit::DefaultApiAnswerBytes) << "absent";

    App::Settings::Install(BuildSettingsWith({{"ApiAnswerMaxBytes", "twelve"}}));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(AnswerLimit::ApiAnswers(), AnswerLimit::DefaultApiAnswerBytes);
    EXPECT_EQ(AnswerLimit::ApiAnswers(), AnswerLimit::DefaultApiAnswerBytes);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u) << "a faulty value is told on every read";
    App::Settings::Uninstall();
}

// A handled answer and the next head's sending are a frame apart, however fast
// the answers come, and the next head goes out in the frame after the answer.
TEST_F(ConnectorTest, TheNextHeadGoesOutTheFrameAfterAnAnswer) {
    Answer("/v1/first", Envelope(0));
    Answer("/v1/second", Envelope(0));
    std::vector<std::int64_t> answeredIn;
    std::size_t requestsAtFirstAnswer = 0;
    for (const char* path : {"/v1/first", "/v1/second"}) {
        connector->WWW(Url(path), std::nullopt, JsonResponseBase::Parse, [&](const ResponsePointer&) {
            answeredIn.push_back(Engine::Time::FrameCount());
            if (answeredIn.size() == 1) requestsAtFirstAnswer = server.Requests().size();
        });
    }
    PumpUntil([&] { return answeredIn.size() == 2; }, "both answers");
    EXPECT_EQ(requestsAtFirstAnswer, 1u) << "the second request waits for the frame after the first answer";
    EXPECT_GE(answeredIn[1] - answeredIn[0], 2);
}

} // namespace
} // namespace ApiTests
