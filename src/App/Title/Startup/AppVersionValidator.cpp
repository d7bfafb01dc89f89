/*
 * Asks the server for its application version and decides whether the installed one is new enough.
 * Validate queues the request, the answer goes to OnReceiveResponse, and IsUpToDate compares the
 * two version texts before the verdict is passed on together with the answer. An answer without a
 * version goes through the same comparison as an empty text, so it ends as up to date.
 */
#include "src/App/Title/Startup/AppVersionValidator.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace {

using Version = std::array<std::uint64_t, 3>;

// The first three parts; missing ones are 0. None when one of the three is not
// a decimal number (empty, a sign, a letter, too large).
std::optional<Version> ParseVersion(std::string_view text) {
    Version version{};
    std::size_t start = 0;
    for (std::size_t part = 0; part < version.size(); ++part) {
        // After the last part, start lies one past the end, so "1.2" leaves the loop here as {1,
        // 2, 0}. For "1." start equals the size, the loop goes on to an empty part and the text is
        // refused.
        if (start > text.size()) break;
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view digits = text.substr(start, end - start);
        std::uint64_t value = 0;
        const auto [next, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops without an error at the first character that is not a digit, so next
        // must also reach the end: "3b" reads 3 but is refused.
        if (digits.empty() || error != std::errc() || next != digits.data() + digits.size()) return std::nullopt;
        version[part] = value;
        start = end + 1;
    }
    return version;
}

} // namespace

void AppVersionValidator::Validate(Completion onComplete) {
    const auto url = UrlDefine::GetData(UrlDefine::Kind::GetAppVersion);
    Quarn::Api::APIConnector::Instance()->WWW(
        url->GetUrl(), std::nullopt, Response::Parse,
        [onComplete = std::move(onComplete)](const Quarn::Api::ResponsePointer& answer) {
            AppVersionValidator().OnReceiveResponse(std::dynamic_pointer_cast<const Response>(answer), onComplete);
        },
        {}, true, Quarn::Api::ApiType::None);
}

void AppVersionValidator::OnReceiveResponse(const std::shared_ptr<const Response>& iResponse,
                                            const Completion& onComplete) {
    const std::string server = iResponse && iResponse->Result ? iResponse->Result->AppVersion : std::string();
    const bool upToDate = IsUpToDate(GlobalData::Get().localUserData.app_version, server);
    if (onComplete) onComplete(upToDate, iResponse);
}

bool AppVersionValidator::IsUpToDate(std::string_view local, std::string_view server) {
    const auto localVersion = ParseVersion(local);
    const auto serverVersion = ParseVersion(server);
    if (!localVersion || !serverVersion) {
        Engine::Log::Error("AppVersionValidator: a version that is not major.minor.patch of numbers (application \"" +
                           std::string(local) + "\", server \"" + std::string(server) +
                           "\"); the application counts as up to date");
        return true;
    }
    // Arrays compare from the first element on, so {1, 10, 0} passes against {1, 9, 5} because 10
    // > 9 decides.
    return *localVersion >= *serverVersion;
}
