#pragma once
// The answers about supporters: the player's own lending slots (the listing and
// putting a unit in), the slots after taking a unit out with the coins paid for
// it, and the supporters other players offer before a battle, with the one locked
// into the day's survival run. Each is the answer envelope with its `Result`,
// absent when the answer does not carry one.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// The player's own lending slots.
class BattleSupporterApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    // One lending slot.
    struct BattleSupporter {
        std::string FriendId;
        // Above 0: the unit in the slot.
        std::int32_t UnitId = 0;
        std::int32_t Slot = 0;
        // When the unit was put in.
        std::string SetAt;
        // The coins the slot has earned.
        std::uint64_t Coin = 0;

        static constexpr auto Fields() {
            using B = BattleSupporterApiResponse::BattleSupporter;
            return App::FieldList(App::Field{"FriendId", &B::FriendId}, App::Field{"UnitId", &B::UnitId},
                                  App::Field{"Slot", &B::Slot}, App::Field{"SetAt", &B::SetAt},
                                  App::Field{"Coin", &B::Coin});
        }
    };

    struct ResponseData {
        std::vector<BattleSupporterApiResponse::BattleSupporter> BattleSupporters;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"BattleSupporters", &BattleSupporterApiResponse::ResponseData::BattleSupporters});
        }
    };

    std::optional<ResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BattleSupporterApiResponse::Result}));
    }

    // The body read as this answer; AnswerParseException when it cannot be read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// The lending slots after a unit was taken out, and what it earned.
class BattleSupporterUnSetApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    struct ResponseData {
        std::vector<BattleSupporterApiResponse::BattleSupporter> BattleSupporters;
        std::uint64_t SupportCoin = 0;
        std::uint64_t TimeBonusCoin = 0;

        static constexpr auto Fields() {
            using R = BattleSupporterUnSetApiResponse::ResponseData;
            return App::FieldList(App::Field{"BattleSupporters", &R::BattleSupporters},
                                  App::Field{"SupportCoin", &R::SupportCoin},
                                  App::Field{"TimeBonusCoin", &R::TimeBonusCoin});
        }
    };

    std::optional<ResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BattleSupporterUnSetApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// The supporters other players offer for story, event and special battles.
class BattleSupporterUnitApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    struct UnitSkill {
        std::int32_t SkillNumber = 0;
        std::int32_t SkillId = 0;
        std::int32_t SkillLevel = 0;

        static constexpr auto Fields() {
            using S = BattleSupporterUnitApiResponse::UnitSkill;
            return App::FieldList(App::Field{"SkillNumber", &S::SkillNumber}, App::Field{"SkillId", &S::SkillId},
                                  App::Field{"SkillLevel", &S::SkillLevel});
        }
    };

    // The lent unit: growth, filled equipment slots 1 to 6, skills.
    struct UnitDetail {
        std::int32_t UnitId = 0;
        std::int32_t UnitGroupId = 0;
        std::int32_t UnitLevel = 0;
        std::int32_t Rank = 0;
        std::int32_t Rarity = 0;
        bool Equipment1 = false;
        bool Equipment2 = false;
        bool Equipment3 = false;
        bool Equipment4 = false;
        bool Equipment5 = false;
        bool Equipment6 = false;
        std::vector<BattleSupporterUnitApiResponse::UnitSkill> UnitSkills;

        static constexpr auto Fields() {
            using D = BattleSupporterUnitApiResponse::UnitDetail;
            return App::FieldList(App::Field{"UnitId", &D::UnitId}, App::Field{"UnitGroupId", &D::UnitGroupId},
                                  App::Field{"UnitLevel", &D::UnitLevel}, App::Field{"Rank", &D::Rank},
                                  App::Field{"Rarity", &D::Rarity}, App::Field{"Equipment1", &D::Equipment1},
                                  App::Field{"Equipment2", &D::Equipment2}, App::Field{"Equipment3", &D::Equipment3},
                                  App::Field{"Equipment4", &D::Equipment4}, App::Field{"Equipment5", &D::Equipment5},
                                  App::Field{"Equipment6", &D::Equipment6}, App::Field{"UnitSkills", &D::UnitSkills});
        }
    };

    // One rentable supporter and its lender.
    struct Supporter {
        std::string FriendId;
        std::string Nickname;
        // The lender's slot.
        std::int32_t Slot = 0;
        // 1: the lender is the player's friend; any other value: not.
        std::int32_t IsFriend = 0;
        // Coins charged for borrowing; above 0 the start asks first.
        std::int32_t RentalFee = 0;
        std::string SetAt;
        BattleSupporterUnitApiResponse::UnitDetail UnitDetail;

        static constexpr auto Fields() {
            using S = BattleSupporterUnitApiResponse::Supporter;
            return App::FieldList(App::Field{"FriendId", &S::FriendId}, App::Field{"Nickname", &S::Nickname},
                                  App::Field{"Slot", &S::Slot}, App::Field{"IsFriend", &S::IsFriend},
                                  App::Field{"RentalFee", &S::RentalFee}, App::Field{"SetAt", &S::SetAt},
                                  App::Field{"UnitDetail", &S::UnitDetail});
        }
    };

    struct ResponseData {
        std::vector<BattleSupporterUnitApiResponse::Supporter> BattleSupporters;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"BattleSupporters", &BattleSupporterUnitApiResponse::ResponseData::BattleSupporters});
        }
    };

    std::optional<ResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BattleSupporterUnitApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// The supporters offered for survival, and the one taken into today's run.
class SurvivalBattleSupporterUnitApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    // The supporter locked into today's survival run: its lender (FriendId,
    // Slot), the deck cell it stood in (from 1; 0 for none) and whether it is
    // locked. Slot 0 or less, or an empty FriendId, means no supporter is locked.
    struct LockBattleSupporter {
        std::string FriendId;
        std::int32_t Slot = 0;
        std::int32_t DeckSlot = 0;
        bool IsLock = false;

        static constexpr auto Fields() {
            using L = SurvivalBattleSupporterUnitApiResponse::LockBattleSupporter;
            return App::FieldList(App::Field{"FriendId", &L::FriendId}, App::Field{"Slot", &L::Slot},
                                  App::Field{"DeckSlot", &L::DeckSlot}, App::Field{"IsLock", &L::IsLock});
        }
    };

    struct ResponseData {
        std::vector<BattleSupporterUnitApiResponse::Supporter> BattleSupporters;
        // Absent when the answer carries none.
        std::optional<SurvivalBattleSupporterUnitApiResponse::LockBattleSupporter> LockBattleSupporter;

        static constexpr auto Fields() {
            using R = SurvivalBattleSupporterUnitApiResponse::ResponseData;
            return App::FieldList(App::Field{"BattleSupporters", &R::BattleSupporters},
                                  App::Field{"LockBattleSupporter", &R::LockBattleSupporter});
        }
    };

    std::optional<ResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &SurvivalBattleSupporterUnitApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
