#pragma once
// How a feature client passes its request's failures on to its caller.
//
// The connector tells a request's failure function of every failure (an error
// code, a time-out, a transport failure) and also when it drops the request
// unanswered (a duplicate of a queued request, a cleared queue), so that no
// caller waits for an answer that will not come. A drop can follow a failure
// that was already told (the player gives up after a transport failure and the
// queue is cleared), and the version check clears the queue before it reports
// its own code. OncePerFailure passes each failure on while the request lives,
// and the end of the request once: a drop only when nothing was told before,
// and nothing after the request is gone.

#include "src/Api/Connector/ConnectOne.h"

#include <memory>
#include <string>
#include <utility>

namespace Quarn::Api::EndpointRequest {

inline bool IsDropped(int code) { return code == DroppedRequestCode::Duplicate || code == DroppedRequestCode::Cleared; }

// A failure function that hands the failures of its request to onFailure as
// described above; onFailure's answer claims a failure (a drop's is ignored).
inline FailedFunction OncePerFailure(FailedFunction onFailure) {
    struct State {
        bool told = false;
        bool gone = false;
    };
    auto state = std::make_shared<State>();
    return [state, onFailure = std::move(onFailure)](int code, const std::string& message) {
        if (state->gone) return false;
        if (IsDropped(code)) {
            state->gone = true;
            if (!state->told && onFailure) onFailure(code, message);
            return false;
        }
        state->told = true;
        return onFailure ? onFailure(code, message) : false;
    };
}

} // namespace Quarn::Api::EndpointRequest
