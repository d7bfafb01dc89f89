#pragma once
// The broad phase of a physics world: which boxes' bounds overlap.
// Internal to engine/physics (and its benchmark, which weighs it against
// Box2D's dynamic tree and against testing all pairs: the sweep was the
// fastest of the three at the battle's size).

#include "engine/physics/detail/OrientedBox.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Engine::Detail {

// A sweep over the boxes sorted by their left edge, with the list of the
// boxes still open at each one. The order of the last call is kept as the
// start of the next one's sort; what it finds depends on the bounds alone.
class SweepBroadPhase {
public:
    // Which items may meet at all: i and j do when one of them at least is a
    // trigger and filters[i].meets has filters[j].layerBit set (the layer
    // matrix is symmetric).
    struct Filter {
        std::uint32_t layerBit = 1;
        std::uint32_t meets = 0xffffffffu;
        bool trigger = true;
    };

    // Appends (i, j), i < j, for the items whose bounds overlap.
    void Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out);
    // The same for the items that may meet; `filters` has one per item.
    void Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
               std::vector<std::pair<int, int>>& out);
    // The same again, with previous[i] the index that item i had in the last
    // call (-1 for a box that was not in it): the last call's order, carried
    // over to the boxes still there, starts the sort, so a step that gains or
    // loses a few boxes sorts again in about one pass too.
    void Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters, std::span<const int> previous,
               std::vector<std::pair<int, int>>& out);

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
    struct Group { // open boxes of one layer and trigger flag
        std::vector<Open> boxes;
        std::uint32_t meets = 0; // the layers that any of them meets
    };

    // Sorts m_order by the boxes' left edges.
    void Order(std::span<const Bounds2D> bounds);
    // The same, starting from the last order carried over through `previous`.
    void Reorder(std::span<const Bounds2D> bounds, std::span<const int> previous);
    // Sorts m_order, which is about sorted already; with `lefts`, each box's
    // left edge is read from there first (the order's items stand).
    void SortAgain(std::span<const Bounds2D> lefts);
    void Sweep(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
               std::vector<std::pair<int, int>>& out);
    // Closes the boxes of `open` that end left of `box` and appends the pairs
    // of `item` with those left that overlap it and that `meet` lets meet it.
    template <class Meet>
    static void Scan(std::vector<Open>& open, const Bounds2D& box, int item, Meet meet,
                     std::vector<std::pair<int, int>>& out);

    std::vector<Edge> m_order;
    std::vector<Open> m_open;
    std::vector<Group> m_groups; // by layer, then trigger flag
    std::vector<int> m_carried;  // by last index, the index now (-1: gone)
};

} // namespace Engine::Detail
