#pragma once
// One side's sortie-point pool (see ISortieCost), registered in the battle
// locator per side; the player's is also the tutorial's.
//
// The numbers come from the in-battle level rows (BattleBases) scaled by the
// player's two training rates; a training level without a rate row counts as
// 10,000 (x1.0) and logs an error. Once the unit manager is initialised, every
// unit that this side's spawner reports costs its sortie cost; once the battle
// scene manager is initialised the pool is filled to the limit. Every
// game-time frame charges the pool: a tick adds the whole points gathered up
// to the previous tick (so the points lag the charge by one tick), keeps the
// fraction for later and stops at the limit, and publishes the points, full or
// not. Reinforcing a sheet of `units` costs the step's cost, healing its heal
// cost.
//
// A defeated enemy adds its drop cost, up to the limit: the enemy pool counts
// the deaths of the units its own spawner made, the player's pool every enemy
// death on the battle event bus.
//
// Main thread only; lives as long as the battle locator.

#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/SortieCost/ITutorialSortieCost.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/UnitData/ReinforceLevel.h"

#include "engine/core/Handle.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <memory>

namespace AppBattle {

namespace Units {
class UnitBase;
} // namespace Units

class SortieCost final : public ISortieCost, public ITutorialSortieCost {
public:
    static constexpr const char* LevelUpError = "Couldn't level up.";

    // `timeUpdater`: the game-scaled frame times of the battle proper.
    // `units`: the side's stat sheets.
    SortieCost(Quarn::Domain::Units::Affiliation affiliation, const Rx::Observable<float>& timeUpdater,
               const SheetMap& units);
    // Numbers built by the caller instead of the master tables.
    SortieCost(Quarn::Domain::Units::Affiliation affiliation, const Rx::Observable<float>& timeUpdater,
               const SheetMap& units, std::shared_ptr<SortieCostPoints> points);
    ~SortieCost() override;
    SortieCost(const SortieCost&) = delete;
    SortieCost& operator=(const SortieCost&) = delete;

    // The pool numbers the master tables and the player's trainings give.
    static std::shared_ptr<SortieCostPoints> LoadPoints();

    const SortieCostPoints& Points() const override { return *sortieCostPoints; }
    bool CanLevelUp() const override;
    Rx::Observable<SortieCostPointsPtr> OnUpdate() const override { return updateSubject; }
    Rx::Observable<SortieCostPointsPtr> OnLevelUp() const override { return levelUpSubject; }
    void LevelUp() override;
    void ForceToMaxCostPoint() override;
    void ForceSetCost(int cost, bool isDoNotFallBelowCurrentCost) override;

    float ChargePoint() const { return static_cast<float>(sortieCostPoints->ChargePoint()); }

private:
    void Charge(float dt);
    void WatchSpawner();
    void OnSpawned(const Engine::Handle<Units::UnitBase>& unit);
    void OnUnitReinforced(const Quarn::Domain::Battle::ReinforceLevel::Result& result);
    void OnUnitHealed(const IBattleUnitData& sheet);
    void OnUnitDead(const IBattleUnitData& sheet);
    void Spend(std::int32_t points);
    // Hands on the stored read-only share, so a publication copies no share.
    void Publish() const { updateSubject.OnNext(publishedPoints); }

    std::shared_ptr<SortieCostPoints> sortieCostPoints;
    // The same numbers as sortieCostPoints, as the streams carry them.
    SortieCostPointsPtr publishedPoints;
    float addCostPoint = 0.0f;
    Rx::Subject<SortieCostPointsPtr> updateSubject;
    Rx::Subject<SortieCostPointsPtr> levelUpSubject;
    Quarn::Domain::Units::Affiliation m_Affiliation;
    // Expires with the pool: a unit's death reported after it does nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
