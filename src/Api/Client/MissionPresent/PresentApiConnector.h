#pragma once
// The present box's clients: paging through the presents and the history, and
// receiving presents. The connector has applied the answer's user-data delta
// before the answer arrives here.
//
// On success the answer goes to iSuccess (nullptr when it is of another class;
// nothing when iSuccess is empty). On any failure iFailed runs and the failure is
// still left to the connector's dialogs.
//
// ConnectMock is the developer tools' way of answering without a server: a
// routine that waits 0.2 s of game time and then, when iSuccess is set, answers
// from the given debug answers; no request is sent. Run it on a component
// (StartCoroutine).
//
// Stateless. Main thread only.

#include "src/Api/Client/MissionPresent/IPresentListResponseMock.h"
#include "src/Api/Client/MissionPresent/PresentApiResponse.h"
#include "src/Api/Client/MissionPresent/PresentPost.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace Quarn::Api::Connector {

class PresentListApiConnector {
public:
    using SuccessAction = std::function<void(std::shared_ptr<const Response::PresentListApiResponse>)>;
    using FailedAction = std::function<void()>;

    // "Present/List", GET with the body's fields as its query (?Page=1&ListType=0).
    void Connect(const Post::IPresentListPost& iPost, SuccessAction iSuccess, FailedAction iFailed);
    // The history page for a list type other than 0, otherwise the present page,
    // of the body's page.
    Engine::Routine ConnectMock(const Post::IPresentListPost& iPost, SuccessAction iSuccess,
                                std::shared_ptr<IPresentListResponseMock> mock);
};

class PresentReceiveApiConnector {
public:
    using SuccessAction = std::function<void(std::shared_ptr<const Response::PresentReceiveApiResponse>)>;
    using FailedAction = std::function<void()>;

    // "Present/Receive", POST "Page", "Ids".
    void Connect(const Post::IPresentReceivePost& iPost, SuccessAction iSuccess, FailedAction iFailed);
    // The receive answer for the body's page and ids.
    Engine::Routine ConnectMock(const Post::IPresentReceivePost& iPost, SuccessAction iSuccess,
                                std::shared_ptr<IPresentListResponseMock> mock);
};

} // namespace Quarn::Api::Connector
