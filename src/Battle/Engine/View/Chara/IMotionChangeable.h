#pragma once
// What the battle asks of a unit's animated picture: the size it reports once
// its model is up (the unit's collider follows it), the fire point it publishes
// when a ranged attack's motion completes, the motion for each unit state, and
// the playing speed of the battle. Main thread only.

#include "src/Battle/Engine/Units/UnitState.h"

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/rx/Observable.h"

namespace Engine {
class Transform;
} // namespace Engine

namespace Quarn::View::Chara {

class IMotionChangeable {
public:
    virtual ~IMotionChangeable() = default;

    // The picture's rectangle size, once it is initialised.
    virtual Rx::Observable<Engine::Vector2> OnInitializedSize() const = 0;
    // The fire point, each time an attack motion completes.
    virtual Rx::Observable<Engine::Handle<Engine::Transform>> OnShot() const = 0;
    virtual void SetFireTransform() = 0;
    // Seconds one attack motion lasts at game speed 1.
    virtual void SetAttackCoolTime(float seconds) = 0;
    virtual void ChangeMotion(UnitState state) = 0;
    // The battle's playing game speed.
    virtual void ChangeTimeScale(float scale) = 0;
};

} // namespace Quarn::View::Chara
