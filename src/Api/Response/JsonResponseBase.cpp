#include "src/Api/Response/JsonResponseBase.h"

#include "src/Api/Response/JsonResponseBaseJson.h"
#include "src/App/Time/ParseUtil.h"
#include "src/Data/Master/Base/RecordSimdJson.h"

namespace Quarn::ApiBase::Response {

namespace {

// The envelope being read by the fast reader, which reads the body as the
// elements of a list: exactly one may come.
struct OneEnvelope {
    JsonResponseBase& answer;
    bool read = false;
};

bool ReadOneEnvelope(App::RecordSimdJson::Detail::Value& element, void* target,
                     App::RecordSimdJson::Detail::Context& context) {
    auto& envelope = *static_cast<OneEnvelope*>(target);
    if (envelope.read) {
        // More than one value: not an answer, which the record reader tells.
        context.fallback = true;
        return false;
    }
    envelope.read = true;
    return App::RecordSimdJson::Detail::ReadValue(element, envelope.answer, context);
}

// The body read by the fast reader, which reads what the record reader reads
// the same way; false when it did not read the body as one object (then
// nothing is said of it, and `answer` may hold part of it).
bool ReadEnvelopeFast(std::string_view body, JsonResponseBase& answer) {
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || body[start] != '{') return false;
    OneEnvelope envelope{answer};
    App::RecordJson::ReadReport report;
    return App::RecordSimdJson::Detail::ReadArrayText(body, true, &envelope, &ReadOneEnvelope, 0, report) ==
               App::RecordSimdJson::Outcome::Read &&
           envelope.read;
}

} // namespace

JsonResponseBase::JsonResponseBase() = default;
JsonResponseBase::JsonResponseBase(const JsonResponseBase&) = default;
JsonResponseBase& JsonResponseBase::operator=(const JsonResponseBase&) = default;
JsonResponseBase::~JsonResponseBase() = default;

std::shared_ptr<JsonResponseBase> JsonResponseBase::Parse(std::string_view iJson) {
    // Every answer passes here: the fast reader reads the common one, and
    // whatever it does not read, the record reader reads afresh, with its own
    // verdict and message.
    auto answer = std::make_shared<JsonResponseBase>();
    if (ReadEnvelopeFast(iJson, *answer)) return answer;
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
