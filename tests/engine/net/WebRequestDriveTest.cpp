// How far a frame moves a request: an answer on hand when a frame starts is
// read whole before the frame's code runs, and a request that fails gives back
// what came of its body.

#include "KeepAlivePeer.h"
#include "NetTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <functional>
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
