#pragma once
// The answer of the master version list: every master table the server offers,
// by name, with its current version. The master data loader compares it with the
// list kept from the previous run and keeps it as the new one.

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

struct MasterVersionApiResponseVersion {
    // A master table's name, as the table itself gives it.
    std::string Name;
    int Version = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Name", &MasterVersionApiResponseVersion::Name},
                              App::Field{"Version", &MasterVersionApiResponseVersion::Version});
    }
};

struct MasterVersionApiResponseData {
    std::vector<MasterVersionApiResponseVersion> VersionList;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"VersionList", &MasterVersionApiResponseData::VersionList});
    }
};

class MasterVersionApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using MasterVersionApiResponseData = Response::MasterVersionApiResponseData;
    using MasterVersionApiResponseVersion = Response::MasterVersionApiResponseVersion;

    std::optional<MasterVersionApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MasterVersionApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
    // The record read from a text (the list kept on the device); none when the
    // text is not a readable answer (logged).
    static std::optional<MasterVersionApiResponse> FromJson(std::string_view text);
    // The record as JSON text, in the field order above.
    std::string ToJson() const;
};

} // namespace Quarn::Api::Response
