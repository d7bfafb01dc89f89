#include "src/Battle/Engine/Projectile/ProjectileWeaponDefault.h"

#include "src/App/Utility/MathUtil.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Quarn::Presentation::Battle::View {

namespace {

constexpr float DegreeToRadian = 0.017453292f;

} // namespace

float ProjectileWeaponDefault::SineCosine(float rotationDegrees) {
    const float radian = rotationDegrees * DegreeToRadian;
    return std::sin(radian) * std::cos(radian);
}

void ProjectileWeaponDefault::OnInitialize(float speed, float angle, float flyingDistance, bool isEnemy) {
    _speed = speed;
    _isMove = false;
    _isEnemy = isEnemy;
    _flyingDistance = flyingDistance;
    const float rotation = LaunchRotation(angle, isEnemy);
    const auto euler = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({euler.x, euler.y, rotation});
    // The manager shoots no volley whose launch is (nearly) flat or upright,
    // where this power would be unbounded.
    const float power = std::sqrt(std::fabs(GRAVITY * flyingDistance / (2.0f * SineCosine(rotation))));
    const float radian = rotation * DegreeToRadian;
    _moveVector = Engine::Vector2{std::cos(radian), std::sin(radian)} * power;
}

void ProjectileWeaponDefault::OnShot() { _firedAnchoredPositionY = SelfRectTransform()->anchoredPosition().y; }

void ProjectileWeaponDefault::OnUpdateMove(float dt) {
    _moveVector.y -= GRAVITY * dt * _speed;
    // The rectangle is the projectile's own transform, which a stop on the
    // way only deactivates: one look-up serves the move and the turn.
    Engine::RectTransform& rect = *SelfRectTransform();
    const auto position = rect.anchoredPosition() + _moveVector * (dt * _speed);
    rect.SetAnchoredPosition(position);
    if (position.y <= _firedAnchoredPositionY - FallLimit && _isMove) Stop();
    const auto euler = rect.localEulerAngles();
    rect.SetLocalEulerAngles({euler.x, euler.y, MathUtil::GetDegreeToVector(Engine::Vector2{1.0f, 0.0f}, _moveVector)});
}

} // namespace Quarn::Presentation::Battle::View
