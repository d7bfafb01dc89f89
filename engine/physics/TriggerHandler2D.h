#pragma once
// What a component implements, beside Component, to hear the trigger overlaps
// of the colliders on its game object (see Physics2D.h for when and in which
// order they come). Each gets the other collider of the pair:
//   OnTriggerEnter2D  on the first step the two overlap;
//   OnTriggerStay2D   on every step they overlap, the first one included;
//   OnTriggerExit2D   on the first step after they stopped overlapping, or
//                     after either collider was disabled, deactivated or
//                     destroyed; `other` is null once the other collider has
//                     been deleted.
// Only enabled components on active objects are told. What a callback changes
// (a collider moved, disabled or destroyed) counts from the next step, except
// that a report of the same step whose collider or object it disabled,
// deactivated or destroyed is not delivered.
//
//   class Projectile : public Engine::Component, public Engine::TriggerHandler2D {
//       void OnTriggerStay2D(Engine::Collider2D& other) override { ... }
//   };

namespace Engine {

class Collider2D;

class TriggerHandler2D {
public:
    virtual ~TriggerHandler2D() = default;

    virtual void OnTriggerEnter2D(Collider2D& other) { static_cast<void>(other); }
    virtual void OnTriggerStay2D(Collider2D& other) { static_cast<void>(other); }
    virtual void OnTriggerExit2D(Collider2D* other) { static_cast<void>(other); }
};

} // namespace Engine
