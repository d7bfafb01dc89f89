#pragma once
// The battle's stat sheets: the allies by unit id, the enemies by stage-enemy row
// id. Built once when the battle's locator is installed.

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

#include <cstdint>
#include <map>
#include <memory>

namespace AppBattle {

using SheetMap = std::map<std::int32_t, std::shared_ptr<IBattleUnitData>>;

class IUnitDataProvider {
public:
    virtual ~IUnitDataProvider() = default;

    // The ally sheet of that unit id, or null.
    virtual std::shared_ptr<IBattleUnitData> GetAlly(std::int32_t unitId) const = 0;
    // The enemy sheet built for that stage-enemy row id, or null.
    virtual std::shared_ptr<IBattleUnitData> GetEnemy(std::int32_t stageEnemyId) const = 0;
    virtual const SheetMap& Allies() const = 0;
    virtual const SheetMap& Enemies() const = 0;
    // Always null: the supporter is one of the allies.
    virtual std::shared_ptr<IBattleUnitData> Supporter() const = 0;
};

} // namespace AppBattle
