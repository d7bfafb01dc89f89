#pragma once
// The home request of the home scene, as a routine that ends once the answer (or
// the failure) has been handled. iSuccess gets the answer as a HomeApiResponse,
// or null when the answer is of another class; on failure iFailed runs and the
// connector handles the failure itself.
//
// A plain client without state of its own. Main thread only.

#include "src/Api/Response/Account/HomeApiResponse.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace Quarn::Api::Connector {

class HomeApiConnector {
public:
    using SucceededCallback = std::function<void(const std::shared_ptr<const Response::HomeApiResponse>& response)>;
    using FailedCallback = std::function<void()>;

    HomeApiConnector() = default;

    Engine::Routine Connect(SucceededCallback iSuccess = {}, FailedCallback iFailed = {});
};

} // namespace Quarn::Api::Connector
