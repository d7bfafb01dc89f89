#pragma once
// The user-data delta that a server response may carry: the names of the user
// tables to merge, the names of those to replace, and the payload record holding
// the new rows under each table's name.
//
// Each payload member is read on its own: one of the wrong form is left absent
// (and logged as a warning when the delta is read), so the table it names logs
// its own error sentence and stays unchanged while the other members still
// apply.

#include "src/Data/UserUpdate/UserWireRows.h"

#include "src/Data/Master/Base/RecordFields.h"

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response::User {

// The payloads, one member per user table, named like the table. Lists are
// arrays of wire rows, records single wire rows, the two day counters bare
// integers. Absent members are empty optionals.
struct User {
    std::optional<::Quarn::Api::Response::User::UserAttribute> UserAttribute;
    std::optional<::Quarn::Api::Response::User::Wallet> Wallet;
    std::optional<::Quarn::Api::Response::User::Profile> Profile;
    std::optional<std::vector<::Quarn::Api::Response::User::Unit>> Units;
    std::optional<std::vector<::Quarn::Api::Response::User::UnitSkill>> UnitSkills;
    std::optional<std::vector<::Quarn::Api::Response::User::Team>> Teams;
    std::optional<std::vector<::Quarn::Api::Response::User::Stage>> Stages;
    std::optional<::Quarn::Api::Response::User::StageBattle> StageBattle;
    std::optional<std::vector<::Quarn::Api::Response::User::StageChallenge>> StageChallenges;
    std::optional<std::vector<::Quarn::Api::Response::User::EventStage>> EventStages;
    std::optional<::Quarn::Api::Response::User::EventStageBattle> EventStageBattle;
    std::optional<std::vector<::Quarn::Api::Response::User::EventStageChallenge>> EventStageChallenges;
    std::optional<std::vector<::Quarn::Api::Response::User::EventBossStage>> EventBossStages;
    std::optional<std::vector<::Quarn::Api::Response::User::EventBossStageBattle>> EventBossStageBattles;
    std::optional<std::vector<::Quarn::Api::Response::User::EventBossStageChallenge>> EventBossStageChallenges;
    std::optional<std::vector<::Quarn::Api::Response::User::EventItem>> EventItems;
    std::optional<std::vector<::Quarn::Api::Response::User::EquipmentPiece>> EquipmentPieces;
    std::optional<std::vector<::Quarn::Api::Response::User::UnitPiece>> UnitPieces;
    std::optional<std::vector<::Quarn::Api::Response::User::Present>> Presents;
    std::optional<::Quarn::Api::Response::User::BattleBase> BattleBase;
    std::optional<::Quarn::Api::Response::User::BattleStrategyAttack> BattleStrategyAttack;
    std::optional<::Quarn::Api::Response::User::SpecialStageBattle> SpecialStageBattle;
    std::optional<std::vector<::Quarn::Api::Response::User::SpecialStageChallenge>> SpecialStageChallenges;
    std::optional<::Quarn::Api::Response::User::SurvivalMedal> SurvivalMedal;
    std::optional<::Quarn::Api::Response::User::Tutorial> Tutorial;
    // A missing member is 0, as for any integer member; null or a value that is
    // not a 32-bit integer leaves it absent.
    std::optional<std::int32_t> DayStaminaRecoveryCount = 0;
    std::optional<std::vector<::Quarn::Api::Response::User::SpecialStage>> SpecialStages;
    std::optional<std::vector<::Quarn::Api::Response::User::AchievementEventBoss>> AchievementEventBosses;
    std::optional<::Quarn::Api::Response::User::SurvivalStageBattle> SurvivalStageBattle;
    std::optional<::Quarn::Api::Response::User::SurvivalChallengeLast> SurvivalChallengeLast;
    std::optional<std::vector<::Quarn::Api::Response::User::DaySurvivalStageChallenge>> DaySurvivalStageChallenges;
    std::optional<std::vector<::Quarn::Api::Response::User::DaySurvivalStageUnitLock>> DaySurvivalStageUnitLocks;
    std::optional<std::vector<::Quarn::Api::Response::User::SurvivalStage>> SurvivalStages;
    std::optional<std::int32_t> DayShopSurvivalMedalResetsCount = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"UserAttribute", &User::UserAttribute, App::FieldFlags::DropIfInvalid},
            App::Field{"Wallet", &User::Wallet, App::FieldFlags::DropIfInvalid},
            App::Field{"Profile", &User::Profile, App::FieldFlags::DropIfInvalid},
            App::Field{"Units", &User::Units, App::FieldFlags::DropIfInvalid},
            App::Field{"UnitSkills", &User::UnitSkills, App::FieldFlags::DropIfInvalid},
            App::Field{"Teams", &User::Teams, App::FieldFlags::DropIfInvalid},
            App::Field{"Stages", &User::Stages, App::FieldFlags::DropIfInvalid},
            App::Field{"StageBattle", &User::StageBattle, App::FieldFlags::DropIfInvalid},
            App::Field{"StageChallenges", &User::StageChallenges, App::FieldFlags::DropIfInvalid},
            App::Field{"EventStages", &User::EventStages, App::FieldFlags::DropIfInvalid},
            App::Field{"EventStageBattle", &User::EventStageBattle, App::FieldFlags::DropIfInvalid},
            App::Field{"EventStageChallenges", &User::EventStageChallenges, App::FieldFlags::DropIfInvalid},
            App::Field{"EventBossStages", &User::EventBossStages, App::FieldFlags::DropIfInvalid},
            App::Field{"EventBossStageBattles", &User::EventBossStageBattles, App::FieldFlags::DropIfInvalid},
            App::Field{"EventBossStageChallenges", &User::EventBossStageChallenges, App::FieldFlags::DropIfInvalid},
            App::Field{"EventItems", &User::EventItems, App::FieldFlags::DropIfInvalid},
            App::Field{"EquipmentPieces", &User::EquipmentPieces, App::FieldFlags::DropIfInvalid},
            App::Field{"UnitPieces", &User::UnitPieces, App::FieldFlags::DropIfInvalid},
            App::Field{"Presents", &User::Presents, App::FieldFlags::DropIfInvalid},
            App::Field{"BattleBase", &User::BattleBase, App::FieldFlags::DropIfInvalid},
            App::Field{"BattleStrategyAttack", &User::BattleStrategyAttack, App::FieldFlags::DropIfInvalid},
            App::Field{"SpecialStageBattle", &User::SpecialStageBattle, App::FieldFlags::DropIfInvalid},
            App::Field{"SpecialStageChallenges", &User::SpecialStageChallenges, App::FieldFlags::DropIfInvalid},
            App::Field{"SurvivalMedal", &User::SurvivalMedal, App::FieldFlags::DropIfInvalid},
            App::Field{"Tutorial", &User::Tutorial, App::FieldFlags::DropIfInvalid},
            App::Field{"DayStaminaRecoveryCount", &User::DayStaminaRecoveryCount, App::FieldFlags::DropIfInvalid},
            App::Field{"SpecialStages", &User::SpecialStages, App::FieldFlags::DropIfInvalid},
            App::Field{"AchievementEventBosses", &User::AchievementEventBosses, App::FieldFlags::DropIfInvalid},
            App::Field{"SurvivalStageBattle", &User::SurvivalStageBattle, App::FieldFlags::DropIfInvalid},
            App::Field{"SurvivalChallengeLast", &User::SurvivalChallengeLast, App::FieldFlags::DropIfInvalid},
            App::Field{"DaySurvivalStageChallenges", &User::DaySurvivalStageChallenges, App::FieldFlags::DropIfInvalid},
            App::Field{"DaySurvivalStageUnitLocks", &User::DaySurvivalStageUnitLocks, App::FieldFlags::DropIfInvalid},
            App::Field{"SurvivalStages", &User::SurvivalStages, App::FieldFlags::DropIfInvalid},
            App::Field{"DayShopSurvivalMedalResetsCount", &User::DayShopSurvivalMedalResetsCount,
                       App::FieldFlags::DropIfInvalid});
    }

    // The payload of the member with that name, as the table named so takes it:
    // a std::vector of its wire rows, its wire record, or a std::int32_t. Empty
    // when the member is absent or there is no member of that name.
    std::any GetMember(std::string_view name) const;

    // The member names, in declaration order.
    static const std::array<std::string_view, 34>& MemberNames();
};

struct UserUpdate {
    // Tables to merge, applied in order; absent: no merge pass.
    std::optional<std::vector<std::string>> UpdateNames;
    // Tables to replace, applied in order after every merge; absent: no replace pass.
    std::optional<std::vector<std::string>> RefreshNames;
    std::optional<::Quarn::Api::Response::User::User> User;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"UpdateNames", &UserUpdate::UpdateNames, App::FieldFlags::DropIfInvalid},
                              App::Field{"RefreshNames", &UserUpdate::RefreshNames, App::FieldFlags::DropIfInvalid},
                              App::Field{"User", &UserUpdate::User, App::FieldFlags::DropIfInvalid});
    }

    // The delta of a JSON text; none (logged) when the text is not a JSON object.
    static std::optional<UserUpdate> FromJson(std::string_view json);
};

} // namespace Quarn::Api::Response::User
