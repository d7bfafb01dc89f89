// The rules no caller can turn off: certificate checks, the answer size
// limit and which redirects are followed.

#include "NetTestSupport.h"

#include "engine/base/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace NetTest {
namespace {

using Engine::WebRequest;
using Engine::WebRequestError;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;

// Each test registers its routes on a loopback server, sends through Fetch, which steps frames
// until the request is done, and then checks the outcome on the request it gets back. The extra CA
// file is set through a static call, so it applies beyond a single request or runtime; ~NetTest
// calls SetExtraCaFile again after each test, so one that ends early does not hand its setting to
// the next.
class WebRequestSafetyTest : public NetTest {};

TEST_F(WebRequestSafetyTest, ASelfSignedServerIsTrustedOnlyWithItsCaFile) {
    TestSupport::LoopbackCertificate certificate;
    // The idle connection is kept far longer than a loaded machine takes
    // between two requests; two requests per connection: the server closes it
    // after the second, so its end need not wait for the idle connection.
    TestSupport::LoopbackServer secure(certificate, {.keepAliveSeconds = 30, .keepAliveMaxCount = 2});
    secure.Handle("GET", "/secret", [](const LoopbackRequest&) { return LoopbackReply{200, "secret"}; });
    // Builds a new request on each call, so the CA setting in force at that moment is the one
    // under test.
    const auto fetchSecret = [&] { return Fetch(WebRequest::Get(secure.Url("/secret"))); };

    WebRequest untrusted = fetchSecret();
    EXPECT_EQ(untrusted.ErrorKind(), WebRequestError::TlsFailure) << untrusted.Error();
    EXPECT_TRUE(untrusted.IsNetworkError());
    EXPECT_TRUE(untrusted.Data().empty());

    WebRequest::SetExtraCaFile(certificate.CaFile());
    WebRequest trusted = fetchSecret();
    EXPECT_EQ(trusted.ErrorKind(), WebRequestError::None) << trusted.Error();
    EXPECT_EQ(trusted.Text(), "secret");

    // The open connection was checked with the extra root: a request that
    // does not trust that root must not borrow it.
    WebRequest::SetExtraCaFile("");
    WebRequest distrusting = fetchSecret();
    EXPECT_EQ(distrusting.ErrorKind(), WebRequestError::TlsFailure) << distrusting.Error();

    WebRequest::SetExtraCaFile(certificate.CaFile());
    EXPECT_EQ(fetchSecret().Text(), "secret");
    // Four fetches were made, but the two without the CA file failed in the TLS handshake, before
    // any HTTP request was sent. The two that count also use up the connection's keepAliveMaxCount
    // of 2.
    const auto seen = secure.Requests();
    ASSERT_EQ(seen.size(), 2u) << "only the trusting requests got through";
    // The client's port identifies its TCP connection: a connection opened anew for the last fetch
    // would normally show another port.
    EXPECT_EQ(seen[0].remotePort, seen[1].remotePort) << "the connection was open all along, and reused";
}

TEST_F(WebRequestSafetyTest, ACaFileMustHoldACertificate) {
    const std::string notPem = (std::filesystem::temp_directory_path() / "quarn-net-not-a-certificate.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before SetExtraCaFile reads it.
    std::ofstream(notPem) << "not a certificate";

    EXPECT_THROW(WebRequest::SetExtraCaFile(notPem), Engine::ArgumentException);
    EXPECT_THROW(WebRequest::SetExtraCaFile(notPem + ".missing"), Engine::ArgumentException);
    std::filesystem::remove(notPem);
}

TEST_F(WebRequestSafetyTest, AnAnswerAboveTheLimitEndsTheRequest) {
    // This request is never sent; it only shows the default limit, 536870912 bytes.
    EXPECT_EQ(WebRequest::Get(server.Url("/")).MaxResponseBytes(), 512ull * 1024 * 1024);
    struct Case {
        std::size_t size;
        bool chunked; // without a Content-Length the limit must hold while receiving
        bool tooLarge;
    };
    // Measured against the limit of 1000 set below: 4000 is over it, while exactly 1000 must pass,
    // so the limit itself is still allowed.
    const std::vector<Case> cases = {
        {4000, false, true},
        {4000, true, true},
        {1000, false, false},
        {1000, true, false},
    };
    for (const Case& c : cases) {
        // The case is captured by value because the handler is held by the fixture's server, which
        // outlives `cases`.
        server.Handle("GET", "/big", [c](const LoopbackRequest&) {
            LoopbackReply reply{200, std::string(c.size, 'x')};
            reply.chunked = c.chunked;
            return reply;
        });
        WebRequest request = WebRequest::Get(server.Url("/big"));
        request.SetMaxResponseBytes(1000);
        request = Fetch(std::move(request));

        const std::string name = std::to_string(c.size) + (c.chunked ? " chunked" : "");
        if (c.tooLarge) {
            EXPECT_EQ(request.ErrorKind(), WebRequestError::ResponseTooLarge) << name << ": " << request.Error();
            EXPECT_LE(request.DownloadedBytes(), 1000u) << name;
        } else {
            EXPECT_EQ(request.ErrorKind(), WebRequestError::None) << name << ": " << request.Error();
            EXPECT_EQ(request.DownloadedBytes(), c.size) << name;
        }
    }
}

TEST_F(WebRequestSafetyTest, RedirectsAreFollowedForGetOnlyAndNeverOutOfHttps) {
    TestSupport::LoopbackCertificate certificate;
    TestSupport::LoopbackServer secure(certificate);
    WebRequest::SetExtraCaFile(certificate.CaFile());

    // The inner lambda copies `location`, since the parameter is gone by the time the server calls
    // the handler.
    const auto redirect = [](std::string location) {
        return [location](const LoopbackRequest&) {
            LoopbackReply reply{302, "moved"};
            reply.headers = {{"Location", location}};
            return reply;
        };
    };
    server.Handle("GET", "/target", [](const LoopbackRequest&) { return LoopbackReply{200, "target"}; });
    server.Handle("GET", "/moved", redirect(server.Url("/target")));
    server.Handle("POST", "/moved", redirect(server.Url("/target")));
    // Redirects to itself, so following it never reaches a final answer and the client has to give
    // up.
    server.Handle("GET", "/loop", redirect(server.Url("/loop")));
    secure.Handle("GET", "/target", [](const LoopbackRequest&) { return LoopbackReply{200, "secure target"}; });
    secure.Handle("GET", "/to-plain", redirect(server.Url("/target")));
    secure.Handle("GET", "/to-secure", redirect(secure.Url("/target")));

    WebRequest followed = Fetch(WebRequest::Get(server.Url("/moved")));
    EXPECT_EQ(followed.ResponseCode(), 200);
    EXPECT_EQ(followed.Text(), "target");

    WebRequest post = Fetch(WebRequest::Post(server.Url("/moved"), {{"a", "1"}}));
    EXPECT_EQ(post.ResponseCode(), 302) << "a POST is not turned into a GET elsewhere";
    // The body is the 302's own, not "target", so the caller receives the redirect answer itself.
    EXPECT_EQ(post.Text(), "moved");

    // Both ends are https here; the body differs from the plain server's "target", so it tells
    // which server answered.
    WebRequest upgraded = Fetch(WebRequest::Get(secure.Url("/to-secure")));
    EXPECT_EQ(upgraded.Text(), "secure target");

    // Counted just before the fetch, because the GET, its followed redirect and the POST have
    // already reached this server.
    const std::size_t plainRequests = server.Requests().size();
    WebRequest downgraded = Fetch(WebRequest::Get(secure.Url("/to-plain")));
    EXPECT_EQ(downgraded.ErrorKind(), WebRequestError::RedirectRefused) << downgraded.Error();
    EXPECT_EQ(server.Requests().size(), plainRequests) << "nothing went out in the clear";

    WebRequest loop = Fetch(WebRequest::Get(server.Url("/loop")));
    EXPECT_EQ(loop.ErrorKind(), WebRequestError::RedirectRefused) << loop.Error();

    // The runtime's end closes the kept-alive connections, so the secure
    // server, which waits for open ones, ends at once.
    runtime.reset();
}

} // namespace
} // namespace NetTest
