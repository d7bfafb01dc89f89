#include "src/Battle/Engine/Units/EnemySpawner.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/SpawnConditions/UnitSpawnCondition.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitInstanceProvider.h"
#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include <algorithm>
#include <utility>

namespace AppBattle::Units {

// The unit list is held by reference and must outlive the spawner. Each service is optional:
// without the updater no row spawns by itself, though TrySpawn still works when called directly.
EnemySpawner::EnemySpawner(const std::vector<Engine::Handle<UnitBase>>& units,
                           std::shared_ptr<UnitInstanceProvider> instanceProvider)
    : units(units), instanceProvider(std::move(instanceProvider)) {
    if (const auto updater = FindBattleService<IUpdater>(UpdateType::BattleStartAnimationComplete)) {
        m_Subscriptions.Add(updater->OnUpdate().Subscribe([this](float) { OnUpdate(); }));
    }
    unitDataProvider = FindBattleService<IUnitDataProvider>();
    if (const auto bus = FindBattleService<IEventBus>()) {
        m_Subscriptions.Add(bus->OnWaveStart().Subscribe([this](std::int32_t) { isInMarch = false; }));
        m_Subscriptions.Add(bus->OnMarchStart().Subscribe([this](std::int32_t) { isInMarch = true; }));
    }
}

// The handlers capture this, so they are ended before any member is destroyed.
EnemySpawner::~EnemySpawner() { m_Subscriptions.Dispose(); }

bool EnemySpawner::IsLimited() const {
    // Asked every frame a row is due, mostly at the cap: the units are counted
    // again only after a unit was made or ended, changed from or to dead, had
    // its sheet set, or the list changed.
    const std::uint64_t livingChanges = IndividualUnitData::LivingChanges();
    const std::uint64_t dataChanges = UnitBase::DataChanges();
    // The storage pointer and length catch a changed list, the two counters a changed unit; one
    // mismatch is enough for a recount.
    if (m_Limit.known && m_Limit.data == units.data() && m_Limit.size == units.size() &&
        m_Limit.livingChanges == livingChanges && m_Limit.dataChanges == dataChanges) {
        return m_Limit.limited;
    }
    const bool limited = CountLimited();
    // Stores the counters as read before the count, so a change made during it would show as a
    // mismatch on the next call.
    m_Limit = {units.data(), units.size(), livingChanges, dataChanges, limited, true};
    return limited;
}

bool EnemySpawner::CountLimited() const {
    // The count stops at the cap, and each unit is looked up once.
    std::int64_t living = 0;
    // The loop tests the cap only after an increment, so a cap of 0 or less has to be answered
    // here.
    if (living >= MaxUnitCount) return true;
    // Fewer units than the cap cannot reach it, whatever their states.
    if (static_cast<std::int64_t>(units.size()) < MaxUnitCount) return false;
    // Null handles and units without a rules state do not count. With the cap at 50, a list of 53
    // units with 3 dead is limited, while one with 4 dead has 49 living and is not.
    for (const auto& unit : units) {
        const UnitBase* base = unit.Get();
        if (!base) continue;
        const auto& individual = base->Individual();
        if (individual && individual->UnitState() != UnitState::STATE_DEAD && ++living >= MaxUnitCount) return true;
    }
    return false;
}

bool EnemySpawner::RefusedAtLimit() {
    if (!IsLimited()) return false;
    spawnFailedSubject.OnNext(Rx::Unit{});
    return true;
}

bool EnemySpawner::TrySpawn(const std::shared_ptr<IBattleUnitData>& unitData, Engine::Handle<UnitBase>& instance) {
    instance = {};
    if (RefusedAtLimit()) return false;
    instance = Spawn(unitData);
    return true;
}

Engine::Handle<UnitBase> EnemySpawner::Spawn(const std::shared_ptr<IBattleUnitData>& unitData) {
    if (!unitData || !instanceProvider) return {};
    const auto target = std::find_if(spawnTargets.begin(), spawnTargets.end(), [&](const SpawnTarget& candidate) {
        return candidate.BattleStageEnemy()->EnemyId() == unitData->UnitId();
    });
    // A sheet that matches no row of the wave starts without carried damage.
    const std::int32_t damaged = target == spawnTargets.end() ? 0 : target->Damaged();
    const auto unit = instanceProvider->Create(unitData, damaged);
    // Listeners run inside this call and may replace spawnTargets, so the iterator found above
    // must not be used after it.
    if (unit) spawnedSubject.OnNext(unit);
    return unit;
}

void EnemySpawner::Reset() {
    // Only the timers are touched; the rows, their spawned counts and their carried damage stay.
    // Rows without a condition or a timer are passed over.
    for (const auto& target : spawnTargets) {
        if (target.SpawnCondition() && target.SpawnCondition()->SpawnTimer())
            target.SpawnCondition()->SpawnTimer()->reset();
    }
}

void EnemySpawner::UpdateSpawner(std::int32_t iSpawnWave) {
    const auto bossHpWatcher = FindBattleService<IBossHpWatcher>();
    std::vector<SpawnTarget> targets;
    for (const auto& row : BattleDataController::Instance().StageEnemies()) {
        if (!row || row->SpawnWave() != iSpawnWave) continue;
        std::shared_ptr<IBossHpWatcher::IWatcher> watcher;
        // Only an enemy with a watcher carries damage over; any other row gets 0.
        const bool watched = bossHpWatcher && bossHpWatcher->TryGet(row->EnemyId(), watcher);
        if (watched) {
            // A boss whose HP earlier battles have used up stays away.
            const auto sheet = unitDataProvider ? unitDataProvider->GetEnemy(row->Id()) : nullptr;
            // With 1000 maximum HP, 1000 damage leaves 0 and drops the row, while 999 leaves 1 and
            // keeps it. The subtraction is done in 64 bits so that it cannot overflow. Without a
            // sheet the row is kept.
            if (sheet && static_cast<std::int64_t>(sheet->MaxHp()) - watcher->Damaged() <= 0) continue;
        }
        targets.emplace_back(row, SpawnConditions::UnitSpawnCondition::CreateSpawnCondition(*row),
                             watched ? watcher->Damaged() : 0);
    }
    // The finished list replaces the old one in a single step; a wave with no rows leaves it
    // empty.
    spawnTargets = std::move(targets);
}

void EnemySpawner::OnUpdate() {
    if (isInMarch) return;
    // Indexed: a spawn's listeners may start a new wave, which replaces the rows.
    for (std::size_t i = 0; i < spawnTargets.size(); ++i) {
        // The row's own condition is asked; a share of it is taken only for a
        // spawn, whose listeners may replace the row. At the cap, as mostly, the
        // row's sheet is not looked up: nothing would be made of it.
        const auto& due = spawnTargets[i].SpawnCondition();
        if (!due || !due->CanSpawn()) continue;
        if (RefusedAtLimit()) break;
        const auto condition = due;
        const auto sheet =
            unitDataProvider ? unitDataProvider->GetEnemy(spawnTargets[i].BattleStageEnemy()->Id()) : nullptr;
        Spawn(sheet);
        if (condition->SpawnTimer()) condition->SpawnTimer()->reset();
        condition->AddSpawnedCount();
    }
}

std::int32_t EnemySpawner::GetUnspawnedCount(bool iIsBossOnly) const {
    std::int64_t count = 0;
    for (const auto& target : spawnTargets) {
        if (iIsBossOnly && !target.BattleStageEnemy()->IsBoss()) continue;
        if (target.SpawnCondition()) count += target.SpawnCondition()->CountOfNotBeenSpawn();
    }
    // Summed in 64 bits and capped, so large rows cannot wrap to a negative count.
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
}

// False when the wave has no rows; a row without a condition does not count.
bool EnemySpawner::ExistUnlimitEnemies(bool iIsBossOnly) const {
    return std::any_of(spawnTargets.begin(), spawnTargets.end(), [iIsBossOnly](const SpawnTarget& target) {
        return (!iIsBossOnly || target.BattleStageEnemy()->IsBoss()) && target.SpawnCondition() &&
               target.SpawnCondition()->IsUnlimit();
    });
}

} // namespace AppBattle::Units
