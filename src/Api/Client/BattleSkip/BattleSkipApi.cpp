/*
 * Sends the four kinds of battle skip through one helper. Each public method picks the endpoint
 * and translates its post into the quest type, mode, chapter and stage used for analytics; Skip
 * queues the request and, once the answer comes, reports the clears and hands the answer on.
 */
#include "src/Api/Client/BattleSkip/BattleSkipApi.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/QuestGroupType.h"

#include <utility>

namespace Quarn::Api::Connector {

namespace {

using Response::BattleSkipApiResponse;
using QuestType = Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

// How analytics name the skipped stage.
struct SkippedStage {
    QuestType questType;
    // The stage mode of a story or event stage, the boss stage id of an event boss, 0 for a
    // special stage.
    std::int32_t mode;
    std::int32_t chapter;
    std::int32_t stage;
};

void Skip(UrlDefine::Kind kind, const Post::IBattleSkipPostBase& post, SkippedStage skipped,
          IBattleSkipApi::SuccessAction success) {
    // The callback holds copies of the stage and the count, not the post, since the caller's post
    // need not live until the answer arrives.
    EndpointRequest::Queue(
        kind, post.GetPostData(),
        [skipped, count = post.Count(), success = std::move(success)](const ResponsePointer& response) {
            // Runs even when success is empty; a skip of 5 is one report with count 5.
            AnalyticsLogsSender::ClearStage(static_cast<std::int32_t>(skipped.questType), skipped.mode, skipped.chapter,
                                            skipped.stage, count);
            if (success) success(EndpointRequest::AnswerAs<BattleSkipApiResponse>(response));
        },
        {}, ApiType::None, &BattleSkipApiResponse::Parse);
}

std::int32_t Number(Post::StageMode mode) { return static_cast<std::int32_t>(mode); }

} // namespace

void BattleSkipApi::BattleSkip(const Post::IBattleSkipPost& post, SuccessAction success) {
    Skip(UrlDefine::Kind::BattleSkip, post,
         {QuestType::Story, Number(post.StageMode()), post.ChapterId(), post.StageId()}, std::move(success));
}

void BattleSkipApi::EventBattleSkip(const Post::IEventBattleSkipPost& post, SuccessAction success) {
    Skip(UrlDefine::Kind::EventBattleSkip, post,
         {QuestType::Event, Number(post.StageMode()), post.EventId(), post.StageId()}, std::move(success));
}

// Event 12 with boss stage 3 is reported as mode 3, chapter 12, stage 0.
void BattleSkipApi::EventBossBattleSkip(const Post::IEventBossBattleSkipPost& post, SuccessAction success) {
    // An event boss is named by its event and boss stage; it has no stage of its own.
    Skip(UrlDefine::Kind::EventBossBattleSkip, post, {QuestType::EventBoss, post.StageId(), post.EventId(), 0},
         std::move(success));
}

void BattleSkipApi::SpecialBattleSkip(const Post::ISpecialBattleSkipPost& post, SuccessAction success) {
    Skip(UrlDefine::Kind::SpecialBattleSkip, post, {QuestType::Special, 0, 0, post.StageId()}, std::move(success));
}

} // namespace Quarn::Api::Connector
