/*
 * Fetches the list of debug calls in development builds and posts a chosen one with the values
 * given. An entry of the list that RequestList parses can go to Run, which has IsPlainDebugPath
 * check its path before joining it to the base address. Both pass their request to the shared
 * APIConnector and return its answer, while results arrive through callbacks. A failed Run is
 * shown to the user; a failed RequestList is not reported here.
 */
#include "src/Api/Client/Account/DebugApiConnector.h"

#if QUARN_DEVELOPMENT_BUILD

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace Quarn::Api::Connector {

namespace {

// A missing locator and an unregistered modal system both leave the pointer null, and the failure
// then goes to the log instead of a dialog.
void ShowFailure(int code, const std::string& message) {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    std::shared_ptr<Common::Modal::IModalSystem> modalSystem;
    if (locator) {
        try {
            modalSystem = locator->Resolve<Common::Modal::IModalSystem>();
        } catch (const Engine::KeyNotFoundException&) {
        }
    }
    const std::string text = "Code: " + std::to_string(code) + "\n" + message;
    if (!modalSystem) {
        Engine::Log::Error("DebugApiConnector: " + text);
        return;
    }
    modalSystem->Open(std::make_shared<Common::Modal::ModalErrorMessage::Parameters>(
        GameStrings::GetString(GameStrings::Key::ErrorDefaultTitle), text));
}

bool IsPathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
           c == '-' || c == '.';
}

} // namespace

bool DebugApiConnector::IsPlainDebugPath(std::string_view url) {
    if (url.empty() || url.front() == '/' || url.find("//") != std::string_view::npos) return false;
    for (char c : url) {
        if (!IsPathCharacter(c)) return false;
    }
    // No segment may be "." or "..".
    std::size_t start = 0;
    while (start <= url.size()) {
        // The last segment has no slash after it, so the end is clamped to the size. For "a/.."
        // the segments are "a" and "..", and the second is refused; a trailing slash gives an
        // empty last segment, which passes.
        const std::size_t end = std::min(url.find('/', start), url.size());
        const std::string_view segment = url.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

bool DebugApiConnector::RequestList(ListCallback onSucceed) {
    const auto url = UrlDefine::GetData(UrlDefine::Kind::DebugApiList);
    return APIConnector::Instance()->WWW(
        url->GetUrl(), std::nullopt, Response::DebugApiListApiResponse::Parse,
        [onSucceed = std::move(onSucceed)](const ResponsePointer& response) {
            // The cast yields null when the response has another type, so the callback must cope
            // with null.
            if (onSucceed) onSucceed(std::dynamic_pointer_cast<const Response::DebugApiListApiResponse>(response));
        },
        [](int, const std::string&) { return false; });
}

bool DebugApiConnector::Run(const Response::DebugApiResponseData& api, const FormFields& values,
                            SucceededCallback onSucceed) {
    if (!IsPlainDebugPath(api.URL)) {
        Engine::Log::Error("DebugApiConnector: the debug API path \"" + api.URL + "\" is not a plain path; not sent");
        return false;
    }
    FormFields fields;
    for (const std::string& key : api.PostKeyList) {
        // The entry's key list decides what is sent: a repeated key goes once, a key without a
        // value goes as empty text, and values under unlisted keys are left out.
        if (fields.Contains(key)) continue;
        const std::string* value = values.Find(key);
        fields.Add(key, value ? *value : std::string());
    }
    auto record = std::make_shared<ConnectOne>();
    record->SetConnectType(ConnectType::Post);
    record->SetUrl(UrlDefine::GetData(UrlDefine::Kind::DebugApiBase)->GetUrl() + api.URL);
    record->SetParameters(std::move(fields));
    record->SetParser(Response::DebugApiListApiResponse::Parse);
    record->SetSucceeded(std::move(onSucceed));
    record->SetFailed([](int code, const std::string& message) {
        ShowFailure(code, message);
        return true;
    });
    return APIConnector::Instance()->WWW(std::move(record));
}

} // namespace Quarn::Api::Connector

#endif
