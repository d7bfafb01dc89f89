#pragma once
// Web requests over HTTP and HTTPS, driven by the frame loop.
//
//   Engine::WebRequest request = Engine::WebRequest::Post(url, {{"Page", "2"}, {"ListType", "0"}});
//   request.SetRequestHeader("User-id", userId);
//   request.SetTimeout(60);
//   request.Send();
//   ... each frame: if (request.IsDone()) { ... request.ResponseCode(), request.Text() ... }
//   co_await request;                       // in a routine: goes on once it is done
//
// Life of a request: it is built (Get / Post), configured (headers, time-out,
// size limit), sent once, and then moves on by itself twice a frame, at the
// start of each Runtime::Tick and in its poll phase, where all requests in
// flight share one transfer driver that never blocks the frame. Each time it
// drives them for as long as they make progress without waiting (a few rounds
// at most), so a request whose answer is on hand when a frame starts is done
// for the whole of that frame, and one sent during a frame goes out in its poll
// phase. The caller sees the outcome by polling
// IsDone(); nothing is called back, so the caller's logic stays on the main
// thread and in its own order. Destroying (or Abort-ing) a request in flight
// cancels its transfer at once; nothing of it is left behind. The runtime may
// go before its requests do: its end ends every request still in flight as
// Aborted and closes the connections it kept open, so the next runtime
// starts with none.
//
// Outcome, once IsDone():
//   - a transport failure (IsNetworkError): no complete answer arrived. The
//     kind (ErrorKind) tells a refused connection, an unknown host, a failed
//     TLS handshake or certificate check, a time-out and so on apart; Error()
//     holds a message for the log or the player. What came of the body is
//     dropped (Data() is empty), its memory given back at once.
//   - an HTTP error (IsHttpError): the server answered with a status of 400 or
//     more; ResponseCode() and the body are there, and Error() holds the
//     status line ("HTTP/1.1 404 Not Found").
//   - otherwise a success: ResponseCode() below 400, Error() empty.
//
// Safety rules that no setting turns off: certificates of HTTPS servers are
// always verified against the system's trust roots (SetExtraCaFile can add
// roots, never remove the check); only http:// and https:// addresses are
// fetched; redirects are followed for GET only, at most 10, and never from
// https to http; an answer body larger than MaxResponseBytes() (512 MiB unless
// changed) ends the request with ResponseTooLarge instead of filling memory.
//
// Sending again: requests to a server share its kept-alive connections, and
// a server closes an idle one when it likes, so a request can go out on a
// connection that the server has just closed and fail before any byte of an
// answer came. Such a request is sent once more on another connection when
// the server cannot have acted on it: a GET always (it changes nothing on the
// server), any other request only when none of it was written. No request is
// ever sent twice otherwise, so a purchase or a reward is never posted twice:
// a POST that the server read and left unanswered ends as ConnectionFailed.
//
// Main thread only.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {
class Transfer;
} // namespace Detail

// Fields of a query string or a form body, written in this order.
using WebFields = std::vector<std::pair<std::string, std::string>>;

// Header names checked once, for requests that carry the same headers each
// time (WebRequest::SetRequestHeaders with WebHeaderValues): each one is an HTTP
// token and no two are alike (names compare without regard to case).
class WebHeaderNames {
public:
    // Throws ArgumentException for the first name that SetRequestHeader
    // would refuse, or that comes twice.
    explicit WebHeaderNames(const std::vector<std::string>& names);
    std::size_t Size() const noexcept { return m_size; }

private:
    friend class WebHeaderValues;
    // The names back to back, each ended by a NUL (which no token holds), for
    // the values' lines to be written from.
    std::string m_packed;
    std::size_t m_size = 0;
};

// Values of headers under names checked once, written once as the header
// lines a request sends ("Name: value", or "Name;" for an empty value, each
// ended by a NUL), in the names' order, into one text that the request keeps
// and sends as it is. Each value is checked as it is written: one holding a
// line break or NUL ends the writing, and setting the values sets those
// before it and throws for it, as SetRequestHeader would.
class WebHeaderValues {
public:
    WebHeaderValues() = default;
    // The values of the first values.size() of the names, in order.
    WebHeaderValues(const WebHeaderNames& names, std::span<const std::string_view> values);
    // A set moved from holds nothing, so handing it on again sets no header.
    WebHeaderValues(WebHeaderValues&& other) noexcept { *this = std::move(other); }
    WebHeaderValues& operator=(WebHeaderValues&& other) noexcept {
        m_lines = std::move(other.m_lines);
        other.m_lines.clear();
        m_linesLength = std::exchange(other.m_linesLength, 0);
        m_count = std::exchange(other.m_count, 0);
        m_refused = std::exchange(other.m_refused, false);
        m_tooMany = std::exchange(other.m_tooMany, false);
        return *this;
    }

private:
    friend class WebRequest;
    // The lines of the values written; after them, when a value was refused,
    // the name of its header.
    std::string m_lines;
    std::size_t m_linesLength = 0;
    std::size_t m_count = 0; // lines written
    bool m_refused = false;
    bool m_tooMany = false; // more values than names: none written
};

// Why a request ended without a complete answer.
enum class WebRequestError : std::uint8_t {
    None,
    // Not an absolute http:// or https:// address, or not a well-formed one.
    InvalidUrl,
    // The host name could not be resolved.
    HostNotFound,
    // The host answered, but nothing listens on that port.
    ConnectionRefused,
    // Any other failure to connect, send or receive (unreachable, reset, cut short).
    ConnectionFailed,
    // The TLS handshake failed or the server's certificate was not trusted.
    TlsFailure,
    // The request's own time-out ran out (SetTimeout), or the connection attempt timed out.
    TimedOut,
    // A redirect that is not followed: too many, or to a refused scheme (https to http).
    RedirectRefused,
    // The answer body exceeded MaxResponseBytes().
    ResponseTooLarge,
    // Abort() was called.
    Aborted,
};

class WebRequest {
public:
    enum class Method : std::uint8_t { Get, Post };

    static constexpr std::uint64_t DefaultMaxResponseBytes = 512ull * 1024 * 1024;

    // A GET of `url` exactly as given.
    static WebRequest Get(std::string url);
    // A GET of `url` with the fields appended as a query, URL-encoded in
    // order (EncodeFields): after "?", or after "&" when the URL already has a
    // query. No fields leave the URL unchanged.
    static WebRequest Get(std::string url, const WebFields& query);
    // A POST of the fields as an application/x-www-form-urlencoded body, in
    // order; no fields give an empty body.
    static WebRequest Post(std::string url, const WebFields& form);

    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    // Cancels the transfer when the request is still in flight.
    ~WebRequest();

    // -- before Send; each throws InvalidOperationException once the request was sent.

    // Sets a header, replacing one of the same name (names compare without
    // regard to case) in place, so setting the same headers twice sends each
    // once. An empty value is sent as an empty header. Throws ArgumentException
    // for a name that is not an HTTP token, or a name or value holding a line
    // break or a NUL character, which would smuggle in headers of its own.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // Sets each header as SetRequestHeader does, in order, taking the names
    // and values instead of copying them; throws as it does, for the first
    // header refused, with the ones before it set.
    void SetRequestHeaders(WebFields headers);
    // Sets the headers of the values, in order, as SetRequestHeaders does
    // with the pairs they make; on a request without headers yet, the request
    // takes their lines as they are. Throws ArgumentException for more values
    // than names, setting none.
    void SetRequestHeaders(WebHeaderValues values);
    // The same with WebHeaderValues(names, values).
    void SetRequestHeaders(const WebHeaderNames& names, std::initializer_list<std::string_view> values);
    // The value set for `name`, or none.
    std::optional<std::string> GetRequestHeader(std::string_view name) const;

    // Seconds after Send at which the request gives up with TimedOut; 0 (the
    // default) waits as long as the connection lives. Counted on the live
    // runtime's clock, checked once a frame, so a manual clock drives it in
    // tests. Throws ArgumentOutOfRangeException for a negative or non-finite value.
    void SetTimeout(double seconds);
    double Timeout() const;

    // The largest answer body accepted. Throws ArgumentOutOfRangeException for 0.
    void SetMaxResponseBytes(std::uint64_t bytes);
    std::uint64_t MaxResponseBytes() const;

    // -- sending

    // Starts the transfer; it moves on in the poll phase of each frame from
    // now on. An address that cannot be fetched (see InvalidUrl) ends the
    // request at once. Throws InvalidOperationException when no runtime is live
    // or the request was already sent (or aborted).
    WebRequest& Send();

    // Ends a request in flight with Aborted and releases its transfer. A
    // request not yet sent also ends as Aborted; a done one stays as it is.
    void Abort();

    // -- the outcome

    // True once the request has ended in any way. A moved-from request reads
    // as done; every other accessor of a moved-from request throws
    // InvalidOperationException.
    bool IsDone() const noexcept;
    bool IsNetworkError() const;
    bool IsHttpError() const;
    WebRequestError ErrorKind() const;
    // Empty unless the request failed; see the outcome list above.
    const std::string& Error() const;
    // The HTTP status of the (last) answer; 0 before one arrived.
    std::int64_t ResponseCode() const;

    // Fraction of the body received: received bytes over the announced
    // length while the length is known, 0 while it is not, 1 once the
    // request is done without a transport failure.
    float DownloadProgress() const;
    // Body bytes received so far; 0 after a transport failure.
    std::uint64_t DownloadedBytes() const;
    // The body received so far (all of it once done; none after a transport
    // failure).
    const std::vector<std::uint8_t>& Data() const;
    // The body as text (UTF-8, as received).
    std::string Text() const;

    Method GetMethod() const;
    const std::string& Url() const;

    // -- shared settings and helpers

    // Blocks the calling (main) thread until a transfer in flight has
    // something to do (a socket of it became readable or writable, or one of
    // libcurl's own timers is due) or `maxSeconds` have passed; true then,
    // false at once when no transfer is in flight. It moves no transfer on:
    // the start of the next frame does. So a loop that waits on a server
    // waits on the network between its frames instead of spinning them, and
    // a count of frames, not the wall clock, bounds the wait:
    //   for (int frame = 0; frame < cap && !request.IsDone(); ++frame) {
    //       WebRequest::WaitForNetwork(1.0);
    //       runtime.Tick();
    //   }
    // Throws ArgumentOutOfRangeException for a negative or non-finite value.
    static bool WaitForNetwork(double maxSeconds);

    // Adds the certificates of a PEM file to the trust roots of the requests
    // sent from now on (a test server's own root, a staging server's); the
    // system's roots stay trusted. An empty path goes back to the system's
    // roots alone. Throws ArgumentException when the file cannot be read or
    // holds no PEM certificate.
    static void SetExtraCaFile(const std::string& path);

    // Percent-encodes every byte except the unreserved characters
    // A-Z a-z 0-9 - . _ ~ (a space becomes %20), with upper-case hex digits.
    static std::string EscapeUrl(std::string_view text);
    // "key=value" pairs joined by "&", keys and values escaped with EscapeUrl.
    static std::string EncodeFields(const WebFields& fields);

private:
    explicit WebRequest(std::unique_ptr<Detail::Transfer> transfer);
    Detail::Transfer& Require() const;
    Detail::Transfer& RequireUnsent(const char* what) const;

    std::unique_ptr<Detail::Transfer> m_transfer;
};

} // namespace Engine
