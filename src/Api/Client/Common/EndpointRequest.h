#pragma once
// How a feature client queues its request: the address of its endpoint from the
// URL table, the fields, the answer's parser and the callbacks, handed to the
// request connector with the master-version check on, not multiple, no retry
// choice and the loading screen allowed.

#include "src/Api/Connector/ConnectOne.h"
#include "src/Api/Request/FormFields.h"
#include "src/Api/Url/UrlDefine.h"

#include <memory>
#include <optional>

namespace Quarn::Api::EndpointRequest {

// Queues the request of the endpoint. `parser` reads the answer; without one the
// URL table's parser of the endpoint does. With ApiType::None the request is a
// GET when there are no fields and a POST otherwise. Returns whether the
// connector queued it (a request for an address already queued is dropped, and
// its failure function told so).
bool Queue(UrlDefine::Kind kind, std::optional<FormFields> fields, SucceededCallback onSucceeded,
           FailedFunction onFailed, ApiType apiType = ApiType::None, ApiBase::Response::JsonResponseParser parser = {});

// The answer as the endpoint's record; nullptr when it is of another class.
template <class T>
std::shared_ptr<T> AnswerAs(const ResponsePointer& answer) {
    return std::dynamic_pointer_cast<T>(answer);
}

} // namespace Quarn::Api::EndpointRequest
