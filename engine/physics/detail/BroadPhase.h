#pragma once
// The broad phase of a physics world: which boxes' bounds may overlap.
// Internal to engine/physics (and its benchmark).

#include "engine/physics/detail/OrientedBox.h"

#include <box2d/b2_dynamic_tree.h>

#include <span>
#include <utility>
#include <vector>

namespace Engine::Detail {

// Box2D's dynamic bounding-volume tree: each box has a proxy with enlarged
// bounds, reinserted only when its box leaves them, so boxes that move a
// little per step cost little.
class TreeBroadPhase {
public:
    int Add(const Bounds2D& bounds);
    void Move(int proxy, const Bounds2D& bounds);
    void Remove(int proxy);

    // Appends (i, j), i < j, for the items whose bounds may overlap: item i
    // has the proxy proxies[i] and the bounds bounds[i] (as last added or
    // moved).
    void Pairs(std::span<const int> proxies, std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out);

private:
    b2DynamicTree m_tree;
    std::vector<int> m_itemOfProxy;
};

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
