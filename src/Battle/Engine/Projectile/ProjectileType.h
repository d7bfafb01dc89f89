#pragma once
// How a projectile flies, as master data names it.

namespace Quarn::Domain::Battle::Model {

enum class ProjectileType : int {
    // A ballistic arc under gravity.
    Default = 1,
    // A straight horizontal shot.
    Straight = 2,
};

} // namespace Quarn::Domain::Battle::Model
