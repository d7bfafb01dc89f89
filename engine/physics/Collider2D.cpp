/*
 * Hands enabled colliders to the physics.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/detail/PhysicsState.h"

namespace Engine {

// Re-enabling adds no duplicate: Register returns early while m_registered is set.
void Collider2D::OnEnable() { Detail::PhysicsState::Register(*this); }

} // namespace Engine
