#include "KeepAlivePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace NetTest {

namespace {

constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";

// The port of a socket's own end (getsockname) or of the other end
// (getpeername); -1 for anything but a connected IPv4 socket.
int PortOf(int fd, int (*name)(int, sockaddr*, socklen_t*)) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (name(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET) {
        return -1;
    }
    return ntohs(address.sin_port);
}

int LocalPort(int fd) { return PortOf(fd, ::getsockname); }
int RemotePort(int fd) { return PortOf(fd, ::getpeername); }

int TcpState(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return -1;
    }
    return info.tcpi_state;
}

// The body length a request head announces; 0 without a Content-Length.
std::size_t AnnouncedLength(std::string_view head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::string_view kField = "\r\ncontent-length:";
    const std::size_t at = lower.find(kField);
    return at == std::string::npos ? 0 : std::stoul(lower.substr(at + kField.size()));
}

// The client's end of a loopback connection: the client runs in this process,
// so its socket is among this process's descriptors. -1 when none matches.
int FindClientSocket(int clientPort, int peerPort) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const int fd = std::stoi(name);
        if (LocalPort(fd) == clientPort && RemotePort(fd) == peerPort) {
            return fd;
        }
    }
    return -1;
}

} // namespace

struct KeepAlivePeer::Impl {
    std::vector<Connection> script;
    int listener = -1;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    int current = -1; // the connection being served, for the destructor to cut short
    std::vector<Request> requests;
    int ended = 0;
    std::set<int> closedByClient;

    bool Stopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Reads the next whole request into `request`, keeping what comes after
    // it in `pending`; false once the client closed its end (or the peer stops).
    static bool ReadRequest(int fd, std::string& pending, std::string& request) {
        char buffer[4096];
        while (true) {
            const std::size_t headEnd = pending.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t total = headEnd + 4 + AnnouncedLength(std::string_view(pending).substr(0, headEnd));
                if (pending.size() >= total) {
                    request = pending.substr(0, total);
                    pending.erase(0, total);
                    return true;
                }
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Spins (yielding) while the condition holds, up to the peer's end.
    template <class Condition>
    void WaitWhile(Condition condition) const {
        while (condition() && !Stopping()) {
            std::this_thread::yield();
        }
    }

    void Record(int connection, std::string text) {
        std::lock_guard lock(mutex);
        requests.push_back({connection, std::move(text)});
    }

    // Closes the connection being served; under the lock, so the destructor
    // never cuts short a descriptor that was closed and given out again.
    void CloseCurrent(int fd) {
        std::lock_guard lock(mutex);
        current = -1;
        ::close(fd);
    }

    // Changes what the tests read, and wakes a test waiting for it.
    template <class Change>
    void Report(Change change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }

    // Serves one connection as its script entry says, and closes it.
    void Serve(int fd, int connection) {
        const Connection plan = connection < static_cast<int>(script.size())
                                    ? script[static_cast<std::size_t>(connection)]
                                    : Connection{.answered = 0, .end = End::Never};
        std::string pending;
        std::string request;
        for (int answered = 0; plan.end == End::Never || answered < plan.answered; ++answered) {
            if (!ReadRequest(fd, pending, request)) {
                CloseCurrent(fd);
                Report([&] { closedByClient.insert(connection); });
                return;
            }
            Record(connection, request);
            (void)::send(fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
        }
        if (plan.end == End::DropNextRequest) {
            if (ReadRequest(fd, pending, request)) {
                Record(connection, request);
            }
            CloseCurrent(fd);
        } else {
            const int client = FindClientSocket(RemotePort(fd), port);
            if (plan.end == End::ResetIdle) {
                const linger reset{1, 0}; // closing with a zero linger time resets
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            CloseCurrent(fd);
            // Taking the close in moves the client's socket on to wait for its
            // own close; taking the reset in ends it.
            if (client >= 0) {
                WaitWhile([client] { return TcpState(client) == TCP_ESTABLISHED; });
            }
        }
        Report([&] { ++ended; });
    }

    void Run() {
        for (int connection = 0;; ++connection) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) {
                return; // the listener was shut down
            }
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    ::close(fd);
                    return;
                }
                current = fd;
            }
            Serve(fd, connection);
        }
    }
};

KeepAlivePeer::KeepAlivePeer(std::vector<Connection> script) : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    impl.script = std::move(script);
    impl.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (impl.listener < 0 || ::bind(impl.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl.listener, 16) != 0 || (impl.port = LocalPort(impl.listener)) <= 0) {
        if (impl.listener >= 0) {
            ::close(impl.listener);
        }
        throw std::runtime_error("KeepAlivePeer: cannot listen on a loopback port");
    }
    impl.thread = std::thread([&impl] { impl.Run(); });
}

KeepAlivePeer::~KeepAlivePeer() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
        if (m_impl->current >= 0) {
            ::shutdown(m_impl->current, SHUT_RDWR);
        }
    }
    ::shutdown(m_impl->listener, SHUT_RDWR);
    m_impl->thread.join();
    ::close(m_impl->listener);
}

std::string KeepAlivePeer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + std::string(path);
}

std::vector<KeepAlivePeer::Request> KeepAlivePeer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

int KeepAlivePeer::CountOf(std::string_view start) const {
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(std::count_if(m_impl->requests.begin(), m_impl->requests.end(),
                                          [&](const Request& request) { return request.text.starts_with(start); }));
}

int KeepAlivePeer::Ended() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->ended;
}

bool KeepAlivePeer::WaitForClientClose(int connection) const {
    std::unique_lock lock(m_impl->mutex);
    return m_impl->changed.wait_for(lock, std::chrono::minutes(1),
                                    [&] { return m_impl->closedByClient.count(connection) > 0; });
}

} // namespace NetTest
