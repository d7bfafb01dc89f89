#include "src/Battle/Engine/AutoMode/AutoSortie.h"

#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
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

using SlotView = AutoSortie::SlotView;

// The ready slot off the field with the lowest sortie cost; on equal costs the
// first in slot order (the lowest slot number). Null when every ready unit is
// on the field. A slot is on the field as its deploy handler's AlreadySortied
// says: some unit of its sheet's side holds that very sheet.
TeamUnit* CheapestToDeploy(const std::vector<SlotView>& slots) {
    TeamUnit* cheapest = nullptr;
    std::int32_t cheapestCost = 0;
    for (const SlotView& view : slots) {
        if (!view.ready || view.onField) continue;
        const std::int32_t cost = view.slot->UnitData()->SortieCost();
        if (!cheapest || cost < cheapestCost) {
            cheapest = view.slot;
            cheapestCost = cost;
        }
    }
    return cheapest;
}

// The ready slot below the top reinforce level with the lowest step cost; on
// equal costs the lowest slot number. Null when there is none.
TeamUnit* CheapestToReinforce(const std::vector<SlotView>& slots) {
    TeamUnit* cheapest = nullptr;
    std::int32_t cheapestCost = 0;
    for (const SlotView& view : slots) {
        if (!view.ready) continue;
        TeamUnit* slot = view.slot;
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

const std::vector<SlotView>& AutoSortie::SlotField::Refresh(const Units::ITeam& team) {
    if (!ListsHold() || !MarkReady(team)) {
        Read(team);
        MarkReady(team);
    }
    return m_Slots;
}

bool AutoSortie::SlotField::ListsHold() const {
    const auto* registry = Units::UnitManager::Instance();
    if (!m_Known || registry != m_Registry || Units::UnitBase::DataChanges() != m_DataChanges) return false;
    if (!registry) return true;
    return (!m_AlliesRead || registry->Allies() == m_Allies) && (!m_EnemiesRead || registry->Enemies() == m_Enemies);
}

bool AutoSortie::SlotField::MarkReady(const Units::ITeam& team) {
    const auto& slots = team.Slots();
    if (slots.size() != m_Slots.size()) return false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        TeamUnit* slot = slots[i].get();
        SlotView& view = m_Slots[i];
        if (slot != view.slot) return false;
        view.ready = slot && slot->UnitData() && slot->Sortie().IsReadyCoolTime();
    }
    return true;
}

void AutoSortie::SlotField::Read(const Units::ITeam& team) {
    const auto* registry = Units::UnitManager::Instance();
    m_Known = true;
    m_Registry = registry;
    m_DataChanges = Units::UnitBase::DataChanges();
    m_AlliesRead = false;
    m_EnemiesRead = false;
    m_Slots.clear();
    for (const auto& held : team.Slots()) {
        TeamUnit* slot = held.get();
        const IBattleUnitData* sheet = slot ? slot->UnitData().get() : nullptr;
        bool onField = false;
        if (sheet && registry) {
            const bool ally = sheet->IsAlly();
            auto& kept = ally ? m_Allies : m_Enemies;
            bool& read = ally ? m_AlliesRead : m_EnemiesRead;
            const auto& units = ally ? registry->Allies() : registry->Enemies();
            if (!read) {
                // One by one: the copy's room grows by doubling, as the list's
                // did, so a longer list later mostly finds its room made.
                kept.clear();
                for (const auto& unit : units) kept.push_back(unit);
                read = true;
            }
            onField = BattleCharaSkill::IsSortiedUnit(*sheet);
        }
        m_Slots.push_back({slot, onField, false});
    }
}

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
    const auto& slots = m_Field.Refresh(*m_Team);

    // 1. Fill the field first, the cheapest unit first.
    if (TeamUnit* candidate = CheapestToDeploy(slots)) {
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

    // 2. Everyone on the field at the top level (some slot ready, none of them
    // below the top): heal the most damaged below half.
    TeamUnit* candidate = CheapestToReinforce(slots);
    if (!candidate && std::any_of(slots.begin(), slots.end(), [](const SlotView& view) { return view.ready; })) {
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
