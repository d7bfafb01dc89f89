#pragma once
// The flight of a shooter's projectiles, read from its battle stat sheet on
// every access (a skill that changes the sheet changes the next volley).

#include "src/Battle/Engine/Projectile/ProjectileType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace AppBattle {
class IBattleUnitData;
} // namespace AppBattle

namespace Quarn::Domain::Battle::Model {

class IProjectileWeaponMoveData {
public:
    virtual ~IProjectileWeaponMoveData() = default;

    virtual Model::ProjectileType ProjectileType() const = 0;
    virtual float Speed() const = 0;
    // Degrees.
    virtual float LaunchAngle() const = 0;
    virtual float FlyingDistance() const = 0;
    virtual std::int32_t ShotCount() const = 0;
    virtual std::int32_t ShotAttenuationValue() const = 0;
    virtual std::string ShotImageName() const = 0;
};

class ProjectileWeaponMoveData final : public IProjectileWeaponMoveData {
public:
    explicit ProjectileWeaponMoveData(std::shared_ptr<AppBattle::IBattleUnitData> unitData);

    Model::ProjectileType ProjectileType() const override;
    float Speed() const override;
    float LaunchAngle() const override;
    float FlyingDistance() const override;
    std::int32_t ShotCount() const override;
    std::int32_t ShotAttenuationValue() const override;
    std::string ShotImageName() const override;

private:
    std::shared_ptr<AppBattle::IBattleUnitData> m_UnitData;
};

} // namespace Quarn::Domain::Battle::Model
