#include "src/Api/Request/ApiConnection.h"

#include "src/App/TakeOver/TakeOverController.h"
#include "src/App/Utility/Util.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/FormatDouble.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace Quarn::Api {

const Engine::WebHeaderNames& ApiRequestHeaders::Names() {
    static const Engine::WebHeaderNames s_Names({"User-id", "User-uuid", "User-hash", "Device-type", "App-version",
                                                 "Master-version-sum", "Assetbundle-version", "Debug-key", "nonce",
                                                 "Re-create"});
    return s_Names;
}

Engine::WebHeaderValues ApiRequestHeaders::Values(const LocalUserDataController& localUserData,
                                                  const TakeOverController& takeOver, std::string_view nonce,
                                                  bool isUserRequest) {
    // The numbers are written on the stack, and every value goes straight
    // into the header lines the request sends.
    using Digits = std::array<char, std::numeric_limits<int>::digits10 + 2>;
    const auto write = [](Digits& digits, int number) {
        const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
    };
    Digits deviceType;
    Digits masterVersion;
    Digits assetbundleVersion;
    const std::array<std::string_view, 10> values{localUserData.user_id(),
                                                  localUserData.uuid(),
                                                  localUserData.uuid_check(),
                                                  write(deviceType, localUserData.device_type),
                                                  localUserData.app_version,
                                                  write(masterVersion, localUserData.master_version),
                                                  write(assetbundleVersion, localUserData.assetbundle_version),
                                                  Const::Global::DebugKey,
                                                  nonce,
                                                  "1"};
    const bool recreate = isUserRequest && takeOver.IsTakeOverNewUser();
    return Engine::WebHeaderValues(Names(), std::span(values).first(recreate ? values.size() : values.size() - 1));
}

Engine::WebRequest ApiGetConnection::Request(std::string iUrl, const FormFields* iParameter,
                                             Engine::WebHeaderValues headerValues) {
    Engine::WebRequest request = (iParameter != nullptr && !iParameter->Empty())
                                     ? Engine::WebRequest::Get(std::move(iUrl), iParameter->Fields())
                                     : Engine::WebRequest::Get(std::move(iUrl));
    request.SetRequestHeaders(std::move(headerValues));
    return request;
}

Engine::WebRequest ApiPostConnection::Request(std::string iUrl, const FormFields* iParameter,
                                              Engine::WebHeaderValues headerValues) {
    static const Engine::WebFields kNoFields;
    Engine::WebRequest request =
        Engine::WebRequest::Post(std::move(iUrl), iParameter != nullptr ? iParameter->Fields() : kNoFields);
    request.SetRequestHeaders(std::move(headerValues));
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
