#pragma once
// The state behind one WebRequest and the driver shared by all transfers in
// flight. Internal to engine/net: only its sources include this (and libcurl).

#include "engine/net/WebRequest.h"
#include "engine/rx/Disposable.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Detail {

class Transfer;

// Calls `visit(name, value)` for each of the first `count` header lines of
// `lines`, laid out as libcurl reads them ("Name: value" or "Name;", each
// ended by a NUL). A name is an HTTP token, so the first ':' or ';' ends it.
template <class Visit>
void ForEachHeaderLine(const std::string& lines, std::size_t count, Visit&& visit) {
    const char* at = lines.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line(at);
        const std::size_t nameEnd = line.find_first_of(":;");
        const std::string_view value = line[nameEnd] == ':' ? line.substr(nameEnd + 2) : std::string_view();
        visit(line.substr(0, nameEnd), value);
        at += line.size() + 1;
    }
}

// Writes what follows a header's name in its line, as ForEachHeaderLine reads
// it: ": value", or ";" for an empty value (libcurl drops a header written as
// "Name:"; "Name;" sends it empty), then the NUL. Returns one past the NUL.
inline char* WriteHeaderLineEnd(char* out, std::string_view value) {
    if (value.empty()) {
        *out++ = ';';
    } else {
        *out++ = ':';
        *out++ = ' ';
        std::memcpy(out, value.data(), value.size());
        out += value.size();
    }
    *out++ = '\0';
    return out;
}

// The lines of the headers set one by one, in one buffer, each ended by a
// NUL, and the list that libcurl reads every header line through (those set
// under checked names first, which the transfer keeps), in one block. A spare easy handle
// keeps the block of its last transfer, whose list it still points at, for
// the next one to write its lines into.
struct HeaderBlock {
    std::string lines;
    std::vector<curl_slist> nodes;
};

// The options of its own that a transfer left on an easy handle, which the
// handle keeps with it while it is spare: the next transfer on it sets only
// those that differ from what it needs. A new handle holds libcurl's defaults
// (and no owner); a spare one was set up in full by its last transfer, since
// a handle whose set-up failed is freed, never kept.
struct HandleOptions {
    enum class Form : std::uint8_t { Default, Get, Post };
    // The transfer that the callbacks' data and the error buffer point at;
    // none on a new handle, which lacks the options every transfer shares.
    const Transfer* owner = nullptr;
    // Whether redirects are held to https; unset on a new handle.
    std::int8_t secureRedirects = -1;
    curl_off_t maxFileSize = -1;
    bool extraRoots = false;
    // The header list the handle points at; none on a new handle.
    const curl_slist* headerList = nullptr;
    // The method's options: libcurl's defaults, a GET's or a POST's.
    Form form = Form::Default;
};

class Transfer {
public:
    enum class Phase : std::uint8_t { Created, InFlight, Done };

    Transfer(WebRequest::Method method, std::string url, std::string body);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Sets up the transfer and hands it to the driver; ends at once with
    // InvalidUrl or ConnectionFailed when it cannot start. `now` is the
    // runtime's clock reading, from which the time-out counts.
    void Start(double now, std::shared_ptr<const std::string> caBundle);
    // Ends the transfer with `error`, releases it and drops what came of the
    // body (no-op once done).
    void Fail(WebRequestError error, std::string message);
    // Called by the driver when libcurl has finished the transfer.
    void Complete(CURLcode code);
    // Frees the transfer, which the driver has already let go, and ends it
    // as Aborted; for the driver's own end, with its runtime or at process exit.
    void Detach() noexcept;

    // Moves the headers set under checked names into `headers`, in front, in
    // their order.
    void UnfixHeaders();
    // Calls `visit(name, value)` for every header, in the order they are sent.
    template <class Visit>
    void ForEachHeader(Visit&& visit) const {
        ForEachHeaderLine(fixedLines, fixedCount, visit);
        for (const auto& [name, value] : headers) {
            visit(std::string_view(name), std::string_view(value));
        }
    }

    bool TimeoutReached(double now) const noexcept { return timeout > 0.0 && now - m_startTime >= timeout; }
    // Whether the latest attempt went out on a connection (set up in full)
    // and no byte of its answer has come yet.
    bool AwaitsAnswer() const noexcept { return m_attempts > 0 && !m_attempt.answered; }

    // -- configuration
    WebRequest::Method method;
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Headers a request is given room for by its first one.
    static constexpr std::size_t kUsualHeaderCount = 12;
    // Headers set under names checked once (WebHeaderValues): fixedCount
    // lines, which libcurl reads where they are. Kept only while `headers` is
    // empty: setting a header in any other way moves them into `headers`
    // first.
    std::string fixedLines;
    std::size_t fixedCount = 0;
    double timeout = 0.0;
    std::uint64_t maxResponseBytes = WebRequest::DefaultMaxResponseBytes;

    // -- outcome
    Phase phase = Phase::Created;
    WebRequestError error = WebRequestError::None;
    std::string errorText;
    std::int64_t responseCode = 0;
    std::vector<std::uint8_t> data;
    std::uint64_t expectedBytes = 0; // announced body length; 0 while unknown

private:
    // One sending of the request on a connection. libcurl starts a new
    // attempt for a redirect, and sends again on its own a request that got
    // no answer on a kept-alive connection (the server had closed it), any
    // number of times and whether or not the server may have read it.
    struct Attempt {
        bool reused = false;   // went out on a kept-alive connection
        bool answered = false; // a byte of an answer arrived for it
    };

    static std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* self);
    static int OnAttempt(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);
    // Told of every socket libcurl makes for a connection, before it connects.
    static int OnSocket(void* unused, curl_socket_t socket, curlsocktype purpose);
    // Whether the attempt that failed unanswered may be sent once more.
    bool MaySendAgain() const noexcept;
    // Sets the transfer's options on its handle: those every transfer shares
    // when the handle is new, and of the transfer's own, those that differ
    // from what the handle holds (m_options, which then holds this
    // transfer's). `secure`: the address is an https one.
    CURLcode Configure(bool secure);
    // Lays out the header lines and the list over them; false when there is
    // no memory for them.
    bool BuildHeaderList(bool refuseExpect);
    // Takes the transfer out of the driver and frees it; the outcome stays.
    // `finished`: libcurl has finished the transfer, so its easy handle is
    // idle and may serve the next one.
    void Release(bool finished = false) noexcept;
    void FreeHandles(bool finished = false) noexcept;
    void DropBody() noexcept;

    CURL* m_easy = nullptr;
    HandleOptions m_options; // what m_easy holds of the transfer's own options
    // The lines of the headers set one by one and their list, which also
    // points into fixedLines: libcurl only reads the list while the transfer
    // runs, so the lines are not copied and the list is not built node by
    // node.
    HeaderBlock m_headerBlock;
    std::shared_ptr<const std::string> m_caBundle;
    double m_startTime = 0.0;
    std::string m_statusLine;
    bool m_tooLarge = false;
    bool m_outOfMemory = false;
    int m_attempts = 0;
    Attempt m_attempt;      // the latest one
    long m_connections = 0; // connections made for the transfer up to the latest attempt
    bool m_written = false; // a byte of the request reached a connection before the latest attempt
    bool m_sentAgain = false;
    bool m_sendAgainRefused = false;
    // libcurl writes its message there, ended by a NUL, only when a transfer
    // fails: the first byte, cleared when the transfer is made, is all that
    // one that did not fail reads.
    char m_errorBuffer[CURL_ERROR_SIZE];
};

// The libcurl multi handle of the live runtime, with every transfer in
// flight. Made by the first Send under a runtime, which also registers with
// that runtime a drive at the start of each frame and its frame poller. Each
// drive moves all transfers on for as long as they make progress without
// waiting (a few rounds at most: curl_multi_perform never waits on the
// network) and ends those that finished; the poller then ends those that ran
// out of time.
//
// Easy handles of finished transfers serve the next ones, so a request does
// not build and tear down a handle of its own. A handle keeps the options
// every transfer shares (the callbacks, the signal and progress settings, the
// protocols and the certificate checks), set once when it is made, and a
// record of the options its last transfer set of its own (HandleOptions);
// each transfer sets every option of its own that the record does not show
// at the value it needs, among them each one it may leave out (its extra
// roots, its header list), so nothing of the one before it stays in use.
//
// The multi handle keeps its connection cache: the next request to the same
// server reuses the open connection instead of a new TCP and TLS handshake.
// It lives as long as its runtime: when the runtime ends, it drops the
// poller, and the hub ends every transfer still in flight as Aborted and
// cleans up the multi handle, which closes the pooled connections; the next
// Send, under the next runtime, makes a new one. libcurl is set up once, when
// the hub is built on first use, and never undone; the hub ends at process
// exit, before the TLS library's own clean-up, since that library registers
// its exit handler while the hub is being built.
class TransferHub {
public:
    static TransferHub& Instance();

    // Adds a configured easy handle and makes sure the live runtime polls;
    // false when libcurl refuses the handle.
    bool Add(Transfer& transfer, CURL* easy);
    void Remove(Transfer& transfer, CURL* easy) noexcept;
    // An easy handle for a new transfer: a spare one, which holds the shared
    // options and the ones of its last transfer (`options`), with the header
    // block of that transfer (`headers`), or a new one, with every option at
    // its default (`options` then has no owner); null when libcurl cannot
    // make one.
    CURL* TakeHandle(HandleOptions& options, HeaderBlock& headers) noexcept;
    // The easy handle of a transfer that libcurl finished and that left the
    // multi handle: kept for the next transfer while the runtime lives (a few
    // at most), freed otherwise. Until a transfer takes it, it is neither used
    // nor added, so the pointers into its last transfer that it holds are never
    // read. A handle that may still be busy (a transfer cancelled in flight,
    // whose host name may still be being resolved) is freed by its transfer
    // instead.
    void GiveBack(CURL* easy, const HandleOptions& options, HeaderBlock&& headers) noexcept;
    // Waits until a transfer in flight has something to do, at most
    // `maxSeconds`; false at once when none is in flight. Drives nothing.
    bool Wait(double maxSeconds);
    // Whether every transfer in flight has written the whole of its request
    // and waits for its answer: then nothing can move before the server
    // answers, and a drive asks the sockets no more. False while a socket of
    // libcurl's may lie beyond what curl_multi_fdset can name.
    bool AllAwaitAnswers();
    // A socket libcurl made for a connection: one at or beyond FD_SETSIZE,
    // which curl_multi_fdset leaves out, stops AllAwaitAnswers from vouching
    // for the sockets until the multi handle and its connections are gone.
    void NoteSocket(curl_socket_t socket) noexcept;

    TransferHub(const TransferHub&) = delete;
    TransferHub& operator=(const TransferHub&) = delete;

private:
    // Held by the runtime's poller alone: the runtime drops the poller when
    // it ends, and the last copy of the lease ends the hub's part in it.
    struct RuntimeLease {
        RuntimeLease() = default;
        RuntimeLease(const RuntimeLease&) = delete;
        RuntimeLease& operator=(const RuntimeLease&) = delete;
        ~RuntimeLease();
    };

    TransferHub();
    ~TransferHub();
    // The poll phase: a drive, then the time-outs.
    void Poll();
    // Moves the transfers on while they make progress without waiting, and
    // ends those that finished.
    void Drive();
    void EndFinished();
    // Ends every transfer in flight as Aborted and cleans up the multi handle.
    void EndAll() noexcept;

    bool m_curlReady = false;
    CURLM* m_multi = nullptr;      // none between runtimes
    bool m_unlistedSocket = false; // see NoteSocket
    std::vector<Transfer*> m_active;
    std::vector<Transfer*> m_scratch; // reused each frame, so a steady frame allocates nothing here
    // Easy handles of finished transfers: a new transfer takes one instead of
    // building and tearing down a handle of its own.
    struct SpareHandle {
        CURL* easy;
        HandleOptions options;
        HeaderBlock headers;
    };
    std::vector<SpareHandle> m_spareHandles;
    Rx::Disposable m_poller;
    Rx::Disposable m_frameStart;
};

} // namespace Engine::Detail
