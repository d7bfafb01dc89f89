#pragma once
// A ballistic projectile: launched at the shot's angle (mirrored for an
// enemy) with the power that, under GRAVITY, brings it back to its launch
// height after the flying distance; the shot speed scales the flight's time.
// A miss falls on until 100 below its launch height, then stops. The picture
// turns along the flight.

#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"

#include "engine/core/Vector.h"

namespace Quarn::Presentation::Battle::View {

class ProjectileWeaponDefault final : public ProjectileWeapon {
public:
    static constexpr float GRAVITY = 9.8f;
    // How far below its launch height a miss stops.
    static constexpr float FallLimit = 100.0f;

    // The rotation about the screen normal of a launch at angleDegrees.
    static float LaunchRotation(float angleDegrees, bool isEnemy) {
        return isEnemy ? 180.0f - angleDegrees : angleDegrees;
    }
    // sin r × cos r of a rotation in degrees; the launch power divides by it.
    static float SineCosine(float rotationDegrees);

    float FlyingDistance() const { return _flyingDistance; }
    Engine::Vector2 MoveVector() const { return _moveVector; }

protected:
    void OnInitialize(float speed, float angle, float flyingDistance, bool isEnemy) override;
    void OnShot() override;
    void OnUpdateMove(float dt) override;

private:
    float _flyingDistance = 0.0f;
    float _firedAnchoredPositionY = 0.0f;
    Engine::Vector2 _moveVector{};
};

} // namespace Quarn::Presentation::Battle::View
