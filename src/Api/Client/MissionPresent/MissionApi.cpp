/*
 * Sends the mission requests through one template, Request. The public operations differ only in
 * the endpoint kind, the answer class and whether a form goes along: lists send none, receives
 * send the mission's id. Nothing is kept between calls; the callback travels inside the queued
 * request.
 */
#include "src/Api/Client/MissionPresent/MissionApi.h"

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/PostFieldText.h"

#include <optional>
#include <utility>

namespace Quarn::Api::Connector {

namespace {

// T is deduced from the callback's type, so a bare lambda would not compile here. The same T picks
// the parser and the cast, which keeps the two in step.
template <class T>
void Request(UrlDefine::Kind kind, std::optional<FormFields> fields, MissionApi::Succeeded<T> onSucceed) {
    // The closure owns the callback, because this function's parameter is gone once it returns.
    SucceededCallback succeeded = [onSucceed = std::move(onSucceed)](const ResponsePointer& response) {
        if (onSucceed) onSucceed(EndpointRequest::AnswerAs<T>(response));
    };
    // Parse returns the base type, hence the AnswerAs step above.
    ApiBase::Response::JsonResponseParser parser = &T::Parse;
    EndpointRequest::Queue(kind, std::move(fields), std::move(succeeded), {}, ApiType::None, std::move(parser));
}

// Shared by the four receives, so the field's name is spelled once.
FormFields MissionIdField(std::int32_t missionId) {
    return FormFields{{"MissionId", Post::PostFieldText::Decimal(missionId)}};
}

} // namespace

void MissionApi::RequestMissionNormal(Succeeded<Response::MissionApiResponse> onSucceed) {
    Request(UrlDefine::Kind::MissionNormal, std::nullopt, std::move(onSucceed));
}

void MissionApi::RequestMissionEvent(Succeeded<Response::MissionEventApiResponse> onSucceed) {
    Request(UrlDefine::Kind::MissionEvent, std::nullopt, std::move(onSucceed));
}

// The id is sent as given; only the kind tells the sort of mission.
void MissionApi::RequestMissionReceiveNormal(std::int32_t missionId,
                                             Succeeded<Response::MissionReceiveNormalApiResponse> onSucceed) {
    Request(UrlDefine::Kind::MissionReceiveNormal, MissionIdField(missionId), std::move(onSucceed));
}

void MissionApi::RequestMissionReceiveDaily(std::int32_t missionId,
                                            Succeeded<Response::MissionReceiveDailyApiResponse> onSucceed) {
    Request(UrlDefine::Kind::MissionReceiveDaily, MissionIdField(missionId), std::move(onSucceed));
}

void MissionApi::RequestMissionReceiveEvent(std::int32_t missionId,
                                            Succeeded<Response::MissionReceiveEventApiResponse> onSucceed) {
    Request(UrlDefine::Kind::MissionReceiveEvent, MissionIdField(missionId), std::move(onSucceed));
}

void MissionApi::RequestMissionReceiveEventDaily(std::int32_t missionId,
                                                 Succeeded<Response::MissionReceiveEventDailyApiResponse> onSucceed) {
    Request(UrlDefine::Kind::MissionReceiveEventDaily, MissionIdField(missionId), std::move(onSucceed));
}

} // namespace Quarn::Api::Connector
