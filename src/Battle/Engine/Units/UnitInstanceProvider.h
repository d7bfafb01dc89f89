#pragma once
// Turns a unit's stat sheet into a living unit on the lane: loads its model,
// adds the unit component, the rules state and the view of its attack range
// (melee or ranged), and wires model, view, motion, damage numbers, statistics
// and battle events together. On every state change of the rules state the view
// follows first, then the unit component, then the motion, then the collider
// switches.
//
// Everything wired to one unit ends with the unit's object, the rules state's
// own subscriptions included, so units that come and go leave no listener
// behind. Main thread only.

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>

namespace Quarn::Battle {
class IDamageAnimationPlayer;
} // namespace Quarn::Battle
namespace Quarn::View::Chara {
class AbstractUnit;
} // namespace Quarn::View::Chara

namespace AppBattle {
class IBattleUnitData;
class IEventBus;
class IEventObserver;
class IStatistics;
} // namespace AppBattle

namespace AppBattle::Units {

class UnitBase;

class UnitInstanceProvider {
public:
    static constexpr const char* LoadErrorFormat = "===Skeleton読み込みエラー：{0}";
    static constexpr const char* UnknownAttackTypeError = "実装されてない攻撃タイプです";

    // Takes the event bus, the statistics and the damage numbers from the
    // battle locator.
    UnitInstanceProvider();

    Engine::Handle<UnitBase> Create(const std::shared_ptr<IBattleUnitData>& battleUnitData) {
        return Create(battleUnitData, 0);
    }
    // damaged: hit points already lost (a boss's carried damage). Null, with the
    // load error logged, when the unit's model cannot be loaded.
    Engine::Handle<UnitBase> Create(const std::shared_ptr<IBattleUnitData>& battleUnitData, std::int32_t damaged);

    // The view of the unit's attack range, added when missing and initialised;
    // null (with an error) for any other attack range.
    static Engine::Handle<Quarn::View::Chara::AbstractUnit>
    SafeGetAbstractUnit(const Engine::Handle<UnitBase>& unitBase);

private:
    std::shared_ptr<IEventBus> eventBus;
    std::shared_ptr<IEventObserver> eventObserver;
    std::shared_ptr<IStatistics> statistics;
    std::shared_ptr<Quarn::Battle::IDamageAnimationPlayer> damageAnimationPlayer;
};

} // namespace AppBattle::Units
