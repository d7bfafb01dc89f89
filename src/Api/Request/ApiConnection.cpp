#include "src/Api/Request/ApiConnection.h"

#include "src/App/TakeOver/TakeOverController.h"
#include "src/App/Utility/Util.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Format.h"

#include <charconv>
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

std::string ApiNonce::Create(double realtimeSinceStartup, std::uint64_t renewal, std::string_view salt) {
    // "<time>:<renewal><salt>", built in one buffer.
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const char* const digitsEnd = std::to_chars(std::begin(digits), std::end(digits), renewal).ptr;
    std::string seed;
    seed.reserve(24 + 1 + static_cast<std::size_t>(digitsEnd - digits) + salt.size());
    // The time as Engine::Format's "{0}" writes it (15 significant digits, in
    // fixed or exponent form).
    seed += Engine::FormatValue(realtimeSinceStartup);
    seed += ':';
    seed.append(digits, static_cast<std::size_t>(digitsEnd - digits));
    seed += salt;
    return Util::Md5Sum(seed);
}

} // namespace Quarn::Api
