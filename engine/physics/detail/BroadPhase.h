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
// boxes still open at each one. The order of the last call is kept as the
// start of the next one's sort; what it finds depends on the bounds alone.
class SweepBroadPhase {
public:
    // Appends (i, j), i < j, for the items whose bounds overlap.
    void Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out);

private:
    struct Edge { // a box by its left edge
        float left;
        int item;
    };
    struct Open { // a box still open, with what the sweep tests of it
        float right;
        float bottom;
        float top;
        int item;
    };
    std::vector<Edge> m_order;
    std::vector<Open> m_open;
};

} // namespace Engine::Detail
