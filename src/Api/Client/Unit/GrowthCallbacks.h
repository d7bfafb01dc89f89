#pragma once
// The callbacks of the growth clients, whose answers are the bare envelope (the
// changes come in the user-data delta, applied before the success callback): on
// success the caller's action and then what the client reports; on failure the
// caller's action, leaving the failure to the connector's dialogs.

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/IPostData.h"
#include "src/Api/Connector/ConnectOne.h"

#include <functional>
#include <utility>

namespace Quarn::Api::GrowthCallbacks {

inline SucceededCallback Succeeded(std::function<void()> action, std::function<void()> afterwards = {}) {
    return [action = std::move(action), afterwards = std::move(afterwards)](const ResponsePointer&) {
        if (action) action();
        if (afterwards) afterwards();
    };
}

inline FailedFunction NotHandled(std::function<void()> action) {
    return [action = std::move(action)](int, const std::string&) {
        if (action) action();
        return false;
    };
}

// Queues the body for the endpoint as a POST: these endpoints are POSTs whatever
// the form holds.
inline void Send(UrlDefine::Kind kind, const Post::IPostData& post, SucceededCallback succeeded,
                 FailedFunction failed) {
    EndpointRequest::Queue(kind, post.GetPostData(), std::move(succeeded), std::move(failed), ApiType::Post);
}

} // namespace Quarn::Api::GrowthCallbacks
