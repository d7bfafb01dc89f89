/*
 * Answers over plain blocking sockets: one thread accepts connections and gives each a thread of
 * its own, which cuts the received bytes into requests and sends the ready-made answer for each.
 * The constructor has the port open before it starts the accept thread, so Url can be used as soon
 * as the object exists. Destruction ends the accept thread first, so that the lists of clients and
 * threads stop growing, and then wakes and joins the connection threads.
 */
#pragma once
// A small keep-alive HTTP/1.1 server on loopback for the benchmark: every request
// gets the same 200 answer, written in one piece with Nagle's delay off, and the
// connection stays open for the next request. So what is measured is the client,
// not the server's write pattern.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ApiBench {

class BenchPeer {
public:
    explicit BenchPeer(std::string body) {
        m_Answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_Listener, 64);
        // sin_port was left at 0, so bind let the system choose a free port; getsockname reads
        // back which one.
        socklen_t length = sizeof(address);
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Acceptor = std::thread([this] { Accept(); });
    }
    ~BenchPeer() {
        m_Stopping = true;
        ::shutdown(m_Listener, SHUT_RDWR);
        ::close(m_Listener);
        m_Acceptor.join();
        // With the accept thread joined, nothing more is added to either list. Serve does not take
        // m_Mutex, so joining under the lock cannot deadlock.
        std::lock_guard lock(m_Mutex);
        for (const int client : m_Clients) ::shutdown(client, SHUT_RDWR);
        for (std::thread& thread : m_Connections) thread.join();
    }
    BenchPeer(const BenchPeer&) = delete;
    BenchPeer& operator=(const BenchPeer&) = delete;

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + std::string(path);
    }

private:
    void Accept() {
        while (!m_Stopping) {
            const int client = ::accept(m_Listener, nullptr, nullptr);
            if (client < 0) return;
            const int on = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            std::lock_guard lock(m_Mutex);
            m_Clients.push_back(client);
            m_Connections.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client) {
        std::string pending;
        char buffer[8192];
        for (;;) {
            const std::size_t headEnd = pending.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t bodyLength = 0;
                const std::size_t field = pending.find("Content-Length: ");
                // The field must lie before the end of the head, or text in a body could pass for
                // a header. 16 is the length of the name with its colon and space.
                if (field != std::string::npos && field < headEnd) {
                    bodyLength = std::strtoul(pending.c_str() + field + 16, nullptr, 10);
                }
                if (pending.size() >= headEnd + 4 + bodyLength) {
                    // A head ending at 100 with a 20-byte body takes 124 bytes off the front. The
                    // rest may already hold the next request, so the loop looks again before it
                    // receives.
                    pending.erase(0, headEnd + 4 + bodyLength);
                    if (::send(client, m_Answer.data(), m_Answer.size(), MSG_NOSIGNAL) < 0) break;
                    continue;
                }
            }
            const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(client);
    }

    std::string m_Answer;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::thread m_Acceptor;
    std::mutex m_Mutex;
    std::vector<int> m_Clients;
    std::vector<std::thread> m_Connections;
};

} // namespace ApiBench
