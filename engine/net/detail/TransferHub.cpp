#include "engine/core/Runtime.h"
#include "engine/net/detail/Transfer.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Engine::Detail {

namespace {

std::string TimeoutMessage(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "Request timeout: no complete answer within %g s", seconds);
    return text;
}

} // namespace

TransferHub& TransferHub::Instance() {
    // Built on first use, after main has started, so its end at exit comes
    // before the exit handlers that the TLS library registers while libcurl
    // starts up inside this constructor.
    static TransferHub hub;
    return hub;
}

TransferHub::TransferHub() {
    // Thread-safe in this libcurl; never undone, the libraries stay loaded
    // until the process ends.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return;
    }
    m_multi = curl_multi_init();
}

TransferHub::~TransferHub() {
    // Requests that outlive the driver (held by other statics) are ended as
    // aborted and never touch it again.
    for (Transfer* transfer : m_active) {
        transfer->Detach();
    }
    m_active.clear();
    if (m_multi) {
        curl_multi_cleanup(m_multi);
    }
}

bool TransferHub::Add(Transfer& transfer, CURL* easy) {
    if (!m_multi) {
        return false;
    }
    if (m_pollerToken.expired()) {
        auto token = std::make_shared<char>(0);
        m_pollerToken = token;
        m_poller = Runtime::AddPoller([token] { TransferHub::Instance().Poll(); });
    }
    m_active.reserve(m_active.size() + 1);
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        return false;
    }
    m_active.push_back(&transfer);
    return true;
}

void TransferHub::Remove(Transfer& transfer, CURL* easy) noexcept {
    const auto found = std::find(m_active.begin(), m_active.end(), &transfer);
    if (found == m_active.end()) {
        return;
    }
    m_active.erase(found);
    curl_multi_remove_handle(m_multi, easy);
}

void TransferHub::Poll() {
    if (m_active.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(m_multi, &running);

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message is gone once its handle leaves the multi handle, which
        // Complete does: copy what it holds first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        void* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        if (owner) {
            static_cast<Transfer*>(owner)->Complete(result);
        }
    }

    // Time-outs run on the runtime's clock, after the answers of this frame:
    // an answer that made it in time wins.
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime || m_active.empty()) {
        return;
    }
    const double now = runtime->Clock().Now();
    m_scratch.assign(m_active.begin(), m_active.end());
    for (Transfer* transfer : m_scratch) {
        if (transfer->TimeoutReached(now)) {
            transfer->Fail(WebRequestError::TimedOut, TimeoutMessage(transfer->timeout));
        }
    }
    m_scratch.clear();
}

} // namespace Engine::Detail
