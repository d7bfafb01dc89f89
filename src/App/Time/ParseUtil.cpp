/*
 * Turns text into an optional date-time, and SafeParse puts the caller's default in place of a
 * missing one.
 */
#include "src/App/Time/ParseUtil.h"

Engine::DateTime ParseUtil::SafeParse(std::string_view text, Engine::DateTime defalutValue) {
    return TryParse(text).value_or(defalutValue);
}

std::optional<Engine::DateTime> ParseUtil::TryParse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return Engine::DateTime::TryParse(text);
}
