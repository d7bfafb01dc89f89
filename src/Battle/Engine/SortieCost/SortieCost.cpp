/*
 * Keeps one side's pool of sortie points in step with the battle. The constructor does the wiring:
 * two per-frame watchers wait for the unit manager and the scene, the time stream drives Charge,
 * and spawns, reinforcements, heals and enemy deaths adjust the points and then publish them.
 * Everything works on one SortieCostPoints object, and subscribers get a pointer to it, so they
 * see live numbers and not a snapshot. Spend and ForceToMaxCostPoint leave publishing to their
 * callers.
 */
#include "src/Battle/Engine/SortieCost/SortieCost.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Units/SideSpawns.h"
#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace AppBattle {

namespace {

using Quarn::Domain::Units::Affiliation;

constexpr float kNeutralRate = 10000.0f;

// The rate of a training row in parts per 10,000; a level without a row
// counts as x1.0, so a master-data gap leaves the pool at its base numbers.
template <class TABLE, class GET>
PartRate TrainingRate(const char* table, std::int32_t trainingLevel, GET rateOf) {
    const auto row = TABLE::GetInstance().GetData(trainingLevel);
    if (!row) {
        Engine::Log::ErrorFormat("{0} has no row for training level {1}; the sortie points use 10000", table,
                                 trainingLevel);
        return PartRate(PartRate::Part::TenThousand, kNeutralRate);
    }
    // A row value of 12000 means x1.2. The column is picked by rateOf, which lets one template
    // serve both training tables.
    return PartRate(PartRate::Part::TenThousand, static_cast<float>(rateOf(*row)));
}

} // namespace

std::shared_ptr<SortieCostPoints> SortieCost::LoadPoints() {
    namespace Master = Quarn::Domain::MasterModel;
    const auto training = Quarn::Domain::User::BattleBase::Instance();
    const PartRate chargeRate = TrainingRate<Master::BattleBaseChargePointRates>(
        "BattleBaseChargePointRates", training->ChargePointRateLevel(),
        [](const Master::BattleBaseChargePointRatesData& row) { return row.ChargePointRate; });
    const PartRate limitRate = TrainingRate<Master::BattleBaseMaxPointRates>(
        "BattleBaseMaxPointRates", training->MaxPointRateLevel(),
        [](const Master::BattleBaseMaxPointRatesData& row) { return row.MaxPointRate; });
    std::vector<SortieCostPoints::LevelRow> rows;
    for (const Master::BattleBasesData& row : Master::BattleBases::GetInstance().GetList()) {
        // Filled by position, so the values must follow the order of LevelRow's fields.
        rows.push_back({row.Level, row.ChargePoint, row.MaxPoint, row.CostPoint});
    }
    return std::make_shared<SortieCostPoints>(std::move(rows), chargeRate, limitRate);
}

SortieCost::SortieCost(Affiliation affiliation, const Rx::Observable<float>& timeUpdater, const SheetMap& units)
    : SortieCost(affiliation, timeUpdater, units, LoadPoints()) {}

SortieCost::SortieCost(Affiliation affiliation, const Rx::Observable<float>& timeUpdater, const SheetMap& units,
                       std::shared_ptr<SortieCostPoints> points)
    : sortieCostPoints(std::move(points)), m_Affiliation(affiliation) {
    // The other methods use the pool without a null check, so a missing one is replaced by a pool
    // with no level rows and neutral rates.
    if (!sortieCostPoints) {
        sortieCostPoints = std::make_shared<SortieCostPoints>(std::vector<SortieCostPoints::LevelRow>{},
                                                              PartRate::One(), PartRate::One());
    }
    // Shares the object instead of copying it, so later changes show through without assigning it
    // again.
    publishedPoints = sortieCostPoints;

    // Deploy costs once the unit manager runs; a full pool once the scene is set up.
    auto spawnerWatched = std::make_shared<bool>(false);
    // Polled every frame because the manager may not exist or be initialized yet. Both lambdas
    // share the flag: once it is set, TakeWhile ends the stream on the next frame, so the spawner
    // is watched once.
    m_Subscriptions.Add(Rx::Observable<>::EveryUpdate()
                            .TakeWhile([spawnerWatched](const long&) { return !*spawnerWatched; })
                            .Subscribe([this, spawnerWatched](const long&) {
                                const auto* manager = Units::UnitManager::Instance();
                                if (manager == nullptr || !manager->IsInitialized()) return;
                                *spawnerWatched = true;
                                WatchSpawner();
                            }));
    auto filled = std::make_shared<bool>(false);
    m_Subscriptions.Add(Rx::Observable<>::EveryUpdate()
                            .TakeWhile([filled](const long&) { return !*filled; })
                            .Subscribe([this, filled](const long&) {
                                const auto* scene = BattleSceneManager::Instance();
                                if (scene == nullptr || !scene->IsInitialized()) return;
                                *filled = true;
                                ForceToMaxCostPoint();
                                // Needed because filling the pool publishes nothing by itself.
                                Publish();
                            }));

    m_Subscriptions.Add(timeUpdater.Subscribe([this](const float& dt) { Charge(dt); }));

    for (const auto& [id, sheet] : units) {
        if (!sheet) continue;
        m_Subscriptions.Add(sheet->OnReinforced().Subscribe(
            [this](const Quarn::Domain::Battle::ReinforceLevel::Result& result) { OnUnitReinforced(result); }));
        // A raw pointer, so the callback does not keep the sheet alive; it relies on the sheet
        // existing whenever its own OnHealed fires.
        const IBattleUnitData* healed = sheet.get();
        m_Subscriptions.Add(sheet->OnHealed().Subscribe([this, healed](const Rx::Unit&) { OnUnitHealed(*healed); }));
    }

    // The player's pool is refilled by the enemies the army defeats.
    if (affiliation == Affiliation::Ally) {
        if (const auto bus = FindBattleService<IEventBus>()) {
            m_Subscriptions.Add(bus->OnDeadUnit().Subscribe([this](const BattleUnitDataPtr& dead) {
                if (dead) OnUnitDead(*dead);
            }));
        }
    }
}

// Cut before the members go, since the callbacks held here use this object.
SortieCost::~SortieCost() { m_Subscriptions.Dispose(); }

bool SortieCost::CanLevelUp() const {
    return sortieCostPoints->level() < sortieCostPoints->MaxLevel() &&
           sortieCostPoints->costPoint() >= sortieCostPoints->LevelUpCost();
}

void SortieCost::LevelUp() {
    if (!CanLevelUp()) {
        Engine::Log::Error(LevelUpError);
        return;
    }
    // Paid before the level moves, so the amount taken is the one CanLevelUp compared with the
    // points.
    sortieCostPoints->m_costPoint -= sortieCostPoints->LevelUpCost();
    sortieCostPoints->AddLevel();
    levelUpSubject.OnNext(publishedPoints);
}

// A plain assignment, so points above the limit come down to it as well.
void SortieCost::ForceToMaxCostPoint() { sortieCostPoints->m_costPoint = sortieCostPoints->limit(); }

void SortieCost::ForceSetCost(int cost, bool isDoNotFallBelowCurrentCost) {
    // With 300 points and the flag set, a cost of 200 keeps 300 and a cost of 500 sets 500;
    // without the flag, 200 sets 200.
    if (!isDoNotFallBelowCurrentCost || cost >= sortieCostPoints->costPoint()) {
        sortieCostPoints->m_costPoint = cost;
    }
    Publish();
}

// Points arrive one tick after they are gathered. At 10 points a second and ticks of 0.25 s, the
// first tick pays 0 and gathers 2.5; the second pays 2 and leaves 0.5 + 2.5 = 3; the third pays 3.
// A full pool gathers nothing and keeps what addCostPoint held.
void SortieCost::Charge(float dt) {
    SortieCostPoints& points = *sortieCostPoints;
    if (points.costPoint() < points.limit()) {
        // The whole points gathered up to the previous tick; the fraction stays.
        const auto whole = static_cast<std::int32_t>(std::trunc(addCostPoint));
        // Summed in 64 bits so the addition cannot overflow before the limit is applied. Whatever
        // exceeds the limit is lost, as the whole part is taken off addCostPoint regardless.
        const std::int64_t raised = static_cast<std::int64_t>(points.m_costPoint) + whole;
        points.m_costPoint = static_cast<std::int32_t>(std::min<std::int64_t>(raised, points.limit()));
        addCostPoint = addCostPoint + static_cast<float>(points.ChargePoint()) * dt - static_cast<float>(whole);
    }
    // Published on every tick, even when the pool is full and nothing changed.
    Publish();
}

void SortieCost::WatchSpawner() {
    const auto* manager = Units::UnitManager::Instance();
    if (manager == nullptr) return;
    m_Subscriptions.Add(
        Units::SideSpawns(*manager, m_Affiliation).Subscribe([this](const Engine::Handle<Units::UnitBase>& unit) {
            OnSpawned(unit);
        }));
}

void SortieCost::OnSpawned(const Engine::Handle<Units::UnitBase>& unit) {
    if (!unit) return;
    const std::shared_ptr<IBattleUnitData> sheet = unit->unitData();
    if (!sheet) return;
    Spend(sheet->SortieCost());
    Publish();
    // The death subscription belongs to the unit, not to m_Subscriptions, and may outlive this
    // pool. The weak pointer is how the callback learns that the pool is gone before it touches
    // any member.
    const std::weak_ptr<bool> alive = m_Alive;
    // A unit tells its death once, so the subscription needs no limit of its
    // own (which would cost a stream and a sink more at every spawn).
    unit->OnDead()
        .Subscribe([this, alive, sheet](const Rx::Unit&) {
            // The captured sheet is shared, so its drop cost can still be read when the death is
            // told. OnUnitDead ignores sheets that are not an enemy's.
            if (!alive.expired()) OnUnitDead(*sheet);
        })
        .AddTo(*unit);
}

void SortieCost::OnUnitReinforced(const Quarn::Domain::Battle::ReinforceLevel::Result& result) {
    // A failed reinforcement costs nothing, and no points are published for it.
    if (!result.Succeed) return;
    Spend(result.Cost);
    Publish();
}

void SortieCost::OnUnitHealed(const IBattleUnitData& sheet) {
    Spend(sheet.HealCost());
    Publish();
}

void SortieCost::OnUnitDead(const IBattleUnitData& sheet) {
    if (!sheet.IsEnemy()) return;
    SortieCostPoints& points = *sortieCostPoints;
    // Up to the limit; points the tutorial set above it are not cut back.
    const std::int64_t raised = static_cast<std::int64_t>(points.m_costPoint) + sheet.DropCost();
    // With a limit of 1000 and a drop of 50, 980 points become 1000. A pool set to 1200 is capped
    // to 1000 here, and the max on the next line then restores 1200.
    const std::int64_t capped = std::min<std::int64_t>(raised, points.limit());
    points.m_costPoint = static_cast<std::int32_t>(std::max<std::int64_t>(capped, points.m_costPoint));
    Publish();
}

// Charges for something that has already happened, so nothing is refused and there is no floor: 50
// points less 80 leaves -30.
void SortieCost::Spend(std::int32_t points) { sortieCostPoints->m_costPoint -= points; }

} // namespace AppBattle
