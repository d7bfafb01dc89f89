// How far a frame moves a request: an answer on hand when a frame starts is
// read whole before the frame's code runs, and a request that fails gives back
// what came of its body.

#include "KeepAlivePeer.h"
#include "NetTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/detail/Transfer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NetTest {
namespace {

using Engine::WebRequest;
using Engine::WebRequestError;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;

// Sends a request from its Update when asked to, and notes in each Update
// whether the request is done, as the connector's frame update looks at it.
class Sender : public Engine::Component {
public:
    std::function<WebRequest()> make;
    std::optional<WebRequest> request;
    std::vector<bool> doneAtUpdate;

protected:
    void Update() override {
        if (make) {
            request.emplace(make());
            request->Send();
            make = nullptr;
        }
        if (request) doneAtUpdate.push_back(request->IsDone());
    }
};

class WebRequestDriveTest : public NetTest {};

TEST_F(WebRequestDriveTest, AnAnswerOnHandIsDoneBeforeTheFrameCodeRuns) {
    KeepAlivePeer peer({});
    // The first request opens the connection that the measured one reuses.
    ASSERT_EQ(Fetch(WebRequest::Get(peer.Url("/first"))).ResponseCode(), 200);

    auto sender = Engine::GameObject::Create("Sender")->AddComponent<Sender>();
    sender->make = [&] { return WebRequest::Get(peer.Url("/units")); };
    Step(0.0); // sent from Update; it goes out in this frame's poll phase
    ASSERT_EQ(sender->doneAtUpdate, std::vector<bool>{false});

    // The peer answers in one write once it has noted the request; the last
    // wait ends when that answer is in the client's socket (at once when the
    // poll phase that sent the request read it too). No frame runs meanwhile.
    for (int wait = 0; wait < 1200 && peer.Requests().size() < 2; ++wait) {
        WebRequest::WaitForNetwork(0.05);
    }
    ASSERT_EQ(peer.Requests().size(), 2u);
    WebRequest::WaitForNetwork(60.0);
    Step(0.0);
    EXPECT_EQ(sender->doneAtUpdate, (std::vector<bool>{false, true}))
        << "the frame after the answer came sees it done from its start";
    EXPECT_EQ(sender->request->Text(), "ok");
    Engine::Object::Destroy(sender->gameObject());
    Step(0.0);
}

// A loopback peer that takes in what a client writes, as far as the test
// lets it, and never answers.
class SilentPeer {
public:
    SilentPeer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentPeer() {
        if (m_client >= 0) ::close(m_client);
        ::close(m_listener);
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Takes in what has come without waiting; true once what came holds `text`.
    bool Received(const std::string& text) {
        if (m_client < 0) {
            pollfd ready{m_listener, POLLIN, 0};
            if (::poll(&ready, 1, 0) != 1) return false;
            m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK);
            if (m_client < 0) return false;
        }
        char buffer[4096];
        ssize_t got = 0;
        while (m_got.find(text) == std::string::npos && (got = ::recv(m_client, buffer, sizeof buffer, 0)) > 0) {
            m_got.append(buffer, static_cast<std::size_t>(got));
        }
        return m_got.find(text) != std::string::npos;
    }

private:
    int m_listener = -1;
    int m_client = -1;
    int m_port = 0;
    std::string m_got;
};

// Once every request in flight is written whole and waits for its answer, a
// drive ends after its round instead of asking the sockets again; while some
// of a request is still to go, or a socket of libcurl's lies beyond what the
// check of the sockets can see, the drive goes on asking them.
TEST_F(WebRequestDriveTest, ADriveStopsAskingTheSocketsOnlyOnceEveryRequestWaitsForItsAnswer) {
    struct Case {
        const char* name;
        std::size_t bodyBytes;
        // A second request, written whole, goes out after every descriptor
        // below FD_SETSIZE was taken, so its connection's socket lies beyond.
        bool secondBeyondFdSet;
        bool awaitsAnswers;
    };
    const std::vector<Case> cases = {
        {"written whole", 1, false, true},
        {"part of its body still to go", 16 * 1024 * 1024, false, false},
        {"written whole, beside one on a socket beyond FD_SETSIZE", 1, true, false},
    };
    // The last case takes every descriptor below FD_SETSIZE: the soft limit
    // is raised past it where the hard limit lets it.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlim_t wanted = FD_SETSIZE + 64;
    const bool canGoBeyond = limit.rlim_cur >= wanted || limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted;
    if (canGoBeyond && limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    // Closed however the case ends.
    struct Taken {
        std::vector<int> fds;
        ~Taken() {
            for (const int fd : fds) {
                if (fd >= 0) ::close(fd);
            }
        }
    };
    for (const Case& c : cases) {
        if (c.secondBeyondFdSet && !canGoBeyond) {
            GTEST_SKIP() << "the descriptor limit stays below FD_SETSIZE: " << c.name << " is not run";
        }
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(clock);
        std::vector<std::unique_ptr<SilentPeer>> peers;
        std::vector<WebRequest> requests;
        Taken taken;
        const auto send = [&](std::size_t bodyBytes) {
            peers.push_back(std::make_unique<SilentPeer>());
            SilentPeer& peer = *peers.back();
            requests.push_back(WebRequest::Post(peer.Url("/wait"), {{"Page", std::string(bodyBytes, 'p')}}));
            requests.back().Send();
            // The whole request, or its head when the peer is to take in no more.
            const std::string last = bodyBytes == 1 ? "Page=p" : "\r\n\r\n";
            return PumpUntil([&] { return peer.Received(last); });
        };
        ASSERT_TRUE(send(c.bodyBytes)) << c.name;
        if (c.secondBeyondFdSet) {
            const int null = ::open("/dev/null", O_RDONLY);
            taken.fds.push_back(null);
            while (taken.fds.back() >= 0 && taken.fds.back() < FD_SETSIZE) taken.fds.push_back(::dup(null));
            ASSERT_GE(taken.fds.back(), FD_SETSIZE) << c.name;
            ASSERT_TRUE(send(1)) << c.name;
        }
        for (int frame = 0; frame < 4; ++frame) Step(0.0);
        for (const WebRequest& request : requests) EXPECT_FALSE(request.IsDone()) << c.name;
        EXPECT_EQ(Engine::Detail::TransferHub::Instance().AllAwaitAnswers(), c.awaitsAnswers) << c.name;
        requests.clear();
        runtime.reset();
    }
}

// What a request that fails part way through its body leaves: nothing, and no
// memory held for it.
TEST_F(WebRequestDriveTest, AFailedRequestDropsWhatCameOfItsBody) {
    const std::string body(64 * 1024, 'b');
    struct Case {
        const char* name;
        bool chunked;
        std::uint64_t limit;                   // 0: the default
        double timeout;                        // 0: none
        std::function<void(WebRequest&)> fail; // after part of the body came; none: it fails by itself
        WebRequestError error;
    };
    const std::vector<Case> cases = {
        {"beyond its size limit", true, 1000, 0.0, nullptr, WebRequestError::ResponseTooLarge},
        {"aborted", false, 0, 0.0, [](WebRequest& request) { request.Abort(); }, WebRequestError::Aborted},
        {"timed out", false, 0, 5.0, [this](WebRequest&) { Step(5.0); }, WebRequestError::TimedOut},
        {"its runtime ended", false, 0, 0.0, [this](WebRequest&) { runtime.reset(); }, WebRequestError::Aborted},
    };
    for (const Case& c : cases) {
        if (!runtime) runtime = std::make_unique<Engine::Runtime>(clock);
        server.Handle("GET", "/part", [&](const LoopbackRequest&) {
            LoopbackReply reply{200, body};
            reply.chunked = c.chunked;
            if (c.fail) reply.holdAfter = 4096;
            return reply;
        });
        WebRequest request = WebRequest::Get(server.Url("/part"));
        if (c.limit != 0) request.SetMaxResponseBytes(c.limit);
        if (c.timeout != 0.0) request.SetTimeout(c.timeout);
        request.Send();
        if (c.fail) {
            ASSERT_TRUE(PumpUntil([&] { return request.DownloadedBytes() == 4096; })) << c.name;
            c.fail(request);
            server.Release();
        }
        if (runtime) {
            ASSERT_TRUE(Finish(request)) << c.name;
        }

        ASSERT_TRUE(request.IsDone()) << c.name;
        EXPECT_EQ(request.ErrorKind(), c.error) << c.name << ": " << request.Error();
        EXPECT_EQ(request.DownloadedBytes(), 0u) << c.name;
        EXPECT_TRUE(request.Data().empty()) << c.name;
        EXPECT_EQ(request.Data().capacity(), 0u) << c.name << ": its memory was given back";
    }
}

} // namespace
} // namespace NetTest
