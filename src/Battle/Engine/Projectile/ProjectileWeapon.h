#pragma once
// A projectile in flight across the lane: a pooled scene object whose trigger
// collider hands the volley's damage and the shooter's push to the first unit
// of the other side it touches, then returns to its pool.
//
// Life: rented (active) -> Initialize -> placed -> Shot (flying) -> stopped on
// its first hit or at its range limit, which runs OnStop (back to its pool,
// inactive). Instances are never destroyed during the battle. Each instance
// follows the game time of the battle proper (the updater keyed
// BattleStartAnimationComplete) from its first frame for as long as it lives,
// across reuses, and moves only while active and flying.
//
// Every physics step in contact with a unit hands over the damage (then stops
// a flying projectile) and, independently, the push; both also in the step
// that stops it. The step after, the projectile is inactive and hits nothing.
// Main thread only.

#include "src/Battle/Engine/Damage/IKnockBackAttackable.h"
#include "src/Battle/Engine/Units/DamageCalculator.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class BoxCollider2D;
class Image;
class RectTransform;
} // namespace Engine

namespace Quarn::Presentation::Battle::View {

class ProjectileWeapon : public Engine::Component,
                         public Engine::TriggerHandler2D,
                         public Domain::Usecase::IKnockBackAttackable {
public:
    Domain::Usecase::AttackType AttackType() const override { return Domain::Usecase::AttackType::Long; }
    PartRate HorizontalRate() const override { return _horizontalRate; }
    void SetHorizontalRate(PartRate value) { _horizontalRate = value; }
    std::int32_t KnockBackAttack() const override { return _knockBackAttack; }

    // Run once when the projectile stops; the instance creator sets it to
    // return the projectile to the pool it came from.
    std::function<void()> OnStop;

    // Takes the volley's damage and push, the picture named by imageName in
    // the projectile atlas (none when the name finds no sprite or is refused),
    // then the flight.
    void Initialize(float speed, float angle, float flyingDistance, AppBattle::Units::DamageCalculator calculator,
                    std::int32_t knockBackAttack, PartRate knockBackHorizontalRate, bool isEnemy,
                    std::string_view imageName);
    void Shot();
    // Stops a flying projectile and runs OnStop; nothing when not flying.
    void Stop();

    bool IsMove() const { return _isMove; }
    bool IsEnemy() const { return _isEnemy; }
    float Speed() const { return _speed; }

    void SetImage(Engine::Handle<Engine::Image> image) { _image = std::move(image); }
    Engine::Handle<Engine::Image> GetImage() const { return _image; }
    Engine::Handle<Engine::RectTransform> SelfRectTransform() const;
    // Taken from the object, added when missing.
    Engine::Handle<Engine::BoxCollider2D> BoxCollider() const;

    // The provider's subscriptions to the game's win and loss, made at the
    // first hand-out and kept while the instance goes back and forth to its
    // pool; ended with the object.
    void SetGameEndSubscriptions(Rx::Disposable onWin, Rx::Disposable onLose);
    bool HasGameEndSubscription() const { return m_HasGameEnd; }

    void OnTriggerStay2D(Engine::Collider2D& other) override;

protected:
    ProjectileWeapon() = default;

    void Start() override;
    void OnDestroy() override;

    virtual void OnStart() {}
    virtual void OnInitialize(float speed, float angle, float flyingDistance, bool isEnemy) = 0;
    virtual void OnShot() {}
    virtual void OnUpdateMove(float dt) = 0;

    // Never published: a projectile hands over its hits itself.
    Rx::Subject<std::shared_ptr<Domain::Usecase::IAttackable>> attackSubject;
    PartRate _horizontalRate = PartRate::Zero();
    std::optional<AppBattle::Units::DamageCalculator> damageCalculator;
    Engine::Handle<Engine::Image> _image;
    float _speed = 0.0f;
    std::int32_t _knockBackAttack = 0;
    bool _isMove = false;
    bool _isEnemy = false;
    mutable Engine::Handle<Engine::RectTransform> _selfRectTransform;
    mutable Engine::Handle<Engine::BoxCollider2D> _boxCollider2D;

private:
    Rx::Disposable m_GameWin;
    Rx::Disposable m_GameLose;
    bool m_HasGameEnd = false;
    // The image name the sprite was last looked up for.
    std::string m_ImageName;
    bool m_HasImageName = false;
};

} // namespace Quarn::Presentation::Battle::View
