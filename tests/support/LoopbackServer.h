#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 for tests of code that talks to
// a server: it listens on a free port from construction to destruction and
// answers on its own threads with the handlers the test registers.
//
//   TestSupport::LoopbackServer server;
//   server.Handle("GET", "/echo", [](const TestSupport::LoopbackRequest& request) {
//       return TestSupport::LoopbackReply{200, request.target};
//   });
//   auto request = Engine::WebRequest::Get(server.Url("/echo"));
//
// Every request is recorded (Requests()) before its handler runs. Two waits
// let a test look at a request in flight or at a half-received body without
// timing: after Hold(), requests wait before their handler until Release();
// a reply with `holdAfter` sends that many body bytes and then waits for the
// next Release(). The destructor releases whatever waits and then stops the
// server.
//
// No handler for a method and path answers 404 "no handler".

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport {

// A request as the server parsed it. Headers with an empty value are not
// kept by the parser; RawHttpPeer shows the request exactly as sent.
struct LoopbackRequest {
    std::string method;
    std::string path;   // decoded, without the query
    std::string target; // exactly as sent: the path and the raw query
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int remotePort = 0; // the client's port: equal for requests on one connection

    bool HasHeader(std::string_view name) const;
    // The first value of the header; empty when missing.
    std::string Header(std::string_view name) const;
    std::size_t HeaderCount(std::string_view name) const;
};

struct LoopbackReply {
    static constexpr std::size_t kNoHold = static_cast<std::size_t>(-1);

    LoopbackReply() = default;
    LoopbackReply(int status_, std::string body_) : status(status_), body(std::move(body_)) {}

    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType = "text/plain";
    // Sent in chunks without a Content-Length.
    bool chunked = false;
    // Send this many body bytes, then wait for a Release() (one made after
    // the handler returned), then the rest.
    std::size_t holdAfter = kNoHold;
};

using LoopbackHandler = std::function<LoopbackReply(const LoopbackRequest&)>;

// A self-signed certificate for 127.0.0.1 and localhost with its key, made
// when built; its PEM text is written to a temporary file (CaFile()) for the
// client to trust, and deleted with it.
class LoopbackCertificate {
public:
    LoopbackCertificate();
    ~LoopbackCertificate();
    LoopbackCertificate(const LoopbackCertificate&) = delete;
    LoopbackCertificate& operator=(const LoopbackCertificate&) = delete;

    const std::string& CaFile() const;

    struct Impl;
    const Impl& Get() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

struct LoopbackOptions {
    // How long a connection waits for its next request, the first one
    // included: the server drops a connection whose request has not come
    // within this time, so it must be long enough for a client on a loaded
    // machine to send its request after connecting. The server's end waits
    // for connections that are still open, up to this time: a test ends its
    // client (its runtime, which closes the pooled connections) before the
    // server.
    int keepAliveSeconds = 5;
    // Requests served on one connection before the server closes it.
    int keepAliveMaxCount = 5;
};

class LoopbackServer {
public:
    // Plain HTTP.
    explicit LoopbackServer(LoopbackOptions options = {});
    // HTTPS with the certificate, which must outlive the server.
    explicit LoopbackServer(const LoopbackCertificate& certificate, LoopbackOptions options = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" (or https) followed by `pathAndQuery`.
    std::string Url(std::string_view pathAndQuery) const;

    // Answers `method` (GET, POST, ...) on exactly `path` with the handler;
    // registering a path again replaces its handler. Safe while serving.
    void Handle(std::string method, std::string path, LoopbackHandler handler);

    // Every request received so far, in arrival order.
    std::vector<LoopbackRequest> Requests() const;

    void Hold();
    void Release();
    // Requests and bodies waiting for Release() right now.
    std::size_t HeldCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// A bare HTTP/1.1 peer that keeps each request exactly as it came off the
// wire (request line, header lines and body) and answers 200 "ok", closing
// the connection. For checks that a parser would hide, such as empty headers.
class RawHttpPeer {
public:
    RawHttpPeer();
    ~RawHttpPeer();
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    std::string Url(std::string_view pathAndQuery) const;
    // The raw requests received so far, in arrival order.
    std::vector<std::string> Requests() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// A loopback port on which nothing listens while this lives (the port is
// bound but not listening, so no one else takes it): connecting is refused.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace TestSupport
