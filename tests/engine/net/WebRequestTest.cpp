// Requests against a real loopback server: the wire form of GET queries and
// POST forms, headers, status codes, transport failures, time-outs, aborts,
// progress, and waiting in a routine.

#include "KeepAlivePeer.h"
#include "NetTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace NetTest {
namespace {

using Engine::WebFields;
using Engine::WebRequest;
using Engine::WebRequestError;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;

TEST(WebRequestEncodingTest, EscapesEverythingButUnreservedCharacters) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&=?+#/%", "%26%3D%3F%2B%23%2F%25"},
        {"\xE6\x97\xA5", "%E6%97%A5"}, // a CJK character in UTF-8
        {std::string("\0\r\n", 3), "%00%0D%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebRequest::EscapeUrl(c.text), c.escaped) << c.text;
    }
}

TEST(WebRequestEncodingTest, EncodesFieldsInTheirOrder) {
    EXPECT_EQ(WebRequest::EncodeFields({}), "");
    EXPECT_EQ(WebRequest::EncodeFields({{"b", "2"}, {"a", "1"}}), "b=2&a=1");
    EXPECT_EQ(WebRequest::EncodeFields({{"", ""}, {"k", ""}}), "=&k=");
    EXPECT_EQ(WebRequest::EncodeFields({{"a b", "x&y=z"}}), "a%20b=x%26y%3Dz");
}

class WebRequestTest : public NetTest {
protected:
    WebRequestTest() {
        // Answers with the request target as the server saw it.
        server.Handle("GET", "/echo", [](const LoopbackRequest& request) {
            return LoopbackReply{200, request.target};
        });
        server.Handle("GET", "/slow", [](const LoopbackRequest&) { return LoopbackReply{200, "late"}; });
    }
};

TEST_F(WebRequestTest, GetWritesTheQueryAfterTheAddress) {
    struct Case {
        std::string path;
        WebFields query;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"/echo", {{"Page", "2"}, {"ListType", "0"}}, "/echo?Page=2&ListType=0"},
        {"/echo", {}, "/echo"},
        {"/echo?Name=unit", {}, "/echo?Name=unit"},
        {"/echo?Name=unit", {{"q", "a&b"}}, "/echo?Name=unit&q=a%26b"},
        {"/echo", {{"k", "\xE6\x97\xA5 x"}}, "/echo?k=%E6%97%A5%20x"},
    };
    for (const Case& c : cases) {
        WebRequest request = Fetch(WebRequest::Get(server.Url(c.path), c.query));
        EXPECT_EQ(request.Url(), server.Url(c.target));
        EXPECT_EQ(request.GetMethod(), WebRequest::Method::Get);
        EXPECT_EQ(request.ResponseCode(), 200);
        EXPECT_EQ(request.Text(), c.target);
    }
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST_F(WebRequestTest, PostSendsTheFormAndEveryHeaderOnce) {
    TestSupport::RawHttpPeer peer;
    // Long enough that a client asking "Expect: 100-continue" would do so.
    const std::string longName(3000, 'n');

    WebRequest request =
        WebRequest::Post(peer.Url("/form"), {{"user_id", "42"}, {"name", "a b&c=d"}, {"long", longName}});
    request.SetRequestHeader("User-id", "");
    request.SetRequestHeader("Debug-key", "");
    request.SetRequestHeader("nonce", "first");
    // The same headers once more, as a caller that sets them twice does.
    request.SetRequestHeader("user-id", "42");
    request.SetRequestHeader("nonce", "second");
    EXPECT_EQ(request.GetRequestHeader("USER-ID"), "42");
    request = Fetch(std::move(request));

    ASSERT_EQ(request.ResponseCode(), 200) << request.Error();
    EXPECT_EQ(request.Text(), "ok");
    ASSERT_EQ(peer.Requests().size(), 1u);
    const std::string raw = peer.Requests().front();
    const std::string head = raw.substr(0, raw.find("\r\n\r\n") + 2);
    const std::string body = raw.substr(head.size() + 2);
    EXPECT_EQ(head.rfind("POST /form HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_EQ(body, "user_id=42&name=a%20b%26c%3Dd&long=" + longName);
    EXPECT_EQ(CountOf(head, "\r\nContent-Type: application/x-www-form-urlencoded\r\n"), 1u) << head;
    EXPECT_EQ(CountOf(head, "\r\nUser-id: 42\r\n"), 1u) << head;
    EXPECT_EQ(CountOf(head, "\r\nnonce: second\r\n"), 1u) << head;
    EXPECT_EQ(CountOf(head, "\r\nDebug-key:\r\n"), 1u) << "an empty header is still sent\n" << head;
    EXPECT_EQ(CountOf(head, "first"), 0u) << head;
    EXPECT_EQ(CountOf(head, "Expect"), 0u) << head;
}

// Whatever the body's length, a form goes out with its one Content-Type and
// without a "100-continue" round trip, at once after its head; a caller's own
// Content-Type replaces the form's.
TEST_F(WebRequestTest, PostHeadHoldsOneContentTypeAndNoExpectForEveryBodyLength) {
    struct Case {
        std::size_t valueLength;
        std::optional<std::string> contentType; // set by the caller
    };
    const std::vector<Case> cases = {
        {0, std::nullopt},        {1000, std::nullopt},    {1022, std::nullopt},
        {1023, std::nullopt},     {2 << 20, std::nullopt}, // past libcurl's own threshold for asking
        {10, "application/json"}, {5000, "text/x-own"},
    };
    for (const Case& c : cases) {
        TestSupport::RawHttpPeer peer;
        // "v=" and the value: 1022 and 1023 put the body on either side of 1 KiB.
        WebRequest request = WebRequest::Post(peer.Url("/form"), {{"v", std::string(c.valueLength, 'x')}});
        if (c.contentType) request.SetRequestHeader("Content-Type", *c.contentType);
        request = Fetch(std::move(request));

        ASSERT_EQ(request.ResponseCode(), 200) << c.valueLength << ": " << request.Error();
        ASSERT_EQ(peer.Requests().size(), 1u) << c.valueLength;
        const std::string raw = peer.Requests().front();
        const std::string head = raw.substr(0, raw.find("\r\n\r\n") + 2);
        EXPECT_EQ(raw.size() - head.size() - 2, c.valueLength + 2) << c.valueLength;
        EXPECT_EQ(CountOf(head, "Content-Type"), 1u) << head;
        EXPECT_EQ(
            CountOf(head, "\r\nContent-Type: " + c.contentType.value_or("application/x-www-form-urlencoded") + "\r\n"),
            1u)
            << head;
        EXPECT_EQ(CountOf(head, "Expect"), 0u) << head;
    }
}

// Finished transfers hand their libcurl handle on to the next ones: nothing
// of an earlier request (method, body, headers, size limit) may reach a
// later one.
TEST_F(WebRequestTest, ARequestCarriesNothingOfTheOnesBeforeIt) {
    server.Handle("POST", "/form", [](const LoopbackRequest&) { return LoopbackReply{200, "ok"}; });
    server.Handle("GET", "/big", [](const LoopbackRequest&) { return LoopbackReply{200, std::string(4096, 'b')}; });
    for (int round = 0; round < 3; ++round) {
        WebRequest post = WebRequest::Post(server.Url("/form"), {{"secret", "1"}});
        post.SetRequestHeader("X-Only-Once", "yes");
        post.SetRequestHeader("Content-Type", "text/x-own");
        post.SetMaxResponseBytes(16);
        post = Fetch(std::move(post));
        ASSERT_EQ(post.ResponseCode(), 200) << post.Error();

        WebRequest get = Fetch(WebRequest::Get(server.Url("/big")));
        ASSERT_FALSE(get.IsNetworkError()) << get.Error();
        EXPECT_EQ(get.Data().size(), 4096u);
        const LoopbackRequest seen = server.Requests().back();
        EXPECT_EQ(seen.method, "GET");
        EXPECT_EQ(seen.body, "");
        EXPECT_FALSE(seen.HasHeader("X-Only-Once"));
        EXPECT_FALSE(seen.HasHeader("Content-Type"));
        EXPECT_FALSE(seen.HasHeader("Content-Length"));

        // Fewer headers than the request before on the handle, then values
        // under checked names that change from one request to the next.
        WebRequest two = WebRequest::Get(server.Url("/big"));
        two.SetRequestHeader("X-A", "1");
        two.SetRequestHeader("X-B", "2");
        ASSERT_FALSE(Fetch(std::move(two)).IsNetworkError());
        WebRequest one = WebRequest::Get(server.Url("/big"));
        one.SetRequestHeader("X-A", "3");
        ASSERT_FALSE(Fetch(std::move(one)).IsNetworkError());
        EXPECT_EQ(server.Requests().back().Header("X-A"), "3");
        EXPECT_FALSE(server.Requests().back().HasHeader("X-B"));
        const Engine::WebHeaderNames names({"User-id", "nonce"});
        for (const char* nonce : {"n1", "n2"}) {
            WebRequest named = WebRequest::Get(server.Url("/big"));
            named.SetRequestHeaders(names, {"7", nonce});
            ASSERT_FALSE(Fetch(std::move(named)).IsNetworkError());
            const LoopbackRequest back = server.Requests().back();
            EXPECT_EQ(back.Header("nonce"), nonce);
            EXPECT_EQ(back.HeaderCount("nonce"), 1u);
            EXPECT_FALSE(back.HasHeader("X-A"));
        }
    }
}

// A handle sets again only the options of its own that differ from what its
// last transfer left: each request in a run of GETs and POSTs, one after the
// other on the same spare handle, redirects, limits and sends as it asks,
// whatever the one before it was.
TEST_F(WebRequestTest, EachRequestOnAKeptHandleGetsItsOwnOptions) {
    server.Handle("GET", "/moved", [](const LoopbackRequest&) {
        LoopbackReply reply{302, "moved"};
        reply.headers.emplace_back("Location", "/landed");
        return reply;
    });
    server.Handle("POST", "/moved", [](const LoopbackRequest&) {
        LoopbackReply reply{302, "moved"};
        reply.headers.emplace_back("Location", "/landed");
        return reply;
    });
    server.Handle("GET", "/landed", [](const LoopbackRequest&) { return LoopbackReply{200, "landed"}; });
    server.Handle("GET", "/big", [](const LoopbackRequest&) { return LoopbackReply{200, std::string(4096, 'b')}; });
    struct Step {
        bool post;
        const char* path;
        std::uint64_t limit; // 0: the default
        std::int64_t status; // 0: a transport failure
        std::string body;
    };
    const std::string big(4096, 'b');
    const std::vector<Step> steps = {
        {false, "/moved", 0, 200, "landed"}, // a GET follows the redirect
        {true, "/moved", 0, 302, "moved"},   // a POST after it does not
        {true, "/moved", 16, 302, "moved"},  // nor one after a POST, with a limit of its own
        {false, "/big", 0, 200, big},        // a GET after it has the default limit
        {false, "/big", 16, 0, ""},          // and one after it the limit it sets
        {false, "/moved", 0, 200, "landed"}, // the one after that the default again
        {true, "/moved", 0, 302, "moved"},   {false, "/moved", 0, 200, "landed"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        WebRequest request = step.post ? WebRequest::Post(server.Url(step.path), {{"n", std::to_string(i)}})
                                       : WebRequest::Get(server.Url(step.path));
        if (step.limit != 0) request.SetMaxResponseBytes(step.limit);
        request = Fetch(std::move(request));
        if (step.status == 0) {
            EXPECT_EQ(request.ErrorKind(), WebRequestError::ResponseTooLarge) << "step " << i;
            continue;
        }
        ASSERT_FALSE(request.IsNetworkError()) << "step " << i << ": " << request.Error();
        EXPECT_EQ(request.ResponseCode(), step.status) << "step " << i;
        EXPECT_EQ(request.Text(), step.body) << "step " << i;
        const LoopbackRequest seen = server.Requests().back();
        EXPECT_EQ(seen.method, step.post ? "POST" : "GET") << "step " << i;
        EXPECT_EQ(seen.body, step.post ? "n=" + std::to_string(i) : "") << "step " << i;
    }
}

TEST_F(WebRequestTest, PostWithoutFieldsSendsAnEmptyForm) {
    server.Handle("POST", "/form", [](const LoopbackRequest&) { return LoopbackReply{200, "ok"}; });
    WebRequest request = Fetch(WebRequest::Post(server.Url("/form"), {}));

    EXPECT_EQ(request.ResponseCode(), 200);
    const LoopbackRequest seen = server.Requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.Header("Content-Length"), "0");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, StatusCodesComeWithTheirBodies) {
    struct Case {
        int status;
        std::string body;
        std::string error;
    };
    const std::vector<Case> cases = {
        {200, "{\"Code\":0}", ""},
        {404, "missing", "HTTP/1.1 404 Not Found"},
        {500, "{\"Code\":100500}", "HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        server.Handle("GET", "/status", [c](const LoopbackRequest&) { return LoopbackReply{c.status, c.body}; });
        WebRequest request = Fetch(WebRequest::Get(server.Url("/status")));

        EXPECT_EQ(request.ResponseCode(), c.status);
        EXPECT_EQ(request.IsHttpError(), c.status >= 400) << c.status;
        EXPECT_FALSE(request.IsNetworkError());
        EXPECT_EQ(request.ErrorKind(), WebRequestError::None);
        EXPECT_EQ(request.Error(), c.error);
        EXPECT_EQ(request.Text(), c.body);
        EXPECT_EQ(request.DownloadedBytes(), c.body.size());
        EXPECT_EQ(request.DownloadProgress(), 1.0f);
    }
}

TEST_F(WebRequestTest, AClosedPortIsARefusedConnection) {
    TestSupport::ClosedPort closed;
    WebRequest request = Fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(closed.Port()) + "/x"));

    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_FALSE(request.IsHttpError());
    EXPECT_EQ(request.ErrorKind(), WebRequestError::ConnectionRefused);
    EXPECT_EQ(request.Error().rfind("Connection refused", 0), 0u) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_TRUE(request.Data().empty());
}

TEST_F(WebRequestTest, AddressesThatCannotBeFetchedEndAtOnce) {
    const std::vector<std::string> urls = {
        "ftp://127.0.0.1/file",
        "file:///etc/passwd",
        "127.0.0.1/echo",
        "",
        server.Url("/echo?a=b c"),
        server.Url("/echo\r\nX-Injected: 1"),
        "http:/127.0.0.1/echo",
        "https:/127.0.0.1/echo",
        "httpx://127.0.0.1/echo",
        "htt://127.0.0.1/echo",
        "http",
        "https:/",
    };
    for (const std::string& url : urls) {
        WebRequest request = WebRequest::Get(url);
        request.Send();
        EXPECT_TRUE(request.IsDone()) << url;
        EXPECT_EQ(request.ErrorKind(), WebRequestError::InvalidUrl) << url;
        EXPECT_FALSE(request.Error().empty());
    }
    PumpUntil([] { return false; }, 0.0, 10);
    EXPECT_TRUE(server.Requests().empty());

    // The scheme in any case is fetched.
    WebRequest upper = Fetch(WebRequest::Get("HTTP" + server.Url("/echo").substr(4)));
    EXPECT_EQ(upper.ResponseCode(), 200) << upper.Error();
}

TEST_F(WebRequestTest, TheTimeOutCountsOnTheRuntimeClock) {
    server.Hold();
    WebRequest timed = WebRequest::Get(server.Url("/slow"));
    timed.SetTimeout(5.0);
    timed.Send();
    WebRequest patient = WebRequest::Get(server.Url("/slow")); // no time-out
    patient.Send();
    ASSERT_TRUE(PumpUntil([&] { return server.HeldCount() == 2; }));

    for (int second = 1; second < 5; ++second) {
        Step(1.0);
        ASSERT_FALSE(timed.IsDone()) << "after " << second << " s";
    }
    Step(1.0);
    ASSERT_TRUE(timed.IsDone());
    EXPECT_EQ(timed.ErrorKind(), WebRequestError::TimedOut);
    EXPECT_TRUE(timed.IsNetworkError());
    EXPECT_EQ(timed.Error().rfind("Request timeout", 0), 0u) << timed.Error();

    Step(3600.0);
    EXPECT_FALSE(patient.IsDone()) << "a request without a time-out waits";
    server.Release();
    ASSERT_TRUE(Finish(patient));
    EXPECT_EQ(patient.Text(), "late");
}

TEST_F(WebRequestTest, AbortEndsARequestInFlightAndLeavesTheOthersRunning) {
    server.Hold();
    WebRequest aborted = WebRequest::Get(server.Url("/slow"));
    aborted.Send();
    std::optional<WebRequest> dropped = WebRequest::Get(server.Url("/slow"));
    dropped->Send();
    WebRequest kept = WebRequest::Get(server.Url("/slow"));
    kept.Send();
    ASSERT_TRUE(PumpUntil([&] { return server.HeldCount() == 3; }));

    aborted.Abort();
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_EQ(aborted.ErrorKind(), WebRequestError::Aborted);
    EXPECT_EQ(aborted.Error(), "Request aborted");
    dropped.reset(); // destroyed in flight, as an owner that goes away does
    aborted.Abort(); // a second abort changes nothing
    EXPECT_EQ(aborted.ErrorKind(), WebRequestError::Aborted);

    server.Release();
    ASSERT_TRUE(Finish(kept));
    EXPECT_EQ(kept.Text(), "late");
    EXPECT_EQ(Fetch(WebRequest::Get(server.Url("/echo"))).ResponseCode(), 200);
}

TEST_F(WebRequestTest, ProgressFollowsTheReceivedBytes) {
    std::string body(1 << 20, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 7 + i / 256);
    }
    const std::size_t quarter = body.size() / 4;
    server.Handle("GET", "/bundle", [&](const LoopbackRequest&) {
        LoopbackReply reply{200, body};
        reply.contentType = "application/octet-stream";
        reply.holdAfter = quarter;
        return reply;
    });
    WebRequest request = WebRequest::Get(server.Url("/bundle"));
    request.Send();
    EXPECT_EQ(request.DownloadProgress(), 0.0f);

    ASSERT_TRUE(PumpUntil([&] { return request.DownloadedBytes() == quarter; }));
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.DownloadProgress(), 0.25f);

    server.Release();
    float last = 0.25f;
    ASSERT_TRUE(PumpUntil([&] {
        EXPECT_GE(request.DownloadProgress(), last);
        last = request.DownloadProgress();
        return request.IsDone();
    }));
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.DownloadProgress(), 1.0f);
    EXPECT_EQ(request.DownloadedBytes(), body.size());
    EXPECT_EQ(request.Text(), body);
}

// Waits for its request in a routine, as the client's download routines do.
class Fetcher : public Engine::Component {
public:
    std::string url;
    std::optional<WebRequest> request;
    std::optional<std::string> text;

    void Start() override { (void)StartCoroutine(Run()); }

private:
    Engine::Routine Run() {
        request.emplace(WebRequest::Get(url));
        request->Send();
        co_await *request;
        text = request->Text();
    }
};

TEST_F(WebRequestTest, ARoutineWaitsForTheRequestAndItsOwnerMayGoFirst) {
    auto finishing = Engine::GameObject::Create("Finishing")->AddComponent<Fetcher>();
    finishing->url = server.Url("/echo?x=1");
    ASSERT_TRUE(PumpUntil([&] { return finishing->text.has_value(); }));
    EXPECT_EQ(*finishing->text, "/echo?x=1");

    server.Hold();
    auto owner = Engine::GameObject::Create("Leaving");
    owner->AddComponent<Fetcher>()->url = server.Url("/slow");
    ASSERT_TRUE(PumpUntil([&] { return server.HeldCount() == 1; }));
    Engine::Object::Destroy(owner);
    Step(0.0);
    EXPECT_FALSE(owner);
    server.Release();
    EXPECT_EQ(Fetch(WebRequest::Get(server.Url("/echo"))).ResponseCode(), 200);
}

TEST_F(WebRequestTest, ARequestInFlightEndsWithItsRuntime) {
    server.Hold();
    WebRequest orphan = WebRequest::Get(server.Url("/slow"));
    orphan.Send();
    ASSERT_TRUE(PumpUntil([&] { return server.HeldCount() == 1; }));

    runtime.reset();
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_EQ(orphan.ErrorKind(), WebRequestError::Aborted);
    EXPECT_EQ(orphan.Error(), "Request aborted");
    EXPECT_THROW(WebRequest::Get(server.Url("/echo")).Send(), Engine::InvalidOperationException);

    runtime = std::make_unique<Engine::Runtime>(clock);
    server.Release();
    WebRequest fresh = Fetch(WebRequest::Get(server.Url("/echo")));
    EXPECT_EQ(fresh.ResponseCode(), 200) << "the next runtime sends anew";
}

TEST_F(WebRequestTest, TheRuntimeEndClosesTheConnectionsItKeptOpen) {
    KeepAlivePeer peer({{.answered = 1, .end = KeepAlivePeer::End::Never}});
    WebRequest request = Fetch(WebRequest::Get(peer.Url("/units")));
    ASSERT_EQ(request.ResponseCode(), 200) << request.Error();

    runtime.reset();
    EXPECT_TRUE(peer.WaitForClientClose(0)) << "the kept-alive connection was closed";
    EXPECT_EQ(peer.Requests().size(), 1u);
}

TEST_F(WebRequestTest, WaitForNetworkWaitsOnTheTransfersInFlightAndDrivesNone) {
    EXPECT_FALSE(WebRequest::WaitForNetwork(3600.0)) << "nothing in flight: at once";
    EXPECT_THROW(WebRequest::WaitForNetwork(-1.0), Engine::ArgumentOutOfRangeException);

    WebRequest request = WebRequest::Get(server.Url("/echo"));
    request.Send();
    // The transfer is due to start, so the wait ends at once, and it is left
    // for the frames to start.
    EXPECT_TRUE(WebRequest::WaitForNetwork(3600.0));
    EXPECT_TRUE(WebRequest::WaitForNetwork(3600.0));
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(server.Requests().size(), 0u);

    // Waiting on the network between frames, a few frames see the answer in.
    int frames = 0;
    for (; frames < 50 && !request.IsDone(); ++frames) {
        EXPECT_TRUE(WebRequest::WaitForNetwork(60.0));
        Step(0.0);
    }
    ASSERT_TRUE(request.IsDone()) << "after " << frames << " frames";
    EXPECT_EQ(request.Text(), "/echo");
    EXPECT_FALSE(WebRequest::WaitForNetwork(3600.0)) << "done: nothing in flight";
}

// Headers set together are set as one by one: in order, a name set again
// (in any case) takes the last value, and a refused one stops the rest with
// the ones before it set.
TEST_F(WebRequestTest, HeadersSetTogetherAreSetAsOneByOne) {
    WebRequest request = WebRequest::Get(server.Url("/echo"));
    request.SetRequestHeader("User-id", "1");
    request.SetRequestHeaders({{"nonce", "a"}, {"user-ID", "2"}, {"NONCE", "b"}});
    EXPECT_THROW(request.SetRequestHeaders({{"X-Before", "1"}, {"X-Line", "a\r\nX-Injected: 1"}, {"X-After", "1"}}),
                 Engine::ArgumentException);
    EXPECT_EQ(request.GetRequestHeader("X-Before"), "1");
    EXPECT_FALSE(request.GetRequestHeader("X-Line"));
    EXPECT_FALSE(request.GetRequestHeader("X-After"));

    request = Fetch(std::move(request));
    ASSERT_EQ(request.ResponseCode(), 200) << request.Error();
    const LoopbackRequest seen = server.Requests().back();
    EXPECT_EQ(seen.Header("User-id"), "2");
    EXPECT_EQ(seen.Header("nonce"), "b");
    EXPECT_EQ(seen.Header("X-Before"), "1");
    EXPECT_FALSE(seen.HasHeader("X-Injected"));
    EXPECT_FALSE(seen.HasHeader("X-After"));
}

// A header value is read several bytes at a time: a CR, LF or NUL is refused
// at every place of a value, whatever its length, and the bytes around it are
// let through.
TEST(WebRequestHeaderTest, ALineBreakOrNulIsRefusedWhereverItStands) {
    for (std::size_t length = 1; length <= 40; ++length) {
        WebRequest request = WebRequest::Get("http://127.0.0.1/");
        std::string clean(length, 'x');
        // Bytes from 0x0e to 0xfe, none of the three.
        for (std::size_t i = 0; i < length; ++i) clean[i] = static_cast<char>(0x0e + (i * 37) % 0xf1);
        EXPECT_NO_THROW(request.SetRequestHeader("X-Clean", clean)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const char stray : {'\r', '\n', '\0'}) {
                std::string value = clean;
                value[at] = stray;
                EXPECT_THROW(request.SetRequestHeader("X-Stray", value), Engine::ArgumentException)
                    << "length " << length << ", at " << at << ", byte " << static_cast<int>(stray);
            }
        }
    }
}

// A request's first headers set together: a refused one stops the rest with
// the ones before it set, and a name given twice keeps its first place with the
// last value, as when they are set one by one.
TEST(WebRequestHeaderTest, TheFirstHeadersSetTogetherAreSetAsOneByOne) {
    WebRequest refused = WebRequest::Get("http://127.0.0.1/");
    EXPECT_THROW(refused.SetRequestHeaders({{"X-Before", "1"}, {"Bad Name", "2"}, {"X-After", "3"}}),
                 Engine::ArgumentException);
    EXPECT_EQ(refused.GetRequestHeader("X-Before"), "1");
    EXPECT_FALSE(refused.GetRequestHeader("X-After"));

    WebRequest twice = WebRequest::Get("http://127.0.0.1/");
    twice.SetRequestHeaders({{"nonce", "a"}, {"User-id", "1"}, {"NONCE", "b"}});
    EXPECT_EQ(twice.GetRequestHeader("nonce"), "b");
    EXPECT_EQ(twice.GetRequestHeader("user-id"), "1");
    twice.SetRequestHeader("X-Later", "2");
    EXPECT_EQ(twice.GetRequestHeader("X-Later"), "2");
}

// Names checked once and values set under them: a list refuses what one
// header would, and a name given twice in any case; the values go out under
// the first names in order, and on a request with headers of its own they are
// set as one by one (in place of a namesake, a refused one stopping the rest).
TEST_F(WebRequestTest, ValuesSetUnderNamesCheckedOnceAreSetAsOneByOne) {
    for (const std::vector<std::string>& refused :
         std::vector<std::vector<std::string>>{{"X-A", ""}, {"Bad Name"}, {"X:Y"}, {"X-A", "x-a"}}) {
        EXPECT_THROW(Engine::WebHeaderNames{refused}, Engine::ArgumentException) << refused.back();
    }
    const Engine::WebHeaderNames names({"User-id", "Debug-key", "nonce", "Re-create"});

    WebRequest plain = WebRequest::Get(server.Url("/echo"));
    plain.SetRequestHeaders(names, {"7", "", "n1"});
    EXPECT_EQ(plain.GetRequestHeader("USER-ID"), "7");
    EXPECT_EQ(plain.GetRequestHeader("Debug-key"), "");
    EXPECT_EQ(plain.GetRequestHeader("nonce"), "n1");
    EXPECT_FALSE(plain.GetRequestHeader("Re-create")) << "a name without a value is not set";
    plain = Fetch(std::move(plain));
    ASSERT_EQ(plain.ResponseCode(), 200) << plain.Error();
    LoopbackRequest seen = server.Requests().back();
    EXPECT_EQ(seen.Header("User-id"), "7");
    EXPECT_EQ(seen.Header("nonce"), "n1");
    EXPECT_FALSE(seen.HasHeader("Re-create"));

    // A header set afterwards, one by one or together, comes after them or in
    // place of its namesake.
    TestSupport::RawHttpPeer peer;
    WebRequest later = WebRequest::Get(peer.Url("/raw"));
    later.SetRequestHeaders(names, {"7", "", "n1"});
    later.SetRequestHeader("NONCE", "n2");
    later.SetRequestHeaders({{"X-After", "1"}, {"user-id", "8"}});
    later = Fetch(std::move(later));
    ASSERT_EQ(later.ResponseCode(), 200) << later.Error();
    ASSERT_EQ(peer.Requests().size(), 1u);
    const std::string head = peer.Requests().front();
    std::vector<std::size_t> places;
    for (const char* line : {"\r\nUser-id: 8\r\n", "\r\nDebug-key:\r\n", "\r\nnonce: n2\r\n", "\r\nX-After: 1\r\n"}) {
        EXPECT_EQ(CountOf(head, line), 1u) << line << head;
        places.push_back(head.find(line));
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << head;
    EXPECT_EQ(CountOf(head, "n1"), 0u) << head;
    EXPECT_EQ(CountOf(head, ": 7\r\n"), 0u) << head;

    WebRequest mixed = WebRequest::Get(server.Url("/echo"));
    mixed.SetRequestHeader("nonce", "old");
    mixed.SetRequestHeaders(names, {"8", "k", "new"});
    EXPECT_EQ(mixed.GetRequestHeader("nonce"), "new");
    EXPECT_EQ(mixed.GetRequestHeader("debug-key"), "k");
    EXPECT_THROW(mixed.SetRequestHeaders(names, {"9", "a\r\nX-Injected: 1", "late"}), Engine::ArgumentException);
    EXPECT_EQ(mixed.GetRequestHeader("User-id"), "9") << "the one before the refused value is set";
    EXPECT_EQ(mixed.GetRequestHeader("nonce"), "new") << "the one after it is not";

    WebRequest broken = WebRequest::Get(server.Url("/echo"));
    try {
        broken.SetRequestHeaders(names, {"1", std::string("a\0b", 3)});
        ADD_FAILURE() << "a NUL in a value is refused";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()), "The value of header \"Debug-key\" holds a line break or NUL");
    }
    EXPECT_EQ(broken.GetRequestHeader("User-id"), "1");
    EXPECT_FALSE(broken.GetRequestHeader("Debug-key"));
    EXPECT_THROW(broken.SetRequestHeaders(names, {"1", "2", "3", "4", "5"}), Engine::ArgumentException);
    EXPECT_FALSE(broken.GetRequestHeader("nonce")) << "too many values set none";

    // Values moved on leave nothing behind to set twice.
    const std::array<std::string_view, 3> texts{"5", "", "n5"};
    Engine::WebHeaderValues values(names, texts);
    WebRequest first = WebRequest::Get(server.Url("/echo"));
    Engine::WebHeaderValues moved = std::move(values);
    first.SetRequestHeaders(std::move(moved));
    EXPECT_EQ(first.GetRequestHeader("nonce"), "n5");
    WebRequest second = WebRequest::Get(server.Url("/echo"));
    second.SetRequestHeaders(std::move(values)); // NOLINT(bugprone-use-after-move)
    second.SetRequestHeaders(std::move(moved));  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(second.GetRequestHeader("User-id"));
    second = Fetch(std::move(second));
    ASSERT_EQ(second.ResponseCode(), 200) << second.Error();
    EXPECT_FALSE(server.Requests().back().HasHeader("nonce"));
}

TEST_F(WebRequestTest, MisuseIsRefused) {
    WebRequest request = WebRequest::Get(server.Url("/echo"));
    const std::vector<std::pair<std::string, std::string>> badHeaders = {
        {"", "x"},          {"Bad Name", "x"},
        {"X:Y", "x"},       {"X-Line", "a\r\nX-Injected: 1"},
        {"X-Line", "a\nb"}, {"X-Nul", std::string("a\0b", 3)},
    };
    for (const auto& [name, value] : badHeaders) {
        EXPECT_THROW(request.SetRequestHeader(name, value), Engine::ArgumentException) << name;
        EXPECT_THROW(request.SetRequestHeaders({{name, value}}), Engine::ArgumentException) << name;
    }
    EXPECT_FALSE(request.GetRequestHeader("X-Line"));
    EXPECT_THROW(request.SetTimeout(-1.0), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(request.SetMaxResponseBytes(0), Engine::ArgumentOutOfRangeException);

    request = Fetch(std::move(request));
    EXPECT_THROW(request.Send(), Engine::InvalidOperationException);
    EXPECT_THROW(request.SetRequestHeader("X-Late", "1"), Engine::InvalidOperationException);
    EXPECT_THROW(request.SetRequestHeaders({{"X-Late", "1"}}), Engine::InvalidOperationException);

    WebRequest unsent = WebRequest::Get(server.Url("/echo"));
    unsent.Abort();
    EXPECT_TRUE(unsent.IsDone());
    EXPECT_EQ(unsent.ErrorKind(), WebRequestError::Aborted);
    EXPECT_THROW(unsent.Send(), Engine::InvalidOperationException);

    WebRequest moved = std::move(unsent);
    // A moved-from request reads as done and refuses the rest.
    EXPECT_TRUE(unsent.IsDone());
    EXPECT_THROW((void)unsent.ResponseCode(), Engine::InvalidOperationException);
}

} // namespace
} // namespace NetTest
