#pragma once
// The carried boss HP of an event boss stage or a survival run. Initialize makes
// one watcher for each of the stage's bosses (by ascending boss priority, equal
// priorities in stage order) while stored values last, each starting with its
// stored damage. A watcher follows every spawned unit of its boss's unit id
// until that unit's object is destroyed: its death makes the damage the sheet's
// MaxHp, a won battle the unit's MaxHp with buffs, a lost one the HP the unit
// has lost (carried damage included). A boss that never spawned keeps its
// carried damage. Main thread only.

#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"

#include "engine/core/Handle.h"
#include "engine/rx/CompositeDisposable.h"

namespace AppBattle::Units {
class UnitBase;
} // namespace AppBattle::Units

namespace AppBattle {

class BossHpWatcher final : public IBossHpWatcher {
public:
    // How many values stand in for a missing record.
    static constexpr std::size_t DefaultValueCount = 5;

    class Watcher final : public IWatcher {
    public:
        // Listens to the live unit manager's spawns and the live battle's bus.
        Watcher(std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy> enemy, std::int32_t damaged);
        ~Watcher() override { m_Subscriptions.Dispose(); }
        Watcher(const Watcher&) = delete;
        Watcher& operator=(const Watcher&) = delete;

        std::int32_t Damaged() const override { return m_Damaged; }
        void SetDamaged(std::int32_t value) { m_Damaged = value; }
        std::int32_t BeforeDamage() const override { return m_BeforeDamage; }
        const std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>& Enemy() const override {
            return m_Enemy;
        }

    private:
        void Follow(const Engine::Handle<Units::UnitBase>& unit);

        std::int32_t m_Damaged;
        std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy> m_Enemy;
        std::int32_t m_BeforeDamage;
        Rx::CompositeDisposable m_Subscriptions;
        // Expires with the watcher: a unit outliving it reports to nobody.
        std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    };

    BossHpWatcher() = default;

    std::vector<std::shared_ptr<IWatcher>> Watchers() const override;
    bool TryGet(std::int32_t enemyId, std::shared_ptr<IWatcher>& watcher) const override;
    // The stage's bosses come from the battle hand-off. A second call starts over.
    void Initialize(std::shared_ptr<const Quarn::Domain::User::IBossStageBattle> bossStageBattle) override;

private:
    std::vector<std::shared_ptr<Watcher>> watchers;
};

} // namespace AppBattle
