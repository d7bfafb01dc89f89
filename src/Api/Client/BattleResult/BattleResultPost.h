#pragma once
// The bodies of the battle results: the story, event and special result, the
// event-boss result and the survival result. The battle scene supplies every
// value (the clear rank, the boss damage totals, the units the run loses, the
// supporter); the bodies only write them, integers as decimal text and integer
// lists joined by "," (an empty list as the empty text). Immutable once built.

#include "src/Api/Client/Common/IPostData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Api::Post {

class IBattleResultPost : public IPostData {
public:
    // After a win the Bastion's remaining hit points (at least 1); after a lost
    // event-boss or survival battle 0, or 1 when every watched boss fell.
    virtual std::int32_t ClearRank() const = 0;
};

class IBattleSupporterPost {
public:
    virtual ~IBattleSupporterPost() = default;
    // The supporter's friend id, empty without a supporter.
    virtual const std::string& BattleSupporterFriendId() const = 0;
    // The supporter's lending slot, 0 without a supporter.
    virtual std::int32_t BattleSupporterSlot() const = 0;
};

class IStoryBattleResultPost : public IBattleResultPost, public IBattleSupporterPost {};

class IEventBossBattleResultPost : public IBattleResultPost {
public:
    virtual std::int32_t EventId() const = 0;
    virtual std::int32_t StageId() const = 0;
    // Each watched boss's total damage, carried-over damage included, in
    // ascending boss priority.
    virtual const std::vector<std::int32_t>& BossValues() const = 0;
};

class ISurvivalBattleResultPost : public IBattleResultPost, public IBattleSupporterPost {
public:
    virtual const std::vector<std::int32_t>& BossValues() const = 0;
    // The own units the run loses, sent as "LockMembers".
    virtual const std::vector<std::int32_t>& DeadUnitValues() const = 0;
    // 1 when the supporter is lost to the run, sent as "IsLockBattleSupport".
    virtual std::int32_t IsDeadBattleSupporter() const = 0;
};

// Story, event and special results. Fields "ClearRank", "BattleSupporterFriendId",
// "BattleSupporterSlot".
class BattleResultPost final : public IStoryBattleResultPost {
public:
    BattleResultPost(std::int32_t clearRank, std::string battleSupporterFriendId, std::int32_t battleSupporterSlot);

    std::int32_t ClearRank() const override { return m_ClearRank; }
    const std::string& BattleSupporterFriendId() const override { return m_BattleSupporterFriendId; }
    std::int32_t BattleSupporterSlot() const override { return m_BattleSupporterSlot; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_ClearRank;
    std::string m_BattleSupporterFriendId;
    std::int32_t m_BattleSupporterSlot;
};

// Fields "ClearRank", "EventId", "StageId", "BossValues".
class EventBossBattleResultPost final : public IEventBossBattleResultPost {
public:
    EventBossBattleResultPost(std::int32_t clearRank, std::int32_t eventId, std::int32_t stageId,
                              std::vector<std::int32_t> bossValues);

    std::int32_t ClearRank() const override { return m_ClearRank; }
    std::int32_t EventId() const override { return m_EventId; }
    std::int32_t StageId() const override { return m_StageId; }
    const std::vector<std::int32_t>& BossValues() const override { return m_BossValues; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_ClearRank;
    std::int32_t m_EventId;
    std::int32_t m_StageId;
    std::vector<std::int32_t> m_BossValues;
};

// Fields "ClearRank", "BossValues", "LockMembers", "BattleSupporterFriendId",
// "BattleSupporterSlot", "IsLockBattleSupport".
class SurvivalBattleResultPost final : public ISurvivalBattleResultPost {
public:
    SurvivalBattleResultPost(std::int32_t clearRank, std::vector<std::int32_t> bossValues,
                             std::vector<std::int32_t> deadUnitValues, std::string battleSupporterFriendId,
                             std::int32_t battleSupporterSlot, std::int32_t isDeadBattleSupporter);

    std::int32_t ClearRank() const override { return m_ClearRank; }
    const std::vector<std::int32_t>& BossValues() const override { return m_BossValues; }
    const std::vector<std::int32_t>& DeadUnitValues() const override { return m_DeadUnitValues; }
    const std::string& BattleSupporterFriendId() const override { return m_BattleSupporterFriendId; }
    std::int32_t BattleSupporterSlot() const override { return m_BattleSupporterSlot; }
    std::int32_t IsDeadBattleSupporter() const override { return m_IsDeadBattleSupporter; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_ClearRank;
    std::vector<std::int32_t> m_BossValues;
    std::vector<std::int32_t> m_DeadUnitValues;
    std::string m_BattleSupporterFriendId;
    std::int32_t m_BattleSupporterSlot;
    std::int32_t m_IsDeadBattleSupporter;
};

} // namespace Quarn::Api::Post
