#pragma once
// The battle's counters. Built empty by the installer, cleared by the battle's
// set-up, dropped with the battle scene. The count getters are read-only views of
// the live maps.

#include "src/Battle/Engine/Statistics/IStatistics.h"

namespace AppBattle {

class Statistics final : public IStatistics {
public:
    std::int32_t ExpUpRate() const override { return expUpRate; }
    void AddDeadEnemy(std::int32_t iUnitId) override { ++deadEnemyCountDict[iUnitId]; }
    const CountDict& DeadEnemyCountDict() const override { return deadEnemyCountDict; }
    void AddSortieAlly(std::int32_t iUnitId) override { ++sortieAllyCountDict[iUnitId]; }
    const CountDict& SortieAllyCountDict() const override { return sortieAllyCountDict; }
    void AddUsedSkill(std::int32_t iSkillId) override { ++usedSkillCountDict[iSkillId]; }
    const CountDict& UsedSkillCountDict() const override { return usedSkillCountDict; }
    void AddUsedUnitSkill(std::int32_t iUnitId) override { ++usedSkillUnitCountDict[iUnitId]; }
    const CountDict& UsedSkillUnitCountDict() const override { return usedSkillUnitCountDict; }
    void SetExpUpRate(std::int32_t rate) override {
        if (rate > expUpRate) expUpRate = rate;
    }
    void AddDeadAllyGroupId(std::int32_t iUnitGroupId) override { ++deadAllyCountDict[iUnitGroupId]; }
    const CountDict& DeadAllyCountDict() const override { return deadAllyCountDict; }
    void Clear() override;

private:
    CountDict deadEnemyCountDict;
    CountDict sortieAllyCountDict;
    CountDict usedSkillCountDict;
    CountDict usedSkillUnitCountDict;
    CountDict deadAllyCountDict;
    std::int32_t expUpRate = 0;
};

} // namespace AppBattle
