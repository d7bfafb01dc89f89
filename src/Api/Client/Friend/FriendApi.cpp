/*
 * Turns each friend operation into one queued request and routes its answer back to the caller. A
 * request method picks the endpoint, fields, HTTP method and parser, wraps the success callback in
 * Deliver, and gives NotHandled, ClaimFriendCodes or nothing as the failure path. Answers come
 * back as the base response type, so Deliver casts them to the record that the parser made.
 * Claimed failures go through OnHandleApiError, which normally holds the caller's action until its
 * dialog closes. No state is kept between calls; the callbacks live in the lambdas handed to the
 * queue.
 */
#include "src/Api/Client/Friend/FriendApi.h"

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/PostFieldText.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <string_view>
#include <utility>

namespace Quarn::Api::Connector {

using Response::Friend::FriendApiResponse;
using Response::Friend::FriendDetailApiResponse;
using Response::Friend::FriendSearchApiResponse;

namespace {

constexpr std::string_view kFriendCodePrefix = "124";

// The success callback: the answer as the endpoint's record, to the caller.
template <class T>
SucceededCallback Deliver(std::function<void(const std::shared_ptr<T>&)> onSucceed) {
    // The callback is moved into the lambda because the answer arrives after the request method
    // has returned.
    return [onSucceed = std::move(onSucceed)](const ResponsePointer& answer) {
        if (!onSucceed) return;
        std::shared_ptr<T> record = EndpointRequest::AnswerAs<T>(answer);
        // The cast gives nullptr unless the parser passed to Queue made a T, so the parser and the
        // callback's record type must be changed together. On a mismatch the error is logged and
        // onSucceed is not called.
        if (!record) {
            Engine::Log::Error("FriendApi: the answer is not of the endpoint's record");
            return;
        }
        onSucceed(record);
    };
}

// Tells the caller and leaves the failure to the connector.
FailedFunction NotHandled(FriendApi::FailureAction onFailure) {
    // The code and message are left out because FailureAction takes no arguments. A request
    // dropped as a duplicate is reported here too, so the action can run without any server
    // answer.
    return [onFailure = std::move(onFailure)](int, const std::string&) {
        if (onFailure) onFailure();
        return false;
    };
}

// Looked up anew for each claimed failure. A missing locator and an unregistered modal system both
// come out as nullptr, so the caller needs one check; other exceptions pass through.
std::shared_ptr<Common::Modal::IModalSystem> ModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

// The failure path of the changes to a friend or a request.
FailedFunction ClaimFriendCodes(FriendApi::FailureAction onFailure) {
    // The lambda is not mutable, so onFailure is copied into each call and stays usable if the
    // connector reports more than one failure.
    return [onFailure = std::move(onFailure)](int code, const std::string& message) {
        return FriendApi::OnHandleApiError(code, message, onFailure);
    };
}

} // namespace

void FriendApi::RequestFriendList(FriendListSucceeded onSucceed) {
    // The empty failure function means the caller hears nothing of a failed list request.
    EndpointRequest::Queue(UrlDefine::Kind::Friend, std::nullopt, Deliver(std::move(onSucceed)), {}, ApiType::Get,
                           FriendApiResponse::Parse);
}

void FriendApi::RequestBeFriend(const std::string& friendId, FriendListSucceeded onSucceed, FailureAction onFailure) {
    // One field with ApiType::None makes this a POST.
    EndpointRequest::Queue(UrlDefine::Kind::FriendSend, FormFields{{"FriendId", friendId}},
                           Deliver(std::move(onSucceed)), NotHandled(std::move(onFailure)), ApiType::None,
                           FriendApiResponse::Parse);
}

void FriendApi::RequestCancel(std::int32_t friendRequestId, FriendListSucceeded onSucceed, FailureAction onFailure) {
    // The id is that of the request entry, not the player's friend id. ClaimFriendCodes lets this
    // change show friend errors in its own dialog.
    EndpointRequest::Queue(UrlDefine::Kind::FriendRequestCancel,
                           FormFields{{"FriendRequestId", Post::PostFieldText::Decimal(friendRequestId)}},
                           Deliver(std::move(onSucceed)), ClaimFriendCodes(std::move(onFailure)), ApiType::None,
                           FriendApiResponse::Parse);
}

void FriendApi::RequestApprove(std::int32_t friendRequestId, FriendListSucceeded onSucceed, FailureAction onFailure) {
    EndpointRequest::Queue(UrlDefine::Kind::FriendRequestApprove,
                           FormFields{{"FriendRequestId", Post::PostFieldText::Decimal(friendRequestId)}},
                           Deliver(std::move(onSucceed)), ClaimFriendCodes(std::move(onFailure)), ApiType::None,
                           FriendApiResponse::Parse);
}

void FriendApi::RequestReject(std::int32_t friendRequestId, FriendListSucceeded onSucceed, FailureAction onFailure) {
    EndpointRequest::Queue(UrlDefine::Kind::FriendRequestReject,
                           FormFields{{"FriendRequestId", Post::PostFieldText::Decimal(friendRequestId)}},
                           Deliver(std::move(onSucceed)), ClaimFriendCodes(std::move(onFailure)), ApiType::None,
                           FriendApiResponse::Parse);
}

void FriendApi::RequestRemove(const std::string& friendId, FriendListSucceeded onSucceed, FailureAction onFailure) {
    EndpointRequest::Queue(UrlDefine::Kind::FriendRemove, FormFields{{"FriendId", friendId}},
                           Deliver(std::move(onSucceed)), ClaimFriendCodes(std::move(onFailure)), ApiType::None,
                           FriendApiResponse::Parse);
}

void FriendApi::RequestRecommendeds(std::int32_t targetUserCount, FriendListSucceeded onSucceed) {
    // Get has to be named here: with a field present, ApiType::None would send a POST.
    EndpointRequest::Queue(UrlDefine::Kind::FriendRecommendUsers,
                           FormFields{{"SearchCount", Post::PostFieldText::Decimal(targetUserCount)}},
                           Deliver(std::move(onSucceed)), {}, ApiType::Get, FriendApiResponse::Parse);
}

void FriendApi::RequestSearch(const std::string& friendId, SearchSucceeded onSucceed, FailureAction onFailure) {
    EndpointRequest::Queue(UrlDefine::Kind::FriendSearch, FormFields{{"FriendId", friendId}},
                           Deliver(std::move(onSucceed)), NotHandled(std::move(onFailure)), ApiType::Get,
                           FriendSearchApiResponse::Parse);
}

void FriendApi::RequestFriendDetail(const std::string& friendId, DetailSucceeded onSucceed, FailureAction onFailed) {
    EndpointRequest::Queue(UrlDefine::Kind::FriendDetail, FormFields{{"FriendId", friendId}},
                           Deliver(std::move(onSucceed)), NotHandled(std::move(onFailed)), ApiType::Get,
                           FriendDetailApiResponse::Parse);
}

bool FriendApi::OnHandleApiError(int code, const std::string& message, FailureAction onFailure) {
    // The test is on leading digits, not on a numeric range: 124 and 12405 match, while 2124 and
    // -124 do not. On false onFailure has not been called, and the failure stays with the
    // connector.
    if (!std::to_string(code).starts_with(kFriendCodePrefix)) return false;

    const auto modalSystem = ModalSystem();
    if (!modalSystem) {
        // With no dialog to wait for, the action runs at once so that the caller still learns of
        // the failure. The code stays claimed.
        Engine::Log::Error("FriendApi: no modal system to show the friend error " + std::to_string(code) + " with");
        if (onFailure) onFailure();
        return true;
    }
    // Opening comes before the lookup below, which finds the dialog by its type.
    modalSystem->Open(std::make_shared<Common::Modal::ModalErrorMessage::Parameters>(
                          GameStrings::GetString(GameStrings::Key::ErrorDefaultTitle), message),
                      true);
    const Engine::Handle<Common::Modal::ModalErrorMessage> dialog =
        modalSystem->GetModal<Common::Modal::ModalErrorMessage>();
    // An empty handle has no close event to subscribe to, so the action runs now instead of on
    // closing.
    if (!dialog) {
        Engine::Log::Error("FriendApi: the friend error dialog did not open");
        if (onFailure) onFailure();
        return true;
    }
    // The dialog owns the subscription, so nothing outlives it.
    dialog->OnClosed()
        .Subscribe([onFailure = std::move(onFailure)](const Rx::Unit&) {
            // Runs after this method has returned, so whatever the caller's action captures must
            // still be valid when the player closes the dialog.
            if (onFailure) onFailure();
        })
        .AddTo(*dialog);
    // Claimed as soon as the dialog is open, without waiting for it to close.
    return true;
}

} // namespace Quarn::Api::Connector
