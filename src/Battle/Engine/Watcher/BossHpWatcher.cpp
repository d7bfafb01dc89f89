/*
 * Turns spawn, death, win and lose signals into one damage total per boss. Initialize pairs the
 * stage's bosses with the stored values; each Watcher then waits for a spawn carrying its boss's
 * unit id and passes that unit to Follow, whose handlers overwrite the total. The unit manager has
 * to be live when Initialize runs, since a watcher made without one subscribes to nothing and
 * keeps its carried damage.
 */
#include "src/Battle/Engine/Watcher/BossHpWatcher.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"
#include "src/Data/User/EventBoss/IBossStageBattle.h"

#include <algorithm>

namespace AppBattle {

using Quarn::Domain::Battle::Model::IBattleStageEnemy;

BossHpWatcher::Watcher::Watcher(std::shared_ptr<const IBattleStageEnemy> enemy, std::int32_t damaged)
    : m_Damaged(damaged), m_Enemy(std::move(enemy)), m_BeforeDamage(damaged) {
    auto* manager = Units::UnitManager::Instance();
    if (!manager || !m_Enemy) return;
    const std::int32_t enemyId = m_Enemy->EnemyId();
    // This handler captures `this` without an alive check because the destructor disposes
    // m_Subscriptions.
    m_Subscriptions.Add(manager->OnSpawned().Subscribe([this, enemyId](const Engine::Handle<Units::UnitBase>& unit) {
        if (unit && unit->unitData() && unit->unitData()->UnitId() == enemyId) Follow(unit);
    }));
}

void BossHpWatcher::Watcher::Follow(const Engine::Handle<Units::UnitBase>& unit) {
    // The handlers below are tied to the unit, so they can outlast this watcher. Each one tests
    // this pointer before it touches a member.
    const std::weak_ptr<bool> alive = m_Alive;
    unit->OnDead()
        .Subscribe([this, alive, unit](Rx::Unit) {
            if (!alive.expired() && unit && unit->unitData()) m_Damaged = unit->unitData()->MaxHp();
        })
        .AddTo(*unit);
    const auto bus = FindBattleService<IEventBus>();
    if (!bus) return;
    bus->OnGameWin()
        .Subscribe([this, alive, unit](Rx::Unit) {
            if (!alive.expired() && unit && unit->Individual()) m_Damaged = unit->Individual()->MaxHp();
        })
        .AddTo(*unit);
    bus->OnGameLose()
        .Subscribe([this, alive, unit](Rx::Unit) {
            // The result is assigned, not added to the carried figure: a MaxHp of 1000 with 350 HP
            // left gives 650.
            if (!alive.expired() && unit && unit->Individual())
                m_Damaged = unit->Individual()->MaxHp() - unit->Individual()->Hp();
        })
        .AddTo(*unit);
}

std::vector<std::shared_ptr<BossHpWatcher::IWatcher>> BossHpWatcher::Watchers() const {
    return {watchers.begin(), watchers.end()};
}

bool BossHpWatcher::TryGet(std::int32_t enemyId, std::shared_ptr<IWatcher>& watcher) const {
    const auto found = std::find_if(watchers.begin(), watchers.end(), [enemyId](const auto& candidate) {
        return candidate->Enemy() && candidate->Enemy()->EnemyId() == enemyId;
    });
    watcher = found == watchers.end() ? nullptr : *found;
    return static_cast<bool>(watcher);
}

void BossHpWatcher::Initialize(std::shared_ptr<const Quarn::Domain::User::IBossStageBattle> bossStageBattle) {
    watchers.clear();
    // Without a record, the zeros let up to five bosses be watched from no damage.
    const std::vector<std::int32_t> values =
        bossStageBattle ? bossStageBattle->BossValueList() : std::vector<std::int32_t>(DefaultValueCount, 0);
    std::vector<std::shared_ptr<const IBattleStageEnemy>> bosses;
    for (const auto& row : BattleDataController::Instance().StageEnemies()) {
        if (row && row->IsBoss()) bosses.push_back(row);
    }
    // Stable: bosses of equal priority keep the stage's order.
    std::stable_sort(bosses.begin(), bosses.end(),
                     [](const auto& a, const auto& b) { return a->BossPriority() < b->BossPriority(); });
    // The shorter list ends the pairing: with three bosses and two values, the boss sorted last
    // gets no watcher.
    for (std::size_t i = 0; i < bosses.size() && i < values.size(); ++i) {
        watchers.push_back(std::make_shared<Watcher>(bosses[i], values[i]));
    }
}

} // namespace AppBattle
