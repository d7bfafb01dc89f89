#pragma once
// A bare HTTP/1.1 peer on 127.0.0.1 that keeps its connections alive and ends
// each one the way its script says, as a real server ends the kept-alive
// connections it no longer wants: for tests of what a client does with a
// connection the server has closed.
//
//   KeepAlivePeer peer({{.answered = 1, .end = KeepAlivePeer::End::DropNextRequest}});
//   ... the first request on connection 0 is answered, the second is read and left unanswered
//
// Every answer is 200 "ok" with a Content-Length, so the connection stays
// open. Connections are served one at a time, in the order they were
// accepted, each to its end; requests are recorded as they came off the wire.
// Nothing here sleeps: a peer that must see its close taken in by the client
// waits for the state of the client's socket, and the test waits for the peer by stepping
// frames (Ended) or on the peer's report (WaitForClientClose).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace NetTest {

class KeepAlivePeer {
public:
    // What the peer does once it has answered a connection's `answered` requests.
    enum class End : std::uint8_t {
        // Nothing: it answers every request until the client closes the connection.
        Never,
        // Closes the idle connection, and counts it ended once the client's
        // socket has taken the close in, so the client's next look at the
        // connection finds it closed. (The client runs in this same process,
        // so the peer can read the state of the client's socket.)
        CloseIdle,
        // Resets the idle connection, and counts it ended once the client's
        // socket has taken the reset in.
        ResetIdle,
        // Reads the next request completely and closes without answering it.
        DropNextRequest,
    };
    struct Connection {
        int answered = 1;
        End end = End::Never;
    };
    struct Request {
        int connection = 0; // the connection's place in accepting order, from 0
        std::string text;   // request line, header lines and body, as sent
    };

    // script[i] is followed on the i-th connection accepted; connections after
    // the script's end never end.
    explicit KeepAlivePeer(std::vector<Connection> script);
    ~KeepAlivePeer();
    KeepAlivePeer(const KeepAlivePeer&) = delete;
    KeepAlivePeer& operator=(const KeepAlivePeer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;

    // The requests received so far, in arrival order.
    std::vector<Request> Requests() const;
    // How many of the requests so far have a request line starting with `start` ("POST /buy").
    int CountOf(std::string_view start) const;
    // Connections ended by the script so far.
    int Ended() const;
    // Waits until the client has closed connection `connection`: true once the
    // peer read the client's end of it; false after a minute, a guard for a
    // test that would otherwise hang, not a measure.
    bool WaitForClientClose(int connection) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace NetTest
