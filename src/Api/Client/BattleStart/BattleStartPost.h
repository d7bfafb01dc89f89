#pragma once
// The bodies of the five battle-start requests (story, special, event, event
// boss, survival), built from the chosen deck. Immutable once built.
//
// "Members" is the deck as the server sees it: the six cells in cell order, each
// the unit id of its unit, 0 for an empty cell, joined by "," (1001,0,1004,0,0,0).
// Except in the event-boss body, a cell holding the borrowed supporter also sends
// 0; the event-boss sortie never takes a supporter, so its body writes every
// cell's unit id as it is. Stage modes travel as their numbers.

#include "src/Api/Client/Common/IPostData.h"
#include "src/Api/Client/Common/TeamDeckMembers.h"
#include "src/Domain/QuestSelect/Data/StageMode.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Api::Post {

using StageMode = ::Quarn::Domain::QuestSelect::Data::StageMode;

class IBattleStartPost : public IPostData {
public:
    virtual std::int32_t ChapterId() const = 0;
    virtual std::int32_t StageId() const = 0;
    virtual Post::StageMode StageMode() const = 0;
    virtual const std::string& Members() const = 0;
};

class ISpecialBattleStartPost : public IPostData {
public:
    virtual std::int32_t StageId() const = 0;
    virtual const std::string& Members() const = 0;
};

class IEventBattleStartPost : public IPostData {
public:
    virtual std::int32_t EventId() const = 0;
    virtual std::int32_t StageId() const = 0;
    virtual Post::StageMode StageMode() const = 0;
    virtual const std::string& Members() const = 0;
};

class IEventBossBattleStartPost : public IPostData {
public:
    virtual std::int32_t EventId() const = 0;
    virtual std::int32_t StageId() const = 0;
    virtual const std::string& Members() const = 0;
};

class ISurvivalBattleStartPost : public IPostData {
public:
    virtual Post::StageMode StageMode() const = 0;
    virtual std::int32_t StageId() const = 0;
    virtual const std::string& Members() const = 0;
    virtual const std::string& BattleSupporterFriendId() const = 0;
    virtual std::int32_t BattleSupporterSlot() const = 0;
    virtual std::int32_t BattleSupporterDeckSlot() const = 0;
};

// Fields "ChapterId", "StageId", "StageMode", "Members".
class BattleStartPost final : public IBattleStartPost {
public:
    BattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t chapterId, std::int32_t stageId,
                    Post::StageMode stageMode);

    std::int32_t ChapterId() const override { return m_ChapterId; }
    std::int32_t StageId() const override { return m_StageId; }
    Post::StageMode StageMode() const override { return m_StageMode; }
    const std::string& Members() const override { return m_Members; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_ChapterId;
    std::int32_t m_StageId;
    Post::StageMode m_StageMode;
    std::string m_Members;
};

// Fields "StageId", "Members".
class SpecialBattleStartPost final : public ISpecialBattleStartPost {
public:
    SpecialBattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t stageId);

    std::int32_t StageId() const override { return m_StageId; }
    const std::string& Members() const override { return m_Members; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_StageId;
    std::string m_Members;
};

// Fields "EventId", "StageId", "StageMode", "Members".
class EventBattleStartPost final : public IEventBattleStartPost {
public:
    EventBattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t eventId, std::int32_t stageId,
                         Post::StageMode stageMode);

    std::int32_t EventId() const override { return m_EventId; }
    std::int32_t StageId() const override { return m_StageId; }
    Post::StageMode StageMode() const override { return m_StageMode; }
    const std::string& Members() const override { return m_Members; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_EventId;
    std::int32_t m_StageId;
    Post::StageMode m_StageMode;
    std::string m_Members;
};

// Fields "EventId", "StageId", "Members". The stage id is the boss stage's id
// within the event.
class EventBossBattleStartPost final : public IEventBossBattleStartPost {
public:
    EventBossBattleStartPost(const TeamDeckMembers& teamDeck, std::int32_t eventId, std::int32_t stageId);

    std::int32_t EventId() const override { return m_EventId; }
    std::int32_t StageId() const override { return m_StageId; }
    const std::string& Members() const override { return m_Members; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_EventId;
    std::int32_t m_StageId;
    std::string m_Members;
};

// Fields "StageMode", "StageId", "Members", "BattleSupporterFriendId",
// "BattleSupporterSlot", "BattleSupporterDeckSlot". The supporter fields are
// always sent: without a supporter the empty friend id and slot 0; the deck slot
// is the position, from 1, of the first cell holding the supporter, 0 when none
// does.
class SurvivalBattleStartPost final : public ISurvivalBattleStartPost {
public:
    static constexpr std::string_view DEFAULT_SUPPORT_FRIEND_ID = "";
    static constexpr std::int32_t DEFAULT_SUPPORT_SLOT_NO = 0;

    SurvivalBattleStartPost(const TeamDeckMembers& teamDeck, Post::StageMode stageMode, std::int32_t stageId);

    Post::StageMode StageMode() const override { return m_StageMode; }
    std::int32_t StageId() const override { return m_StageId; }
    const std::string& Members() const override { return m_Members; }
    const std::string& BattleSupporterFriendId() const override { return m_BattleSupporterFriendId; }
    std::int32_t BattleSupporterSlot() const override { return m_BattleSupporterSlot; }
    std::int32_t BattleSupporterDeckSlot() const override { return m_BattleSupporterDeckSlot; }
    FormFields GetPostData() const override;

private:
    Post::StageMode m_StageMode;
    std::int32_t m_StageId;
    std::string m_Members;
    std::string m_BattleSupporterFriendId;
    std::int32_t m_BattleSupporterSlot;
    std::int32_t m_BattleSupporterDeckSlot;
};

} // namespace Quarn::Api::Post
