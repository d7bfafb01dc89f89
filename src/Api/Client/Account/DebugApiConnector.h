#pragma once
// The developer tools' debug APIs: the list the server offers, and one call of
// a listed API with the values typed for its form fields. Development builds
// only: a production client never sends them.
//
// The list request has a failure function that claims nothing (the connector
// handles the failure). A call posts to "Debug/" followed by the API's path;
// its failure function shows the code and message in an error dialog and claims
// every failure. A path that is not a plain relative path (empty, with a scheme,
// a host, "..", a query or characters outside letters, digits, "/", "_", "-" and
// ".") is refused without a request, since it comes from the server.
//
// A plain client without state of its own. Main thread only.

#if QUARN_DEVELOPMENT_BUILD

#include "src/Api/Connector/ConnectOne.h"
#include "src/Api/Response/Account/DebugApiListApiResponse.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Quarn::Api::Connector {

class DebugApiConnector {
public:
    using ListCallback = std::function<void(const std::shared_ptr<const Response::DebugApiListApiResponse>& response)>;

    DebugApiConnector() = default;

    // Asks for the list; onSucceed gets the answer (null when of another class).
    bool RequestList(ListCallback onSucceed = {});
    // Calls one listed API with the fields of its PostKeyList in list order, each
    // with its value from `values` (empty when not given). False, and no request,
    // for a refused path or when the connector did not take the request.
    bool Run(const Response::DebugApiResponseData& api, const FormFields& values, SucceededCallback onSucceed = {});

    static bool IsPlainDebugPath(std::string_view url);
};

} // namespace Quarn::Api::Connector

#endif
