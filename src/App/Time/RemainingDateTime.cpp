/*
 * Subtracts the clock's now from the end date-time and rounds the rest up to whole units for
 * display.
 */
#include "src/App/Time/RemainingDateTime.h"

#include "src/App/Time/IDateTime.h"

#include "src/App/Utility/NumericCast.h"

#include <cmath>
#include <utility>

namespace {

int CeilToInt(double value) { return App::Numeric::TruncateToInt32(std::ceil(value)); }

} // namespace

RemainingDateTime::RemainingDateTime(Engine::DateTime endDateTime, std::shared_ptr<const App::IDateTime> appDateTime)
    : EndDateTime(endDateTime), AppDateTime(std::move(appDateTime)) {}

bool RemainingDateTime::IsValid() const { return AppDateTime->Now() <= EndDateTime; }

int RemainingDateTime::GetRemainingDay() const { return CeilToInt((EndDateTime - AppDateTime->Now()).TotalDays()); }

std::string RemainingDateTime::GetRemainingText(GameStrings::Key key) const {
    // The clock is read once, so the three counts describe the same instant.
    const Engine::TimeSpan span = EndDateTime - AppDateTime->Now();
    const int days = CeilToInt(span.TotalDays());
    const int hours = CeilToInt(span.TotalHours());
    const int minutes = CeilToInt(span.TotalMinutes());
    // Because of the rounding, 25 hours gives 2 days, while exactly 24 hours gives 1 day and is
    // shown as 24 hours. In the same way 61 minutes becomes 2 hours, but 60 minutes stays 60
    // minutes.
    if (days >= 2) return GameStrings::GetStringFormat(key, days, GameStrings::GetString(GameStrings::Key::DayLabel));
    if (hours >= 2) {
        return GameStrings::GetStringFormat(key, hours, GameStrings::GetString(GameStrings::Key::HourLabel));
    }
    return GameStrings::GetStringFormat(key, minutes, GameStrings::GetString(GameStrings::Key::MinuteLabel));
}
