/*
 * Registers colliders on enabling and counts their deletion.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/detail/PhysicsState.h"

namespace Engine {

Collider2D::~Collider2D() {
    ++s_disables;
    ++s_deletions;
}

// Enabling again while still registered adds no second entry.
void Collider2D::OnEnable() { Detail::PhysicsState::Register(*this); }

} // namespace Engine
