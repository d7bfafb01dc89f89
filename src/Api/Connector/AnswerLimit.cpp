#include "src/Api/Connector/AnswerLimit.h"

#include "src/App/Settings/Settings.h"

#include "engine/base/Log.h"

#include <string>

namespace Quarn::Api::AnswerLimit {

namespace {

// Far above any answer, and far below where the count could overflow.
constexpr std::uint64_t kLargestLimit = 1ull << 40;

// A limit as the settings installed at `installs` (Settings::InstallCount) hold
// it: every request asks, and the settings change only when others are
// installed. A faulty setting is not kept, so it is logged on every read.
struct KeptLimit {
    std::uint64_t installs = 0;
    std::uint64_t bytes = 0;
};

std::uint64_t Read(std::string_view name, std::uint64_t fallback, KeptLimit& kept) {
    if (!App::Settings::IsInstalled()) return fallback;
    const std::uint64_t installs = App::Settings::InstallCount();
    if (kept.installs == installs) return kept.bytes;
    const App::Settings& settings = App::Settings::Current();
    if (!settings.Has(name)) {
        kept = {installs, fallback};
        return fallback;
    }
    if (const std::optional<std::uint64_t> limit = ParseByteCount(settings.GetString(name))) {
        kept = {installs, *limit};
        return *limit;
    }
    Engine::Log::Error("settings file \"" + settings.Origin() + "\": setting \"" + std::string(name) +
                       "\" must be a count of bytes from 1 to " + std::to_string(kLargestLimit) +
                       " in decimal digits; the default of " + std::to_string(fallback) + " bytes holds");
    return fallback;
}

} // namespace

std::optional<std::uint64_t> ParseByteCount(std::string_view text) {
    // The largest limit, 1099511627776, has 13 digits, so longer texts are refused, leading zeros
    // included, and the sum below stays under 10^13 and cannot overflow.
    if (text.empty() || text.size() > 13) return std::nullopt;
    std::uint64_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Thirteen digits can still exceed the limit: 1099511627777 passes the length check and is
    // refused here, as is "000".
    if (count == 0 || count > kLargestLimit) return std::nullopt;
    return count;
}

std::uint64_t ApiAnswers() {
    static KeptLimit s_Kept;
    return Read(App::SettingNames::ApiAnswerMaxBytes, DefaultApiAnswerBytes, s_Kept);
}

std::uint64_t MasterTableAnswers() {
    static KeptLimit s_Kept;
    return Read(App::SettingNames::MasterTableAnswerMaxBytes, DefaultMasterTableAnswerBytes, s_Kept);
}

} // namespace Quarn::Api::AnswerLimit
