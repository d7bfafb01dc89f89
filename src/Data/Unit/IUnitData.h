#pragma once
// The read interface of a unit (a character) as every screen and the battle
// set-up see it: the player's own units, units built from master data, units lent
// by other players and enemies.

#include "src/Data/Unit/CharaEnums.h"
#include "src/Data/Unit/Strength.h"
#include "src/Data/Unit/UnitStatusCalculator.h"

#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Data/ValueObject/Rank.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quarn::Domain::MasterModel {
struct AlignmentsData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Skill {
class IGroup;
} // namespace Quarn::Domain::Skill

namespace Quarn::Domain::Chara {

// The alignments a unit carries, in the order of its alignment group.
using AlignmentList = std::vector<std::shared_ptr<const MasterModel::AlignmentsData>>;

class IUnitData {
public:
    virtual ~IUnitData() = default;

    virtual std::int32_t Level() const = 0;
    // The key of the unit's (or enemy's) master row.
    virtual std::int32_t UnitId() const = 0;
    // The character the unit belongs to; the units of one character share it.
    virtual std::int32_t GroupId() const = 0;
    virtual std::string Name() const = 0;
    // The reading of the name.
    virtual std::string NameRuby() const = 0;
    virtual std::int32_t MaxHp() const = 0;
    // The level cap.
    virtual std::int32_t MaxLv() const = 0;
    // The rarity.
    virtual std::int32_t RareId() const = 0;
    // The picture of icons and portraits.
    virtual std::int32_t ImageId() const = 0;
    // The picture of the skeletal motion.
    virtual std::int32_t SkeletonImageId() const = 0;
    // The unit's equipment set.
    virtual std::int32_t EquipmentRankId() const = 0;
    virtual float Attack() const = 0;
    virtual float WalkSpeed() const = 0;
    virtual std::int32_t KnockBackAttack() const = 0;
    virtual std::int32_t KnockBackResist() const = 0;
    // The critical rate, in parts per 10,000.
    virtual PartRate Critical() const = 0;
    virtual AttackType AttackRangeType() const = 0;
    virtual bool IsAlly() const = 0;
    virtual bool IsEnemy() const = 0;
    // A unit lent by another player.
    virtual bool IsSupporter() const = 0;
    // The unit's skills; none for a unit that could not be built.
    virtual std::shared_ptr<const Skill::IGroup> SkillGroup() const = 0;
    virtual const AlignmentList& Alignments() const = 0;
    // The alignment that is the unit's soldier type (an id below 100), or none.
    virtual std::shared_ptr<const MasterModel::AlignmentsData> SoldierTypeData() const = 0;
    virtual Chara::Strength Strength() const = 0;
    // The sortie cost in battle.
    virtual std::int32_t Cost() const = 0;
    virtual const ValueObject::Rank& Rank() const = 0;
    // Equipment slot 1 .. 6 to whether it is filled, or none.
    virtual const std::optional<EquippedMap>& IsEquippedDict() const = 0;

protected:
    IUnitData() = default;
    IUnitData(const IUnitData&) = default;
    IUnitData& operator=(const IUnitData&) = default;
};

} // namespace Quarn::Domain::Chara
