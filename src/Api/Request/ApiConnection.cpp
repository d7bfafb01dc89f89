#include "src/Api/Request/ApiConnection.h"

#include "src/App/TakeOver/TakeOverController.h"
#include "src/App/Utility/Util.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace Quarn::Api {

RequestHeaders ApiRequestHeaders::Build(const LocalUserDataController& localUserData,
                                        const TakeOverController& takeOver, std::string_view nonce,
                                        bool isUserRequest) {
    RequestHeaders headers;
    headers.reserve(10);
    headers.emplace_back("User-id", localUserData.user_id());
    headers.emplace_back("User-uuid", localUserData.uuid());
    headers.emplace_back("User-hash", localUserData.uuid_check());
    headers.emplace_back("Device-type", std::to_string(localUserData.device_type));
    headers.emplace_back("App-version", localUserData.app_version);
    headers.emplace_back("Master-version-sum", std::to_string(localUserData.master_version));
    headers.emplace_back("Assetbundle-version", std::to_string(localUserData.assetbundle_version));
    headers.emplace_back("Debug-key", Const::Global::GetDebugKey());
    headers.emplace_back("nonce", std::string(nonce));
    if (isUserRequest && takeOver.IsTakeOverNewUser()) {
        headers.emplace_back("Re-create", "1");
    }
    return headers;
}

void SetRequestHeaders(Engine::WebRequest& request, RequestHeaders headers) {
    request.SetRequestHeaders(std::move(headers));
}

Engine::WebRequest ApiGetConnection::Request(std::string iUrl, const FormFields* iParameter, RequestHeaders iHeader) {
    Engine::WebRequest request = (iParameter != nullptr && !iParameter->Empty())
                                     ? Engine::WebRequest::Get(std::move(iUrl), iParameter->Fields())
                                     : Engine::WebRequest::Get(std::move(iUrl));
    SetRequestHeaders(request, std::move(iHeader));
    return request;
}

Engine::WebRequest ApiPostConnection::Request(std::string iUrl, const FormFields* iParameter, RequestHeaders iHeader) {
    static const Engine::WebFields kNoFields;
    Engine::WebRequest request =
        Engine::WebRequest::Post(std::move(iUrl), iParameter != nullptr ? iParameter->Fields() : kNoFields);
    SetRequestHeaders(request, std::move(iHeader));
    return request;
}

namespace {

// Appends Engine::Format's "{0}" of zero, or of a positive value in fixed
// form, written here from the same 15 correctly rounded digits the formatter
// starts from ("d.dddddddddddddde[+-]xx", the trailing zeros then dropped);
// false, with nothing appended, for a value it writes otherwise.
bool AppendFixedTime(std::string& out, double seconds) {
    if (seconds == 0.0) {
        // Either zero, as a clock that has not moved reads.
        out += '0';
        return true;
    }
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return false;
    char buffer[32];
    const char* const end =
        std::to_chars(std::begin(buffer), std::end(buffer), seconds, std::chars_format::scientific, 14).ptr;
    const char* const mark = std::find(static_cast<const char*>(buffer), end, 'e');
    char digits[15];
    std::size_t count = 0;
    for (const char* p = buffer; p < mark; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    while (count > 0 && digits[count - 1] == '0') --count;
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, exponent);
    // Fixed form from 1E-04 up to 15 digits before the point; the exponent
    // form beyond.
    const int scale = exponent + 1;
    if (scale > 15 || scale < -3) return false;
    char text[24];
    std::size_t length = 0;
    std::size_t next = 0;
    if (scale > 0) {
        for (int i = 0; i < scale; ++i) {
            text[length++] = next < count ? digits[next++] : '0';
        }
    } else {
        text[length++] = '0';
    }
    if (next < count || scale < 0) {
        text[length++] = '.';
        for (int i = scale; i < 0; ++i) {
            text[length++] = '0';
        }
        for (; next < count; ++next) {
            text[length++] = digits[next];
        }
    }
    out.append(text, length);
    return true;
}

void AppendTimeText(std::string& out, double seconds) {
    if (!AppendFixedTime(out, seconds)) out += Engine::Format("{0}", seconds);
}

} // namespace

std::string ApiNonce::TimeText(double seconds) {
    std::string text;
    AppendTimeText(text, seconds);
    return text;
}

std::string ApiNonce::Create(double realtimeSinceStartup, std::uint64_t renewal, std::string_view salt) {
    // "<time>:<renewal><salt>", built in one buffer.
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const char* const digitsEnd = std::to_chars(std::begin(digits), std::end(digits), renewal).ptr;
    std::string seed;
    seed.reserve(24 + 1 + static_cast<std::size_t>(digitsEnd - digits) + salt.size());
    AppendTimeText(seed, realtimeSinceStartup);
    seed += ':';
    seed.append(digits, static_cast<std::size_t>(digitsEnd - digits));
    seed += salt;
    return Util::Md5Sum(seed);
}

} // namespace Quarn::Api
