/*
 * Sends the five kinds of battle start through one shared path. Each public method only picks the
 * endpoint kind and passes its body and actions to Start, which queues the request together with
 * the parser for the common answer type. The queued lambdas own the actions and capture nothing of
 * the client, so the client may go before the answer comes.
 */
#include "src/Api/Client/BattleStart/BattleStartApi.h"

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"

#include <utility>

namespace Quarn::Api {

namespace {

using Response::BattleStartApiResponse;

// Reads the body through the IPostData base and only once, while queuing. A further kind of start
// fits here as long as its answer parses as BattleStartApiResponse.
void Start(UrlDefine::Kind kind, const Post::IPostData& post, IBattleStartApi::SuccessAction successAction,
           IBattleStartApi::FailedAction failedAction) {
    EndpointRequest::Queue(
        kind, post.GetPostData(),
        [successAction = std::move(successAction)](const ResponsePointer& response) {
            if (successAction) successAction(EndpointRequest::AnswerAs<BattleStartApiResponse>(response));
        },
        EndpointRequest::OncePerFailure([failedAction = std::move(failedAction)](int, const std::string&) {
            // Calling an empty std::function throws, hence the test; the failure stays unclaimed
            // whether or not there was an action to run.
            if (failedAction) failedAction();
            return false;
        }),
        ApiType::None, &BattleStartApiResponse::Parse);
}

} // namespace

void BattleStartApi::BattleStart(const Post::IBattleStartPost& post, SuccessAction successAction,
                                 FailedAction failedAction) {
    Start(UrlDefine::Kind::BattleStart, post, std::move(successAction), std::move(failedAction));
}

void BattleStartApi::SpecialBattleStart(const Post::ISpecialBattleStartPost& post, SuccessAction successAction,
                                        FailedAction failedAction) {
    Start(UrlDefine::Kind::SpecialBattleStart, post, std::move(successAction), std::move(failedAction));
}

void BattleStartApi::EventBattleStart(const Post::IEventBattleStartPost& post, SuccessAction successAction,
                                      FailedAction failedAction) {
    Start(UrlDefine::Kind::EventBattleStart, post, std::move(successAction), std::move(failedAction));
}

void BattleStartApi::EventBossBattleStart(const Post::IEventBossBattleStartPost& post, SuccessAction successAction,
                                          FailedAction failedAction) {
    Start(UrlDefine::Kind::EventBossBattleStart, post, std::move(successAction), std::move(failedAction));
}

void BattleStartApi::SurvivalBattleStart(const Post::ISurvivalBattleStartPost& post, SuccessAction successAction,
                                         FailedAction failedAction) {
    Start(UrlDefine::Kind::SurvivalBattleStart, post, std::move(successAction), std::move(failedAction));
}

} // namespace Quarn::Api
