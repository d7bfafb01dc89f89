#pragma once
// The feature clients against the configured API server, which is a real HTTPS
// server on loopback: the connector fixture of the request pipeline with the URL
// table pointing at that server, a recording analytics sender, answers read from
// the fixture files, and the form or query fields of what the server received,
// decoded, in order.

#include "tests/src/Api/Client/RecordingAnalytics.h"
#include "tests/src/Api/Connector/ConnectorFixture.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace FeatureClientsB {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The text of a fixture file of this suite.
inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(QUARN_FIXTURES_DIR) + "/FeatureClientsB/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Percent-decoding of a form or query part ("+" is a space in a form).
inline std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// "A=1&B=x" as its fields, in order; the empty text gives none.
inline Fields DecodeFields(const std::string& encoded) {
    Fields fields;
    if (encoded.empty()) return fields;
    std::size_t start = 0;
    while (start <= encoded.size()) {
        const std::size_t end = std::min(encoded.find('&', start), encoded.size());
        const std::string part = encoded.substr(start, end - start);
        const std::size_t equals = part.find('=');
        fields.emplace_back(Decode(part.substr(0, equals)),
                            equals == std::string::npos ? std::string() : Decode(part.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// The query of a request target, decoded.
inline Fields QueryFields(const TestSupport::LoopbackRequest& request) {
    const std::size_t question = request.target.find('?');
    return question == std::string::npos ? Fields{} : DecodeFields(request.target.substr(question + 1));
}

class ClientsTest : public ApiTests::ConnectorTest {
protected:
    void SetUp() override {
        ApiTests::ConnectorTest::SetUp();
        api = &UseSecureApiServer();
        analytics = std::make_shared<RecordingAnalytics>();
        AnalyticsLogsSender::SetSender(analytics);
    }
    void TearDown() override {
        AnalyticsLogsSender::SetSender(nullptr);
        ApiTests::ConnectorTest::TearDown();
    }

    // The API server answers the path (GET and POST) with the body.
    void Reply(const std::string& path, const std::string& body) { Answer(*api, "/v1/" + path, body); }

    // The one request the API server received.
    TestSupport::LoopbackRequest OnlyRequest() {
        const auto requests = api->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? TestSupport::LoopbackRequest{} : requests.front();
    }

    // The fields of a request: the form of a POST, the query of a GET.
    static Fields SentFields(const TestSupport::LoopbackRequest& request) {
        return request.method == "POST" ? DecodeFields(request.body) : QueryFields(request);
    }

    // The identity headers every request carries, with the values of the fixture's
    // account; a POST also says that its body is a form.
    void ExpectIdentityHeaders(const TestSupport::LoopbackRequest& request) {
        EXPECT_EQ(request.Header("User-id"), "1001");
        EXPECT_EQ(request.Header("User-uuid"), "uuid-SECRET-of-the-device");
        EXPECT_EQ(request.Header("User-hash"), "hash-SECRET-of-the-uuid");
        EXPECT_EQ(request.Header("Device-type"), "2");
        EXPECT_EQ(request.Header("App-version"), GlobalData::Get().localUserData.app_version);
        EXPECT_EQ(request.Header("Master-version-sum"), "0");
        EXPECT_EQ(request.Header("Assetbundle-version"), "0");
        EXPECT_EQ(request.Header("nonce").size(), 32u);
        if (request.method == "POST") {
            EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
        }
    }

    TestSupport::LoopbackServer* api = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
};

} // namespace FeatureClientsB
