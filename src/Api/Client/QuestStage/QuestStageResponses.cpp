/*
 * Defines the Parse functions of three quest-stage answers, each passing the text to ParseAnswer
 * with its own class. With the definitions here, the answer headers need not include
 * JsonResponseBaseJson.h for them.
 */
#include "src/Api/Client/QuestStage/EventStageApiResponse.h"
#include "src/Api/Client/QuestStage/StageResultEffectApiResponse.h"
#include "src/Api/Client/QuestStage/SurvivalApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

using ApiBase::Response::JsonResponseBase;
using ApiBase::Response::ParseAnswer;

std::shared_ptr<JsonResponseBase> EventStageApiResponse::Parse(std::string_view text) {
    // The template argument fixes the concrete class; the pointer comes back typed as the base.
    return ParseAnswer<EventStageApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> SurvivalApiResponse::Parse(std::string_view text) {
    return ParseAnswer<SurvivalApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> StageResultEffectApiResponse::Parse(std::string_view text) {
    return ParseAnswer<StageResultEffectApiResponse>(text);
}

} // namespace Quarn::Api::Response
