#include "src/Api/Request/ApiConnection.h"

#include "src/App/TakeOver/TakeOverController.h"
#include "src/App/Utility/Util.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Format.h"
#include "engine/base/FormatDouble.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace Quarn::Api {

const Engine::WebHeaderNames& ApiRequestHeaders::Names() {
    static const Engine::WebHeaderNames s_Names({"User-id", "User-uuid", "User-hash", "Device-type", "App-version",
                                                 "Master-version-sum", "Assetbundle-version", "Debug-key", "nonce",
                                                 "Re-create"});
    return s_Names;
}

std::vector<std::string> ApiRequestHeaders::Values(const LocalUserDataController& localUserData,
                                                   const TakeOverController& takeOver, std::string_view nonce,
                                                   bool isUserRequest) {
    std::vector<std::string> values;
    values.reserve(Names().Size());
    values.push_back(localUserData.user_id());
    values.push_back(localUserData.uuid());
    values.push_back(localUserData.uuid_check());
    values.push_back(std::to_string(localUserData.device_type));
    values.push_back(localUserData.app_version);
    values.push_back(std::to_string(localUserData.master_version));
    values.push_back(std::to_string(localUserData.assetbundle_version));
    values.push_back(Const::Global::GetDebugKey());
    values.emplace_back(nonce);
    if (isUserRequest && takeOver.IsTakeOverNewUser()) {
        values.emplace_back("1");
    }
    return values;
}

Engine::WebRequest ApiGetConnection::Request(std::string iUrl, const FormFields* iParameter,
                                             std::vector<std::string> headerValues) {
    Engine::WebRequest request = (iParameter != nullptr && !iParameter->Empty())
                                     ? Engine::WebRequest::Get(std::move(iUrl), iParameter->Fields())
                                     : Engine::WebRequest::Get(std::move(iUrl));
    // The names were checked once; only the values are checked here.
    request.SetRequestHeaders(ApiRequestHeaders::Names(), std::move(headerValues));
    return request;
}

Engine::WebRequest ApiPostConnection::Request(std::string iUrl, const FormFields* iParameter,
                                              std::vector<std::string> headerValues) {
    static const Engine::WebFields kNoFields;
    Engine::WebRequest request =
        Engine::WebRequest::Post(std::move(iUrl), iParameter != nullptr ? iParameter->Fields() : kNoFields);
    // The names were checked once; only the values are checked here.
    request.SetRequestHeaders(ApiRequestHeaders::Names(), std::move(headerValues));
    return request;
}

std::string ApiNonce::Create(double realtimeSinceStartup, std::uint64_t renewal, std::string_view salt) {
    // "<time>:<renewal><salt>", built in one buffer: the time as Engine::Format's
    // "{0}" writes it (15 significant digits, in fixed or exponent form), a
    // colon, the renewal's decimal digits.
    constexpr std::size_t kHeadRoom =
        Engine::kDefaultDoubleTextCapacity + 1 + std::numeric_limits<std::uint64_t>::digits10 + 1;
    // Written on the stack when it fits, as it does with the client's salt.
    char onStack[kHeadRoom + 96];
    std::string onHeap;
    char* seed = onStack;
    if (kHeadRoom + salt.size() > sizeof onStack) {
        onHeap.resize(kHeadRoom + salt.size());
        seed = onHeap.data();
    }
    char* out = Engine::WriteDefaultDouble(seed, realtimeSinceStartup);
    *out++ = ':';
    out = std::to_chars(out, out + std::numeric_limits<std::uint64_t>::digits10 + 1, renewal).ptr;
    out = std::copy(salt.begin(), salt.end(), out);
    return Util::Md5Sum(std::string_view(seed, static_cast<std::size_t>(out - seed)));
}

} // namespace Quarn::Api
