#pragma once
// What happened in one battle, counted: enemies defeated per unit id, sorties per
// ally unit id, skill uses per skill and per unit, ally deaths per unit group,
// and the best experience-up rate seen.

#include <cstdint>
#include <unordered_map>

namespace AppBattle {

class IStatistics {
public:
    using CountDict = std::unordered_map<std::int32_t, std::int32_t>;

    virtual ~IStatistics() = default;

    virtual std::int32_t ExpUpRate() const = 0;
    virtual void AddDeadEnemy(std::int32_t iUnitId) = 0;
    virtual const CountDict& DeadEnemyCountDict() const = 0;
    virtual void AddSortieAlly(std::int32_t iUnitId) = 0;
    virtual const CountDict& SortieAllyCountDict() const = 0;
    virtual void AddUsedSkill(std::int32_t iSkillId) = 0;
    virtual const CountDict& UsedSkillCountDict() const = 0;
    virtual void AddUsedUnitSkill(std::int32_t iUnitId) = 0;
    virtual const CountDict& UsedSkillUnitCountDict() const = 0;
    // Keeps the larger of the stored rate and this one.
    virtual void SetExpUpRate(std::int32_t expUpRate) = 0;
    virtual void AddDeadAllyGroupId(std::int32_t iUnitGroupId) = 0;
    virtual const CountDict& DeadAllyCountDict() const = 0;
    // Empties every count and sets the rate to 0.
    virtual void Clear() = 0;
};

} // namespace AppBattle
