#pragma once
// A straight projectile: flies horizontally towards the other side at the
// shot speed × 40 lane units a game second and stops after the flying
// distance. The launch angle is not used.

#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"

#include "engine/core/Vector.h"

namespace Quarn::Presentation::Battle::View {

class ProjectileWeaponStraight final : public ProjectileWeapon {
public:
    static constexpr float SpeedScale = 40.0f;

    float FlyingDistance() const { return _flyingDistance; }

protected:
    void OnInitialize(float speed, float angle, float flyingDistance, bool isEnemy) override;
    void OnShot() override;
    void OnUpdateMove(float dt) override;

private:
    float _flyingDistance = 0.0f;
    float _firedAnchoredPositionX = 0.0f;
    Engine::Vector2 _moveVector{};
};

} // namespace Quarn::Presentation::Battle::View
