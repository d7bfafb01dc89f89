#include "src/Api/Client/BattleSupport/BattleSupportApi.h"

#include "src/Api/Client/Common/EndpointRequest.h"

#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Api::Connector {

using Response::BattleSupporterApiResponse;
using Response::BattleSupporterUnSetApiResponse;

namespace {

// The answer as the endpoint's record, to the caller when present.
template <class T>
void Deliver(const ResponsePointer& answer, const std::function<void(const std::shared_ptr<T>&)>& iSuccess) {
    if (!iSuccess) return;
    std::shared_ptr<T> record = EndpointRequest::AnswerAs<T>(answer);
    if (!record) {
        Engine::Log::Error("BattleSupportApi: the answer is not of the endpoint's record");
        return;
    }
    iSuccess(record);
}

bool NotHandled(int, const std::string&) { return false; }

// Ends the wait of the listing however its callback leaves.
struct EndWait {
    std::shared_ptr<bool> waiting;
    ~EndWait() { *waiting = false; }
};

} // namespace

Engine::Routine BattleSupportApi::Connect(Succeeded iSuccess) {
    // Shared with the callbacks, which the connector keeps and may run after the
    // routine has gone with its owner.
    const auto waiting = std::make_shared<bool>(true);
    EndpointRequest::Queue(
        UrlDefine::Kind::BattleSupport, std::nullopt,
        [waiting, iSuccess](const ResponsePointer& answer) {
            const EndWait end{waiting};
            Deliver<BattleSupporterApiResponse>(answer, iSuccess);
        },
        [waiting](int, const std::string&) {
            *waiting = false;
            return false;
        },
        ApiType::None, BattleSupporterApiResponse::Parse);
    // The wait reads the flag through a plain pointer: the shared flag itself
    // stays a local of the routine's frame for as long as the wait lasts.
    const bool* const stillWaiting = waiting.get();
    co_await Engine::WaitWhile([stillWaiting] { return *stillWaiting; });
}

void BattleSupportSetUnitApi::Connect(const Post::BattleSupportSetUnitPost& iPost, Succeeded iSuccess) {
    EndpointRequest::Queue(
        UrlDefine::Kind::BattleSupportSetUnit, iPost.GetPostData(),
        [iSuccess = std::move(iSuccess)](const ResponsePointer& answer) {
            Deliver<BattleSupporterApiResponse>(answer, iSuccess);
        },
        NotHandled, ApiType::None, BattleSupporterApiResponse::Parse);
}

void BattleSupportUnSetUnitApi::Connect(const Post::BattleSupportUnSetUnitPost& iPost, Succeeded iSuccess) {
    EndpointRequest::Queue(
        UrlDefine::Kind::BattleSupportUnSetUnit, iPost.GetPostData(),
        [iSuccess = std::move(iSuccess)](const ResponsePointer& answer) {
            Deliver<BattleSupporterUnSetApiResponse>(answer, iSuccess);
        },
        NotHandled, ApiType::None, BattleSupporterUnSetApiResponse::Parse);
}

} // namespace Quarn::Api::Connector
