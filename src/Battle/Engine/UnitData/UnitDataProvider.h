#pragma once
// Builds the stat sheets from the battle hand-off: one ally sheet per filled deck
// cell (with the deck's alignment bonuses) and one enemy sheet per stage-enemy
// row. A unit id or stage-enemy id given twice throws
// Engine::DuplicateKeyException: the battle cannot be set up then.

#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"

#include <memory>
#include <vector>

namespace AppBattle {

class UnitDataProvider final : public IUnitDataProvider {
public:
    UnitDataProvider();

    std::shared_ptr<IBattleUnitData> GetAlly(std::int32_t unitId) const override;
    std::shared_ptr<IBattleUnitData> GetEnemy(std::int32_t stageEnemyId) const override;
    const SheetMap& Allies() const override { return allies; }
    const SheetMap& Enemies() const override { return enemies; }
    std::shared_ptr<IBattleUnitData> Supporter() const override { return m_Supporter; }

#if QUARN_DEVELOPMENT_BUILD
    // Adds allies from the developer's battle description instead of the deck:
    // for the slots 1 to 6 of the shared debug record's team, the unit of the
    // slot's Units row at the slot's level, rarity and rank, with the deck's
    // alignment bonuses over them; the slot's skill levels of the slots 1, 2 and
    // 3 its skill group has are merged into the player's unit-skill table. A slot
    // naming a unit without a Units row is logged and left out; a unit id already
    // among the allies throws Engine::DuplicateKeyException. Nothing in the
    // normal battle start calls it.
    void LoadAllies_Debug();
#endif

private:
    void LoadAllies();
    void LoadEnemies();
    void ApplyAlignmentBonuses(const std::vector<std::shared_ptr<const Quarn::Domain::Chara::IUnitData>>& units);

    SheetMap allies;
    SheetMap enemies;
    std::shared_ptr<IBattleUnitData> m_Supporter;
};

} // namespace AppBattle
