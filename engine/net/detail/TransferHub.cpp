#include "engine/core/Runtime.h"
#include "engine/net/detail/Transfer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/select.h>

namespace Engine::Detail {

namespace {

std::string TimeoutMessage(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "Request timeout: no complete answer within %g s", seconds);
    return text;
}

// The most rounds one drive makes. Each round hands every transfer what its
// sockets hold and sends what they take; a drive goes on only while a socket
// is ready again at once (a connection just made, an answer that came during
// the round), so an answer on a fast connection that is there when the frame
// drives is read whole in that frame, and a stream that never pauses cannot
// hold the frame. While every request is written and waits for its answer, one
// round is all there is to do: an answer that comes after it is read by the
// next drive.
constexpr int kMaxDriveRounds = 8;

// Spare easy handles kept for the next transfers: one serves a game's
// one-at-a-time requests, a few more a burst of downloads.
constexpr std::size_t kMaxSpareHandles = 4;

// Whether the hub is there to be told of a runtime's end: a runtime that
// outlives it (one ended after the statics) finds it gone. Constant-initialized
// and trivially destructible, so it can be read at any time during exit.
bool g_hubAlive = false;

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
    m_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // Set aside once, so that taking a handle back never allocates.
    m_spareHandles.reserve(kMaxSpareHandles);
    g_hubAlive = true;
}

TransferHub::~TransferHub() {
    g_hubAlive = false;
    EndAll();
}

TransferHub::RuntimeLease::~RuntimeLease() {
    if (g_hubAlive) {
        Instance().EndAll();
    }
}

void TransferHub::EndAll() noexcept {
    // Requests that outlive the driver's runtime (held by anything but the
    // runtime's objects, which released theirs when destroyed) end as aborted
    // and never touch it again.
    for (Transfer* transfer : m_active) {
        transfer->Detach();
    }
    m_active.clear();
    for (const SpareHandle& spare : m_spareHandles) {
        curl_easy_cleanup(spare.easy);
    }
    m_spareHandles.clear();
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
    // Every connection was closed with the multi handle.
    m_unlistedSocket = false;
    // Lets go of the poller and the frame-start drive; nothing to undo when
    // their runtime dropped them.
    m_poller = Rx::Disposable();
    m_frameStart = Rx::Disposable();
}

bool TransferHub::Add(Transfer& transfer, CURL* easy) {
    if (!m_curlReady) {
        return false;
    }
    if (!m_multi) {
        m_multi = curl_multi_init();
        if (!m_multi) {
            return false;
        }
        // Should the runtime refuse the poller, the lease's end takes the new
        // multi handle back.
        // The transfers move on at the start of each frame, so the frame's
        // code sees what arrived since the last one, and in the poll phase,
        // which sends what the frame asked for and ends what ran out of time.
        auto lease = std::make_shared<RuntimeLease>();
        m_poller = Runtime::AddPoller([lease] { TransferHub::Instance().Poll(); });
        m_frameStart = Runtime::AddFrameStartHook([lease] { TransferHub::Instance().Drive(); });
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

CURL* TransferHub::TakeHandle(HandleOptions& options, HeaderBlock& headers) noexcept {
    if (m_spareHandles.empty()) {
        options = HandleOptions();
        return curl_easy_init();
    }
    SpareHandle& spare = m_spareHandles.back();
    CURL* const easy = spare.easy;
    options = spare.options;
    headers = std::move(spare.headers);
    m_spareHandles.pop_back();
    return easy;
}

void TransferHub::GiveBack(CURL* easy, const HandleOptions& options, HeaderBlock&& headers) noexcept {
    // Between runtimes nothing is kept: the next runtime starts afresh.
    if (!m_multi || m_spareHandles.size() >= kMaxSpareHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    m_spareHandles.push_back({easy, options, std::move(headers)});
}

bool TransferHub::Wait(double maxSeconds) {
    if (!m_multi || m_active.empty()) {
        return false;
    }
    // A positive wait shorter than a millisecond waits one; libcurl shortens
    // the wait to its own next timer by itself.
    const double milliseconds = std::ceil(maxSeconds * 1000.0);
    const int timeout = milliseconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
    curl_multi_poll(m_multi, nullptr, 0, timeout, nullptr);
    return true;
}

void TransferHub::Drive() {
    for (int round = 0; round < kMaxDriveRounds && !m_active.empty(); ++round) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        EndFinished();
        if (m_active.empty()) {
            return;
        }
        // A request written whole and not yet answered needs the server's
        // turn: no socket of it can be ready again at once, and the answer is
        // read by the next drive (the next frame's start at the latest).
        if (AllAwaitAnswers()) {
            return;
        }
        // A poll of the transfers' sockets that does not wait: nothing ready
        // means they wait on the network, and the frame goes on.
        int ready = 0;
        if (curl_multi_wait(m_multi, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) {
            return;
        }
    }
}

void TransferHub::NoteSocket(curl_socket_t socket) noexcept {
    if (socket < 0 || socket >= FD_SETSIZE) {
        m_unlistedSocket = true;
    }
}

bool TransferHub::AllAwaitAnswers() {
    if (m_unlistedSocket) {
        return false;
    }
    for (const Transfer* transfer : m_active) {
        if (!transfer->AwaitsAnswer()) {
            return false;
        }
    }
    // libcurl names a socket for writing while some of a request is still to
    // go out (a body larger than the socket took at once); it asks nothing of
    // the system for that.
    fd_set reading;
    fd_set writing;
    fd_set other;
    FD_ZERO(&reading);
    FD_ZERO(&writing);
    FD_ZERO(&other);
    int highest = -1;
    if (curl_multi_fdset(m_multi, &reading, &writing, &other, &highest) != CURLM_OK || highest < 0) {
        return false;
    }
    for (int fd = 0; fd <= highest; ++fd) {
        if (FD_ISSET(fd, &writing)) {
            return false;
        }
    }
    return true;
}

void TransferHub::EndFinished() {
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
}

void TransferHub::Poll() {
    if (m_active.empty()) {
        return;
    }
    Drive();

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
