#pragma once
// A running skill effect on one target unit, as the unit's skill status and the
// status icons see it. The value properties read through to the effect's
// definition; the Guid names the definition within its battle skill, so a
// re-application of the same definition replaces the earlier effect.

#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Battle/Engine/Skill/Effect.h"

#include "engine/base/Guid.h"
#include "engine/rx/Observable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace AppBattle {
class IndividualUnitData;
} // namespace AppBattle

namespace Quarn::Domain::Battle::Skill {

// The colour of a skill's visual effect.
enum class VisualColor : std::int32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Yellow = 3,
    Purple = 4,
    White = 5,
};

} // namespace Quarn::Domain::Battle::Skill

namespace Quarn::Domain::Battle::Skill::Effect {

class IEffect {
public:
    virtual ~IEffect() = default;

    // The target's battle state.
    virtual std::shared_ptr<AppBattle::IndividualUnitData> Individual() const = 0;
    // The status icon of the definition.
    virtual const std::string& ImageName() const = 0;
    virtual Skill::VisualColor VisualColor() const = 0;
    virtual Quarn::Domain::Skill::Effect::EffectType Type() const = 0;
    virtual std::int32_t EffectValue() const = 0;
    virtual Quarn::Domain::Skill::Effect::ConditionType ConditionType() const = 0;
    virtual PartRate ConditionValue() const = 0;
    virtual Quarn::Domain::Skill::Effect::EndType EndType() const = 0;
    virtual std::int32_t EndValue() const = 0;
    virtual Engine::Guid Guid() const = 0;
    // One item per application.
    virtual Rx::Observable<std::shared_ptr<AppBattle::IndividualUnitData>> OnAffected() const = 0;
    // Ends the effect now.
    virtual void Terminate() = 0;
    // Stops the effect: its subscriptions end at their next item, so it neither
    // applies nor ends any more.
    virtual void Revoke() = 0;
};

} // namespace Quarn::Domain::Battle::Skill::Effect
