#pragma once
// What the network log may show of a request or an answer. Credentials never
// reach the log, which also feeds the crash reports: the values of fields and
// JSON members that carry them (a take-over password, a device uuid or its hash,
// a store receipt) are written as "***". Everything else is logged as it stands.

#include "src/Api/Request/FormFields.h"

#include <string>
#include <string_view>

namespace Quarn::Api {

class ApiLogMask {
public:
    ApiLogMask() = delete;

    // The text written in place of a secret value.
    static constexpr std::string_view Masked = "***";

    // Whether a field or member of this name carries a credential: "Password",
    // "Uuid", "UidHash" and "Receipt", compared without regard to case.
    static bool IsSecretName(std::string_view name);

    // The value as the log shows it for a field of that name.
    static std::string FieldValue(std::string_view name, std::string_view value);

    // A body for the log: the value after every secret member name ("Password":
    // "...") replaced by Masked. Works on text that is not valid JSON (cut short,
    // or JSON held inside a JSON text), so a broken answer is masked too; a value
    // cut off by the end of the text is masked to the end.
    static std::string Body(std::string_view body);

    // A JSON reader's failure message for the log, without the pieces of the body
    // it quotes (the token last read, a number found): those may be a credential.
    static std::string ParseError(std::string_view message);
};

} // namespace Quarn::Api
