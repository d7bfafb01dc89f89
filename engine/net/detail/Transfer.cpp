#include "engine/net/detail/Transfer.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

namespace Engine::Detail {

namespace {

// Redirects a GET follows before it gives up.
constexpr long kMaxRedirects = 10;
// The most memory set aside up front for an announced body length; a longer
// body grows the buffer as it arrives, so a false length costs little.
constexpr std::uint64_t kMaxReserve = 64ull * 1024 * 1024;
// The longest POST body for which libcurl never asks for "100-continue".
constexpr std::size_t kExpectFreeBodyBytes = 1024;

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

Transfer::Transfer(WebRequest::Method method_, std::string url_, std::string body_)
    : method(method_), url(std::move(url_)), body(std::move(body_)) {
    m_errorBuffer[0] = '\0';
}

Transfer::~Transfer() { Release(); }

void Transfer::UnfixHeaders() {
    if (fixedCount == 0) {
        return;
    }
    // `headers` is empty while the lines are kept.
    headers.reserve(std::max(kUsualHeaderCount, fixedCount));
    ForEachHeaderLine(fixedLines, fixedCount, [&](std::string_view name, std::string_view value) {
        headers.emplace_back(std::string(name), std::string(value));
    });
    fixedLines.clear();
    fixedCount = 0;
}

void Transfer::Start(double now, std::shared_ptr<const std::string> caBundle) {
    m_startTime = now;
    m_caBundle = std::move(caBundle);
    phase = Phase::InFlight;

    // Only absolute http and https addresses, without spaces or control
    // characters, which would change the request line or add headers.
    const bool secure = Ascii::StartsWithIgnoreCase(url, "https://");
    const bool schemeAllowed = secure || Ascii::StartsWithIgnoreCase(url, "http://");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (!schemeAllowed || !clean) {
        Fail(WebRequestError::InvalidUrl, schemeAllowed
                                              ? "Invalid URL: it holds spaces or control characters"
                                              : "Invalid URL: only http:// and https:// addresses are fetched");
        return;
    }

    m_easy = TransferHub::Instance().TakeHandle(m_options, m_headerBlock);
    if (!m_easy) {
        Fail(WebRequestError::ConnectionFailed, "Cannot create a transfer");
        return;
    }
    const CURLcode configured = Configure(secure);
    if (configured != CURLE_OK) {
        Fail(WebRequestError::ConnectionFailed,
             std::string("Cannot set up the transfer: ") + curl_easy_strerror(configured));
        return;
    }
    if (!TransferHub::Instance().Add(*this, m_easy)) {
        Fail(WebRequestError::ConnectionFailed, "Cannot start the transfer");
    }
}

CURLcode Transfer::Configure(bool secure) {
    CURLcode result = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (result == CURLE_OK) {
            result = curl_easy_setopt(m_easy, option, value);
        }
    };
    // What the handle holds of its last transfer's own options. Should a
    // setting fail, the transfer fails and frees the handle, so what it holds
    // then is never read again.
    const HandleOptions held = m_options;

    // What every transfer shares, kept by a handle from one to the next.
    if (held.owner == nullptr) {
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_NOPROGRESS, 1L);
        // Ending a transfer whose host name is still being resolved must not
        // wait for the resolver, since the frame never blocks on the network:
        // the resolver thread is left to finish on its own, holding its few
        // resources until then.
        set(CURLOPT_QUICK_EXIT, 1L);
        set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        // Each attempt passes OnAttempt before it is sent, which refuses a
        // sending again that is not safe.
        set(CURLOPT_PREREQFUNCTION, &Transfer::OnAttempt);
        set(CURLOPT_SOCKOPTFUNCTION, &Transfer::OnSocket);
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
    }

    // What is this transfer's own, each set unless the handle holds it
    // already from the transfer before (libcurl keeps every option from one
    // transfer to the next); what a transfer leaves out, it clears.
    set(CURLOPT_URL, url.c_str());
    // A transfer made where the one before it was holds the same pointers.
    if (held.owner != this) {
        set(CURLOPT_PRIVATE, static_cast<void*>(this));
        set(CURLOPT_ERRORBUFFER, m_errorBuffer);
        set(CURLOPT_WRITEDATA, static_cast<void*>(this));
        set(CURLOPT_HEADERDATA, static_cast<void*>(this));
        set(CURLOPT_PREREQDATA, static_cast<void*>(this));
    }
    // A redirect never leaves https: it would send what the caller meant to
    // protect in the clear.
    if (held.secureRedirects != (secure ? 1 : 0)) {
        set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    }
    const auto maxFileSize = static_cast<curl_off_t>(std::min<std::uint64_t>(maxResponseBytes, INT64_MAX));
    if (held.maxFileSize != maxFileSize) {
        set(CURLOPT_MAXFILESIZE_LARGE, maxFileSize);
    }
    if (m_caBundle) {
        curl_blob blob{const_cast<char*>(m_caBundle->data()), m_caBundle->size(), CURL_BLOB_NOCOPY};
        set(CURLOPT_CAINFO_BLOB, &blob);
    } else if (held.extraRoots) {
        // The system's roots alone, whatever roots the transfer before trusted.
        set(CURLOPT_CAINFO_BLOB, static_cast<curl_blob*>(nullptr));
    }

    // No "100-continue" round trip before a form body: libcurl asks for one
    // only past a body length of at least 1 KiB, so a shorter body needs no
    // header to refuse it (and its headers are not looked through for an
    // Expect of the caller's). Without a Content-Type of the caller's, libcurl
    // sends the form's own (application/x-www-form-urlencoded) for a POST of
    // these fields. Each header line less is one that libcurl does not scan
    // for every header it looks up while writing the request.
    const bool refuseExpect = method == WebRequest::Method::Post && body.size() > kExpectFreeBodyBytes && [this] {
        bool found = false;
        ForEachHeader(
            [&](std::string_view name, std::string_view) { found = found || Ascii::EqualsIgnoreCase(name, "expect"); });
        return !found;
    }();
    if (!BuildHeaderList(refuseExpect)) {
        return CURLE_OUT_OF_MEMORY;
    }

    using Form = HandleOptions::Form;
    if (method == WebRequest::Method::Post) {
        if (held.form != Form::Post) {
            set(CURLOPT_POST, 1L);
        }
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        set(CURLOPT_POSTFIELDS, body.c_str());
        if (held.form != Form::Post) {
            // A redirected POST would go on as a GET without its form: the
            // caller gets the redirect answer instead.
            set(CURLOPT_FOLLOWLOCATION, 0L);
        }
    } else if (held.form != Form::Get) {
        if (held.form == Form::Post) {
            // No pointer into the form of a POST before it stays set (which
            // makes the method a POST again, so the GET is set after it).
            set(CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
        }
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
    }
    // The block a spare handle kept is written in place, so the list is
    // where the handle points already.
    curl_slist* const headerList = m_headerBlock.nodes.empty() ? nullptr : m_headerBlock.nodes.data();
    if (held.headerList != headerList) {
        set(CURLOPT_HTTPHEADER, headerList);
    }
    if (result == CURLE_OK) {
        m_options = HandleOptions{.owner = this,
                                  .secureRedirects = static_cast<std::int8_t>(secure ? 1 : 0),
                                  .maxFileSize = maxFileSize,
                                  .extraRoots = m_caBundle != nullptr,
                                  .headerList = headerList,
                                  .form = method == WebRequest::Method::Post ? Form::Post : Form::Get};
    }
    return result;
}

bool Transfer::BuildHeaderList(bool refuseExpect) {
    static constexpr std::string_view kRefuseExpect = "Expect:";
    const std::size_t count = fixedCount + headers.size() + (refuseExpect ? 1 : 0);
    if (count == 0) {
        // No list: whatever a block kept from the transfer before is not sent.
        m_headerBlock.nodes.clear();
        return true;
    }
    std::size_t length = refuseExpect ? kRefuseExpect.size() + 1 : 0;
    for (const auto& [name, value] : headers) {
        length += name.size() + (value.empty() ? 1 : 2) + value.size() + 1;
    }
    try {
        // Sized once and written in place: the text never moves once a node
        // points into it.
        m_headerBlock.lines.resize(length);
        m_headerBlock.nodes.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<curl_slist>& nodes = m_headerBlock.nodes;
    std::size_t node = 0;
    // The lines set under checked names are read where the transfer keeps them.
    char* fixed = fixedLines.data();
    for (std::size_t i = 0; i < fixedCount; ++i) {
        nodes[node++].data = fixed;
        fixed += std::strlen(fixed) + 1;
    }
    char* out = m_headerBlock.lines.data();
    const auto put = [&](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    for (const auto& [name, value] : headers) {
        nodes[node++].data = out;
        put(name);
        out = WriteHeaderLineEnd(out, value);
    }
    if (refuseExpect) {
        nodes[node++].data = out;
        put(kRefuseExpect);
        *out++ = '\0';
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        nodes[i].next = &nodes[i + 1];
    }
    nodes.back().next = nullptr;
    return true;
}

std::size_t Transfer::OnBody(char* bytes, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    if (transfer.data.size() + length > transfer.maxResponseBytes) {
        transfer.m_tooLarge = true;
        return 0; // a short count makes libcurl end the transfer
    }
    try {
        if (transfer.data.empty()) {
            curl_off_t announced = -1;
            if (curl_easy_getinfo(transfer.m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                announced > 0) {
                transfer.expectedBytes = static_cast<std::uint64_t>(announced);
                transfer.data.reserve(static_cast<std::size_t>(
                    std::min({transfer.expectedBytes, transfer.maxResponseBytes, kMaxReserve})));
            }
        }
        // Copied as bytes of the vector's own type, in one move.
        const auto* const first = reinterpret_cast<const std::uint8_t*>(bytes);
        transfer.data.insert(transfer.data.end(), first, first + length);
    } catch (const std::bad_alloc&) {
        transfer.m_outOfMemory = true;
        return 0;
    }
    return length;
}

std::size_t Transfer::OnHeader(char* bytes, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    transfer.m_attempt.answered = true;
    const std::string_view line(bytes, length);
    // Every answer (a redirect's, a proxy's, the final one) starts with its
    // status line; the last one describes the answer delivered.
    if (line.size() > 5 && line.substr(0, 5) == "HTTP/") {
        try {
            transfer.m_statusLine.assign(TrimLineEnd(line));
        } catch (const std::bad_alloc&) {
            transfer.m_outOfMemory = true;
            return 0;
        }
    }
    return length;
}

int Transfer::OnAttempt(void* self, char*, char*, int, int) {
    auto& transfer = *static_cast<Transfer*>(self);
    // A new connection for this attempt raises the count; an unchanged count
    // means a kept-alive one. A count that cannot be read counts as new,
    // which never allows a sending again.
    long connections = -1;
    curl_easy_getinfo(transfer.m_easy, CURLINFO_NUM_CONNECTS, &connections);
    // Whether libcurl wrote any of the request so far: it counts the bytes of
    // the head (and of the body sent with it) that a connection took, and the
    // body bytes sent after the head, never a byte that a failed write left
    // unsent. A count that cannot be read counts as written, which never
    // allows a sending again.
    long requestBytes = -1;
    curl_off_t uploadedBytes = -1;
    const bool counted = curl_easy_getinfo(transfer.m_easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK &&
                         curl_easy_getinfo(transfer.m_easy, CURLINFO_SIZE_UPLOAD_T, &uploadedBytes) == CURLE_OK;
    transfer.m_written = !counted || requestBytes != 0 || uploadedBytes != 0;
    // An attempt after an answer is a redirect; one after none sends the
    // same request again.
    if (transfer.m_attempts > 0 && !transfer.m_attempt.answered) {
        if (!transfer.MaySendAgain()) {
            transfer.m_sendAgainRefused = true;
            return CURL_PREREQFUNC_ABORT;
        }
        transfer.m_sentAgain = true;
    }
    ++transfer.m_attempts;
    transfer.m_attempt = Attempt{.reused = connections >= 0 && connections == transfer.m_connections};
    transfer.m_connections = connections;
    return CURL_PREREQFUNC_OK;
}

int Transfer::OnSocket(void*, curl_socket_t socket, curlsocktype) {
    TransferHub::Instance().NoteSocket(socket);
    return CURL_SOCKOPT_OK;
}

bool Transfer::MaySendAgain() const noexcept {
    // Once, and only for what failed on a kept-alive connection, which the
    // server may have closed just before it went out: a GET asks for nothing
    // to change, so it goes again even if the server read it; any other
    // request only when none of it was written, so the server cannot have
    // seen it (a purchase or a reward is never posted twice). libcurl has
    // closed the dead connection and sends again on a new one, or on another
    // kept-alive one to the server that still looks open. Only a GET is
    // redirected, so the attempt that failed is the first of any other
    // request, and what was written of the request is what was written of it.
    return !m_sentAgain && m_attempt.reused && (method == WebRequest::Method::Get || !m_written);
}

void Transfer::Complete(CURLcode code) {
    if (phase != Phase::InFlight) {
        return;
    }
    long status = 0;
    if (m_easy && curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) {
        responseCode = status;
    }
    if (code == CURLE_OK) {
        if (responseCode >= 400) {
            errorText = m_statusLine.empty() ? "HTTP " + std::to_string(responseCode) : m_statusLine;
        }
        Release(true);
        phase = Phase::Done;
        return;
    }

    const std::string detail = m_errorBuffer[0] != '\0' ? std::string(m_errorBuffer) : curl_easy_strerror(code);
    long osErrno = 0;
    if (m_easy) {
        curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osErrno);
    }
    WebRequestError kind = WebRequestError::ConnectionFailed;
    std::string text = "Connection failed";
    switch (code) {
    case CURLE_URL_MALFORMAT:
        kind = WebRequestError::InvalidUrl;
        text = "Invalid URL";
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        kind = WebRequestError::HostNotFound;
        text = "Cannot resolve destination host";
        break;
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ECONNREFUSED) {
            kind = WebRequestError::ConnectionRefused;
            text = "Connection refused";
        } else {
            text = "Cannot connect to destination host";
        }
        break;
    case CURLE_OPERATION_TIMEDOUT:
        kind = WebRequestError::TimedOut;
        text = "Request timeout";
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        kind = WebRequestError::TlsFailure;
        text = "TLS handshake or certificate check failed";
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        kind = WebRequestError::RedirectRefused;
        text = "Too many redirects";
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The address itself was checked before sending, so this is where a
        // redirect pointed.
        kind = WebRequestError::RedirectRefused;
        text = "Redirect to a refused scheme";
        break;
    case CURLE_FILESIZE_EXCEEDED:
        kind = WebRequestError::ResponseTooLarge;
        break;
    case CURLE_WRITE_ERROR:
        if (m_tooLarge) {
            kind = WebRequestError::ResponseTooLarge;
        } else if (m_outOfMemory) {
            text = "Not enough memory for the answer";
        }
        break;
    default:
        break;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK && m_sendAgainRefused) {
        Fail(WebRequestError::ConnectionFailed,
             "Connection failed: the server closed the connection without answering");
        return;
    }
    if (kind == WebRequestError::ResponseTooLarge) {
        Fail(kind, "Answer larger than the limit of " + std::to_string(maxResponseBytes) + " bytes");
        return;
    }
    Fail(kind, text + ": " + detail);
}

void Transfer::Fail(WebRequestError kind, std::string message) {
    if (phase == Phase::Done) {
        return;
    }
    Release();
    DropBody();
    error = kind;
    errorText = std::move(message);
    phase = Phase::Done;
}

void Transfer::DropBody() noexcept {
    // No complete answer came, so what did is of no use, and its memory (as
    // much as the size limit) goes back now rather than with the request.
    std::vector<std::uint8_t>().swap(data);
}

void Transfer::Detach() noexcept {
    FreeHandles();
    if (phase == Phase::InFlight) {
        DropBody();
        phase = Phase::Done;
        error = WebRequestError::Aborted;
        errorText = "Request aborted";
    }
}

void Transfer::Release(bool finished) noexcept {
    if (m_easy) {
        TransferHub::Instance().Remove(*this, m_easy);
    }
    FreeHandles(finished);
}

void Transfer::FreeHandles(bool finished) noexcept {
    if (m_easy) {
        if (finished) {
            TransferHub::Instance().GiveBack(m_easy, m_options, std::move(m_headerBlock));
        } else {
            curl_easy_cleanup(m_easy);
        }
        m_easy = nullptr;
    }
    std::vector<curl_slist>().swap(m_headerBlock.nodes);
    std::string().swap(m_headerBlock.lines);
    m_caBundle.reset();
}

} // namespace Engine::Detail
