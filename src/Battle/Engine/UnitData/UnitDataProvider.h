#pragma once
// Builds the stat sheets from the battle hand-off: one ally sheet per filled deck
// cell (with the deck's alignment bonuses) and one enemy sheet per stage-enemy
// row. A unit id or stage-enemy id given twice throws
// Engine::DuplicateKeyException: the battle cannot be set up then.

#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"

namespace AppBattle {

class UnitDataProvider final : public IUnitDataProvider {
public:
    UnitDataProvider();

    std::shared_ptr<IBattleUnitData> GetAlly(std::int32_t unitId) const override;
    std::shared_ptr<IBattleUnitData> GetEnemy(std::int32_t stageEnemyId) const override;
    const SheetMap& Allies() const override { return allies; }
    const SheetMap& Enemies() const override { return enemies; }
    std::shared_ptr<IBattleUnitData> Supporter() const override { return m_Supporter; }

private:
    void LoadAllies();
    void LoadEnemies();

    SheetMap allies;
    SheetMap enemies;
    std::shared_ptr<IBattleUnitData> m_Supporter;
};

} // namespace AppBattle
