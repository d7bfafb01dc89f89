/*
 * Moves a shot along the x axis: initialising sets its direction, scaled speed and range, firing
 * records the start x, and each update steps the position and stops the shot once the range is
 * covered. OnShot has to run before the first update, because the range is measured from the x it
 * stores.
 */
#include "src/Battle/Engine/Projectile/ProjectileWeaponStraight.h"

#include "engine/ui/RectTransform.h"

namespace Quarn::Presentation::Battle::View {

void ProjectileWeaponStraight::OnInitialize(float speed, float angle, float flyingDistance, bool isEnemy) {
    static_cast<void>(angle);
    _isMove = false;
    _isEnemy = isEnemy;
    _flyingDistance = flyingDistance;
    _speed = speed * SpeedScale;
    const auto euler = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({euler.x, euler.y, isEnemy ? 180.0f : 0.0f});
    _moveVector = isEnemy ? Engine::Vector2{-1.0f, 0.0f} : Engine::Vector2{1.0f, 0.0f};
}

void ProjectileWeaponStraight::OnShot() { _firedAnchoredPositionX = SelfRectTransform()->anchoredPosition().x; }

void ProjectileWeaponStraight::OnUpdateMove(float dt) {
    Engine::RectTransform& rect = *SelfRectTransform();
    const auto position = rect.anchoredPosition() + _moveVector * (dt * _speed);
    rect.SetAnchoredPosition(position);
    // An enemy shot flies towards smaller x: fired at 300 with a distance of 200, it stops at 100
    // or below.
    const bool reached = _isEnemy ? position.x <= _firedAnchoredPositionX - _flyingDistance
                                  : position.x >= _firedAnchoredPositionX + _flyingDistance;
    if (reached) Stop();
}

} // namespace Quarn::Presentation::Battle::View
