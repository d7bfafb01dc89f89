#pragma once
// The feature clients against a real loopback HTTPS server configured as the API
// server (one for the whole run), on the connector's test bed (a live runtime with a manual clock, the
// recording dialogs and neighbours), with a recording analytics sender. A test
// answers an endpoint with a fixture body, calls a client, steps frames until the
// queue is idle and then looks at what the server got and what the caller saw.

#include "tests/src/Api/Connector/ConnectorFixture.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ClientsATests {

using ApiTests::EventLog;
using Quarn::Api::FormFields;
using TestSupport::LoopbackRequest;

// Field names and values in the order they travelled.
using FieldList = std::vector<std::pair<std::string, std::string>>;

// One report as the analytics sender got it.
struct Report {
    std::string name;
    std::vector<std::int64_t> values;

    friend bool operator==(const Report&, const Report&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Report& report) {
        out << report.name << "(";
        for (std::size_t i = 0; i < report.values.size(); ++i) out << (i ? ", " : "") << report.values[i];
        return out << ")";
    }
};

class RecordingAnalytics final : public IAnalyticsLogsSender {
public:
    explicit RecordingAnalytics(EventLog& events) : m_Events(events) {}

    void ClearStage(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s, std::int32_t n) override {
        Note("ClearStage", {q, m, c, s, n});
    }
    void FirstClear(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s) override {
        Note("FirstClear", {q, m, c, s});
    }
    void ResetStageChallengeCount(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s,
                                  std::int32_t n) override {
        Note("ResetStageChallengeCount", {q, m, c, s, n});
    }
    void HealStamina(std::int32_t count) override { Note("HealStamina", {count}); }
    void UnitRankUp(std::int32_t unitId, std::int32_t rank) override { Note("UnitRankUp", {unitId, rank}); }
    void UnitRarityUp(std::int32_t unitId, std::int32_t rarity) override { Note("UnitRarityUp", {unitId, rarity}); }
    void NewGetUnit(std::int32_t unitId) override { Note("NewGetUnit", {unitId}); }
    void FavoriteUnit(std::int32_t unitId) override { Note("FavoriteUnit", {unitId}); }
    void Gacha(std::int32_t lineupId, std::int32_t settingId) override { Note("Gacha", {lineupId, settingId}); }
    void ExchangeShop(std::int32_t paymentType, std::int32_t lineupId, std::uint64_t amount) override {
        Note("ExchangeShop", {paymentType, lineupId, static_cast<std::int64_t>(amount)});
    }
    void ComebackUser() override { Note("ComebackUser", {}); }
    void PlayerLevelUp(std::int32_t level) override { Note("PlayerLevelUp", {level}); }
    void LoseStage(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s, std::int32_t lv) override {
        Note("LoseStage", {q, m, c, s, lv});
    }
    void RetireStage(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s, std::int32_t lv) override {
        Note("RetireStage", {q, m, c, s, lv});
    }
    void BoxGacha(std::int32_t eventId, std::int32_t step) override { Note("BoxGacha", {eventId, step}); }
    void ResetShopLineup(std::int32_t payment, std::int32_t count) override {
        Note("ResetShopLineup", {payment, count});
    }
    void CompleteTutorials() override { Note("CompleteTutorials", {}); }
    void ChangeScene(std::string_view) override { Note("ChangeScene", {}); }
    void Purchase(std::string_view, double) override { Note("Purchase", {}); }

    std::vector<Report> reports;

private:
    void Note(std::string name, std::vector<std::int64_t> values) {
        m_Events.push_back("analytics " + name);
        reports.push_back({std::move(name), std::move(values)});
    }
    EventLog& m_Events;
};

// "a%26b=c+d" as a form or query decodes it.
inline std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The name=value pairs of a form body or query, decoded, in order.
inline FieldList DecodeFields(std::string_view text) {
    FieldList fields;
    if (text.empty()) return fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            fields.emplace_back(PercentDecode(pair), "");
        } else {
            fields.emplace_back(PercentDecode(pair.substr(0, equals)), PercentDecode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

// The fields of a request as the server got them: a GET's query, a POST's form.
inline FieldList FieldsOf(const LoopbackRequest& request) {
    if (request.method == "GET") {
        const std::size_t query = request.target.find('?');
        return query == std::string::npos ? FieldList{} : DecodeFields(request.target.substr(query + 1));
    }
    return DecodeFields(request.body);
}

inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(QUARN_FIXTURES_DIR) + "/FeatureClientsA/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "no fixture " << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ClientsTest : public ApiTests::ConnectorTest {
protected:
    // Each test has its own HTTPS server as the API server, and registers the
    // answers it uses.
    void SetUp() override {
        ConnectorTest::SetUp();
        m_ApiServer = std::make_unique<TestSupport::LoopbackServer>(ApiTests::Certificate());
        api = m_ApiServer.get();
        App::Settings::Install(ApiTests::BuildSettingsWith({{"ApiBaseUrl", api->Url("")}}));
        UrlDefine::ClearUrlDic();
        analytics = std::make_shared<RecordingAnalytics>(events);
        AnalyticsLogsSender::SetSender(analytics);
    }
    void TearDown() override {
        if (HasFailure()) {
            // What the connector saw, for the failure's report.
            for (const auto& entry : log.Entries()) std::cout << "log: " << entry.message << "\n";
        }
        api->Release();
        ConnectorTest::TearDown();
    }

    // The endpoint below "/v1/" answers every GET and POST with the body.
    void AnswerApi(const std::string& path, const std::string& body) { Answer(*api, "/v1/" + path, body); }
    // The requests the API server got during this test.
    std::vector<LoopbackRequest> ApiRequests() const { return api->Requests(); }
    void PumpUntilHeldOnApi(std::size_t held = 1) {
        PumpUntil([this, held] { return api->HeldCount() >= held; }, "a held request");
    }
    void PumpUntilApiGot(std::size_t count) {
        PumpUntil([this, count] { return ApiRequests().size() >= count; }, "the API server");
    }

    // The identity headers every request carries (the empty debug key is not
    // kept by the server's parser), and the form type of a POST.
    void ExpectIdentityHeaders(const LoopbackRequest& request) {
        const LocalUserDataController& local = GlobalData::Get().localUserData;
        EXPECT_EQ(request.Header("User-id"), "1001");
        EXPECT_EQ(request.Header("User-uuid"), "uuid-SECRET-of-the-device");
        EXPECT_EQ(request.Header("User-hash"), "hash-SECRET-of-the-uuid");
        EXPECT_EQ(request.Header("Device-type"), "2");
        EXPECT_EQ(request.Header("App-version"), local.app_version);
        EXPECT_EQ(request.Header("Master-version-sum"), "0");
        EXPECT_EQ(request.Header("Assetbundle-version"), "0");
        EXPECT_EQ(request.Header("nonce").size(), 32u);
        if (request.method == "POST") {
            EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
        }
    }

    // The events of the run from the first one named `from` on.
    std::vector<std::string> EventsFrom(std::string_view from) const {
        std::vector<std::string> tail;
        bool found = false;
        for (const std::string& event : events) {
            found = found || event == from;
            if (found) tail.push_back(event);
        }
        return tail;
    }

    // Outlives the runtime, which ConnectorTest::TearDown ends.
    std::unique_ptr<TestSupport::LoopbackServer> m_ApiServer;
    TestSupport::LoopbackServer* api = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
};

} // namespace ClientsATests
