/*
 * Resolves an endpoint kind to its URL table entry and passes the request to the shared
 * APIConnector, whose result it returns.
 */
#include "src/Api/Client/Common/EndpointRequest.h"

#include "src/Api/Connector/APIConnector.h"

#include "engine/base/Log.h"

#include <string>
#include <utility>

namespace Quarn::Api::EndpointRequest {

bool Queue(UrlDefine::Kind kind, std::optional<FormFields> fields, SucceededCallback onSucceeded,
           FailedFunction onFailed, ApiType apiType, ApiBase::Response::JsonResponseParser parser) {
    const std::optional<UrlDefine::UrlDataOne> entry = UrlDefine::GetData(kind);
    if (!entry) {
        // On this path neither callback is called; the caller learns of the failure from the
        // result alone.
        Engine::Log::Error("EndpointRequest: the URL table has no endpoint " + std::to_string(static_cast<int>(kind)));
        return false;
    }
    // A parser given by the caller takes precedence over the table's.
    if (!parser) parser = entry->GetParse();
    return APIConnector::Instance()->WWW(entry->GetUrl(), std::move(fields), std::move(parser), std::move(onSucceeded),
                                         std::move(onFailed), true, apiType);
}

} // namespace Quarn::Api::EndpointRequest
