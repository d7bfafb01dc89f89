/*
 * Reads a projectile's flight values straight from the shooter's stat sheet, converting types but
 * caching nothing, so two calls may differ if the sheet changes in between.
 */
#include "src/Battle/Engine/Projectile/ProjectileWeaponMoveData.h"

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

#include <utility>

namespace Quarn::Domain::Battle::Model {

// The sheet must not be null, as the getters use it unchecked.
ProjectileWeaponMoveData::ProjectileWeaponMoveData(std::shared_ptr<AppBattle::IBattleUnitData> unitData)
    : m_UnitData(std::move(unitData)) {}

Model::ProjectileType ProjectileWeaponMoveData::ProjectileType() const {
    // No range check: a number without an enumerator passes through, and the manager's switch logs
    // it.
    return static_cast<Model::ProjectileType>(m_UnitData->ShotType());
}
float ProjectileWeaponMoveData::Speed() const { return static_cast<float>(m_UnitData->ShotSpeed()); }
float ProjectileWeaponMoveData::LaunchAngle() const { return static_cast<float>(m_UnitData->ShotAngle()); }
float ProjectileWeaponMoveData::FlyingDistance() const { return static_cast<float>(m_UnitData->ShotDistance()); }
std::int32_t ProjectileWeaponMoveData::ShotCount() const { return m_UnitData->ShotCount(); }
std::int32_t ProjectileWeaponMoveData::ShotAttenuationValue() const { return m_UnitData->ShotAttenuationValue(); }
std::string ProjectileWeaponMoveData::ShotImageName() const { return m_UnitData->ShotImageName(); }

} // namespace Quarn::Domain::Battle::Model
