#include "tests/support/LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace TestSupport {

namespace {

// Header names compare without regard to case. The casts matter because tolower() is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("LoopbackServer: " + what); }

// Chunks small enough that a held body really stops where it was told to.
constexpr std::size_t kChunk = 16 * 1024;

} // namespace

// -- LoopbackRequest ------------------------------------------------------------

bool LoopbackRequest::HasHeader(std::string_view name) const { return HeaderCount(name) > 0; }

// The first match wins when a header is repeated. An absent header and one with an empty value
// both give an empty string; HasHeader() tells them apart.
std::string LoopbackRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) {
            return value;
        }
    }
    return {};
}

std::size_t LoopbackRequest::HeaderCount(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(headers.begin(), headers.end(),
                                                  [&](const auto& header) { return SameName(header.first, name); }));
}

// -- LoopbackCertificate --------------------------------------------------------------

struct LoopbackCertificate::Impl {
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    std::string caFile;

    // Also cleans up after a constructor that threw halfway: both OpenSSL free functions accept
    // null, and the file is removed only once it has a name. The error_code overload keeps a
    // failed removal from throwing out of a destructor.
    ~Impl() {
        X509_free(certificate);
        EVP_PKEY_free(key);
        if (!caFile.empty()) {
            std::error_code ignored;
            std::filesystem::remove(caFile, ignored);
        }
    }
};

LoopbackCertificate::LoopbackCertificate() : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    impl.key = EVP_EC_gen("P-256");
    impl.certificate = X509_new();
    if (!impl.key || !impl.certificate) {
        Fail("cannot make a key and certificate");
    }
    X509* cert = impl.certificate;
    // X.509 versions count from zero, so 2 means version 3, the one that allows the extensions
    // added below.
    X509_set_version(cert, 2);
    std::uint32_t serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    // The mask clears the top bit so that the serial is never negative: 0xFFFFFFFF becomes
    // 0x7FFFFFFF.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(serial & 0x7FFFFFFF));
    // Valid from an hour ago until two days ahead, so a small difference between clocks does not
    // make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 24 * 3600);
    X509_set_pubkey(cert, impl.key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which makes the certificate its own root: a client
    // that loads the CA file can verify the server with it.
    X509_set_issuer_name(cert, name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients check an address in a URL against the IP entries of the alternative name, and Url()
    // uses 127.0.0.1. CA:TRUE lets the same certificate act as the issuer.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension || !X509_add_ext(cert, extension, -1)) {
            Fail("cannot add a certificate extension");
        }
        // X509_add_ext() stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields and extensions, so it has to come after all of them are set.
    if (!X509_sign(cert, impl.key, EVP_sha256())) {
        Fail("cannot sign the certificate");
    }

    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, cert);
    char* pem = nullptr;
    const long length = BIO_get_mem_data(memory, &pem);
    // The pointer leads into the BIO's own buffer, so the text is copied out before the BIO is
    // freed.
    const std::string text(pem, static_cast<std::size_t>(length));
    BIO_free(memory);

    // The process id separates test processes running side by side, the counter separates
    // certificates within one: the second in process 4242 gets a name ending in 4242-1.pem.
    static std::atomic<int> counter{0};
    impl.caFile = (std::filesystem::temp_directory_path() /
                   ("quarn-loopback-ca-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pem"))
                      .string();
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the constructor returns.
    std::ofstream(impl.caFile, std::ios::binary) << text;
}

LoopbackCertificate::~LoopbackCertificate() = default;

const std::string& LoopbackCertificate::CaFile() const { return m_impl->caFile; }

// -- LoopbackServer ----------------------------------------------------------------------

// How long the server waits for a slow peer to send or take bytes.
constexpr time_t kPeerWaitSeconds = 60;

// Two locks with separate duties: `mutex` guards the handlers and recorded requests, `gateMutex`
// guards `held` and `releases`. They are never held together, and neither is held while a handler
// runs.
struct LoopbackServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool secure = false;

    mutable std::mutex mutex;
    std::map<std::string, LoopbackHandler> handlers; // "METHOD path"
    std::vector<LoopbackRequest> requests;

    std::mutex gateMutex;
    std::condition_variable gate;
    bool held = false;
    std::uint64_t releases = 0; // Release() calls so far
    std::atomic<std::size_t> waiting{0};

    std::uint64_t Releases() {
        std::lock_guard lock(gateMutex);
        return releases;
    }

    // Parks a request before its handler runs. The wait looks at the flag, so a request stays
    // parked if Hold() is called again before it wakes.
    void WaitWhileHeld() {
        std::unique_lock lock(gateMutex);
        if (!held) {
            return;
        }
        ++waiting;
        gate.wait(lock, [this] { return !held; });
        --waiting;
    }

    // Waits for a Release() after the one counted in `seen`.
    void WaitForReleaseAfter(std::uint64_t seen) {
        // A count notices what the flag cannot: a Release() that came before the wait began, or
        // one followed by Hold(). With `seen` at 2, a release makes the count 3, and this wait and
        // later ones with the same `seen` pass at once.
        std::unique_lock lock(gateMutex);
        if (releases != seen) {
            return;
        }
        ++waiting;
        gate.wait(lock, [this, seen] { return releases != seen; });
        --waiting;
    }

    void Serve(const httplib::Request& in, httplib::Response& out) {
        LoopbackRequest request{in.method, in.path, in.target, in.body, {}, in.remote_port};
        for (const auto& [key, value] : in.headers) {
            request.headers.emplace_back(key, value);
        }
        LoopbackHandler handler;
        {
            std::lock_guard lock(mutex);
            // Recorded before the gate, so a test can inspect a request that is still being held.
            requests.push_back(request);
            const auto found = handlers.find(in.method + " " + in.path);
            if (found != handlers.end()) {
                // Copied out so that the handler runs without the lock and may itself call
                // Handle() or Requests(). The choice is made before the gate: replacing a handler
                // during a hold does not affect requests already waiting.
                handler = found->second;
            }
        }
        WaitWhileHeld();
        if (!handler) {
            out.status = 404;
            out.set_content("no handler", "text/plain");
            return;
        }
        LoopbackReply reply;
        // A standard exception becomes a 500 answer carrying its text, so the test sees the cause
        // at the client.
        try {
            reply = handler(request);
        } catch (const std::exception& error) {
            reply = LoopbackReply{500, std::string("handler threw: ") + error.what()};
        }
        out.status = reply.status;
        for (const auto& [key, value] : reply.headers) {
            out.set_header(key, value);
        }
        if (!reply.chunked && reply.holdAfter == LoopbackReply::kNoHold) {
            out.set_content(reply.body, reply.contentType);
            return;
        }
        // The library calls the content providers after Serve() has returned, so they must own
        // what they use; the shared pointer lets the copied lambdas share one body.
        auto body = std::make_shared<const std::string>(std::move(reply.body));
        const std::size_t holdAfter = reply.holdAfter;
        // Counted now, so a Release() at any time after the answer began ends the pause.
        const std::uint64_t seen = Releases();
        // Writes the next piece from `offset`, never across the hold point
        // before the gate opens; gives the offset after it, or none when the
        // client went away.
        auto writeFrom = [this, body, holdAfter, seen](std::size_t offset,
                                                       httplib::DataSink& sink) -> std::optional<std::size_t> {
            if (offset >= holdAfter) {
                WaitForReleaseAfter(seen);
            }
            // With a 40000-byte body held after 20000, the pieces end at 16384 and 20000, then
            // after the release at 36384 and 40000. For a non-empty body, a hold point at or past
            // its end is never reached.
            std::size_t end = std::min(body->size(), offset + kChunk);
            if (offset < holdAfter) {
                end = std::min(end, holdAfter);
            }
            if (end > offset && !sink.write(body->data() + offset, end - offset)) {
                return std::nullopt;
            }
            return end;
        };
        if (reply.chunked) {
            out.set_chunked_content_provider(reply.contentType,
                                             [body, writeFrom](std::size_t offset, httplib::DataSink& sink) {
                                                 const std::optional<std::size_t> end = writeFrom(offset, sink);
                                                 if (!end) {
                                                     return false;
                                                 }
                                                 // A chunked reply declares no length, so its end has
                                                 // to be marked explicitly, in the same call that
                                                 // wrote the last piece.
                                                 if (*end >= body->size()) {
                                                     sink.done();
                                                 }
                                                 return true;
                                             });
        } else {
            out.set_content_provider(body->size(), reply.contentType,
                                     [writeFrom](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return writeFrom(offset, sink).has_value();
                                     });
        }
    }

    // Every failure here is thrown before the thread starts, so a failed constructor never leaves
    // a running thread behind.
    void Start(std::unique_ptr<httplib::Server> made, bool isSecure, const LoopbackOptions& options) {
        server = std::move(made);
        secure = isSecure;
        if (!server->is_valid()) {
            Fail("the server could not be set up");
        }
        server->set_keep_alive_timeout(options.keepAliveSeconds);
        // Zero and negative counts become 1; without this, -1 would convert to a huge unsigned
        // number.
        server->set_keep_alive_max_count(static_cast<std::size_t>(std::max(1, options.keepAliveMaxCount)));
        // The library drops a connection whose TLS handshake or request does
        // not arrive within 5 s of its turn. A client on a loaded machine can
        // take longer than that: one frame sets up a dozen TLS connections in
        // turn, each reading the whole root certificate bundle first.
        server->set_read_timeout(kPeerWaitSeconds);
        server->set_write_timeout(kPeerWaitSeconds);
        const auto serve = [this](const httplib::Request& in, httplib::Response& out) { Serve(in, out); };
        server->Get(".*", serve);
        server->Post(".*", serve);
        server->Put(".*", serve);
        server->Delete(".*", serve);
        // The server library listens with a queue of 5 connections: a test that
        // opens a dozen at once on a loaded machine, before the accepting thread
        // runs, would see some of them dropped. The listening socket is noted
        // as it is made (with the library's own options) and listened on again
        // with the system's longest queue.
        int listener = -1;
        server->set_socket_options([&listener](int socket) {
            httplib::default_socket_options(socket);
            listener = socket;
        });
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            Fail("cannot bind a loopback port");
        }
        // The callback above refers to a local variable, so it is replaced before this function
        // returns.
        server->set_socket_options(httplib::default_socket_options);
        if (listener < 0 || ::listen(listener, SOMAXCONN) != 0) {
            Fail("cannot widen the loopback listening queue");
        }
        thread = std::thread([this] { server->listen_after_bind(); });
        // The listening socket already queues connections; wait only until
        // stop() can end the loop.
        while (!server->is_running()) {
            std::this_thread::yield();
        }
    }
};

LoopbackServer::LoopbackServer(LoopbackOptions options) : m_impl(std::make_unique<Impl>()) {
    m_impl->Start(std::make_unique<httplib::Server>(), false, options);
}

LoopbackServer::LoopbackServer(const LoopbackCertificate& certificate, LoopbackOptions options)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->Start(std::make_unique<httplib::SSLServer>(certificate.Get().certificate, certificate.Get().key), true,
                  options);
}

LoopbackServer::~LoopbackServer() {
    // Must come first: a request parked at the gate or in a paused body would keep its worker
    // thread busy, and the join below would not return.
    Release();
    m_impl->server->stop();
    if (m_impl->thread.joinable()) {
        m_impl->thread.join();
    }
}

int LoopbackServer::Port() const { return m_impl->port; }

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
    return std::string(m_impl->secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_impl->port) +
           std::string(pathAndQuery);
}

// The key is method, space, path, as in "GET /items". The query is not part of it, so that handler
// also answers /items?page=2. Registering the same pair again replaces the handler.
void LoopbackServer::Handle(std::string method, std::string path, LoopbackHandler handler) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->handlers[method + " " + path] = std::move(handler);
}

std::vector<LoopbackRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

void LoopbackServer::Hold() {
    std::lock_guard lock(m_impl->gateMutex);
    m_impl->held = true;
}

void LoopbackServer::Release() {
    {
        // Changed under the lock so that a waiter cannot miss the change between its check and its
        // sleep. Everyone is notified because the two kinds of wait share one condition variable.
        std::lock_guard lock(m_impl->gateMutex);
        m_impl->held = false;
        ++m_impl->releases;
    }
    m_impl->gate.notify_all();
}

// Counts both requests parked before their handler and replies paused inside their body.
std::size_t LoopbackServer::HeldCount() const { return m_impl->waiting.load(); }

// -- RawHttpPeer ------------------------------------------------------------------------

namespace {

// A socket bound to a free loopback port; -1 on failure.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system pick a free one; getsockname() then reads back which
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads one request: the head up to the blank line, then Content-Length bytes.
std::string ReadRequest(int fd) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = std::string::npos;
    while (wanted == std::string::npos || data.size() < wanted) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // The peer closed or the read failed: what has arrived so far is returned, even if
        // incomplete.
        if (got <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        // Searches all the data so far, so a blank line split across two reads is still found.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::size_t bodyLength = 0;
            std::string lower = data.substr(0, headEnd);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The leading line break ties the match to the start of a line, so a header merely
            // ending in this name does not count. Its 17 characters are skipped below.
            const std::size_t field = lower.find("\r\ncontent-length:");
            if (field != std::string::npos) {
                bodyLength = std::stoul(lower.substr(field + 17));
            }
            // A head ending at 100 with a 5-byte body gives 100 + 4 + 5 = 109 bytes, the 4 being
            // the blank line's characters.
            wanted = headEnd + 4 + bodyLength;
        }
    }
    return data;
}

} // namespace

struct RawHttpPeer::Impl {
    int listener = -1;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> requests;

    void Run() {
        while (true) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) {
                return; // the listener was shut down
            }
            std::string request = ReadRequest(client);
            {
                // Stored before the answer goes out, so a client that has its answer can rely on
                // Requests() containing the request.
                std::lock_guard lock(mutex);
                requests.push_back(std::move(request));
            }
            static constexpr char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    }
};

RawHttpPeer::RawHttpPeer() : m_impl(std::make_unique<Impl>()) {
    m_impl->listener = BindLoopback(m_impl->port);
    if (m_impl->listener < 0 || ::listen(m_impl->listener, 16) != 0) {
        Fail("cannot listen on a loopback port");
    }
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

RawHttpPeer::~RawHttpPeer() {
    ::shutdown(m_impl->listener, SHUT_RDWR);
    // The shutdown makes the blocked accept() fail, which ends Run(). The descriptor is closed
    // only after the join, so its number cannot be reused while the thread still works with it.
    m_impl->thread.join();
    ::close(m_impl->listener);
}

std::string RawHttpPeer::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + std::string(pathAndQuery);
}

std::vector<std::string> RawHttpPeer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

// -- ClosedPort -------------------------------------------------------------------------

ClosedPort::ClosedPort() {
    // Bound but never listened on: connections are refused, while the open socket keeps the port
    // from being handed to someone else.
    m_socket = BindLoopback(m_port);
    if (m_socket < 0) {
        Fail("cannot reserve a closed port");
    }
}

ClosedPort::~ClosedPort() {
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

} // namespace TestSupport
