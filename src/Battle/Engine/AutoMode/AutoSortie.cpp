#include "src/Battle/Engine/AutoMode/AutoSortie.h"

#include "src/Battle/Engine/PlayMode/IPlayMode.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/Team/ITeam.h"
#include "src/Battle/Engine/Team/TeamUnit.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace AppBattle::AutoMode {

namespace {

using Units::TeamUnit;

// Fills `ready` with the slots that hold a sheet and whose cool time is full,
// in slot order.
void ReadySlots(const Units::ITeam& team, std::vector<TeamUnit*>& ready) {
    ready.clear();
    for (const auto& slot : team.Slots()) {
        if (slot && slot->UnitData() && slot->Sortie().IsReadyCoolTime()) ready.push_back(slot.get());
    }
}

// Fills `sheets` with the stat sheets the units of one side's registry list
// hold, in the list's order; empty without a registry.
void SheetsOnField(bool allies, std::vector<const IBattleUnitData*>& sheets) {
    sheets.clear();
    const auto* registry = Units::UnitManager::Instance();
    if (!registry) return;
    for (const auto& unit : allies ? registry->Allies() : registry->Enemies()) {
        if (const auto* found = unit.Get()) sheets.push_back(found->unitData().get());
    }
}

// The ready slot off the field with the lowest sortie cost; on equal costs the
// first in slot order (the lowest slot number). Null when every ready unit is
// on the field. A slot is on the field as its deploy handler's AlreadySortied
// says: some unit of its sheet's side holds that very sheet. Nothing changes
// the lists while the slots are compared, so each side's list is read once
// into `allies` or `enemies`, at the first slot that asks for it.
TeamUnit* CheapestToDeploy(const std::vector<TeamUnit*>& ready, std::vector<const IBattleUnitData*>& allies,
                           std::vector<const IBattleUnitData*>& enemies) {
    bool alliesRead = false;
    bool enemiesRead = false;
    TeamUnit* cheapest = nullptr;
    std::int32_t cheapestCost = 0;
    for (TeamUnit* slot : ready) {
        const IBattleUnitData* sheet = slot->UnitData().get();
        const bool ally = sheet->IsAlly();
        bool& read = ally ? alliesRead : enemiesRead;
        auto& sheets = ally ? allies : enemies;
        if (!read) {
            SheetsOnField(ally, sheets);
            read = true;
        }
        if (std::find(sheets.begin(), sheets.end(), sheet) != sheets.end()) continue;
        const std::int32_t cost = sheet->SortieCost();
        if (!cheapest || cost < cheapestCost) {
            cheapest = slot;
            cheapestCost = cost;
        }
    }
    return cheapest;
}

// The ready slot below the top reinforce level with the lowest step cost; on
// equal costs the lowest slot number. Null when there is none.
TeamUnit* CheapestToReinforce(const std::vector<TeamUnit*>& ready) {
    TeamUnit* cheapest = nullptr;
    std::int32_t cheapestCost = 0;
    for (TeamUnit* slot : ready) {
        const auto& level = slot->UnitData()->ReinforceLevel();
        if (level.IsMaxLevel()) continue;
        const std::int32_t cost = level.LevelUpCost();
        if (!cheapest || cost < cheapestCost) {
            cheapest = slot;
            cheapestCost = cost;
        }
    }
    return cheapest;
}

bool AllAtTopLevel(const std::vector<TeamUnit*>& ready) {
    if (ready.empty()) return false;
    for (const TeamUnit* slot : ready) {
        if (!slot->UnitData()->ReinforceLevel().IsMaxLevel()) return false;
    }
    return true;
}

// The living ally with the lowest HP rate, the first in the registry's order on
// equal rates; null without one.
Engine::Handle<Units::UnitBase> MostDamagedAlly() {
    Engine::Handle<Units::UnitBase> found;
    float lowest = 0.0f;
    const auto* registry = Units::UnitManager::Instance();
    if (!registry) return found;
    for (const auto& unit : registry->Allies()) {
        if (!unit || unit->IsDead() || !unit->unitData()) continue;
        const float rate = unit->Individual()->HpRate();
        if (!found || rate < lowest) {
            found = unit;
            lowest = rate;
        }
    }
    return found;
}

} // namespace

AutoSortie::AutoSortie(const Rx::Observable<float>& timeUpdater, std::shared_ptr<PlayMode::IPlayMode> playMode,
                       std::shared_ptr<const Units::ITeam> team, std::shared_ptr<ISortieCost> sortieCost)
    : m_PlayMode(std::move(playMode)), m_Team(std::move(team)), m_SortieCost(std::move(sortieCost)) {
    m_Subscriptions.Add(timeUpdater.Subscribe([this](const float&) {
        if (m_PlayMode->AutoSortie().On()) Decide();
    }));
}

AutoSortie::~AutoSortie() { m_Subscriptions.Dispose(); }

void AutoSortie::RaiseCostLevel() {
    if (m_SortieCost->CanLevelUp()) m_SortieCost->LevelUp();
}

void AutoSortie::Decide() {
    const std::int32_t points = m_SortieCost->Points().costPoint();
    const std::int32_t limit = m_SortieCost->Points().limit();
    ReadySlots(*m_Team, m_Ready);
    const auto& ready = m_Ready;

    // 1. Fill the field first, the cheapest unit first.
    if (TeamUnit* candidate = CheapestToDeploy(ready, m_AlliesOnField, m_EnemiesOnField)) {
        const std::int32_t cost = candidate->UnitData()->SortieCost();
        if (cost >= limit) {
            RaiseCostLevel();
        } else if (cost < points) {
            for (const auto& slot : m_Team->Slots()) {
                if (slot && slot->UnitData() == candidate->UnitData()) {
                    slot->Sortie().SortieUnit();
                    break;
                }
            }
        }
        return;
    }

    // 2. Everyone on the field at the top level: heal the most damaged below half.
    if (AllAtTopLevel(ready)) {
        const auto ally = MostDamagedAlly();
        if (!ally) return;
        const auto& sheet = ally->unitData();
        const std::int32_t cost = sheet->HealCost();
        if (cost >= limit) {
            RaiseCostLevel();
        } else if (cost < points && ally->Individual()->HpRate() < 0.5f) {
            sheet->TryHeal();
        }
        return;
    }

    // 3. Everyone on the field: the cheapest reinforce step. With no ready slot
    // (all cooling down) there is nothing to buy but the pool's next level.
    TeamUnit* candidate = CheapestToReinforce(ready);
    if (!candidate) {
        RaiseCostLevel();
        return;
    }
    const std::int32_t cost = candidate->UnitData()->ReinforceLevel().LevelUpCost();
    if (cost >= limit) {
        RaiseCostLevel();
    } else if (cost < points) {
        candidate->UnitData()->TryReinforce();
    }
}

} // namespace AppBattle::AutoMode
