/*
 * Declares the records that travel from the delta's JSON into the user tables. User holds each of
 * them as an optional, alone or in a vector, and GetMember passes that value on in a std::any. The
 * tables unpack it with std::any_cast, which matches the exact type, so two records with equal
 * members are still not interchangeable. Each record describes itself to the JSON code through
 * Fields(), and to the error sentences through TypeName. Apart from UserAttribute, which derives a
 * date after reading, the records hold values only and check nothing.
 */
#pragma once
// The wire rows of the user-data delta: plain records whose JSON members are their
// field names, in declaration order (RecordFields.h). Integers are 32-bit signed
// unless a field says otherwise. `TypeName` is the record's name in the tables'
// error sentences ("渡されたデータがIEnumerable<Stage>型ではありません").
//
// A record is also the data of its user table's row (UserRow, UserTables.h),
// unless that row keeps something else (reactive values, parsed dates); code that
// fills a table directly (a local write-back, a debug set-up) hands it these
// records too.

#include "engine/base/DateTime.h"

#include "src/Data/Master/Base/RecordFields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Api::Response::User {

// The state of the last survival challenge.
enum class ChallengeStatus : std::int32_t {
    // Being zero, this is also the state of a SurvivalChallengeLast that no delta has filled yet.
    NoneChallenged = 0,
    Challenging = 1,
    Returned = 2,
};

// A list row, delivered through User::AchievementEventBosses. It has no id of its own, only the
// event and stage numbers, so the table's IsSameRow decides which stored row a wire row updates.
struct AchievementEventBoss {
    // WireTypeName picks this up for the error sentence, unless the table declares a
    // PayloadTypeName of its own. A record without it could not be used with the table templates
    // in that case.
    static constexpr std::string_view TypeName = "AchievementEventBoss";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    // Counts are totals, not increments, for a table whose row is a plain UserRow: a stored 3 that
    // receives 5 becomes 5, not 8, because Reflection copies the whole record.
    std::int32_t ClearCount = 0;
    std::int32_t OneKillCount = 0;

    // Pairs each JSON name with the member it fills. A new member needs an entry here as well, or
    // it keeps its default whatever the JSON holds. The string is the wire name, so renaming only
    // the C++ member does not change what is read.
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EventId", &AchievementEventBoss::EventId},
                              App::Field{"StageId", &AchievementEventBoss::StageId},
                              App::Field{"ClearCount", &AchievementEventBoss::ClearCount},
                              App::Field{"OneKillCount", &AchievementEventBoss::OneKillCount});
    }
};

// A single record: its payload is the struct itself, not a vector, so a list table would refuse
// it. Both levels arrive together, and a whole-record copy replaces both.
struct BattleBase {
    static constexpr std::string_view TypeName = "BattleBase";

    std::int32_t ChargePointRateLevel = 0;
    std::int32_t MaxPointRateLevel = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ChargePointRateLevel", &BattleBase::ChargePointRateLevel},
                              App::Field{"MaxPointRateLevel", &BattleBase::MaxPointRateLevel});
    }
};

// A single record with two integers like BattleBase, yet a separate type with its own JSON names;
// a std::any holding one cannot be cast to the other.
struct BattleStrategyAttack {
    static constexpr std::string_view TypeName = "BattleStrategyAttack";

    std::int32_t AttackLevel = 0;
    std::int32_t ChargeLevel = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"AttackLevel", &BattleStrategyAttack::AttackLevel},
                              App::Field{"ChargeLevel", &BattleStrategyAttack::ChargeLevel});
    }
};

// A list row made up of the mode and stage numbers alone, without a count. SurvivalStage has the
// same two members, but the two lists have different types and go to different tables.
struct DaySurvivalStageChallenge {
    static constexpr std::string_view TypeName = "DaySurvivalStageChallenge";

    std::int32_t StageMode = 0;
    std::int32_t StageId = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"StageMode", &DaySurvivalStageChallenge::StageMode},
                              App::Field{"StageId", &DaySurvivalStageChallenge::StageId});
    }
};

// A list row whose presence is all it tells. In a UserListTable a merge never removes rows, so a
// unit leaves the list only through a refresh or Clear(): with units 4 and 9 stored, merging a
// list of 9 keeps both, while refreshing with it leaves just 9.
struct DaySurvivalStageUnitLock {
    static constexpr std::string_view TypeName = "DaySurvivalStageUnitLock";

    std::int32_t UnitId = 0;

    static constexpr auto Fields() { return App::FieldList(App::Field{"UnitId", &DaySurvivalStageUnitLock::UnitId}); }
};

// A list row giving the amount held for one EquipmentId.
struct EquipmentPiece {
    static constexpr std::string_view TypeName = "EquipmentPiece";

    std::int32_t EquipmentId = 0;
    // A missing integer member reads as 0. A row sent with only its EquipmentId therefore sets the
    // stored amount to 0 where the whole record is copied; it does not leave the old amount in
    // place.
    std::int32_t Amount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EquipmentId", &EquipmentPiece::EquipmentId},
                              App::Field{"Amount", &EquipmentPiece::Amount});
    }
};

// A list row like EventStage, but without a StageMode, so event and stage numbers are all it
// offers for telling rows apart.
struct EventBossStage {
    static constexpr std::string_view TypeName = "EventBossStage";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t ClearRank = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EventId", &EventBossStage::EventId},
                              App::Field{"StageId", &EventBossStage::StageId},
                              App::Field{"ClearRank", &EventBossStage::ClearRank});
    }
};

// A list row, unlike the other battle records here, which User holds singly. Several of these
// battles can therefore be stored side by side, and a merge updates the matching one without
// touching the rest.
struct EventBossStageBattle {
    static constexpr std::string_view TypeName = "EventBossStageBattle";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t Status = 0;
    // Kept as the text received. This record has no OnAfterDeserialize step, so code that needs a
    // date has to parse it, and must expect an empty string when the member was never set.
    std::string BattleStartDate;
    // The six slots are separate members, each matched by its own JSON name, so their order in the
    // JSON does not matter. A slot sent as 0 and a slot left out look the same afterwards.
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;
    // Five separate numbers, also found in SurvivalStageBattle. The two records share no base, so
    // each lists them in its own Fields().
    std::int32_t BossValue1 = 0;
    std::int32_t BossValue2 = 0;
    std::int32_t BossValue3 = 0;
    std::int32_t BossValue4 = 0;
    std::int32_t BossValue5 = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"EventId", &EventBossStageBattle::EventId},
            App::Field{"StageId", &EventBossStageBattle::StageId}, App::Field{"Status", &EventBossStageBattle::Status},
            App::Field{"BattleStartDate", &EventBossStageBattle::BattleStartDate},
            App::Field{"Slot1", &EventBossStageBattle::Slot1}, App::Field{"Slot2", &EventBossStageBattle::Slot2},
            App::Field{"Slot3", &EventBossStageBattle::Slot3}, App::Field{"Slot4", &EventBossStageBattle::Slot4},
            App::Field{"Slot5", &EventBossStageBattle::Slot5}, App::Field{"Slot6", &EventBossStageBattle::Slot6},
            App::Field{"BossValue1", &EventBossStageBattle::BossValue1},
            App::Field{"BossValue2", &EventBossStageBattle::BossValue2},
            App::Field{"BossValue3", &EventBossStageBattle::BossValue3},
            App::Field{"BossValue4", &EventBossStageBattle::BossValue4},
            App::Field{"BossValue5", &EventBossStageBattle::BossValue5});
    }
};

// A list row with one count. It has neither the StageMode nor the ResetCount that
// EventStageChallenge carries, so code written for one does not fit the other.
struct EventBossStageChallenge {
    static constexpr std::string_view TypeName = "EventBossStageChallenge";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t ChallengeCount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EventId", &EventBossStageChallenge::EventId},
                              App::Field{"StageId", &EventBossStageChallenge::StageId},
                              App::Field{"ChallengeCount", &EventBossStageChallenge::ChallengeCount});
    }
};

// A list row holding two balances for an EventId.
struct EventItem {
    static constexpr std::string_view TypeName = "EventItem";

    std::int32_t EventId = 0;
    // Unsigned 64-bit, as is BossTicket. Copying either into a 32-bit signed integer would lose
    // amounts above 2,147,483,647.
    std::uint64_t Point = 0;
    std::uint64_t BossTicket = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EventId", &EventItem::EventId}, App::Field{"Point", &EventItem::Point},
                              App::Field{"BossTicket", &EventItem::BossTicket});
    }
};

// The event counterpart of Stage: the same members, with EventId where Stage has ChapterId.
struct EventStage {
    static constexpr std::string_view TypeName = "EventStage";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t ClearRank = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EventId", &EventStage::EventId}, App::Field{"StageId", &EventStage::StageId},
                              App::Field{"StageMode", &EventStage::StageMode},
                              App::Field{"ClearRank", &EventStage::ClearRank});
    }
};

// A single record, so User carries at most one such battle at a time. Where the table copies the
// whole record, a new battle overwrites the former one, including slots the new payload leaves at
// 0.
struct EventStageBattle {
    static constexpr std::string_view TypeName = "EventStageBattle";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"EventId", &EventStageBattle::EventId}, App::Field{"StageId", &EventStageBattle::StageId},
            App::Field{"StageMode", &EventStageBattle::StageMode}, App::Field{"Slot1", &EventStageBattle::Slot1},
            App::Field{"Slot2", &EventStageBattle::Slot2}, App::Field{"Slot3", &EventStageBattle::Slot3},
            App::Field{"Slot4", &EventStageBattle::Slot4}, App::Field{"Slot5", &EventStageBattle::Slot5},
            App::Field{"Slot6", &EventStageBattle::Slot6});
    }
};

// A list row, the same as StageChallenge except that EventId stands in place of ChapterId.
struct EventStageChallenge {
    static constexpr std::string_view TypeName = "EventStageChallenge";

    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    // Sent separately from ChallengeCount. Nothing in the record ties the two together, so a
    // change to one has no effect on the other.
    std::int32_t ResetCount = 0;
    std::int32_t ChallengeCount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"EventId", &EventStageChallenge::EventId},
                              App::Field{"StageId", &EventStageChallenge::StageId},
                              App::Field{"StageMode", &EventStageChallenge::StageMode},
                              App::Field{"ResetCount", &EventStageChallenge::ResetCount},
                              App::Field{"ChallengeCount", &EventStageChallenge::ChallengeCount});
    }
};

// A list row identified by a text Id, where most list rows here have only numbers. ItemType and
// ItemId are both carried, and both should be kept together when a present is passed on.
struct Present {
    static constexpr std::string_view TypeName = "Present";

    std::string Id;
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;
    // Read independently of ReceivedAt. The record does not keep the flag and the text in
    // agreement, so code that marks a present as received locally has to set both if it needs
    // both.
    bool IsReceived = false;
    // The three time members stay text as received, and each is empty when its member is missing;
    // an empty ExpiresDate has to be handled before parsing.
    std::string CreatedAt;
    std::string ReceivedAt;
    std::string ExpiresDate;
    std::string Comment;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Id", &Present::Id}, App::Field{"ItemType", &Present::ItemType},
            App::Field{"ItemId", &Present::ItemId}, App::Field{"Amount", &Present::Amount},
            App::Field{"IsReceived", &Present::IsReceived}, App::Field{"CreatedAt", &Present::CreatedAt},
            App::Field{"ReceivedAt", &Present::ReceivedAt}, App::Field{"ExpiresDate", &Present::ExpiresDate},
            App::Field{"Comment", &Present::Comment});
    }
};

// A single record. An update replaces the name, comment and favourite together where the whole
// record is copied, so code that writes one of them back locally should start from the current
// values of the others.
struct Profile {
    static constexpr std::string_view TypeName = "Profile";

    std::string Name;
    std::string Comment;
    // An integer like Unit::UnitId, not the text of Unit::Id, so the two kinds of id cannot be
    // compared directly.
    std::int32_t FavoriteUnitId = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Name", &Profile::Name}, App::Field{"Comment", &Profile::Comment},
                              App::Field{"FavoriteUnitId", &Profile::FavoriteUnitId});
    }
};

// A list row with the stage number as its only identifying member: no chapter, event or mode.
struct SpecialStage {
    static constexpr std::string_view TypeName = "SpecialStage";

    std::int32_t StageId = 0;
    std::int32_t ClearRank = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"StageId", &SpecialStage::StageId},
                              App::Field{"ClearRank", &SpecialStage::ClearRank});
    }
};

// A single record, and the only battle record here with an Id of its own besides the StageId. The
// two are easily confused, since both are plain 32-bit integers.
struct SpecialStageBattle {
    static constexpr std::string_view TypeName = "SpecialStageBattle";

    std::int32_t Id = 0;
    std::int32_t StageId = 0;
    std::int32_t Status = 0;
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Id", &SpecialStageBattle::Id}, App::Field{"StageId", &SpecialStageBattle::StageId},
            App::Field{"Status", &SpecialStageBattle::Status}, App::Field{"Slot1", &SpecialStageBattle::Slot1},
            App::Field{"Slot2", &SpecialStageBattle::Slot2}, App::Field{"Slot3", &SpecialStageBattle::Slot3},
            App::Field{"Slot4", &SpecialStageBattle::Slot4}, App::Field{"Slot5", &SpecialStageBattle::Slot5},
            App::Field{"Slot6", &SpecialStageBattle::Slot6});
    }
};

// Arrives as a list even though it has no stage or event number. The table's IsSameRow has only
// these two counts to look at in the wire row, so check that function before relying on how a
// merge matches rows.
struct SpecialStageChallenge {
    static constexpr std::string_view TypeName = "SpecialStageChallenge";

    std::int32_t ResetCount = 0;
    std::int32_t ChallengeCount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ResetCount", &SpecialStageChallenge::ResetCount},
                              App::Field{"ChallengeCount", &SpecialStageChallenge::ChallengeCount});
    }
};

// A list row. When the Stages table is handed something other than a vector of these, the error
// sentence names this type inside IEnumerable; a single Stage in the std::any counts as the wrong
// form too.
struct Stage {
    static constexpr std::string_view TypeName = "Stage";

    std::int32_t ChapterId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t ClearRank = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ChapterId", &Stage::ChapterId}, App::Field{"StageId", &Stage::StageId},
                              App::Field{"StageMode", &Stage::StageMode}, App::Field{"ClearRank", &Stage::ClearRank});
    }
};

// A single record with the place of the battle and its six slots. It has no Status member, unlike
// the special, survival and event boss battles, so its values alone do not say how far the battle
// has come.
struct StageBattle {
    static constexpr std::string_view TypeName = "StageBattle";

    std::int32_t ChapterId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ChapterId", &StageBattle::ChapterId},
                              App::Field{"StageId", &StageBattle::StageId},
                              App::Field{"StageMode", &StageBattle::StageMode},
                              App::Field{"Slot1", &StageBattle::Slot1}, App::Field{"Slot2", &StageBattle::Slot2},
                              App::Field{"Slot3", &StageBattle::Slot3}, App::Field{"Slot4", &StageBattle::Slot4},
                              App::Field{"Slot5", &StageBattle::Slot5}, App::Field{"Slot6", &StageBattle::Slot6});
    }
};

// A list row with the reset and challenge counts beside the chapter, stage and mode numbers. Both
// counts are whole values to store, not steps to add, when the row copies its record.
struct StageChallenge {
    static constexpr std::string_view TypeName = "StageChallenge";

    std::int32_t ChapterId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t ResetCount = 0;
    std::int32_t ChallengeCount = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"ChapterId", &StageChallenge::ChapterId}, App::Field{"StageId", &StageChallenge::StageId},
            App::Field{"StageMode", &StageChallenge::StageMode}, App::Field{"ResetCount", &StageChallenge::ResetCount},
            App::Field{"ChallengeCount", &StageChallenge::ChallengeCount});
    }
};

// A single record. A default-built one already reads as mode 0 with nothing challenged, so those
// values alone do not prove that the server sent anything.
struct SurvivalChallengeLast {
    static constexpr std::string_view TypeName = "SurvivalChallengeLast";

    std::int32_t StageMode = 0;
    // The member is named like its type, so the type is named in full.
    Quarn::Api::Response::User::ChallengeStatus ChallengeStatus =
        Quarn::Api::Response::User::ChallengeStatus::NoneChallenged;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"StageMode", &SurvivalChallengeLast::StageMode},
                              App::Field{"ChallengeStatus", &SurvivalChallengeLast::ChallengeStatus});
    }
};

// A single record around one number. It is still a JSON object with an Amount member, unlike the
// two day counters in User, which are bare integers and need a counter table.
struct SurvivalMedal {
    static constexpr std::string_view TypeName = "SurvivalMedal";

    std::uint64_t Amount = 0;

    static constexpr auto Fields() { return App::FieldList(App::Field{"Amount", &SurvivalMedal::Amount}); }
};

// A list row holding the mode and stage numbers. Its table may name the payload with the namespace
// in front, in which case the logged sentence does not show the TypeName below.
struct SurvivalStage {
    static constexpr std::string_view TypeName = "SurvivalStage";

    std::int32_t StageMode = 0;
    std::int32_t StageId = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"StageMode", &SurvivalStage::StageMode},
                              App::Field{"StageId", &SurvivalStage::StageId});
    }
};

// A single record with the same members as EventBossStageBattle, except that StageMode stands
// where that one has EventId. Since this one is not in a list, the next battle takes the place of
// the last.
struct SurvivalStageBattle {
    static constexpr std::string_view TypeName = "SurvivalStageBattle";

    std::int32_t StageMode = 0;
    std::int32_t StageId = 0;
    std::int32_t Status = 0;
    // Text as received, never parsed here; empty until a payload supplies it.
    std::string BattleStartDate;
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;
    std::int32_t BossValue1 = 0;
    std::int32_t BossValue2 = 0;
    std::int32_t BossValue3 = 0;
    std::int32_t BossValue4 = 0;
    std::int32_t BossValue5 = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"StageMode", &SurvivalStageBattle::StageMode},
            App::Field{"StageId", &SurvivalStageBattle::StageId}, App::Field{"Status", &SurvivalStageBattle::Status},
            App::Field{"BattleStartDate", &SurvivalStageBattle::BattleStartDate},
            App::Field{"Slot1", &SurvivalStageBattle::Slot1}, App::Field{"Slot2", &SurvivalStageBattle::Slot2},
            App::Field{"Slot3", &SurvivalStageBattle::Slot3}, App::Field{"Slot4", &SurvivalStageBattle::Slot4},
            App::Field{"Slot5", &SurvivalStageBattle::Slot5}, App::Field{"Slot6", &SurvivalStageBattle::Slot6},
            App::Field{"BossValue1", &SurvivalStageBattle::BossValue1},
            App::Field{"BossValue2", &SurvivalStageBattle::BossValue2},
            App::Field{"BossValue3", &SurvivalStageBattle::BossValue3},
            App::Field{"BossValue4", &SurvivalStageBattle::BossValue4},
            App::Field{"BossValue5", &SurvivalStageBattle::BossValue5});
    }
};

// A list row. Name and slots come as one record, so renaming a team through a merge also needs the
// current slot values in the row, or a whole-record copy sets them to 0.
struct Team {
    static constexpr std::string_view TypeName = "Team";

    std::string Name;
    std::int32_t TeamId = 0;
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Name", &Team::Name}, App::Field{"TeamId", &Team::TeamId},
                              App::Field{"Slot1", &Team::Slot1}, App::Field{"Slot2", &Team::Slot2},
                              App::Field{"Slot3", &Team::Slot3}, App::Field{"Slot4", &Team::Slot4},
                              App::Field{"Slot5", &Team::Slot5}, App::Field{"Slot6", &Team::Slot6});
    }
};

// A single record of two integers.
struct Tutorial {
    static constexpr std::string_view TypeName = "Tutorial";

    std::int32_t Status = 0;
    // An integer despite its name, unlike the bool flags of Present and Unit, so it has to be
    // declared and compared as a number.
    std::int32_t IsTutorial = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Status", &Tutorial::Status}, App::Field{"IsTutorial", &Tutorial::IsTutorial});
    }
};

// A list row with two ids: the text Id and the number UnitId. UnitSkill and
// DaySurvivalStageUnitLock carry only a UnitId, so joining them to a unit has to go through the
// number.
struct Unit {
    static constexpr std::string_view TypeName = "Unit";

    std::string Id;
    std::int32_t UnitId = 0;
    // Unsigned 32-bit, with a limit of 4,294,967,295, whereas UserAttribute::TotalExp is signed
    // and ends at 2,147,483,647. Mixing the two in one expression converts the signed side to
    // unsigned.
    std::uint32_t TotalExp = 0;
    std::int32_t UnitLevel = 0;
    std::int32_t Rarity = 0;
    std::int32_t Rank = 0;
    // Six yes-or-no flags, one JSON member each. They carry no equipment id, so which equipment a
    // flag refers to must come from elsewhere.
    bool Equipment1 = false;
    bool Equipment2 = false;
    bool Equipment3 = false;
    bool Equipment4 = false;
    bool Equipment5 = false;
    bool Equipment6 = false;
    std::string CreatedAt;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Id", &Unit::Id}, App::Field{"UnitId", &Unit::UnitId},
                              App::Field{"TotalExp", &Unit::TotalExp}, App::Field{"UnitLevel", &Unit::UnitLevel},
                              App::Field{"Rarity", &Unit::Rarity}, App::Field{"Rank", &Unit::Rank},
                              App::Field{"Equipment1", &Unit::Equipment1}, App::Field{"Equipment2", &Unit::Equipment2},
                              App::Field{"Equipment3", &Unit::Equipment3}, App::Field{"Equipment4", &Unit::Equipment4},
                              App::Field{"Equipment5", &Unit::Equipment5}, App::Field{"Equipment6", &Unit::Equipment6},
                              App::Field{"CreatedAt", &Unit::CreatedAt});
    }
};

// A list row. It is laid out like EquipmentPiece, but its id member is UnitPieceId, which is not
// declared to equal any UnitId.
struct UnitPiece {
    static constexpr std::string_view TypeName = "UnitPiece";

    std::int32_t UnitPieceId = 0;
    std::int32_t Amount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"UnitPieceId", &UnitPiece::UnitPieceId},
                              App::Field{"Amount", &UnitPiece::Amount});
    }
};

// A list row. SkillNumber and SkillId are separate values, so neither should be used in place of
// the other when looking up a skill.
struct UnitSkill {
    static constexpr std::string_view TypeName = "UnitSkill";

    std::int32_t UnitId = 0;
    std::int32_t SkillNumber = 0;
    std::int32_t SkillId = 0;
    std::int32_t SkillLevel = 0;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"UnitId", &UnitSkill::UnitId}, App::Field{"SkillNumber", &UnitSkill::SkillNumber},
            App::Field{"SkillId", &UnitSkill::SkillId}, App::Field{"SkillLevel", &UnitSkill::SkillLevel});
    }
};

// A single record, and the only one here with a member that is computed rather than received.
struct UserAttribute {
    static constexpr std::string_view TypeName = "UserAttribute";

    std::int32_t Stamina = 0;
    std::int32_t StaminaMax = 0;
    std::int32_t Level = 0;
    std::int32_t TotalExp = 0;
    std::string LastHealTime;

    // Not read from JSON: LastHealTime read as a date-time right after the record
    // has been read, or the device's current local time when it does not parse.
    Engine::DateTime LastHealDateTime;

    // Fills LastHealDateTime from LastHealTime and leaves the other members alone. Code that
    // builds the record by hand, or changes LastHealTime later, has to call this itself, or the
    // date stays at its former value.
    void OnAfterDeserialize();

    // LastHealDateTime is left out on purpose of the JSON members: it follows from LastHealTime,
    // and listing it would expect a member of that name on the wire.
    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Stamina", &UserAttribute::Stamina}, App::Field{"StaminaMax", &UserAttribute::StaminaMax},
            App::Field{"Level", &UserAttribute::Level}, App::Field{"TotalExp", &UserAttribute::TotalExp},
            App::Field{"LastHealTime", &UserAttribute::LastHealTime});
    }
};

// A single record of four balances. A whole-record copy replaces all of them, so a payload that
// leaves out Coin sets it to 0.
struct Wallet {
    static constexpr std::string_view TypeName = "Wallet";

    // Free and paid diamonds are kept apart and no total is stored; code that shows one has to add
    // them: 300 free and 120 paid make 420.
    std::uint64_t FreeDiamond = 0;
    std::uint64_t PaidDiamond = 0;
    std::uint64_t PrizeItem = 0;
    std::uint64_t Coin = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"FreeDiamond", &Wallet::FreeDiamond},
                              App::Field{"PaidDiamond", &Wallet::PaidDiamond},
                              App::Field{"PrizeItem", &Wallet::PrizeItem}, App::Field{"Coin", &Wallet::Coin});
    }
};

} // namespace Quarn::Api::Response::User
