#pragma once
// The master tables that say who the units are: the ally units, the characters
// they share, their combat status at each rarity, the enemy units and the
// loading screen's unit introductions. Downloaded master tables with one shared
// instance each (GetInstance()); lookups scan the rows in table order and the
// first match wins.

#include "src/Data/MasterModel/Lookup/RowLookup.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include "engine/base/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// ---- Units ------------------------------------------------------------------

struct UnitsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int UnitId = 0;
    std::string Name;
    std::string NameRuby;          // reading of the name
    std::string Info;              // description of the unit as an item
    std::string Profile;           // profile text of the detail screen
    int InitialRarity = 0;         // the rarity shown at minimum status or while not owned
    int UnitGroupId = 0;           // UnitGroups
    int SkillGroupId = 0;          // SkillGroups
    int EquipmentRankId = 0;       // UnitEquipmentRanks
    int AlignmentGroupId = 0;      // AlignmentGroups
    int VoiceActorId = 0;          // VoiceActors
    int CutInVoiceGroupId = 0;     // CutInVoiceGroups
    std::string ImageName;         // image id as text
    int ImageId = 0;               // derived after reading (OnAfterDeserialize)
    std::string SkeletonImageName; // motion image id as text
    int SkeletonImageId = 0;       // derived after reading
    int IsShow = 0;                // 1 shown; anything else hidden
    int MoveSe = 0;                // movement sound-effect type in battle
    int IsDisplay = 0;             // non-zero: listed in the roster while not owned
    std::string ShowDate;          // the date from which the unit is shown

    int GetPrimaryKey() const override { return UnitId; }

    bool IsDisplayWithNotPossessed() const { return IsDisplay != 0; }
    // The date from which the unit is shown; none (no restriction) when ShowDate is
    // empty or not a date.
    std::optional<Engine::DateTime> ReleasedDate() const;

    // ImageId from ImageName (an error is logged when that is not an integer, and
    // the unit's own id stands in), SkeletonImageId from SkeletonImageName (the
    // image id standing in).
    void OnAfterDeserialize();

    static constexpr auto Fields() {
        using D = UnitsData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"UnitId", &D::UnitId}, App::Field{"Name", &D::Name},
            App::Field{"NameRuby", &D::NameRuby}, App::Field{"Info", &D::Info}, App::Field{"Profile", &D::Profile},
            App::Field{"InitialRarity", &D::InitialRarity}, App::Field{"UnitGroupId", &D::UnitGroupId},
            App::Field{"SkillGroupId", &D::SkillGroupId}, App::Field{"EquipmentRankId", &D::EquipmentRankId},
            App::Field{"AlignmentGroupId", &D::AlignmentGroupId}, App::Field{"VoiceActorId", &D::VoiceActorId},
            App::Field{"CutInVoiceGroupId", &D::CutInVoiceGroupId}, App::Field{"ImageName", &D::ImageName},
            App::Field{"ImageId", &D::ImageId}, App::Field{"SkeletonImageName", &D::SkeletonImageName},
            App::Field{"SkeletonImageId", &D::SkeletonImageId}, App::Field{"IsShow", &D::IsShow},
            App::Field{"MoveSe", &D::MoveSe}, App::Field{"IsDisplay", &D::IsDisplay},
            App::Field{"ShowDate", &D::ShowDate});
    }
};

class Units final : public App::AbstractMaster<Units, UnitsData, int> {
public:
    static constexpr std::string_view FILE_NAME = "Units";
    // Unit ids above this one denote enemy units.
    static constexpr int EnemyThreshold = 20000000;

    std::string GetTableName() const override { return std::string(FILE_NAME); }

    // The unit; none when it has no row, with the warning
    // "ユニットマスタが存在しません UnitId:{id}" for an id above 0.
    static RowLookup::RowPtr<Data> Get(int unitId);
    // The shown units (IsShow 1), in table order.
    static RowLookup::RowPtrList<Data> GetAll();
    // The shown units (IsShow 1) of the character group, in table order.
    static RowLookup::RowPtrList<Data> GetListByUnitGroupId(int groupId);
};

// ---- UnitGroups -------------------------------------------------------------

// A character that units share.
struct UnitGroupsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int UnitGroupId = 0;
    std::string Name;
    std::string NameRuby;
    std::string Description;

    int GetPrimaryKey() const override { return UnitGroupId; }
    static constexpr auto Fields() {
        using D = UnitGroupsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"UnitGroupId", &D::UnitGroupId},
                              App::Field{"Name", &D::Name}, App::Field{"NameRuby", &D::NameRuby},
                              App::Field{"Description", &D::Description});
    }
};

class UnitGroups final : public App::AbstractMaster<UnitGroups, UnitGroupsData, int> {
public:
    static constexpr std::string_view FILE_NAME = "UnitGroups";
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.UnitGroups";

    std::string GetTableName() const override { return std::string(FILE_NAME); }

    // The first row whose row id (not the group id) is id.
    static RowLookup::RowPtr<Data> Get(int id);
    // The row of the group id.
    static RowLookup::RowPtr<Data> GetByGroupId(int groupId);
    // The table's own rows.
    static App::RowList<Data> GetAll();
    static int Length();
};

// ---- UnitRarityStatuses -----------------------------------------------------

// A unit's combat status at one rarity, at level 1, rank 1, nothing equipped.
struct UnitRarityStatusesData final : App::IHavePrimaryKey<App::TupleKey<int, int>> {
    // (UnitId, Rarity)
    using Key = App::TupleKey<int, int>;

    int Id = 0;
    int UnitId = 0;
    int Rarity = 0;
    int Cost = 0; // sortie cost in battle
    float WalkSpeed = 0.0f;
    int MaxHp = 0;
    float Attack = 0.0f;
    int LevelUpMaxHp = 0;  // added per level above 1
    int LevelUpAttack = 0; // added per level above 1
    int KnockBackDistance = 0;
    int KnockBackHeight = 0;
    int KnockBackAttack = 0;
    int KnockBackResist = 0;
    int Critical = 0;        // parts per 10,000
    int AttackRangeType = 0; // 1 short, 2 long
    int ShotAttackWaitTime = 0;
    int ShotAttackCoolTime = 0;
    int ShotRelativePosition = 0;
    int ShotCount = 0;
    int ShotAttenuationValue = 0;
    int ShotType = 0;
    int ShotSpeed = 0;
    int ShotAngle = 0;
    int ShotDistance = 0;
    std::string ShotImageName;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(UnitId, Rarity); });
    }
    static constexpr auto Fields() {
        using D = UnitRarityStatusesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"UnitId", &D::UnitId}, App::Field{"Rarity", &D::Rarity},
            App::Field{"Cost", &D::Cost}, App::Field{"WalkSpeed", &D::WalkSpeed}, App::Field{"MaxHp", &D::MaxHp},
            App::Field{"Attack", &D::Attack}, App::Field{"LevelUpMaxHp", &D::LevelUpMaxHp},
            App::Field{"LevelUpAttack", &D::LevelUpAttack}, App::Field{"KnockBackDistance", &D::KnockBackDistance},
            App::Field{"KnockBackHeight", &D::KnockBackHeight}, App::Field{"KnockBackAttack", &D::KnockBackAttack},
            App::Field{"KnockBackResist", &D::KnockBackResist}, App::Field{"Critical", &D::Critical},
            App::Field{"AttackRangeType", &D::AttackRangeType},
            App::Field{"ShotAttackWaitTime", &D::ShotAttackWaitTime},
            App::Field{"ShotAttackCoolTime", &D::ShotAttackCoolTime},
            App::Field{"ShotRelativePosition", &D::ShotRelativePosition}, App::Field{"ShotCount", &D::ShotCount},
            App::Field{"ShotAttenuationValue", &D::ShotAttenuationValue}, App::Field{"ShotType", &D::ShotType},
            App::Field{"ShotSpeed", &D::ShotSpeed}, App::Field{"ShotAngle", &D::ShotAngle},
            App::Field{"ShotDistance", &D::ShotDistance}, App::Field{"ShotImageName", &D::ShotImageName});
    }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class UnitRarityStatuses final
    : public App::AbstractMaster<UnitRarityStatuses, UnitRarityStatusesData, UnitRarityStatusesData::Key> {
public:
    static constexpr std::string_view FILE_NAME = "UnitRarityStatuses";
    std::string GetTableName() const override { return std::string(FILE_NAME); }
};

// ---- UnitEnemies ------------------------------------------------------------

// An enemy unit. Unlike the ally rows, the two shot times and the two level-up
// values are floats, and the enemy's level multiplies the level-up values directly.
struct UnitEnemiesData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int UnitId = 0;
    int UnitGroupId = 0;
    int SkillGroupId = 0; // EnemySkillGroups
    int AlignmentGroupId = 0;
    std::string Name;
    std::string Info;
    float WalkSpeed = 0.0f;
    int MaxHp = 0;
    float Attack = 0.0f;
    int Critical = 0; // parts per 10,000
    int AttackRangeType = 0;
    float ShotAttackWaitTime = 0.0f;
    float ShotAttackCoolTime = 0.0f;
    int ShotRelativePosition = 0;
    int ShotCount = 0;
    int ShotAttenuationValue = 0;
    int ShotType = 0;
    int ShotSpeed = 0;
    int ShotAngle = 0;
    int ShotDistance = 0;
    std::string ShotImageName;
    int KnockBackDistance = 0;
    int KnockBackHeight = 0;
    int KnockBackAttack = 0;
    int KnockBackResist = 0;
    float LevelUpMaxHp = 0.0f;
    float LevelUpAttack = 0.0f;
    int IsShow = 0;
    std::string ImageName;
    int ImageId = 0; // derived after reading
    std::string SkeletonImageName;
    int SkeletonImageId = 0; // derived after reading
    int CutInVoiceGroupId = 0;

    int GetPrimaryKey() const override { return UnitId; }

    // The same derivation of the image ids as the ally rows.
    void OnAfterDeserialize();

    static constexpr auto Fields() {
        using D = UnitEnemiesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"UnitId", &D::UnitId}, App::Field{"UnitGroupId", &D::UnitGroupId},
            App::Field{"SkillGroupId", &D::SkillGroupId}, App::Field{"AlignmentGroupId", &D::AlignmentGroupId},
            App::Field{"Name", &D::Name}, App::Field{"Info", &D::Info}, App::Field{"WalkSpeed", &D::WalkSpeed},
            App::Field{"MaxHp", &D::MaxHp}, App::Field{"Attack", &D::Attack}, App::Field{"Critical", &D::Critical},
            App::Field{"AttackRangeType", &D::AttackRangeType},
            App::Field{"ShotAttackWaitTime", &D::ShotAttackWaitTime},
            App::Field{"ShotAttackCoolTime", &D::ShotAttackCoolTime},
            App::Field{"ShotRelativePosition", &D::ShotRelativePosition}, App::Field{"ShotCount", &D::ShotCount},
            App::Field{"ShotAttenuationValue", &D::ShotAttenuationValue}, App::Field{"ShotType", &D::ShotType},
            App::Field{"ShotSpeed", &D::ShotSpeed}, App::Field{"ShotAngle", &D::ShotAngle},
            App::Field{"ShotDistance", &D::ShotDistance}, App::Field{"ShotImageName", &D::ShotImageName},
            App::Field{"KnockBackDistance", &D::KnockBackDistance}, App::Field{"KnockBackHeight", &D::KnockBackHeight},
            App::Field{"KnockBackAttack", &D::KnockBackAttack}, App::Field{"KnockBackResist", &D::KnockBackResist},
            App::Field{"LevelUpMaxHp", &D::LevelUpMaxHp}, App::Field{"LevelUpAttack", &D::LevelUpAttack},
            App::Field{"IsShow", &D::IsShow}, App::Field{"ImageName", &D::ImageName},
            App::Field{"ImageId", &D::ImageId}, App::Field{"SkeletonImageName", &D::SkeletonImageName},
            App::Field{"SkeletonImageId", &D::SkeletonImageId}, App::Field{"CutInVoiceGroupId", &D::CutInVoiceGroupId});
    }
};

class UnitEnemies final : public App::AbstractMaster<UnitEnemies, UnitEnemiesData, int> {
public:
    static constexpr std::string_view FILE_NAME = "UnitEnemies";
    std::string GetTableName() const override { return std::string(FILE_NAME); }

    // The enemy unit; none when it has no row, with the warning
    // "UnitEnemiesマスタが存在しません UnitId:{id}".
    static RowLookup::RowPtr<Data> Get(int unitId);
    // The enemy units of the character group, in table order.
    static RowLookup::RowPtrList<Data> GetListByGroupID(int groupId);
};

// ---- UnitIntroductions ------------------------------------------------------

// A unit introduced on the loading screen, which picks one row at random.
struct UnitIntroductionsData final : App::IHavePrimaryKey<int> {
    int UnitId = 0;
    std::string CountryImage; // the country sprite shown beside the unit
    std::string Text;

    int GetPrimaryKey() const override { return UnitId; }
    static constexpr auto Fields() {
        using D = UnitIntroductionsData;
        return App::FieldList(App::Field{"UnitId", &D::UnitId}, App::Field{"CountryImage", &D::CountryImage},
                              App::Field{"Text", &D::Text});
    }
};

class UnitIntroductions final : public App::AbstractMaster<UnitIntroductions, UnitIntroductionsData, int> {
public:
    std::string GetTableName() const override { return "UnitIntroductions"; }

    RowLookup::RowPtr<Data> Get(int unitId) const;
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Units);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitRarityStatuses);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitEnemies);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitIntroductions);
