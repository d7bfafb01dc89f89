// Requests on a kept-alive connection that the server has closed: sent once
// more only when the server cannot have acted on them (a GET, or a POST of
// which nothing was written), never otherwise.

#include "KeepAlivePeer.h"
#include "NetTestSupport.h"

#include <string>

namespace NetTest {
namespace {

using Engine::WebRequest;
using Engine::WebRequestError;
using End = KeepAlivePeer::End;

class WebRequestResendTest : public NetTest {
protected:
    // Opens the connection that the request under test will find kept alive.
    void Open(KeepAlivePeer& peer) {
        WebRequest first = Fetch(WebRequest::Get(peer.Url("/first")));
        ASSERT_EQ(first.ResponseCode(), 200) << first.Error();
    }
    static std::vector<int> ConnectionsOf(const KeepAlivePeer& peer) {
        std::vector<int> connections;
        for (const KeepAlivePeer::Request& request : peer.Requests()) {
            connections.push_back(request.connection);
        }
        return connections;
    }
};

TEST_F(WebRequestResendTest, AnIdleConnectionTheServerClosedIsLeftForAFreshOne) {
    // Every connection answers one request and is then closed while idle.
    KeepAlivePeer peer({{1, End::CloseIdle}, {1, End::CloseIdle}, {1, End::CloseIdle}});
    Open(peer);
    ASSERT_TRUE(PumpUntil([&] { return peer.Ended() == 1; }));

    WebRequest get = Fetch(WebRequest::Get(peer.Url("/units")));
    EXPECT_EQ(get.ResponseCode(), 200) << get.Error();
    EXPECT_EQ(get.Text(), "ok");
    ASSERT_TRUE(PumpUntil([&] { return peer.Ended() == 2; }));

    WebRequest post = Fetch(WebRequest::Post(peer.Url("/buy"), {{"item", "7"}}));
    EXPECT_EQ(post.ResponseCode(), 200) << post.Error();

    EXPECT_EQ(peer.CountOf("GET /units "), 1);
    EXPECT_EQ(peer.CountOf("POST /buy "), 1);
    EXPECT_EQ(ConnectionsOf(peer), (std::vector<int>{0, 1, 2})) << "each on a connection of its own";
}

TEST_F(WebRequestResendTest, APostTheServerReadAndLeftUnansweredIsNotSentAgain) {
    KeepAlivePeer peer({{1, End::DropNextRequest}});
    Open(peer);

    WebRequest post = Fetch(WebRequest::Post(peer.Url("/buy"), {{"item", "7"}}));
    EXPECT_TRUE(post.IsNetworkError());
    EXPECT_EQ(post.ErrorKind(), WebRequestError::ConnectionFailed);
    EXPECT_EQ(post.Error(), "Connection failed: the server closed the connection without answering");
    EXPECT_EQ(post.ResponseCode(), 0);
    EXPECT_EQ(peer.CountOf("POST /buy "), 1) << "the server saw the purchase exactly once";
    const std::string seen = peer.Requests().back().text;
    EXPECT_TRUE(seen.ends_with("\r\n\r\nitem=7")) << "it was read whole\n" << seen;
}

TEST_F(WebRequestResendTest, AGetTheServerLeftUnansweredIsSentOnceMoreOnAFreshConnection) {
    KeepAlivePeer peer({{1, End::DropNextRequest}});
    Open(peer);

    WebRequest get = Fetch(WebRequest::Get(peer.Url("/units")));
    EXPECT_EQ(get.ErrorKind(), WebRequestError::None) << get.Error();
    EXPECT_EQ(get.ResponseCode(), 200);
    EXPECT_EQ(get.Text(), "ok");
    EXPECT_EQ(peer.CountOf("GET /units "), 2);
    EXPECT_EQ(ConnectionsOf(peer), (std::vector<int>{0, 0, 1}));
}

TEST_F(WebRequestResendTest, AGetIsSentAgainOnlyOnce) {
    // The fresh connection drops the request as well.
    KeepAlivePeer peer({{1, End::DropNextRequest}, {0, End::DropNextRequest}, {0, End::DropNextRequest}});
    Open(peer);

    WebRequest get = Fetch(WebRequest::Get(peer.Url("/units")));
    EXPECT_EQ(get.ErrorKind(), WebRequestError::ConnectionFailed) << get.Error();
    EXPECT_EQ(peer.CountOf("GET /units "), 2) << "sent, then once more";
}

TEST_F(WebRequestResendTest, APostWhoseWriteFailedOnAResetConnectionIsSentOnce) {
    // The reset idle connection still looks usable to libcurl, so the POST
    // goes out on it, and its write fails: nothing of it reached the server.
    KeepAlivePeer peer({{1, End::ResetIdle}});
    Open(peer);
    ASSERT_TRUE(PumpUntil([&] { return peer.Ended() == 1; }));

    WebRequest post = Fetch(WebRequest::Post(peer.Url("/buy"), {{"item", "7"}}));
    EXPECT_EQ(post.ErrorKind(), WebRequestError::None) << post.Error();
    EXPECT_EQ(post.ResponseCode(), 200);
    EXPECT_EQ(peer.CountOf("POST /buy "), 1);
    EXPECT_EQ(ConnectionsOf(peer), (std::vector<int>{0, 1}));
}

} // namespace
} // namespace NetTest
