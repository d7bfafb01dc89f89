/*
 * Writes the skip and challenge reset bodies as form fields. The constructors store their integers
 * in members, and GetPostData later formats them as text; stage modes go through ModeText so that
 * every body sends them alike. Values are written as given, so keeping the count in range is up to
 * the code that builds the post.
 */
#include "src/Api/Client/BattleSkip/BattleSkipPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post {

namespace {

using PostFieldText::Decimal;

// Sends the enumerator's number, not its name, so renumbering StageMode would change what the
// server receives.
std::string ModeText(StageMode mode) { return Decimal(static_cast<std::int32_t>(mode)); }

} // namespace

BattleSkipPost::BattleSkipPost(std::int32_t chapterId, std::int32_t stageId, Post::StageMode stageMode,
                               std::int32_t count)
    : m_ChapterId(chapterId), m_StageId(stageId), m_StageMode(stageMode), m_Count(count) {}

// Chapter 2, stage 5, skipped 3 times gives ChapterId "2", StageId "5" and Count "3", plus the
// mode's number.
FormFields BattleSkipPost::GetPostData() const {
    return FormFields{{"ChapterId", Decimal(m_ChapterId)},
                      {"StageId", Decimal(m_StageId)},
                      {"StageMode", ModeText(m_StageMode)},
                      {"Count", Decimal(m_Count)}};
}

EventBattleSkipPost::EventBattleSkipPost(std::int32_t eventId, std::int32_t stageId, Post::StageMode stageMode,
                                         std::int32_t count)
    : m_EventId(eventId), m_StageId(stageId), m_StageMode(stageMode), m_Count(count) {}

FormFields EventBattleSkipPost::GetPostData() const {
    return FormFields{{"EventId", Decimal(m_EventId)},
                      {"StageId", Decimal(m_StageId)},
                      {"StageMode", ModeText(m_StageMode)},
                      {"Count", Decimal(m_Count)}};
}

EventBossBattleSkipPost::EventBossBattleSkipPost(std::int32_t eventId, std::int32_t stageId, std::int32_t count)
    : m_EventId(eventId), m_StageId(stageId), m_Count(count) {}

// StageId is the boss stage here, and no stage mode goes with it.
FormFields EventBossBattleSkipPost::GetPostData() const {
    return FormFields{{"EventId", Decimal(m_EventId)}, {"StageId", Decimal(m_StageId)}, {"Count", Decimal(m_Count)}};
}

SpecialBattleSkipPost::SpecialBattleSkipPost(std::int32_t stageId, std::int32_t count)
    : m_StageId(stageId), m_Count(count) {}

FormFields SpecialBattleSkipPost::GetPostData() const {
    return FormFields{{"StageId", Decimal(m_StageId)}, {"Count", Decimal(m_Count)}};
}

ResetChallengeCountPost::ResetChallengeCountPost(std::int32_t chapterId, std::int32_t stageId,
                                                 Post::StageMode stageMode)
    : m_ChapterId(chapterId), m_StageId(stageId), m_StageMode(stageMode) {}

// These three values are also the key with which ResetChallengeCount looks up the challenge row
// after the reset.
FormFields ResetChallengeCountPost::GetPostData() const {
    return FormFields{
        {"ChapterId", Decimal(m_ChapterId)}, {"StageId", Decimal(m_StageId)}, {"StageMode", ModeText(m_StageMode)}};
}

} // namespace Quarn::Api::Post
