/*
 * Queues the two challenge resets, one for a story stage and one for the special stages, and
 * reports each success to analytics. Both follow the same path: the caller's action runs first,
 * then the reset count is read from the user's challenge table and sent. Failures of both go
 * through NotHandled.
 */
#include "src/Api/Client/BattleSkip/ResetChallengeCount.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"
#include "src/Api/Client/Common/QuestGroupType.h"
#include "src/Data/User/Stage/SpecialStageTables.h"
#include "src/Data/User/Stage/StoryStageTables.h"

#include <utility>

namespace Quarn::Api {

namespace {

using QuestType = Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

// Adapts an action without arguments to the connector's failure signature. Returning false leaves
// the failure unclaimed even after the action has run, so the connector still deals with it.
FailedFunction NotHandled(IResetChallengeCountApi::FailedAction failedAction) {
    return EndpointRequest::OncePerFailure([failedAction = std::move(failedAction)](int, const std::string&) {
        if (failedAction) failedAction();
        return false;
    });
}

} // namespace

void ResetChallengeCount::ResetChallenge(const Post::IResetChallengeCountPost& post, SuccessAction successAction,
                                         FailedAction failedAction) {
    // Copied out now because the callback needs them once the answer arrives, when the post may be
    // gone.
    const std::int32_t chapterId = post.ChapterId();
    const std::int32_t stageId = post.StageId();
    const auto stageMode = static_cast<std::int32_t>(post.StageMode());
    EndpointRequest::Queue(
        UrlDefine::Kind::ResetChallengeCount, post.GetPostData(),
        [successAction = std::move(successAction), chapterId, stageId, stageMode](const ResponsePointer&) {
            if (successAction) successAction();
            // Looked up inside the callback, not before the request, because only then does the
            // table hold the count after this reset.
            const auto row = Domain::User::StageChallengeList::Instance()->GetStage(chapterId, stageId, stageMode);
            AnalyticsLogsSender::ResetStageChallengeCount(static_cast<std::int32_t>(QuestType::Story), stageMode,
                                                          chapterId, stageId, row ? row->ResetCount() : 0);
        },
        NotHandled(std::move(failedAction)), ApiType::None);
}

void ResetChallengeCount::ResetSpecialChallenge(SuccessAction successAction, FailedAction failedAction) {
    EndpointRequest::Queue(
        UrlDefine::Kind::ResetSpecialChallengeCount, FormFields{{"null", "null"}},
        [successAction = std::move(successAction)](const ResponsePointer&) {
            if (successAction) successAction();
            const auto row = Domain::User::SpecialStageChallengeList::Instance()->GetStage();
            // The special stages' row is looked up without any ids, so mode, chapter and stage are
            // all reported as 0.
            AnalyticsLogsSender::ResetStageChallengeCount(static_cast<std::int32_t>(QuestType::Special), 0, 0, 0,
                                                          row ? row->ResetCount() : 0);
        },
        NotHandled(std::move(failedAction)), ApiType::None);
}

} // namespace Quarn::Api
