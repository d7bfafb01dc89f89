#pragma once
// A running skill of one unit in one battle: the running form of a skill
// definition. It keeps no timer; its unit's skill runner charges it and calls
// Execute when it is ready. Each execution picks its targets at that moment,
// creates one effect per target and effect definition, and is announced on
// OnExecute. Main thread only.

#include "src/Battle/Engine/BattleSkill/ExecuteResult.h"

#include "src/App/Time/TimeUnit.h"

#include "engine/base/Guid.h"
#include "engine/core/Handle.h"
#include "engine/rx/Observable.h"

#include <memory>
#include <string>
#include <vector>

namespace AppBattle {
class IBattleUnitData;
} // namespace AppBattle

namespace AppBattle::Units {
class UnitBase;
} // namespace AppBattle::Units

namespace Quarn::Domain::Skill::Effect {
class Effect;
} // namespace Quarn::Domain::Skill::Effect

namespace Quarn::Domain::Battle::Skill::Condition {
class ICondition;
} // namespace Quarn::Domain::Battle::Skill::Condition

namespace Quarn::Domain::Battle::Skill {

// One effect definition of the skill's definition and the identifier that every
// effect made from it by this battle skill carries (so that a re-application
// on the same unit replaces the earlier effect).
struct EffectSource {
    // Points into the skill's definition, which the battle skill holds.
    const Quarn::Domain::Skill::Effect::Effect* Definition = nullptr;
    Engine::Guid Guid;
};

// Effect definition -> identifier, in the definition's order; each definition
// appears once.
using EffectSourceMap = std::vector<EffectSource>;

class ISkill {
public:
    virtual ~ISkill() = default;

    // The stat sheet of the unit whose skill this is.
    virtual std::shared_ptr<AppBattle::IBattleUnitData> Owner() const = 0;
    virtual const std::string& Name() const = 0;
    // The ready condition.
    virtual std::shared_ptr<Condition::ICondition> Condition() const = 0;
    virtual const ::TimeUnit& CoolTime() const = 0;
    // The first use waits a full cool time.
    virtual bool IsFirstCoolTime() const = 0;
    virtual bool IsPassive() const = 0;
    virtual const EffectSourceMap& EffectSources() const = 0;
    // One item per execution, also when it affected nobody (a passive skill's
    // Execute(unitBase) publishes only when it affected the unit).
    virtual Rx::Observable<ExecuteResultPtr> OnExecute() const = 0;
    // Executes on the targets chosen now.
    virtual void Execute() = 0;
    // Executes on one unit just spawned (passive skills only; an active skill
    // throws Engine::NotImplementedException).
    virtual void Execute(const Engine::Handle<AppBattle::Units::UnitBase>& unitBase) = 0;
};

} // namespace Quarn::Domain::Battle::Skill
