#include "src/Api/Response/JsonResponseBase.h"

#include "src/Api/Response/JsonResponseBaseJson.h"
#include "src/App/Time/ParseUtil.h"

namespace Quarn::ApiBase::Response {

JsonResponseBase::JsonResponseBase() = default;
JsonResponseBase::JsonResponseBase(const JsonResponseBase&) = default;
JsonResponseBase& JsonResponseBase::operator=(const JsonResponseBase&) = default;
JsonResponseBase::~JsonResponseBase() = default;

std::shared_ptr<JsonResponseBase> JsonResponseBase::Parse(std::string_view iJson) {
    return SafeParse<JsonResponseBase>(iJson, std::make_shared<JsonResponseBase>());
}

std::shared_ptr<JsonResponseBase> JsonResponseBase::DontParse(std::string_view json) {
    auto answer = std::make_shared<JsonResponseBase>();
    answer->JsonData = std::string(json);
    return answer;
}

std::shared_ptr<JsonResponseBase> JsonResponseBase::ParseStrict(std::string_view json) {
    return ParseAnswer<JsonResponseBase>(json);
}

bool JsonResponseBase::IsChangedMaster(int iVersion) const {
    return MasterVersionSum != 0 && iVersion != 0 && MasterVersionSum != iVersion;
}

bool JsonResponseBase::IsChangedAssetBundle(int iVersion) const {
    return AssetBundleVersion != 0 && iVersion != 0 && AssetBundleVersion != iVersion;
}

Engine::DateTime JsonResponseBase::GetServerTime() const {
    if (!ServerTime) return Engine::DateTime::MinValue;
    return ParseUtil::SafeParse(*ServerTime, Engine::DateTime::MinValue);
}

} // namespace Quarn::ApiBase::Response
