#pragma once
// The broad phase of a physics world: which boxes' bounds overlap.
// Internal to engine/physics (and its benchmark, which weighs it against
// Box2D's dynamic tree and against testing all pairs: the sweep was the
// fastest of the three at the battle's size).

#include "engine/physics/detail/OrientedBox.h"

#include <span>
#include <utility>
#include <vector>

namespace Engine::Detail {

// A sweep over the boxes sorted by their left edge, with the list of the
// boxes still open at each one: no state between steps.
class SweepBroadPhase {
public:
    // Appends (i, j), i < j, for the items whose bounds overlap.
    void Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out);

private:
    std::vector<int> m_order;
    std::vector<int> m_open;
};

} // namespace Engine::Detail
