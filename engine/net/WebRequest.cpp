#include "engine/net/WebRequest.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/core/Runtime.h"
#include "engine/net/detail/Transfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine {

namespace {

// The extra trust roots with the system's own, for requests sent from now on;
// none while only the system's roots count (libcurl then reads its default
// bundle itself).
std::shared_ptr<const std::string>& CaBundle() {
    static std::shared_ptr<const std::string> bundle;
    return bundle;
}

std::optional<std::string> ReadWholeFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return text;
}

// The characters of an HTTP token (a header name), one flag per byte: every
// request checks a dozen names, so a character costs one load.
constexpr std::array<bool, 256> kTokenChars = [] {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) {
        table[static_cast<std::size_t>(c)] = true;
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[static_cast<std::size_t>(c)] = true;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = true;
    }
    for (const char c : std::string_view("!#$%&'*+-.^_`|~")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

bool IsTokenChar(char c) { return kTokenChars[static_cast<unsigned char>(c)]; }

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

WebRequest::WebRequest(std::unique_ptr<Detail::Transfer> transfer) : m_transfer(std::move(transfer)) {}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept = default;
WebRequest::~WebRequest() = default;

WebRequest WebRequest::Get(std::string url) {
    return WebRequest(std::make_unique<Detail::Transfer>(Method::Get, std::move(url), std::string()));
}

WebRequest WebRequest::Get(std::string url, const WebFields& query) {
    if (!query.empty()) {
        const std::size_t mark = url.find('?');
        if (mark == std::string::npos) {
            url += '?';
        } else if (url.back() != '?' && url.back() != '&') {
            url += '&';
        }
        url += EncodeFields(query);
    }
    return Get(std::move(url));
}

WebRequest WebRequest::Post(std::string url, const WebFields& form) {
    return WebRequest(std::make_unique<Detail::Transfer>(Method::Post, std::move(url), EncodeFields(form)));
}

Detail::Transfer& WebRequest::Require() const {
    if (!m_transfer) {
        throw InvalidOperationException("The web request was moved from");
    }
    return *m_transfer;
}

Detail::Transfer& WebRequest::RequireUnsent(const char* what) const {
    Detail::Transfer& transfer = Require();
    if (transfer.phase != Detail::Transfer::Phase::Created) {
        throw InvalidOperationException(std::string(what) + ": the web request was already sent");
    }
    return transfer;
}

namespace {

// Whether the text holds a CR, LF or NUL, read eight bytes at a time: a word
// holds a zero byte exactly when (w - 0x01..01) & ~w & 0x80..80 is not zero,
// and a byte equals c where w ^ (c repeated) is zero.
bool HoldsLineBreakOrNul(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto zeroByte = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
    std::uint64_t found = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        found |= zeroByte(word) | zeroByte(word ^ (kOnes * '\r')) | zeroByte(word ^ (kOnes * '\n'));
    }
    bool broken = found != 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        broken |= (c == '\r') | (c == '\n') | (c == '\0');
    }
    return broken;
}

bool IsToken(std::string_view name) {
    bool token = true;
    for (char c : name) {
        token &= IsTokenChar(c);
    }
    return token;
}

[[noreturn]] void ThrowValueRefused(std::string_view name) {
    throw ArgumentException("The value of header \"" + std::string(name) + "\" holds a line break or NUL");
}

// Throws for a name that is not an HTTP token or a value holding a line break
// or NUL. Each character is read without a branch; the message is made only
// for the header refused.
void CheckHeader(std::string_view name, std::string_view value) {
    if (name.empty()) {
        throw ArgumentException("A header name cannot be empty");
    }
    if (!IsToken(name)) {
        throw ArgumentException("The header name \"" + std::string(name) + "\" holds a character not allowed in it");
    }
    if (HoldsLineBreakOrNul(value)) {
        ThrowValueRefused(name);
    }
}

// Whether every header would pass CheckHeader and no two share a name (names
// compare without regard to case).
bool AllAcceptedAndDistinct(const WebFields& headers) {
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const auto& [name, value] = headers[i];
        if (name.empty() || !IsToken(name) || HoldsLineBreakOrNul(value)) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& earlier = headers[j].first;
            if (earlier.size() == name.size() && Ascii::EqualsIgnoreCase(earlier, name)) {
                return false;
            }
        }
    }
    return true;
}

// The value set for `name` (names compare without regard to case), or null.
std::string* FindHeader(std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
    for (auto& [existing, value] : headers) {
        if (existing.size() == name.size() && Ascii::EqualsIgnoreCase(existing, name)) {
            return &value;
        }
    }
    return nullptr;
}

// Sets one of `count` headers given together as SetRequestHeader does, taking
// the name and the value: checked, replacing its namesake in place or added.
template <class Name>
void PutHeader(std::vector<std::pair<std::string, std::string>>& headers, Name&& name, std::string&& value,
               std::size_t count) {
    CheckHeader(name, value);
    if (std::string* existing = FindHeader(headers, name)) {
        *existing = std::move(value);
        return;
    }
    if (headers.empty()) {
        headers.reserve(std::max(Detail::Transfer::kUsualHeaderCount, count));
    }
    headers.emplace_back(std::forward<Name>(name), std::move(value));
}

} // namespace

WebHeaderNames::WebHeaderNames(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        CheckHeader(name, std::string_view());
        for (std::size_t j = 0; j < i; ++j) {
            if (Ascii::EqualsIgnoreCase(names[j], name)) {
                throw ArgumentException("The header name \"" + name + "\" is given twice");
            }
        }
    }
    for (const std::string& name : names) {
        m_packed += name;
        m_packed += '\0';
    }
    m_size = names.size();
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    Detail::Transfer& transfer = RequireUnsent("WebRequest::SetRequestHeader");
    CheckHeader(name, value);
    transfer.UnfixHeaders();
    if (std::string* existing = FindHeader(transfer.headers, name)) {
        existing->assign(value);
        return;
    }
    if (transfer.headers.empty()) {
        // Room for the dozen headers a request usually has, set aside once.
        transfer.headers.reserve(Detail::Transfer::kUsualHeaderCount);
    }
    transfer.headers.emplace_back(std::string(name), std::string(value));
}

void WebRequest::SetRequestHeaders(WebFields headers) {
    Detail::Transfer& transfer = RequireUnsent("WebRequest::SetRequestHeaders");
    transfer.UnfixHeaders();
    // A request's first headers, all of them accepted and each once, are
    // taken as they are; otherwise one by one, each replacing its namesake
    // and the first refused one stopping the rest.
    if (transfer.headers.empty() && AllAcceptedAndDistinct(headers)) {
        transfer.headers = std::move(headers);
        return;
    }
    for (auto& [name, value] : headers) {
        PutHeader(transfer.headers, std::move(name), std::move(value), headers.size());
    }
}

WebHeaderValues::WebHeaderValues(const WebHeaderNames& names, std::span<const std::string_view> values) {
    if (values.size() > names.Size()) {
        m_tooMany = true;
        return;
    }
    // At most every name with its NUL, and each value with ": ".
    const std::string& packed = names.m_packed;
    std::size_t length = packed.size();
    for (const std::string_view value : values) {
        length += 2 + value.size();
    }
    m_lines.resize(length);
    char* const first = m_lines.data();
    char* out = first;
    const char* name = packed.data();
    for (const std::string_view value : values) {
        if (HoldsLineBreakOrNul(value)) {
            // Kept for the message of the refusal, which setting the values throws.
            m_linesLength = static_cast<std::size_t>(out - first);
            m_lines.resize(m_linesLength);
            m_lines += name;
            m_refused = true;
            return;
        }
        // The name with its NUL, which the separator then takes the place of.
        char* const afterName = static_cast<char*>(::memccpy(out, name, '\0', packed.size()));
        name += afterName - out;
        out = Detail::WriteHeaderLineEnd(afterName - 1, value);
        ++m_count;
    }
    m_linesLength = static_cast<std::size_t>(out - first);
    m_lines.resize(m_linesLength);
}

void WebRequest::SetRequestHeaders(WebHeaderValues values) {
    Detail::Transfer& transfer = RequireUnsent("WebRequest::SetRequestHeaders");
    if (values.m_tooMany) {
        throw ArgumentException("More header values than header names");
    }
    // The names were checked, each and against each other, when their list
    // was made, and the values as their lines were written: a request without
    // headers takes the lines as they are.
    if (transfer.headers.empty() && transfer.fixedCount == 0 && !values.m_refused) {
        transfer.fixedLines = std::move(values.m_lines);
        transfer.fixedCount = values.m_count;
        return;
    }
    transfer.UnfixHeaders();
    const std::size_t count = values.m_count + (values.m_refused ? 1 : 0);
    Detail::ForEachHeaderLine(values.m_lines, values.m_count, [&](std::string_view name, std::string_view value) {
        PutHeader(transfer.headers, name, std::string(value), count);
    });
    if (values.m_refused) {
        ThrowValueRefused(std::string_view(values.m_lines).substr(values.m_linesLength));
    }
}

void WebRequest::SetRequestHeaders(const WebHeaderNames& names, std::initializer_list<std::string_view> values) {
    SetRequestHeaders(WebHeaderValues(names, std::span(values.begin(), values.size())));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    std::optional<std::string> found;
    Require().ForEachHeader([&](std::string_view existing, std::string_view value) {
        if (!found && Ascii::EqualsIgnoreCase(existing, name)) {
            found = value;
        }
    });
    return found;
}

void WebRequest::SetTimeout(double seconds) {
    Detail::Transfer& transfer = RequireUnsent("WebRequest::SetTimeout");
    if (!std::isfinite(seconds) || seconds < 0.0) {
        throw ArgumentOutOfRangeException("A web request time-out must be 0 or a positive number of seconds");
    }
    transfer.timeout = seconds;
}

double WebRequest::Timeout() const { return Require().timeout; }

void WebRequest::SetMaxResponseBytes(std::uint64_t bytes) {
    Detail::Transfer& transfer = RequireUnsent("WebRequest::SetMaxResponseBytes");
    if (bytes == 0) {
        throw ArgumentOutOfRangeException("The answer size limit must be positive");
    }
    transfer.maxResponseBytes = bytes;
}

std::uint64_t WebRequest::MaxResponseBytes() const { return Require().maxResponseBytes; }

WebRequest& WebRequest::Send() {
    Detail::Transfer& transfer = RequireUnsent("WebRequest::Send");
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) {
        throw InvalidOperationException("WebRequest::Send needs a live runtime to drive the transfer");
    }
    transfer.Start(runtime->Clock().Now(), CaBundle());
    return *this;
}

void WebRequest::Abort() {
    Detail::Transfer& transfer = Require();
    if (transfer.phase == Detail::Transfer::Phase::Created) {
        transfer.phase = Detail::Transfer::Phase::InFlight;
    }
    transfer.Fail(WebRequestError::Aborted, "Request aborted");
}

bool WebRequest::IsDone() const noexcept { return !m_transfer || m_transfer->phase == Detail::Transfer::Phase::Done; }

bool WebRequest::IsNetworkError() const { return Require().error != WebRequestError::None; }

bool WebRequest::IsHttpError() const {
    const Detail::Transfer& transfer = Require();
    return transfer.phase == Detail::Transfer::Phase::Done && transfer.error == WebRequestError::None &&
           transfer.responseCode >= 400;
}

WebRequestError WebRequest::ErrorKind() const { return Require().error; }

const std::string& WebRequest::Error() const { return Require().errorText; }

std::int64_t WebRequest::ResponseCode() const { return Require().responseCode; }

float WebRequest::DownloadProgress() const {
    const Detail::Transfer& transfer = Require();
    if (transfer.phase == Detail::Transfer::Phase::Done && transfer.error == WebRequestError::None) {
        return 1.0f;
    }
    if (transfer.expectedBytes == 0) {
        return 0.0f;
    }
    const double fraction = static_cast<double>(transfer.data.size()) / static_cast<double>(transfer.expectedBytes);
    return static_cast<float>(std::min(fraction, 1.0));
}

std::uint64_t WebRequest::DownloadedBytes() const { return Require().data.size(); }

const std::vector<std::uint8_t>& WebRequest::Data() const { return Require().data; }

std::string WebRequest::Text() const {
    const auto& data = Require().data;
    return std::string(data.begin(), data.end());
}

WebRequest::Method WebRequest::GetMethod() const { return Require().method; }

const std::string& WebRequest::Url() const { return Require().url; }

bool WebRequest::WaitForNetwork(double maxSeconds) {
    if (!std::isfinite(maxSeconds) || maxSeconds < 0.0) {
        throw ArgumentOutOfRangeException("A wait for the network must be 0 or a positive number of seconds");
    }
    return Detail::TransferHub::Instance().Wait(maxSeconds);
}

void WebRequest::SetExtraCaFile(const std::string& path) {
    if (path.empty()) {
        CaBundle().reset();
        return;
    }
    std::optional<std::string> extra = ReadWholeFile(path.c_str());
    if (!extra) {
        throw ArgumentException("Cannot read the CA file " + path);
    }
    if (extra->find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        throw ArgumentException("The CA file " + path + " holds no PEM certificate");
    }
    // The bundle replaces libcurl's default file, so the system's roots go in
    // first; its default folder of roots stays in use as well.
    std::string bundle;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info && info->cainfo) {
        if (std::optional<std::string> system = ReadWholeFile(info->cainfo)) {
            bundle = std::move(*system);
            bundle += '\n';
        }
    }
    bundle += *extra;
    CaBundle() = std::make_shared<const std::string>(std::move(bundle));
}

namespace {

// Appends the text percent-encoded as EscapeUrl writes it.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

} // namespace

std::string WebRequest::EscapeUrl(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    AppendEscaped(escaped, text);
    return escaped;
}

std::string WebRequest::EncodeFields(const WebFields& fields) {
    // Room for every field as it is, its separators too, set aside once; a
    // character that needs escaping grows the text as it is written.
    std::size_t plain = 0;
    for (const auto& [key, value] : fields) {
        plain += key.size() + value.size() + 2;
    }
    std::string encoded;
    encoded.reserve(plain);
    for (const auto& [key, value] : fields) {
        if (!encoded.empty()) {
            encoded += '&';
        }
        AppendEscaped(encoded, key);
        encoded += '=';
        AppendEscaped(encoded, value);
    }
    return encoded;
}

} // namespace Engine
