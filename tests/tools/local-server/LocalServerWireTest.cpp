// The local server on the wire, through the engine's web requests: what it
// answers to bad input (always an answer, never a crash), the content server's
// lookups, the web pages, its certificates and keys, and its address.

#include "tests/tools/local-server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace LocalServerTests {
namespace {

using Kind = UrlDefine::Kind;

// Works below the connector, so that the tests see the HTTP status and the raw body. A request
// carries an identity only when Identify has added one, which lets a test leave it out or send
// part of it.
class WireTest : public ServerTest {
protected:
    // Sends the request and steps frames until it is done.
    Engine::WebRequest Fetch(Engine::WebRequest request) {
        request.Send();
        PumpUntil([&] { return request.IsDone(); }, "the answer");
        return request;
    }
    void Identify(Engine::WebRequest& request, const Device& device) {
        request.SetRequestHeader("User-id", device.userId);
        request.SetRequestHeader("User-uuid", device.uuid);
        request.SetRequestHeader("User-hash", device.hash);
    }
    // The envelope's code; none when the body is not an envelope.
    static std::optional<int> Code(const Engine::WebRequest& request) {
        // With exceptions turned off, a broken body gives a discarded value. That is not an
        // object, so the function returns none instead of throwing.
        const auto json = nlohmann::json::parse(request.Text(), nullptr, false);
        if (!json.is_object() || !json.contains("Code") || !json["Code"].is_number_integer()) return std::nullopt;
        return json["Code"].get<int>();
    }
    std::string Api(const std::string& path) const { return local->BaseUrl() + "/v1/" + path; }

    // Returns the identity read after the sign-in; the one NewDevice returns still has an empty
    // user id.
    Device SignedInDevice() {
        NewDevice();
        EXPECT_TRUE(SignIn());
        return Current();
    }
};

TEST_F(WireTest, BadInputGetsAnAnswerWithAnEnvelope) {
    const Device device = SignedInDevice();
    struct Case {
        const char* what;
        // A function rather than a finished request, so each one is built just before it is sent.
        // The lambdas refer to device and huge, which must outlive the loop.
        std::function<Engine::WebRequest()> make;
        int status;
        int code;
    };
    // 70 * 1024 gives 71680 characters, enough for the server to refuse the body with 413.
    const std::string huge(70 * 1024, 'x');
    const std::vector<Case> cases = {
        {"an unknown API path", [&] { return Engine::WebRequest::Get(Api("NoSuchThing")); }, 404, 100500},
        {"a path outside the API", [&] { return Engine::WebRequest::Get(local->BaseUrl() + "/etc/passwd"); }, 404,
         100500},
        {"a known path with the wrong method", [&] { return Engine::WebRequest::Post(Api("AppVersion"), {}); }, 405,
         106002},
        {"a missing identity header",
         [&] {
             // Only the uuid is sent, without the user id and hash headers that Identify would
             // add.
             auto request = Engine::WebRequest::Post(Api("Login"), {});
             request.SetRequestHeader("User-uuid", device.uuid);
             return request;
         },
         400, 106002},
        {"a malformed take-over form",
         [&] {
             // The identity is complete and valid, so the refusal has to come from the form, whose
             // user id "12ab" is not a number.
             auto request = Engine::WebRequest::Post(Api("TakeOver/Check"), {{"UserId", "12ab"}, {"Password", "x"}});
             Identify(request, device);
             return request;
         },
         400, 106002},
        {"a take-over form without its fields",
         [&] {
             auto request = Engine::WebRequest::Post(Api("TakeOver/Run"), {});
             Identify(request, device);
             return request;
         },
         400, 106002},
        {"an oversized body",
         [&] {
             auto request = Engine::WebRequest::Post(Api("Login"), {{"Padding", huge}});
             Identify(request, device);
             return request;
         },
         413, 106002},
        {"an unknown bundle",
         [&] {
             return Engine::WebRequest::Get(local->BaseUrl() + "/assetbundle/000001/EncryptedAndroid/no/such/bundle");
         },
         404, 100500},
        {"a bundle name that climbs out of the folder",
         [&] {
             // The slashes are written as %2F because a plain "../" can be folded away before the
             // request leaves the client; this way the climbing name reaches the server.
             return Engine::WebRequest::Get(local->BaseUrl() +
                                            "/assetbundle/000001/EncryptedAndroid/..%2F..%2Faccounts.db");
         },
         404, 100500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Engine::WebRequest answer = Fetch(c.make());
        // A 4xx status is still an answer. This fails only when no answer arrived, for instance
        // because the connection broke off.
        ASSERT_FALSE(answer.IsNetworkError()) << answer.Error();
        EXPECT_EQ(answer.ResponseCode(), c.status);
        EXPECT_EQ(Code(answer), c.code) << answer.Text();
    }
    // And the server still serves.
    auto login = Engine::WebRequest::Post(Api("Login"), {});
    Identify(login, device);
    const Engine::WebRequest after = Fetch(std::move(login));
    EXPECT_EQ(after.ResponseCode(), 200);
    EXPECT_EQ(Code(after), 0);
}

TEST_F(WireTest, TheEnvelopeCarriesTheServerClockTheVersionsAndTheChangedRows) {
    // No sign-in comes first: the request below goes out with an empty user id, and its answer
    // already brings the new account's rows.
    NewDevice();
    auto request = Engine::WebRequest::Get(Api("User"));
    Identify(request, Current());
    const Engine::WebRequest answer = Fetch(std::move(request));
    const auto json = nlohmann::json::parse(answer.Text());
    EXPECT_EQ(json["Code"], 0);
    // The fixture's clock stands at 1798329600 seconds, which is midnight of this day in UTC, so
    // the server writes its time without a local offset.
    EXPECT_EQ(json["ServerTime"], "2026-12-27 00:00:00") << "the injected clock";
    EXPECT_EQ(json["MasterVersionSum"], 58);
    EXPECT_EQ(json["AssetBundleVersion"], 1);
    EXPECT_EQ(json["AdvAssetBundleVersion"], 1);
    const auto& update = json["UserUpdate"];
    // User is an object with one key for each changed table, so its size has to equal the number
    // of names in RefreshNames.
    EXPECT_EQ(update["RefreshNames"].size(), update["User"].size());
    EXPECT_EQ(update["User"]["Tutorial"]["IsTutorial"], 0);
    EXPECT_EQ(update["User"]["Units"].size(), 6u);
    EXPECT_EQ(json["Result"]["User"]["UidHash"], Current().hash);

    const Engine::WebRequest version = Fetch(Engine::WebRequest::Get(Api("AppVersion")));
    const auto versionJson = nlohmann::json::parse(version.Text());
    EXPECT_EQ(versionJson["Result"]["AppVersion"], "1.0.0");
    // Takes effect on the running server: the next request already reports 1.2.0 without a
    // restart.
    local->SetLowestAppVersion("1.2.0");
    const auto raised = nlohmann::json::parse(Fetch(Engine::WebRequest::Get(Api("AppVersion"))).Text());
    EXPECT_EQ(raised["Result"]["AppVersion"], "1.2.0");
    const std::string store = versionJson["Result"]["PlayStoreUrl"];
    // rfind with position 0 looks only at the start, so this means that the store link begins with
    // the server's own address. The next line follows it.
    EXPECT_EQ(store.rfind(local->BaseUrl() + "/", 0), 0u) << store;
    EXPECT_EQ(Fetch(Engine::WebRequest::Get(store)).ResponseCode(), 200);
}

TEST_F(WireTest, TheWebPagesAreOursAndNeedNoIdentity) {
    for (const std::string page :
         {"TermsOfService", "Help", "NoticeList?NoticeCategory=1", "PaymentService", "Trade"}) {
        SCOPED_TRACE(page);
        const Engine::WebRequest answer = Fetch(Engine::WebRequest::Get(Api("Webview/" + page)));
        EXPECT_EQ(answer.ResponseCode(), 200);
        EXPECT_NE(answer.Text().find("local development server"), std::string::npos);
        // The page's support link posts through the web view's bridge a message
        // of the form the client opens.
        const std::string text = answer.Text();
        // Ends with the opening quote, so the JSON starts right behind it. The text is 25
        // characters long: found at 100, it puts the JSON at 125, and a closing "')" at 142 gives
        // 17 characters to parse.
        const std::string call = "QuarnBridge.postMessage('";
        const auto start = text.find(call);
        ASSERT_NE(start, std::string::npos);
        const auto end = text.find("')", start);
        ASSERT_NE(end, std::string::npos);
        const auto message = nlohmann::json::parse(text.substr(start + call.size(), end - start - call.size()));
        EXPECT_EQ(message["action"], "link");
        EXPECT_EQ(message["data"], "https://support.quarn.example/");
    }
}

TEST_F(WireTest, TheServerListensOnLoopbackWithKeysOnlyItsOwnerReads) {
    // Port() gives the port really in use, which the server picked itself, and the address has to
    // name that one.
    EXPECT_EQ(local->BaseUrl(), "https://127.0.0.1:" + std::to_string(local->Port()));
    EXPECT_GT(local->Port(), 0);
    for (const char* key : {"ca-key.pem", "server-key.pem"}) {
        struct stat info {};
        ASSERT_EQ(::stat((ServerData() + "/" + key).c_str(), &info), 0) << key;
        // The mask drops the file type bits that st_mode also holds, leaving read and write for
        // the owner and nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << key;
    }
    struct stat folderInfo {};
    ASSERT_EQ(::stat(ServerData().c_str(), &folderInfo), 0);
    // Looks at the group and other bits only: 0700 gives 0, while 0750 would leave 050 and fail.
    EXPECT_EQ(folderInfo.st_mode & 0077, 0u) << "the data folder is the owner's";
    // Without the server's CA the client does not trust it.
    Engine::WebRequest::SetExtraCaFile(std::string());
    // Comes last because the CA setting is shared by all web requests and later ones in this test
    // would fail too. StartServer sets it again for the next test.
    const Engine::WebRequest untrusted = Fetch(Engine::WebRequest::Get(Api("AppVersion")));
    EXPECT_EQ(untrusted.ErrorKind(), Engine::WebRequestError::TlsFailure);
}

TEST_F(WireTest, AFailureTheTestAsksForAnswersItsCodeThenTheServerAnswersAgain) {
    const Device device = SignedInDevice();
    // Names the API path without its "/v1/" part. The order covers one request only, so of the two
    // identical ones below the first fails and the second succeeds.
    local->FailNext("Home", 100503);
    Become(device);
    EXPECT_EQ(Send(Kind::Home).failedCode, 100503);
    EXPECT_FALSE(Send(Kind::Home).failedCode);
}

TEST_F(WireTest, AHeldAnswerWaitsForItsRelease) {
    // Has to come before the request is sent, or the answer could be out before the server starts
    // holding.
    local->Hold();
    Engine::WebRequest request = Engine::WebRequest::Get(Api("AppVersion"));
    request.Send();
    // A held count of one shows that the request has reached the server, so the unfinished state
    // below is not just a slow connection.
    PumpUntil([&] { return local->HeldCount() == 1; }, "the request to be held");
    // Gives the client one more frame in which an answer sent too early would be noticed.
    Frame();
    EXPECT_FALSE(request.IsDone());
    local->Release();
    PumpUntil([&] { return request.IsDone(); }, "the answer");
    // The held request ends as a normal success, so holding delays the answer without changing it.
    EXPECT_EQ(Code(request), 0);
}

} // namespace
} // namespace LocalServerTests
