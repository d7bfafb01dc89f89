#pragma once
// Reading date-times from texts that come from outside (server responses, the
// account record, stored preferences) without throwing.

#include "engine/base/DateTime.h"

#include <optional>
#include <string_view>

class ParseUtil {
public:
    ParseUtil() = delete;

    // The date-time of the text, taken as written (no zone conversion), or
    // defalutValue when the text is empty or does not parse. Accepts the server's
    // "yyyy-MM-dd HH:mm:ss" and the other date texts Engine::DateTime::TryParse reads.
    static Engine::DateTime SafeParse(std::string_view text, Engine::DateTime defalutValue);

    // The same without a default.
    static std::optional<Engine::DateTime> TryParse(std::string_view text);
};
