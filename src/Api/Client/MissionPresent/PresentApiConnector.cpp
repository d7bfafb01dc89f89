/*
 * Connects the present box to its list and receive endpoints, with a debug twin for each. Connect
 * queues a real request and passes the typed answer to iSuccess; ConnectMock returns a routine
 * that waits briefly and then answers from the supplied mock. Both routes end in the same success
 * action, so a caller handles them alike.
 */
#include "src/Api/Client/MissionPresent/PresentApiConnector.h"

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"

#include "engine/base/Log.h"

#include <string>
#include <utility>

namespace Quarn::Api::Connector {

namespace {

using Response::PresentListApiResponse;
using Response::PresentReceiveApiResponse;

// How long the debug answers take, in game time.
constexpr double kMockDelaySeconds = 0.2;

// Adapts an action without parameters to the failure signature, dropping the code and text. The
// reply is false with or without an action, so supplying one does not alter it.
FailedFunction NotHandled(std::function<void()> iFailed) {
    return EndpointRequest::OncePerFailure([iFailed = std::move(iFailed)](int, const std::string&) {
        if (iFailed) iFailed();
        return false;
    });
}

// The routines keep their values in their own frames: a body passed by
// reference may be gone before the wait ends.
Engine::Routine ListMock(std::int32_t page, std::int32_t listType, PresentListApiConnector::SuccessAction iSuccess,
                         std::shared_ptr<IPresentListResponseMock> mock) {
    co_await Engine::WaitForSeconds(kMockDelaySeconds);
    // Tested before the mock, so a call without a success action ends quietly and logs nothing.
    if (!iSuccess) co_return;
    if (!mock) {
        Engine::Log::Error("PresentListApiConnector: no debug answers to answer from");
        co_return;
    }
    // Zero asks for the present box, any other value for the history: listType 1 with page 2 calls
    // GetPresentListHistoryApiResponse(2).
    iSuccess(listType != 0 ? mock->GetPresentListHistoryApiResponse(page) : mock->GetPresentListApiResponse(page));
}

// ids is taken by value, so the text outlives the wait.
Engine::Routine ReceiveMock(std::int32_t page, std::string ids, PresentReceiveApiConnector::SuccessAction iSuccess,
                            std::shared_ptr<IPresentListResponseMock> mock) {
    co_await Engine::WaitForSeconds(kMockDelaySeconds);
    if (!iSuccess) co_return;
    if (!mock) {
        Engine::Log::Error("PresentReceiveApiConnector: no debug answers to answer from");
        co_return;
    }
    iSuccess(mock->GetPresentReceiveApiResponse(page, ids));
}

} // namespace

// iPost is read during this call only, while the closure takes over iSuccess for the later answer.
void PresentListApiConnector::Connect(const Post::IPresentListPost& iPost, SuccessAction iSuccess,
                                      FailedAction iFailed) {
    EndpointRequest::Queue(
        UrlDefine::Kind::PresentList, iPost.GetPostData(),
        [iSuccess = std::move(iSuccess)](const ResponsePointer& response) {
            if (iSuccess) iSuccess(EndpointRequest::AnswerAs<PresentListApiResponse>(response));
        },
        NotHandled(std::move(iFailed)), ApiType::Get, &PresentListApiResponse::Parse);
}

// An ordinary function, not a coroutine: it reads page and list type from iPost at once and passes
// on copies.
Engine::Routine PresentListApiConnector::ConnectMock(const Post::IPresentListPost& iPost, SuccessAction iSuccess,
                                                     std::shared_ptr<IPresentListResponseMock> mock) {
    return ListMock(iPost.Page(), iPost.ListType(), std::move(iSuccess), std::move(mock));
}

// Differs from the list request in passing ApiType::None instead of ApiType::Get.
void PresentReceiveApiConnector::Connect(const Post::IPresentReceivePost& iPost, SuccessAction iSuccess,
                                         FailedAction iFailed) {
    EndpointRequest::Queue(
        UrlDefine::Kind::PresentReceive, iPost.GetPostData(),
        [iSuccess = std::move(iSuccess)](const ResponsePointer& response) {
            if (iSuccess) iSuccess(EndpointRequest::AnswerAs<PresentReceiveApiResponse>(response));
        },
        NotHandled(std::move(iFailed)), ApiType::None, &PresentReceiveApiResponse::Parse);
}

// Takes the page and ids out of iPost before the routine's first wait, so the caller may drop the
// body afterwards.
Engine::Routine PresentReceiveApiConnector::ConnectMock(const Post::IPresentReceivePost& iPost, SuccessAction iSuccess,
                                                        std::shared_ptr<IPresentListResponseMock> mock) {
    return ReceiveMock(iPost.Page(), iPost.Ids(), std::move(iSuccess), std::move(mock));
}

} // namespace Quarn::Api::Connector
