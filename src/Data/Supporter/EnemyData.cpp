#include "src/Data/Supporter/EnemyData.h"

#include "src/Battle/Engine/Skill/EnemySkillGroup.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitData.h"
#include "src/Data/Unit/UnitDefine.h"

#include "engine/base/Log.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Quarn::Domain::Chara {

namespace {

// The level part of an enemy's value: the single-precision product floored and
// taken as a whole number. A product outside the 32-bit range takes the nearest
// end of it (and a product that is not a number gives 0) rather than an
// undefined conversion.
std::int32_t LevelPart(float levelUpValue, std::int32_t level) {
    const float product = std::floor(levelUpValue * static_cast<float>(level));
    if (std::isnan(product)) return 0;
    if (product >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (product < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);
}

// 32-bit addition that wraps, as the client's integer arithmetic does.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Knock-back values below 1 mean the standard 2.
std::int32_t KnockBack(std::int32_t value) { return value < 1 ? 2 : value; }

} // namespace

EnemyData::EnemyData(const std::shared_ptr<const MasterModel::UnitEnemiesData>& row, std::int32_t level) {
    m_Level = level;
    if (!row) {
        Engine::Log::Error("EnemyData: no enemy row for an enemy of level " + std::to_string(level));
        return;
    }
    mEnemyData = MasterModel::UnitEnemies::Get(row->UnitId);
    if (!mEnemyData) mEnemyData = row;
    m_Critical = PartRate(PartRate::Part::TenThousand, static_cast<float>(mEnemyData->Critical));

    m_GroupId = row->UnitGroupId;
    m_MaxHp = WrappingAdd(row->MaxHp, LevelPart(row->LevelUpMaxHp, level));
    m_Attack = row->Attack + static_cast<float>(LevelPart(row->LevelUpAttack, level));
    m_KnockBackAttack = KnockBack(row->KnockBackAttack);
    m_KnockBackResist = KnockBack(row->KnockBackResist);
    m_Rank = ValueObject::Rank(1);
    m_Alignments = GetAlignments(row->AlignmentGroupId);
    m_SoldierTypeData = GetSoldierType(m_Alignments);
    m_SkillGroup = std::make_shared<Skill::EnemySkillGroup>(row->UnitId, 1, 1, 1);
}

std::int32_t EnemyData::UnitId() const { return mEnemyData ? mEnemyData->UnitId : 0; }
std::string EnemyData::Name() const { return mEnemyData ? mEnemyData->Name : std::string(); }
std::int32_t EnemyData::MaxLv() const { return UnitDefine::MAX_LEVEL; }
std::int32_t EnemyData::ImageId() const { return mEnemyData ? mEnemyData->ImageId : 0; }
std::int32_t EnemyData::SkeletonImageId() const { return mEnemyData ? mEnemyData->SkeletonImageId : 0; }
float EnemyData::WalkSpeed() const { return mEnemyData ? mEnemyData->WalkSpeed : 0.0f; }
AttackType EnemyData::AttackRangeType() const {
    return static_cast<AttackType>(mEnemyData ? mEnemyData->AttackRangeType : 0);
}

Chara::Strength EnemyData::Strength() const { return Chara::Strength(m_MaxHp, m_Attack, WalkSpeed()); }

} // namespace Quarn::Domain::Chara
