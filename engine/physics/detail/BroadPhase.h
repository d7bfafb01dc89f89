#pragma once
// The broad phase of a physics world: which boxes' bounds overlap.
// Internal to engine/physics (and its benchmark, which weighs it against
// Box2D's dynamic tree and against testing all pairs: the sweep was the
// fastest of the three at the battle's size).

#include "engine/physics/detail/OrientedBox.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace Engine::Detail {

// A box still open in a sweep, with what the sweep tests of it.
struct OpenBox {
    float right;
    float bottom;
    float top;
    int item;
};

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
    struct Group { // open boxes of one layer and trigger flag
        std::vector<OpenBox> boxes;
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

    std::vector<Edge> m_order;
    std::vector<OpenBox> m_open;
    std::vector<Group> m_groups; // by layer, then trigger flag
    std::vector<int> m_carried;  // by last index, the index now (-1: gone)
};

// The broad phase of a physics world, kept from step to step: a box for each
// owner (numbered 0 to Count() - 1, as the world numbers its colliders), in
// order of the left edges, each written in place when it moves. A step sorts
// again only the boxes that passed others since the last one and sweeps the
// list as it lies, reading nothing but the list. Which boxes meet is given
// per box by its layer, its trigger flag and the layers its layer meets, of a
// symmetric layer matrix; a box meets no other until it is placed.
class KeptSweep {
public:
    std::size_t Count() const noexcept { return m_at.size(); }
    // Adds a box for owner Count(), placed nowhere and meeting nothing.
    void Add();
    // Removes the box of `owner`; the last owner takes its number.
    void Remove(std::uint32_t owner);
    // Places the owner's box at `bounds`, whose edges are all finite.
    void Place(std::uint32_t owner, const Bounds2D& bounds) noexcept {
        Box& box = m_boxes[m_at[owner]];
        box.left = bounds.min.x;
        box.right = bounds.max.x;
        box.bottom = bounds.min.y;
        box.top = bounds.max.y;
    }
    // The same, with the edges in the order left, right, bottom, top.
    void Place(std::uint32_t owner, const float (&edges)[4]) noexcept {
        static_assert(offsetof(Box, right) == sizeof(float) && offsetof(Box, bottom) == 2 * sizeof(float) &&
                      offsetof(Box, top) == 3 * sizeof(float));
        std::memcpy(&m_boxes[m_at[owner]].left, edges, sizeof edges);
    }
    // Takes the owner's box out of the step's pairs until it is placed again.
    void Hide(std::uint32_t owner) noexcept { m_boxes[m_at[owner]].left = kHidden; }
    // `meets` has bit b set when the box's layer meets layer b.
    void SetFilter(std::uint32_t owner, int layer, bool trigger, std::uint32_t meets) noexcept;
    // Appends (i, j), i < j, for the owners whose placed boxes overlap (touching
    // counts) and may meet, each pair once, in no particular order.
    void Pairs(std::vector<std::pair<int, int>>& out);

private:
    static constexpr float kHidden = __builtin_huge_valf(); // as a left edge: sorted last
    struct Box {
        float left = kHidden;
        // From `right` to `owner`, what the sweep keeps of it while it is open,
        // as an OpenBox has it.
        float right = 0;
        float bottom = 0;
        float top = 0;
        std::uint32_t owner = 0;
        std::uint8_t group = 0; // its own
        bool stays = false;     // left open for the boxes after it: it meets some layer
        // The groups of open boxes (by layer, then trigger flag) it meets.
        std::uint64_t looks = 0;
    };

    static constexpr std::size_t kGroups = 64; // by layer, then trigger flag

    // Sorts the boxes again by their left edges, from the last order.
    void Sort();
    // Counts `change` boxes more in `group`.
    void Count(std::uint8_t group, int change) noexcept;

    std::vector<Box> m_boxes;
    std::vector<std::uint32_t> m_at;      // by owner, the index of its box
    std::uint32_t m_counts[kGroups] = {}; // the boxes of each group
    std::uint64_t m_held = 0;             // the groups with boxes
    std::vector<OpenBox> m_open;          // the sweep's open boxes, each group in a stretch of its own
};

} // namespace Engine::Detail
