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
// handlers report it. Keeps no state between frames (the list of ready slots
// is a buffer refilled each frame). Main thread only.

#include "src/Battle/Engine/AutoMode/IAutoSortie.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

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

private:
    // One frame's decision.
    void Decide();
    void RaiseCostLevel();

    std::shared_ptr<PlayMode::IPlayMode> m_PlayMode;
    std::shared_ptr<const Units::ITeam> m_Team;
    std::shared_ptr<ISortieCost> m_SortieCost;
    std::vector<Units::TeamUnit*> m_Ready;
    // The sheets held on the field, per side, read once a decision; buffers
    // like m_Ready.
    std::vector<const IBattleUnitData*> m_AlliesOnField;
    std::vector<const IBattleUnitData*> m_EnemiesOnField;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle::AutoMode
