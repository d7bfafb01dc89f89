#pragma once
// The answer of one master table download. Its result record holds one member
// per master table, each the list of that table's rows; the server fills the
// member of the table named in the request. The result stays a parsed JSON
// value: the table that asked reads its own member from it (IMasterTable::Import),
// so this record does not need to know any table's row type.

#include "src/Api/Response/JsonResponseBase.h"
#include "src/Data/Master/Base/JsonValue.h"

#include <array>
#include <memory>
#include <string_view>

namespace Quarn::Api::Response {

struct MasterApiResponseData {
    // The members of the result record, in their declared order: one per master
    // table, named as the table names itself.
    static const std::array<std::string_view, 58>& MemberNames();
};

class MasterApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using MasterApiResponseData = Response::MasterApiResponseData;

    // The result record; no value when the answer carried none (or a JSON null).
    App::JsonValue Result;

    // Never throws: a body that is not a readable answer gives an empty answer
    // marked unreadable, holding the body (which the connector treats as a failed
    // request).
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
