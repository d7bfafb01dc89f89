#pragma once
// The bosses' HP carried across the battles of an event boss stage or a survival
// run: each boss starts with the damage stored in the player's record and ends
// with its total damage, which the result post sends and the result dialogs
// animate. Only those battles have watchers.

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Domain::Battle::Model {
class IBattleStageEnemy;
} // namespace Quarn::Domain::Battle::Model
namespace Quarn::Domain::User {
class IBossStageBattle;
} // namespace Quarn::Domain::User

namespace AppBattle {

class IBossHpWatcher {
public:
    // One boss of the stage.
    class IWatcher {
    public:
        virtual ~IWatcher() = default;
        // The boss's total damage: carried plus this battle's.
        virtual std::int32_t Damaged() const = 0;
        // The damage carried in from earlier battles.
        virtual std::int32_t BeforeDamage() const = 0;
        virtual const std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>& Enemy() const = 0;
    };

    virtual ~IBossHpWatcher() = default;

    virtual std::vector<std::shared_ptr<IWatcher>> Watchers() const = 0;
    // The first watcher of the boss of that unit id; false (watcher null) without one.
    virtual bool TryGet(std::int32_t enemyId, std::shared_ptr<IWatcher>& watcher) const = 0;
    // One watcher per boss of the stage, in boss priority order, with the
    // record's carried damage (none: zeros).
    virtual void Initialize(std::shared_ptr<const Quarn::Domain::User::IBossStageBattle> bossStageBattle) = 0;
};

} // namespace AppBattle
