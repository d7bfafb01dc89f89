/*
 * Each request fills a record through ClientRecord and hands it straight to QueueRecord, giving
 * the answer class's Parse as the parser and a lambda that casts the answer back to that class. A
 * post body is read out during the call, so the caller's post object need not outlive it. The
 * callbacks are moved into the lambdas, which keep them until the answer comes.
 */
#include "src/Api/Client/GachaShop/GachaApi.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"
#include "src/Api/Client/GachaShop/ClientRecord.h"

#include <utility>

namespace Quarn::Api::Connector {

using Response::GachaLineupApiResponse;
using Response::GachaRollApiResponse;
using Response::GachaUnitExchangeApiResponse;

void GachaApi::RequestLineup(LineupSucceeded iSucceeded) {
    QueueRecord(ClientRecord(UrlDefine::Kind::GachaLineup, ConnectType::Get, FormFields{},
                             &GachaLineupApiResponse::Parse,
                             [iSucceeded = std::move(iSucceeded)](const ResponsePointer& response) {
                                 if (iSucceeded)
                                     iSucceeded(EndpointRequest::AnswerAs<GachaLineupApiResponse>(response));
                             }));
}

void GachaApi::RequestRoll(const Post::IGachaRollPost& iGachaRollPost, RollSucceeded iSucceeded) {
    // The two ids are copied into the lambda because the analytics report needs them after the
    // answer, when the reference to the post may no longer be valid.
    QueueRecord(ClientRecord(UrlDefine::Kind::GachaRoll, ConnectType::Post, iGachaRollPost.GetPostData(),
                             &GachaRollApiResponse::Parse,
                             [iSucceeded = std::move(iSucceeded), lineupId = iGachaRollPost.GachaLineupId(),
                              settingId = iGachaRollPost.GachaSettingId()](const ResponsePointer& response) {
                                 if (iSucceeded) iSucceeded(EndpointRequest::AnswerAs<GachaRollApiResponse>(response));
                                 AnalyticsLogsSender::Gacha(lineupId, settingId);
                             }));
}

void GachaApi::RequestUnitExchange(const Post::IGachaUnitExchangePost& iPost, UnitExchangeSucceeded iSucceeded,
                                   Failed iFailed) {
    QueueRecord(ClientRecord(
        UrlDefine::Kind::GachaUnitExchange, ConnectType::Post, iPost.GetPostData(),
        &GachaUnitExchangeApiResponse::Parse,
        [iSucceeded = std::move(iSucceeded)](const ResponsePointer& response) {
            if (iSucceeded) iSucceeded(EndpointRequest::AnswerAs<GachaUnitExchangeApiResponse>(response));
        },
        EndpointRequest::OncePerFailure([iFailed = std::move(iFailed)](int, const std::string&) {
            // The result is false with or without a callback; the code and the text are dropped,
            // as Failed takes no arguments.
            if (iFailed) iFailed();
            return false;
        })));
}

} // namespace Quarn::Api::Connector
