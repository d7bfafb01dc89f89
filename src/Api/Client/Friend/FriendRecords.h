#pragma once
// The records of other players that the friend endpoints answer with: a player's
// overview and details, the favourite unit, and the units the player lends as
// supporters. Plain JSON records: member names are the field names, a missing
// member keeps its default, unknown members are ignored.

#include "src/Data/Master/Base/RecordFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Api::Response::Friend {

// A player's favourite unit.
struct Unit {
    std::int32_t UnitId = 0;
    std::int32_t UnitLevel = 0;
    std::int32_t Rank = 0;
    std::int32_t Rarity = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"UnitId", &Unit::UnitId}, App::Field{"UnitLevel", &Unit::UnitLevel},
                              App::Field{"Rank", &Unit::Rank}, App::Field{"Rarity", &Unit::Rarity});
    }
};

// One skill of a lent unit.
struct UnitSkill {
    std::int32_t SkillNumber = 0;
    std::int32_t SkillId = 0;
    std::int32_t SkillLevel = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"SkillNumber", &UnitSkill::SkillNumber},
                              App::Field{"SkillId", &UnitSkill::SkillId},
                              App::Field{"SkillLevel", &UnitSkill::SkillLevel});
    }
};

// A lent unit as it stands: growth, filled equipment slots 1 to 6, skills.
struct UnitDetail {
    std::int32_t UnitId = 0;
    std::int32_t UnitGroupId = 0;
    std::int32_t Rarity = 0;
    std::int32_t UnitLevel = 0;
    std::int32_t Rank = 0;
    bool Equipment1 = false;
    bool Equipment2 = false;
    bool Equipment3 = false;
    bool Equipment4 = false;
    bool Equipment5 = false;
    bool Equipment6 = false;
    std::vector<UnitSkill> UnitSkills;

    static constexpr auto Fields() {
        using D = UnitDetail;
        return App::FieldList(App::Field{"UnitId", &D::UnitId}, App::Field{"UnitGroupId", &D::UnitGroupId},
                              App::Field{"Rarity", &D::Rarity}, App::Field{"UnitLevel", &D::UnitLevel},
                              App::Field{"Rank", &D::Rank}, App::Field{"Equipment1", &D::Equipment1},
                              App::Field{"Equipment2", &D::Equipment2}, App::Field{"Equipment3", &D::Equipment3},
                              App::Field{"Equipment4", &D::Equipment4}, App::Field{"Equipment5", &D::Equipment5},
                              App::Field{"Equipment6", &D::Equipment6}, App::Field{"UnitSkills", &D::UnitSkills});
    }
};

// A unit the player lends, in its lending slot.
struct BattleSupporter {
    std::int32_t UnitId = 0;
    std::int32_t Slot = 0;
    ::Quarn::Api::Response::Friend::UnitDetail UnitDetail;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"UnitId", &BattleSupporter::UnitId},
                              App::Field{"Slot", &BattleSupporter::Slot},
                              App::Field{"UnitDetail", &BattleSupporter::UnitDetail});
    }
};

// What the friend lists show of a player, and of a friend request: Id is the
// request's id (sent back to cancel, approve or reject it), FriendId the
// player's public friend id.
class IUserOverview {
public:
    virtual ~IUserOverview() = default;

    virtual std::int32_t Id() const = 0;
    virtual std::int32_t FromUserId() const = 0;
    virtual std::int32_t ToUserId() const = 0;
    virtual const std::string& FriendId() const = 0;
    virtual const std::string& Nickname() const = 0;
    virtual const std::string& Comment() const = 0;
    virtual std::int32_t Level() const = 0;
    virtual bool IsFriend() const = 0;
    virtual const std::string& LastLoginDate() const = 0;
    virtual std::int32_t FriendCount() const = 0;
    virtual const ::Quarn::Api::Response::Friend::Unit& Unit() const = 0;
};

// The player's details page adds the collection and story progress and the
// lent units.
class IUserDetail : public IUserOverview {
public:
    virtual std::int32_t UnitCount() const = 0;
    virtual std::int32_t StoryNormalClearCount() const = 0;
    virtual std::int32_t StoryHardClearCount() const = 0;
    virtual const std::vector<::Quarn::Api::Response::Friend::BattleSupporter>& BattleSupporters() const = 0;
};

// One other player as the friend endpoints send it.
class Friend final : public IUserDetail {
public:
    std::int32_t Id() const override { return m_Id; }
    std::int32_t FromUserId() const override { return m_FromUserId; }
    std::int32_t ToUserId() const override { return m_ToUserId; }
    const std::string& FriendId() const override { return m_FriendId; }
    const std::string& Nickname() const override { return m_Nickname; }
    const std::string& Comment() const override { return m_Comment; }
    std::int32_t Level() const override { return m_Level; }
    bool IsFriend() const override { return m_IsFriend; }
    const std::string& LastLoginDate() const override { return m_LastLoginDate; }
    std::int32_t FriendCount() const override { return m_FriendCount; }
    const ::Quarn::Api::Response::Friend::Unit& Unit() const override { return m_Unit; }
    std::int32_t UnitCount() const override { return m_UnitCount; }
    std::int32_t StoryNormalClearCount() const override { return m_StoryNormalClearCount; }
    std::int32_t StoryHardClearCount() const override { return m_StoryHardClearCount; }
    const std::vector<::Quarn::Api::Response::Friend::BattleSupporter>& BattleSupporters() const override {
        return m_BattleSupporters;
    }

    static constexpr auto Fields() {
        using F = ::Quarn::Api::Response::Friend::Friend;
        return App::FieldList(App::Field{"Id", &F::m_Id}, App::Field{"FromUserId", &F::m_FromUserId},
                              App::Field{"ToUserId", &F::m_ToUserId}, App::Field{"FriendId", &F::m_FriendId},
                              App::Field{"Nickname", &F::m_Nickname}, App::Field{"Comment", &F::m_Comment},
                              App::Field{"Level", &F::m_Level}, App::Field{"IsFriend", &F::m_IsFriend},
                              App::Field{"LastLoginDate", &F::m_LastLoginDate},
                              App::Field{"FriendCount", &F::m_FriendCount}, App::Field{"Unit", &F::m_Unit},
                              App::Field{"UnitCount", &F::m_UnitCount},
                              App::Field{"StoryNormalClearCount", &F::m_StoryNormalClearCount},
                              App::Field{"StoryHardClearCount", &F::m_StoryHardClearCount},
                              App::Field{"BattleSupporters", &F::m_BattleSupporters});
    }

private:
    std::int32_t m_Id = 0;
    std::int32_t m_FromUserId = 0;
    std::int32_t m_ToUserId = 0;
    std::string m_FriendId;
    std::string m_Nickname;
    std::string m_Comment;
    std::int32_t m_Level = 0;
    bool m_IsFriend = false;
    std::string m_LastLoginDate;
    std::int32_t m_FriendCount = 0;
    ::Quarn::Api::Response::Friend::Unit m_Unit;
    std::int32_t m_UnitCount = 0;
    std::int32_t m_StoryNormalClearCount = 0;
    std::int32_t m_StoryHardClearCount = 0;
    std::vector<::Quarn::Api::Response::Friend::BattleSupporter> m_BattleSupporters;
};

} // namespace Quarn::Api::Response::Friend
