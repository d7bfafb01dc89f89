/*
 * Turns a chosen deck into the form fields of each kind of battle start. The constructors do all
 * the work that depends on the deck, flattening it to text through MembersOf, so a post no longer
 * needs the deck once it is built. GetPostData then only formats the stored values and gives the
 * same fields at each call. Survival alone also derives fields that name the supporter and its
 * cell.
 */
#include "src/Api/Client/BattleStart/BattleStartPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

#include <vector>

namespace Quarn::Api::Post {

namespace {

// The cells' unit ids in cell order, a supporter's cell as 0 when asked.
std::string MembersOf(const TeamDeckMembers& deck, bool supporterAsEmpty) {
    std::vector<std::int32_t> ids;
    ids.reserve(TeamDeckMembers::CellCount);
    for (const TeamDeckCell& cell : deck.TeamCellModels) {
        // The && binds tighter than the conditional, so 0 is chosen only when both hold. Cells
        // starting 1001, 1002 (supporter), 1004 give 1001, 0, 1004 when asked and 1001, 1002, 1004
        // otherwise. A 0 is pushed instead of skipping the cell, because the place in the list is
        // what tells the cell; skipping would shift the later units forward.
        ids.push_back(supporterAsEmpty && cell.IsSupporter ? 0 : cell.UnitId);
    }
    return PostFieldText::JoinComma(ids);
}

// Sends the enum's underlying number, so renumbering StageMode would change what the server
// receives.
std::string ModeText(StageMode mode) { return PostFieldText::Decimal(static_cast<std::int32_t>(mode)); }

} // namespace

BattleStartPost::BattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t chapterId, std::int32_t stageId,
                                 Post::StageMode stageMode)
    : m_ChapterId(chapterId), m_StageId(stageId), m_StageMode(stageMode), m_Members(MembersOf(teamDeck, true)) {}

FormFields BattleStartPost::GetPostData() const {
    return FormFields{{"ChapterId", PostFieldText::Decimal(m_ChapterId)},
                      {"StageId", PostFieldText::Decimal(m_StageId)},
                      {"StageMode", ModeText(m_StageMode)},
                      {"Members", m_Members}};
}

SpecialBattleStartPost::SpecialBattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t stageId)
    : m_StageId(stageId), m_Members(MembersOf(teamDeck, true)) {}

FormFields SpecialBattleStartPost::GetPostData() const {
    return FormFields{{"StageId", PostFieldText::Decimal(m_StageId)}, {"Members", m_Members}};
}

EventBattleStartPost::EventBattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t eventId, std::int32_t stageId,
                                           Post::StageMode stageMode)
    : m_EventId(eventId), m_StageId(stageId), m_StageMode(stageMode), m_Members(MembersOf(teamDeck, true)) {}

FormFields EventBattleStartPost::GetPostData() const {
    return FormFields{{"EventId", PostFieldText::Decimal(m_EventId)},
                      {"StageId", PostFieldText::Decimal(m_StageId)},
                      {"StageMode", ModeText(m_StageMode)},
                      {"Members", m_Members}};
}

EventBossBattleStartPost::EventBossBattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t eventId,
                                                   std::int32_t stageId)
    : m_EventId(eventId), m_StageId(stageId), m_Members(MembersOf(teamDeck, false)) {}

FormFields EventBossBattleStartPost::GetPostData() const {
    return FormFields{{"EventId", PostFieldText::Decimal(m_EventId)},
                      {"StageId", PostFieldText::Decimal(m_StageId)},
                      {"Members", m_Members}};
}

// The friend id and slot come from the deck's Supporter record, while the deck slot comes from the
// cells' IsSupporter flags. The two are read independently: a record with no marked cell sends its
// friend id and slot with deck slot 0.
SurvivalBattleStartPost::SurvivalBattleStartPost(const TeamDeckMembers& teamDeck, Post::StageMode stageMode,
                                                 std::int32_t stageId)
    : m_StageMode(stageMode), m_StageId(stageId), m_Members(MembersOf(teamDeck, true)),
      m_BattleSupporterFriendId(teamDeck.Supporter ? teamDeck.Supporter->SupporterFriendId
                                                   : std::string(DEFAULT_SUPPORT_FRIEND_ID)),
      m_BattleSupporterSlot(teamDeck.Supporter ? teamDeck.Supporter->SupporterSlotNo : DEFAULT_SUPPORT_SLOT_NO),
      m_BattleSupporterDeckSlot(0) {
    for (std::size_t cell = 0; cell < TeamDeckMembers::CellCount; ++cell) {
        if (teamDeck.TeamCellModels[cell].IsSupporter) {
            // The index counts from 0 but the field from 1, since 0 is kept for no cell: a
            // supporter at index 2 sends 3. The loop then stops, so a later marked cell cannot
            // overwrite the first.
            m_BattleSupporterDeckSlot = static_cast<std::int32_t>(cell) + 1;
            break;
        }
    }
}

FormFields SurvivalBattleStartPost::GetPostData() const {
    return FormFields{{"StageMode", ModeText(m_StageMode)},
                      {"StageId", PostFieldText::Decimal(m_StageId)},
                      {"Members", m_Members},
                      {"BattleSupporterFriendId", m_BattleSupporterFriendId},
                      {"BattleSupporterSlot", PostFieldText::Decimal(m_BattleSupporterSlot)},
                      {"BattleSupporterDeckSlot", PostFieldText::Decimal(m_BattleSupporterDeckSlot)}};
}

} // namespace Quarn::Api::Post
