/*
 * Builds the slots once, in the constructor, by walking the hand-off's deck and asking the
 * provider for the ally sheet of each filled cell. The list is not changed afterwards, so a slot
 * keeps its place and number for the team's lifetime.
 */
#include "src/Battle/Engine/Team/Team.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Team/TeamUnit.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace AppBattle::Units {

Team::Team(const IUnitDataProvider& unitDataProvider) { Load(unitDataProvider); }

Team::~Team() = default;

void Team::Load(const IUnitDataProvider& unitDataProvider) {
    constexpr std::int32_t slotCount = Quarn::Domain::User::Unit::SortieUnitMax;
    const auto& deck = BattleDataController::Instance().TeamDeck();
    const auto* cells = deck ? &deck->TeamCellModels() : nullptr;
    // Checked before the loop, which indexes the cells without a bounds check of its own.
    if (cells != nullptr && cells->size() != static_cast<std::size_t>(slotCount)) {
        throw Engine::ArgumentException(Engine::Format("The battle's deck has {0} cells; a team needs {1}.",
                                                       static_cast<std::int64_t>(cells->size()), slotCount));
    }
    // Slots count from 1 and cells from 0: slot 1 reads cell 0 and slot 6 reads cell 5. A missing
    // cell or a unit id of 0 or less leaves the sheet null, but the slot is still made.
    for (std::int32_t slot = 1; slot <= slotCount; ++slot) {
        std::shared_ptr<IBattleUnitData> sheet;
        if (cells != nullptr) {
            const auto& cell = (*cells)[static_cast<std::size_t>(slot - 1)];
            if (cell && cell->UnitId() > 0) sheet = unitDataProvider.GetAlly(cell->UnitId());
        }
        slots.push_back(std::make_shared<TeamUnit>(Quarn::Domain::Units::Affiliation::Ally, std::move(sheet), slot));
    }
}

} // namespace AppBattle::Units
