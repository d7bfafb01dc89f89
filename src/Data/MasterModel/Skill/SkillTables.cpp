/*
 * Resolves the ids that chain the skill tables: a group gives its slots, a slot's SkillId leads to
 * a skill, the skill's EffectGroupId to its effects, and an effect's EffectId to its name and
 * icon. Ally and enemy tables share the helpers here, so only the list passed in tells them apart.
 * The rank and cost questions are static and go to the shared instance.
 */
#include "src/Data/MasterModel/Skill/SkillTables.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include <cstdint>
#include <limits>

namespace Quarn::Domain::MasterModel {

namespace {

// Matches SkillId rather than the primary key, which is the private row Id.
template <class DATA>
RowLookup::RowPtr<DATA> FirstBySkillId(const App::RowList<DATA>& rows, int skillId) {
    return RowLookup::First(rows, [&](const DATA& row) { return row.SkillId == skillId; });
}

template <class DATA>
RowLookup::RowPtrList<DATA> AllOfSkillGroup(const App::RowList<DATA>& rows, int skillGroupId) {
    return RowLookup::All(rows, [&](const DATA& row) { return row.SkillGroupId == skillGroupId; });
}

template <class DATA>
RowLookup::RowPtrList<DATA> AllOfEffectGroup(const App::RowList<DATA>& rows, int effectGroupId) {
    return RowLookup::All(rows, [&](const DATA& row) { return row.EffectGroupId == effectGroupId; });
}

} // namespace

RowLookup::RowPtr<Skills::Data> Skills::Get(int skillId) const { return FirstBySkillId(GetList(), skillId); }

RowLookup::RowPtr<EnemySkills::Data> EnemySkills::Get(int skillId) const { return FirstBySkillId(GetList(), skillId); }

RowLookup::RowPtrList<SkillGroups::Data> SkillGroups::Get(int skillGroupId) const {
    return AllOfSkillGroup(GetList(), skillGroupId);
}

RowLookup::RowPtrList<EnemySkillGroups::Data> EnemySkillGroups::Get(int skillGroupId) const {
    return AllOfSkillGroup(GetList(), skillGroupId);
}

// EffectValue 100 with LevelUpEffectValue 20 gives 140 at level 3. The level is not clamped, so
// level 0 gives 80.
int EffectGroupsData::GetEffectValue(int skillLevel) const {
    // Wraps like the 32-bit arithmetic of the battle instead of overflowing.
    const std::int64_t value = static_cast<std::int64_t>(EffectValue) + static_cast<std::int64_t>(LevelUpEffectValue) *
                                                                            (static_cast<std::int64_t>(skillLevel) - 1);
    // The 64-bit sum fits for all int inputs; the unsigned casts then keep its low 32 bits, so
    // 2,147,483,648 becomes -2,147,483,648.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

RowLookup::RowPtrList<EffectGroups::Data> EffectGroups::Get(int effectGroupId) const {
    return AllOfEffectGroup(GetList(), effectGroupId);
}

RowLookup::RowPtrList<EnemyEffectGroups::Data> EnemyEffectGroups::Get(int effectGroupId) const {
    return AllOfEffectGroup(GetList(), effectGroupId);
}

RowLookup::RowPtr<Effects::Data> Effects::Get(int effectId) const {
    return RowLookup::First(GetList(), [&](const Data& row) { return row.EffectId == effectId; });
}

bool SkillUnlockRankSettings::IsReleased(int skillNumber, int rank) {
    const auto row = GetInstance().GetData(skillNumber);
    // The null test comes first because it guards the read of UnlockRank. With UnlockRank 3, rank
    // 3 passes and rank 2 does not.
    return !row || rank >= row->UnlockRank;
}

std::optional<std::uint64_t> SkillLevelCostSettings::GetLevelUpCost(int level) {
    // Keeps level + 1 below from overflowing.
    if (level == std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    // The cost sits on the level reached: going from 4 to 5 reads row 5.
    const auto row = GetInstance().GetData(level + 1);
    if (!row) {
        return std::nullopt;
    }
    return row->CostCoin;
}

} // namespace Quarn::Domain::MasterModel

namespace MM = Quarn::Domain::MasterModel;
QUARN_INSTANTIATE_MASTER_TABLE(MM::Skills);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EnemySkills);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SkillGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EnemySkillGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EffectGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EnemyEffectGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::Effects);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SkillUnlockRankSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SkillLevelCostSettings);
