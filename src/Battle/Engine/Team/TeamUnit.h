#pragma once
// One deploy slot of the player's team: the slot's stat sheet (none for an
// empty cell), its deploy, reinforce and heal handlers, and one skill runner
// per released skill of the unit.
//
// One tap does the one action that fits the slot:
//
//   on the field   top reinforce level   the tap          ready when
//   no             any                   deploy           Sortie().CanSortie()
//   yes            no                    reinforce        Reinforce().CanReinforce()
//   yes            yes                   heal             Heal().CanHeal()
//
// The slot follows its unit: a spawn of the sheet's unit id puts it on the
// field, that unit's first death takes it off (publishing Dead). It watches
// its side's pool and hands a value to each of the three handlers, in the
// order deploy, reinforce, heal, whenever that handler's readiness would
// change with it (the points crossing its cost). Its state is published for
// the icon: forced once when the opening ends, then on every readiness value
// of the three handlers. Main thread only.

#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/Team/BattleCharaHeal.h"
#include "src/Battle/Engine/Team/BattleCharaReinforce.h"
#include "src/Battle/Engine/Team/BattleCharaSortie.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace AppBattle {
class BattleCharaSkill;
class IBattleUnitData;
class SortieCostPoints;
} // namespace AppBattle

namespace AppBattle::Units {

class TeamUnit final {
public:
    enum class SortieState { DontSortie = 0, CanSortie = 1, DontReinforce = 2, CanReinforce = 3, Dead = 4 };

    using SkillList = std::vector<std::shared_ptr<BattleCharaSkill>>;

    // `index`: the slot number, 1 to 6.
    TeamUnit(Quarn::Domain::Units::Affiliation affiliation, std::shared_ptr<IBattleUnitData> unitData,
             std::int32_t index);
    ~TeamUnit();
    TeamUnit(const TeamUnit&) = delete;
    TeamUnit& operator=(const TeamUnit&) = delete;

    BattleCharaSortie& Sortie() { return *m_Sortie; }
    const BattleCharaSortie& Sortie() const { return *m_Sortie; }
    // The runners of the unit's released skills in its skill group's order.
    const SkillList& Skills() const { return skills; }
    BattleCharaReinforce& Reinforce() { return *m_Reinforce; }
    const BattleCharaReinforce& Reinforce() const { return *m_Reinforce; }
    BattleCharaHeal& Heal() { return *m_Heal; }
    const BattleCharaHeal& Heal() const { return *m_Heal; }
    std::int32_t Index() const { return m_Index; }
    // The readiness last published on OnChangeStateCanSortieOrReinforce.
    bool IsReadyCost() const { return m_IsReadyCost; }
    const std::shared_ptr<IBattleUnitData>& UnitData() const { return m_UnitData; }
    bool IsSortied() const { return m_IsSortied; }
    Quarn::Domain::Units::Affiliation Affiliation() const { return m_Affiliation; }

    // The tap: the action of the table above; false when it did not happen.
    bool TrySortieOrReinforce();
    // Whether the action of the table above is possible now.
    bool IsNowReadyCost() const;

    // Publishes the readiness when forced or changed, then stores it.
    void UpdateCanSortieOrReinforce(bool isForced);
    // UpdateCanSortieOrReinforce, then publishes the state while someone hears it.
    void UpdateSortieState(bool isForced);
    void ChangeSortiedFlag(bool isSortied);
    // The deploy handler's readiness of a charging frame: UpdateSortieState(false).
    void OnSortieReadiness(bool);

    Rx::Observable<bool> OnChangeSortiedFlag() const { return changeSortiedFlagSubject; }
    Rx::Observable<SortieState> OnChangeSortieState() const { return changeSortieStateSubject; }
    Rx::Observable<bool> OnChangeStateCanSortieOrReinforce() const { return changeStateCanSortieOrReinforceSubject; }
    // One value per successful deploy, reinforce step or heal.
    Rx::Observable<Rx::Unit> OnSucceedSortieOrReinforce() const { return succeedSortieOrReinforceSubject; }

private:
    void ResistEvent();
    void WatchSpawns();
    void UpdateReadyCosts(const SortieCostPoints& points);
    // Out of the common way: a new level's costs, the quiet points found anew,
    // and a value that crosses some cost.
    [[gnu::noinline]] void KeepCosts(std::int32_t level);
    [[gnu::noinline]] void KeepQuietPoints();
    [[gnu::noinline]] void TellHandlers(const SortieCostPoints& points);
    void ForgetQuietPoints() { m_QuietPoints = {}; }

    std::unique_ptr<BattleCharaSortie> m_Sortie;
    SkillList skills;
    std::unique_ptr<BattleCharaReinforce> m_Reinforce;
    std::unique_ptr<BattleCharaHeal> m_Heal;
    // The handlers still told of the pool's values: an error in one's update
    // ends its updates for good, from both of the pool's streams, and is
    // logged; the others are still told.
    BattleCharaSortie* m_SortieHearsPool = nullptr;
    BattleCharaReinforce* m_ReinforceHearsPool = nullptr;
    BattleCharaHeal* m_HealHearsPool = nullptr;
    // The sheet's three costs as read at its reinforce level `level`; see
    // UpdateReadyCosts.
    struct KeptCosts {
        bool kept = false;
        std::int32_t level = 0;
        std::int32_t sortie = 0;
        std::int32_t reinforce = 0;
        std::int32_t heal = 0;
    };
    KeptCosts m_KeptCosts;
    // The points from `from` up to, not including, `to` at which every handler
    // still told holds its readiness, found from the kept costs and the
    // handlers' readiness: a value in them tells no handler. Forgotten at new
    // costs and after every update of a handler (the only writes of its
    // readiness); empty (from above to) until found.
    struct QuietPoints {
        std::int32_t from = 1;
        std::int32_t to = 0;
    };
    QuietPoints m_QuietPoints;
    std::int32_t m_Index = 0;
    bool m_IsReadyCost = false;
    std::shared_ptr<IBattleUnitData> m_UnitData;
    bool m_IsSortied = false;
    Quarn::Domain::Units::Affiliation m_Affiliation;
    Rx::Subject<bool> changeSortiedFlagSubject;
    Rx::Subject<SortieState> changeSortieStateSubject;
    Rx::Subject<bool> changeStateCanSortieOrReinforceSubject;
    Rx::Subject<Rx::Unit> succeedSortieOrReinforceSubject;
    // Expires with the slot: a death reported after it does nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle::Units
