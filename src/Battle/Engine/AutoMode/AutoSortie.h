#pragma once
// The automatic deploy: on every game-time frame of the battle proper for which
// the play mode's auto sortie switch is on, it takes one decision over the
// player's slots, the player's sortie-point pool and the living allies.
//
// A slot is ready when it holds a sheet and its re-deploy cool time is full (a
// unit on the field always has a full cool time). The decision takes the first
// case that holds:
//
//   case                              candidate                    its cost c
//   1 some ready unit off the field   cheapest to deploy           SortieCost
//   2 all on the field, all at top    most damaged living ally     HealCost
//   3 all on the field, not all top   cheapest to reinforce        LevelUpCost
//
// and then the first outcome that applies: c >= the pool's limit raises the
// pool (LevelUp when CanLevelUp, else nothing); c >= the pool's points waits;
// otherwise the action is done. Case 3 without a candidate (no ready slot, all
// units cooling down) also raises the pool, and case 2 heals only an ally below
// half of its HP. All comparisons are strict, so an action needs points above
// its cost, and a cost at the limit (which charging never exceeds) raises the
// pool instead. Ties go to the lowest slot number, and among the allies to the
// first in the unit registry's order.
//
// Deploying goes through the sortie handler of the first slot holding the
// candidate's sheet, which checks once more; reinforcing and healing go to the
// sheet itself, whose streams make the pool charge the cost and the slot's
// handlers report it. Keeps no decision between frames: each slot's readiness
// is read again every frame, and which slots' sheets are on the field is kept
// while nothing it was read from has changed (see SlotField). Main thread
// only.

#include "src/Battle/Engine/AutoMode/IAutoSortie.h"

#include "engine/core/Handle.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace AppBattle {
class IBattleUnitData;
class ISortieCost;
} // namespace AppBattle

namespace AppBattle::PlayMode {
class IPlayMode;
} // namespace AppBattle::PlayMode

namespace AppBattle::Units {
class ITeam;
class TeamUnit;
class UnitBase;
class UnitManager;
} // namespace AppBattle::Units

namespace AppBattle::AutoMode {

class AutoSortie final : public IAutoSortie {
public:
    // `timeUpdater`: the game-scaled frame times of the battle proper. `team`
    // and `sortieCost`: the player's slots and pool.
    AutoSortie(const Rx::Observable<float>& timeUpdater, std::shared_ptr<PlayMode::IPlayMode> playMode,
               std::shared_ptr<const Units::ITeam> team, std::shared_ptr<ISortieCost> sortieCost);
    ~AutoSortie() override;
    AutoSortie(const AutoSortie&) = delete;
    AutoSortie& operator=(const AutoSortie&) = delete;

    // A slot as the frame's decision sees it: whether it is ready, and whether
    // some unit of its sheet's side holds that very sheet.
    struct SlotView {
        Units::TeamUnit* slot = nullptr;
        bool onField = false;
        bool ready = false;
    };

    // The slots in slot order, each with whether its sheet is on the field,
    // kept with what that was read from: the registry, the slots, and the unit
    // lists of the sides the slots' sheets are on, handle by handle in their
    // order. A listed unit's sheet changes only through its SetData and a unit
    // ends only with its destruction, both of which move
    // UnitBase::DataChanges(); a slot keeps its sheet, and a sheet its side.
    // So while all of them are as kept, every answer is the one a fresh look
    // would give. Readiness is read afresh at every Refresh.
    class SlotField {
    public:
        // The team's slots with their readiness now and their field answers,
        // looked for again unless nothing they were read from has changed.
        const std::vector<SlotView>& Refresh(const Units::ITeam& team);

    private:
        bool ListsHold() const;
        // Takes the readiness of each slot; false when the slots are not the kept ones.
        bool MarkReady(const Units::ITeam& team);
        void Read(const Units::ITeam& team);

        bool m_Known = false;
        const Units::UnitManager* m_Registry = nullptr;
        std::uint64_t m_DataChanges = 0;
        bool m_AlliesRead = false;
        bool m_EnemiesRead = false;
        std::vector<Engine::Handle<Units::UnitBase>> m_Allies;
        std::vector<Engine::Handle<Units::UnitBase>> m_Enemies;
        std::vector<SlotView> m_Slots;
    };

private:
    // One frame's decision.
    void Decide();
    void RaiseCostLevel();

    std::shared_ptr<PlayMode::IPlayMode> m_PlayMode;
    std::shared_ptr<const Units::ITeam> m_Team;
    std::shared_ptr<ISortieCost> m_SortieCost;
    SlotField m_Field;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle::AutoMode
