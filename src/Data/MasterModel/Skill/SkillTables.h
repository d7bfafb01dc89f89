#pragma once
// The master tables that define skills: which skill each slot of a unit's skill
// group holds, the skills themselves, the effects a skill applies with their
// display names, the rank from which each slot is released and the coins of each
// skill level. Ally units and enemies use separate tables of the same row types.
// Downloaded master tables with one shared instance each; lookups scan the rows
// in table order and the first match wins.

#include "src/Data/MasterModel/Lookup/RowLookup.h"

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quarn::Domain::MasterModel {

// ---- Skills and EnemySkills -------------------------------------------------

// A skill. The row id is the key but not public; lookups go by SkillId.
class SkillsData final : public App::IHavePrimaryKey<int> {
public:
    int SkillId = 0;       // what skill groups refer to
    int EffectGroupId = 0; // the skill's effects
    std::string Name;
    int CoolTime = 0;        // milliseconds; 0 makes the skill passive
    int IsFirstCoolTime = 0; // 1: the first use also waits for the cool time
    int SkillTarget1 = 0;    // 1 the ally side, anything else the enemy side
    int SkillTarget2 = 0;    // kind of target unit
    int SkillTargetValue = 0;
    int SkillConditionType = 0;
    int SkillConditionTarget = 0;
    int SkillConditionValue = 0;
    std::string ImageName; // icon

    int GetPrimaryKey() const override { return Id; }

    static constexpr auto Fields() {
        using D = SkillsData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"SkillId", &D::SkillId},
            App::Field{"EffectGroupId", &D::EffectGroupId}, App::Field{"Name", &D::Name},
            App::Field{"CoolTime", &D::CoolTime}, App::Field{"IsFirstCoolTime", &D::IsFirstCoolTime},
            App::Field{"SkillTarget1", &D::SkillTarget1}, App::Field{"SkillTarget2", &D::SkillTarget2},
            App::Field{"SkillTargetValue", &D::SkillTargetValue},
            App::Field{"SkillConditionType", &D::SkillConditionType},
            App::Field{"SkillConditionTarget", &D::SkillConditionTarget},
            App::Field{"SkillConditionValue", &D::SkillConditionValue}, App::Field{"ImageName", &D::ImageName});
    }

private:
    int Id = 0;
};

class Skills final : public App::AbstractMaster<Skills, SkillsData, int> {
public:
    std::string GetTableName() const override { return "Skills"; }

    // The first skill with that SkillId.
    RowLookup::RowPtr<Data> Get(int skillId) const;
};

class EnemySkills final : public App::AbstractMaster<EnemySkills, SkillsData, int> {
public:
    std::string GetTableName() const override { return "EnemySkills"; }

    RowLookup::RowPtr<Data> Get(int skillId) const;
};

// ---- SkillGroups and EnemySkillGroups ---------------------------------------

// One skill slot of a group.
class SkillGroupsData final : public App::IHavePrimaryKey<int> {
public:
    int SkillGroupId = 0; // the group named by a unit's SkillGroupId
    int SkillNumber = 0;  // the slot; enemy groups use the slots 1, 2 and 3
    int SkillId = 0;

    int GetPrimaryKey() const override { return Id; }

    static constexpr auto Fields() {
        using D = SkillGroupsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"SkillGroupId", &D::SkillGroupId},
                              App::Field{"SkillNumber", &D::SkillNumber}, App::Field{"SkillId", &D::SkillId});
    }

private:
    int Id = 0;
};

class SkillGroups final : public App::AbstractMaster<SkillGroups, SkillGroupsData, int> {
public:
    std::string GetTableName() const override { return "SkillGroups"; }

    // The slots of the group, in table order (empty when it has none).
    RowLookup::RowPtrList<Data> Get(int skillGroupId) const;
};

class EnemySkillGroups final : public App::AbstractMaster<EnemySkillGroups, SkillGroupsData, int> {
public:
    std::string GetTableName() const override { return "EnemySkillGroups"; }

    RowLookup::RowPtrList<Data> Get(int skillGroupId) const;
};

// ---- EffectGroups and EnemyEffectGroups -------------------------------------

// One effect of a skill.
class EffectGroupsData final : public App::IHavePrimaryKey<int> {
public:
    int EffectGroupId = 0;
    int EffectId = 0;           // kind of effect, and its row in Effects
    int EffectValue = 0;        // strength at skill level 1
    int LevelUpEffectValue = 0; // strength added per skill level above 1
    int EffectConditionType = 0;
    int EffectConditionValue = 0; // parts per 10,000
    int EffectEndType = 0;
    int EffectEndValue = 0;

    int GetPrimaryKey() const override { return Id; }

    // The effect's strength at a skill level: EffectValue + LevelUpEffectValue ×
    // (level − 1), in 32 bits as the battle reads it.
    int GetEffectValue(int skillLevel) const;

    static constexpr auto Fields() {
        using D = EffectGroupsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"EffectGroupId", &D::EffectGroupId},
                              App::Field{"EffectId", &D::EffectId}, App::Field{"EffectValue", &D::EffectValue},
                              App::Field{"LevelUpEffectValue", &D::LevelUpEffectValue},
                              App::Field{"EffectConditionType", &D::EffectConditionType},
                              App::Field{"EffectConditionValue", &D::EffectConditionValue},
                              App::Field{"EffectEndType", &D::EffectEndType},
                              App::Field{"EffectEndValue", &D::EffectEndValue});
    }

private:
    int Id = 0;
};

class EffectGroups final : public App::AbstractMaster<EffectGroups, EffectGroupsData, int> {
public:
    std::string GetTableName() const override { return "EffectGroups"; }

    // The effects of the group, in table order.
    RowLookup::RowPtrList<Data> Get(int effectGroupId) const;
};

class EnemyEffectGroups final : public App::AbstractMaster<EnemyEffectGroups, EffectGroupsData, int> {
public:
    std::string GetTableName() const override { return "EnemyEffectGroups"; }

    RowLookup::RowPtrList<Data> Get(int effectGroupId) const;
};

// ---- Effects ----------------------------------------------------------------

// The display name and status icon of a kind of effect.
class EffectsData final : public App::IHavePrimaryKey<int> {
public:
    int EffectId = 0;
    std::string Name;
    std::string ImageName;

    int GetPrimaryKey() const override { return Id; }

    static constexpr auto Fields() {
        using D = EffectsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"EffectId", &D::EffectId},
                              App::Field{"Name", &D::Name}, App::Field{"ImageName", &D::ImageName});
    }

private:
    int Id = 0;
};

class Effects final : public App::AbstractMaster<Effects, EffectsData, int> {
public:
    std::string GetTableName() const override { return "Effects"; }

    // The first row with that EffectId.
    RowLookup::RowPtr<Data> Get(int effectId) const;
};

// ---- SkillUnlockRankSettings ------------------------------------------------

struct SkillUnlockRankSettingsData final : App::IHavePrimaryKey<int> {
    int SkillNumber = 0; // a skill slot
    int UnlockRank = 0;  // the unit rank from which the slot's skill is released

    int GetPrimaryKey() const override { return SkillNumber; }
    static constexpr auto Fields() {
        using D = SkillUnlockRankSettingsData;
        return App::FieldList(App::Field{"SkillNumber", &D::SkillNumber}, App::Field{"UnlockRank", &D::UnlockRank});
    }
};

class SkillUnlockRankSettings final
    : public App::AbstractMaster<SkillUnlockRankSettings, SkillUnlockRankSettingsData, int> {
public:
    std::string GetTableName() const override { return "SkillUnlockRankSettings"; }

    // Whether an ally unit of that rank has the skill of that slot released: its
    // rank is at least the slot's UnlockRank. A slot without a row has no rank to
    // wait for and counts as released. (Enemy skills are always released.)
    static bool IsReleased(int skillNumber, int rank);
};

// ---- SkillLevelCostSettings -------------------------------------------------

struct SkillLevelCostSettingsData final : App::IHavePrimaryKey<int> {
    int Level = 0;
    std::uint64_t CostCoin = 0; // coins to raise a skill to this level

    int GetPrimaryKey() const override { return Level; }
    static constexpr auto Fields() {
        using D = SkillLevelCostSettingsData;
        return App::FieldList(App::Field{"Level", &D::Level}, App::Field{"CostCoin", &D::CostCoin});
    }
};

class SkillLevelCostSettings final
    : public App::AbstractMaster<SkillLevelCostSettings, SkillLevelCostSettingsData, int> {
public:
    std::string GetTableName() const override { return "SkillLevelCostSettings"; }

    // The coins that raise a skill from `level` to the next level: the CostCoin of
    // the row of level + 1; none when there is no such row, and the skill cannot be
    // raised further.
    static std::optional<std::uint64_t> GetLevelUpCost(int level);
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Skills);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EnemySkills);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SkillGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EnemySkillGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EffectGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EnemyEffectGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Effects);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SkillUnlockRankSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SkillLevelCostSettings);
