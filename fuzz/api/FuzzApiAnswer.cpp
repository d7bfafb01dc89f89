// Reads arbitrary bytes as the game server's answer to one endpoint, through the
// parser the URL table binds to it, as the request connector does. Input: the
// endpoint's kind name ("GachaRoll") on the first line, then the body; a first
// line that names no kind picks one by its first byte. Every body is also read
// as the plain envelope, strictly and leniently.
//
// Beyond not crashing: a typed parser refuses a body only with
// AnswerParseException; the lenient envelope parser never throws; a parsed
// answer's server time and versions read without throwing, and its user-data
// delta applies to the user tables (which are emptied again afterwards).

#include "fuzz/Selector.h"

#include "src/Api/Response/JsonResponseBase.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/Settings/Settings.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using Quarn::ApiBase::Response::AnswerParseException;
using Quarn::ApiBase::Response::JsonResponseBase;

namespace {

UrlDefine::Kind KindOf(std::string_view name) {
    for (int value = 0; value < UrlDefine::KindCount; ++value) {
        const auto kind = static_cast<UrlDefine::Kind>(value);
        if (UrlDefine::KindName(kind) == name) return kind;
    }
    return static_cast<UrlDefine::Kind>(Fuzz::PickByFirstByte(name, UrlDefine::KindCount));
}

// What the connector does with a successful answer.
void Use(const JsonResponseBase& answer) {
    static_cast<void>(answer.GetServerTime());
    static_cast<void>(answer.IsChangedMaster(1));
    static_cast<void>(answer.IsChangedAssetBundle(1));
    static_cast<void>(answer.IsSucceeded());
    if (answer.UserUpdate) {
        const Quarn::Domain::Usecase::UserUpdateReflection reflection;
        reflection.Reflection(answer.UserUpdate.get());
        reflection.AllClear();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Selected input = Fuzz::Select(data, size);
    const auto entry = UrlDefine::GetData(KindOf(input.name));
    if (!entry) __builtin_trap(); // the table lists every kind

    try {
        if (const auto answer = entry->GetParse()(input.body)) Use(*answer);
    } catch (const AnswerParseException&) {
    } catch (...) {
        __builtin_trap();
    }

    const auto envelope = JsonResponseBase::Parse(input.body);
    if (!envelope) __builtin_trap();
    Use(*envelope);
    try {
        const auto strict = JsonResponseBase::ParseStrict(input.body);
        if (!strict || envelope->IsUnreadable()) __builtin_trap();
    } catch (const AnswerParseException&) {
    }
    return 0;
}
