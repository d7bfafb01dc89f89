/*
 * Reads the stored login time, replaces it with the current one and compares the two, so a second
 * call for the same login measures from the first call.
 */
#include "src/App/Comeback/ComebackChecker.h"

#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/Time/DateTimeProvider.h"
#include "src/App/Time/IDateTime.h"

#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

#include <string>

namespace Quarn::Application {

bool ComebackChecker::IsComebackUser() {
    using SaveData::PlayerPrefsUtil;
    const std::string previousText = PlayerPrefsUtil::GetString(LoginTimeKey);
    const Engine::DateTime now = App::DateTimeProvider().Get()->Now();
    PlayerPrefsUtil::SetString(LoginTimeKey, now.ToString(LoginTimeFormat));

    const auto previous = Engine::DateTime::TryParseExact(previousText, LoginTimeFormat);
    if (!previous) return false;
    // TotalDays keeps the fraction: 30 days and 12 hours give 30.5, which is a return.
    return (now - *previous).TotalDays() > static_cast<double>(ComebackDays);
}

} // namespace Quarn::Application
