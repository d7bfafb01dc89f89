/*
 * Forward-declares the battle and domain types that events carry and names a shared_ptr alias for
 * each, so both sides of the bus can pass payloads without including their definitions.
 */
#pragma once
// The payload types of the battle event bus.

#include "engine/core/Vector.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::Usecase {
class DamageResult;
class IAttackable;
class IUnitShotData;
} // namespace Quarn::Domain::Usecase
namespace Quarn::Domain::Battle::Skill {
class ExecuteResult;
} // namespace Quarn::Domain::Battle::Skill

namespace AppBattle {

// Incomplete here: a handler that reads members through BattleUnitDataPtr must include the header
// defining this interface.
class IBattleUnitData;
class IBastion;

using DamageResultPtr = std::shared_ptr<const Quarn::Domain::Usecase::DamageResult>;
using BattleUnitDataPtr = std::shared_ptr<IBattleUnitData>;
using UnitShotDataPtr = std::shared_ptr<Quarn::Domain::Usecase::IUnitShotData>;
using ExecuteResultPtr = std::shared_ptr<const Quarn::Domain::Battle::Skill::ExecuteResult>;
using BastionPtr = std::shared_ptr<IBastion>;
using AttackablePtr = std::shared_ptr<Quarn::Domain::Usecase::IAttackable>;

} // namespace AppBattle
